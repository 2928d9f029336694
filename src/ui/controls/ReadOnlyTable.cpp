/*
 * Builds row-picking tables the user cannot edit, refills them from lists of strings and reads
 * back the chosen row; chosenRow relies on the single whole-row selection set up here.
 */
#include "ReadOnlyTable.h"

#include <QHeaderView>
#include <QTableWidget>

namespace ravik {

QTableWidget* readOnlyTable(QWidget* parent, const QString& name, const QString& spoken,
                            const QStringList& headings, int rows) {
    // The column count comes from the headings, so three headings with rows 0 give an empty
    // three-column table.
    auto* list = new QTableWidget(rows, int(headings.size()), parent);
    list->setObjectName(name);
    list->setAccessibleName(spoken);
    list->setHorizontalHeaderLabels(headings);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab then moves on to the next control instead of from cell to cell.
    list->setTabKeyNavigation(false);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    return list;
}

void fillTable(QTableWidget* table, const QList<QStringList>& rows) {
    table->clearContents();
    // A row shorter than the headings leaves its trailing cells without items.
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    table->resizeColumnsToContents();
    // An empty list leaves no row selected, so chosenRow then returns -1.
    if (!rows.isEmpty())
        table->selectRow(0);
}

int chosenRow(const QTableWidget* table) {
    const QList<QTableWidgetItem*> chosen = table->selectedItems();
    return chosen.isEmpty() ? -1 : chosen.first()->row();
}

} // namespace ravik
