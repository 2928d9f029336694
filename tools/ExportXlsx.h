#pragma once

#include <QByteArray>
#include <QString>

namespace ravik::tools {

// Every customer of the tables in `dir` as an Office Open XML workbook with typed cells: texts
// as text exactly as stored (never a formula), money as numbers shown as ₺1.234,50, the work
// date as a date, the birthday text and beside it the birthday as a date where it reads as one.
// The heading row stays in view and carries a filter. Throws Error when a value does not fit a
// spreadsheet (a text longer than a cell holds, more customers than a sheet has rows).
QByteArray customersXlsx(const QString& dir);

} // namespace ravik::tools
