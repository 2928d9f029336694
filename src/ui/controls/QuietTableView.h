#pragma once

#include <QTableView>

namespace ravik {

// A table view that tells a screen reader of a new current cell only while it has the focus.
// Qt's view reports every move as a focus event, so a list refilled or moved from another box
// would take a screen reader away from the box the user is typing in.
class QuietTableView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};

} // namespace ravik
