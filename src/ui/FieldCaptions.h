#pragma once

#include <QString>

namespace ravik {

// What the card calls a customer's field ("Tel1" is "Telefon 1"), for the printed card and for
// every window that names fields; a field without a caption keeps its own name.
QString fieldCaption(const QString& field);

} // namespace ravik
