#pragma once

#include <QStringList>

class QTableWidget;
class QWidget;

namespace ravik {

// A table the user reads and chooses a row in, never types into: whole rows selected, Tab
// leaving it, the last column taking the room left, named `spoken` for screen readers.
QTableWidget* readOnlyTable(QWidget* parent, const QString& name, const QString& spoken,
                            const QStringList& headings, int rows = 0);
// Puts `rows` (their cells in the headings' order) in place of what the table showed, the
// columns fitted to them, the first row chosen.
void fillTable(QTableWidget* table, const QList<QStringList>& rows);
// The row chosen, or -1 for none.
int chosenRow(const QTableWidget* table);

} // namespace ravik
