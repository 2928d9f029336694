#include "ReadOnlyTable.h"

#include <QHeaderView>
#include <QTableWidget>

namespace ravik {

QTableWidget* readOnlyTable(QWidget* parent, const QString& name, const QString& spoken,
                            const QStringList& headings, int rows) {
    auto* list = new QTableWidget(rows, int(headings.size()), parent);
    list->setObjectName(name);
    list->setAccessibleName(spoken);
    list->setHorizontalHeaderLabels(headings);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setTabKeyNavigation(false);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    return list;
}

} // namespace ravik
