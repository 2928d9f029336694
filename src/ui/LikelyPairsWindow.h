#pragma once

#include "contacts/CustomerMerge.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace ravik {

class MainWindow;
class Store;

// "Benzer Kayıtlar": the pairs of customers that look like one, most certain first. "Birleştir…"
// opens the merge of the pair chosen; "Aynı Kişi Değil" sets a pair aside for good.
class LikelyPairsWindow : public QDialog {
    Q_OBJECT
public:
    LikelyPairsWindow(MainWindow* mainWindow, Store& store, std::vector<LikelyPair> pairs);
    void mergeChosen();
    void notSameChosen();

private:
    void fill();
    void chosenChanged();
    // The pair chosen; throws when none is.
    const LikelyPair& chosen() const;
    void dropChosen();

    MainWindow* mainWindow_;
    Store& store_;
    std::vector<LikelyPair> pairs_;
    QTableWidget* list_;
    QPushButton* merge_;
    QPushButton* notSame_;
};

} // namespace ravik
