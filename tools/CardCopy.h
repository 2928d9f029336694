#pragma once

#include "data/CardFolder.h"

namespace ravik::tools {

// Copies every row of the table from `source` into the same, still empty table of `target`,
// ids kept, in one transaction; then reads the target back and compares every row with what
// was written. Returns the rows. Counters may
// go on working on the source: it is read as it was when the copy began.
qint64 copyRows(const CardFolder& source, const CardFolder& target, const TableDef& def);

} // namespace ravik::tools
