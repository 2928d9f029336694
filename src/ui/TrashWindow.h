#pragma once

#include "data/Trash.h"

#include <QDialog>

class QPushButton;
class QSpinBox;
class QTableWidget;

namespace ravik {

class MainWindow;
class Store;

// "Silinenler": the customers deleted with "Sil", newest first, with when and at which counter.
// "Geri Al" brings one back whole, with its Id; "Kalıcı Sil…" erases one on request. How long
// the trash keeps them is set here, for this counter.
class TrashWindow : public QDialog {
    Q_OBJECT
public:
    TrashWindow(MainWindow* mainWindow, Store& store);
    void restoreChosen();
    void eraseChosen();

private:
    void fill();
    void chosenChanged();
    void keepDaysChanged(int days);
    // The entry chosen; throws when none is.
    const Trash::Entry& chosen() const;

    MainWindow* mainWindow_;
    Store& store_;
    std::vector<Trash::Entry> entries_;
    QTableWidget* list_;
    QSpinBox* days_;
    QPushButton* restore_;
    QPushButton* erase_;
};

} // namespace ravik
