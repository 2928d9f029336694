/*
 * Decides, for each move of the current cell, whether the table also raises Qt's accessibility
 * focus event.
 */
#include "QuietTableView.h"

#include <QApplication>

namespace ravik {

void QuietTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    const QWidget* focused = QApplication::focusWidget();
    // A focused child, such as a cell editor inside the viewport, counts as focus on the view
    // itself.
    if (focused == this || (focused && isAncestorOf(focused)))
        QTableView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous); // the same, less the focus event
}

} // namespace ravik
