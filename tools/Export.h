#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace ravik {
class Dataset;
}

namespace ravik::tools {

// The customer table of `dir` opened for reading, the balance worked out.
std::unique_ptr<Dataset> openCustomers(const QString& dir);

// Every customer of the tables in `dir` as a spreadsheet file: UTF-8 with a byte-order mark,
// ';' between fields (the comma is the decimal separator here), CRLF line ends, a heading row
// of field names, dates as dd.MM.yyyy and money as 1.234,50.
QByteArray customersCsv(const QString& dir);
// Every customer as vCard 4.0 entries, or 3.0 ones (`version` 3), which every phone takes.
QByteArray customersVCard(const QString& dir, int version = 4);

// Says on standard error which amounts of the current customer are texts, not amounts.
void warnOfAmountTexts(const Dataset& t);

// Text fields a spreadsheet would run as a formula get a leading apostrophe.
QString spreadsheetSafe(const QString& text);

int exportMain(const QStringList& args);

} // namespace ravik::tools
