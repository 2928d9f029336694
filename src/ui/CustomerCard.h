#pragma once

#include "PrintedPages.h"

namespace ravik {

class Dataset;

// The current customer as a printed card: every field of the four pages, as the boxes show it,
// and the picture when the picture box could show it (`picture`, null otherwise).
PrintedPages customerCard(const Dataset& customers, const QImage& picture);

} // namespace ravik
