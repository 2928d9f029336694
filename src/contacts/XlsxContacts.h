#pragma once

#include "Contact.h"

namespace ravik {

// Whether the bytes are a zip file, as a workbook (xlsx) is.
bool looksLikeWorkbook(const QByteArray& bytes);

// The customers of a workbook's first sheet, read as a CSV file's are (headings in the first
// row); numbers and dates as the cells hold them. Throws Error for a damaged or foreign file.
ContactFile readXlsxContacts(const QByteArray& bytes,
                             const std::vector<ColumnMeaning>& chosen = {});

} // namespace ravik
