#pragma once

#include "Contact.h"

#include <QList>

#include <variant>
#include <vector>

namespace ravik {

// The customers of a spreadsheet's text file: UTF-8 (with or without a byte-order mark) or
// Windows-1254, fields between ';', ',' or tabs (whichever the heading row uses), quoted fields
// with line breaks in them. Columns are known by their headings: this program's own export's,
// Google Contacts', Outlook's and Turkish ones ("Ad Soyad", "Telefon", "Cep", "Adres", "Doğum
// Tarihi" ...); a column nobody reads is named in leftOut. Throws Error when the file has no
// heading row or no column of a name or a telephone.
// `chosen`, when it names a meaning for every heading, is taken instead of the headings' own.
ContactFile readCsvContacts(const QByteArray& bytes, const std::vector<ColumnMeaning>& chosen = {});

// The meanings a user may give a column, and their names as the preview shows them.
QList<ColumnMeaning> offeredMeanings();
QString meaningName(ColumnMeaning m);

// A spreadsheet's cell: a text, or a number (a workbook's numbers and dates).
using Cell = std::variant<QString, double>;
struct TableRow {
    int line; // where the row stands in the file
    QList<Cell> cells;
};

// The customers of a table whose first row holds the headings, read as readCsvContacts reads
// them; a number in a date column is the spreadsheet's day number. `kind` names the file's.
ContactFile contactsFromTable(const std::vector<TableRow>& rows, const QString& kind,
                              const std::vector<ColumnMeaning>& chosen = {});

} // namespace ravik
