#pragma once

#include <QTextStream>

namespace ravik::paradox {

class Table;

// Writes the table's header facts, then its records as CSV (a header row of field names, one
// line per record; a blob other than a memo shows as its type and size). Reads the table from
// its current position to the end.
void dump(Table& table, QTextStream& out);

} // namespace ravik::paradox
