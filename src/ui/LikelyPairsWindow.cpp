/*
 * Lists likely duplicate customer pairs and lets the user merge a pair or mark it as not the same.
 * pairs_ and the table rows share one order, so chosen() maps the selected row to its pair. Each
 * change removes pairs from pairs_ and calls fill, which rebuilds the table and the button states.
 * Merging goes through the main window and marking through the store.
 */
#include "LikelyPairsWindow.h"

#include "MainWindow.h"
#include "WindowScale.h"
#include "controls/ReadOnlyTable.h"
#include "data/Store.h"
#include "text/Errors.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ravik {

LikelyPairsWindow::LikelyPairsWindow(MainWindow* mainWindow, Store& store,
                                     std::vector<LikelyPair> pairs)
    : QDialog(mainWindow), mainWindow_(mainWindow), store_(store), pairs_(std::move(pairs)) {
    setObjectName(QStringLiteral("BenzerKayitlar1"));
    setWindowTitle(QStringLiteral("Benzer Kayıtlar"));
    const WindowScale s;
    setFont(s.windowFont());
    resize(s(600), s(380));
    auto* column = new QVBoxLayout(this);
    auto* lead = new QLabel(QStringLiteral("Aynı müşteri iki kez girilmiş olabilir; en olası "
                                           "başta. Birleştirilen kartta ilk kart kalır."),
                            this);
    lead->setObjectName(QStringLiteral("Label1"));
    lead->setWordWrap(true);
    column->addWidget(lead);
    list_ = readOnlyTable(
        this, QStringLiteral("ListView1"), QStringLiteral("Benzer kayıtlar"),
        {QStringLiteral("İlk Kart"), QStringLiteral("Öteki Kart"), QStringLiteral("Neden")});
    column->addWidget(list_, 1);
    auto* buttons = new QDialogButtonBox(this);
    merge_ = buttons->addButton(QStringLiteral("Birleştir…"), QDialogButtonBox::ActionRole);
    merge_->setObjectName(QStringLiteral("Button1"));
    notSame_ = buttons->addButton(QStringLiteral("Aynı Kişi Değil"), QDialogButtonBox::ActionRole);
    notSame_->setObjectName(QStringLiteral("Button2"));
    // Not auto-default, so Enter with this button focused does not mark a pair as not the same.
    notSame_->setAutoDefault(false);
    QPushButton* close = buttons->addButton(QStringLiteral("Kapat"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("Button3"));
    connect(merge_, &QPushButton::clicked, this, &LikelyPairsWindow::mergeChosen);
    connect(notSame_, &QPushButton::clicked, this, &LikelyPairsWindow::notSameChosen);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QTableWidget::itemSelectionChanged, this, &LikelyPairsWindow::chosenChanged);
    column->addWidget(buttons);
    fill();
    list_->setFocus();
}

void LikelyPairsWindow::fill() {
    QList<QStringList> rows;
    // Each card is shown as its name with its key in brackets, and rows follow the order of
    // pairs_.
    for (const LikelyPair& p : pairs_)
        rows << QStringList{QStringLiteral("%1 (%2)").arg(p.firstName).arg(p.first),
                            QStringLiteral("%1 (%2)").arg(p.secondName).arg(p.second), p.why};
    fillTable(list_, rows);
    // Re-run after each fill, since the rebuilt table may have no row chosen.
    chosenChanged();
}

void LikelyPairsWindow::chosenChanged() {
    const bool any = chosenRow(list_) >= 0;
    merge_->setEnabled(any);
    notSame_->setEnabled(any);
}

const LikelyPair& LikelyPairsWindow::chosen() const {
    const int row = chosenRow(list_);
    if (row < 0)
        throw Error(QStringLiteral("Önce listeden bir çift seçin"));
    // row indexes pairs_ because fill added the rows in the order of pairs_.
    return pairs_[size_t(row)];
}

void LikelyPairsWindow::dropChosen() {
    // Taken by copy, since erase_if below can move or remove the element a reference would name.
    const LikelyPair p = chosen();
    // A card merged away leaves every pair it was in.
    std::erase_if(
        pairs_, [&](const LikelyPair& q) { return (q.first == p.first && q.second == p.second); });
    fill();
}

void LikelyPairsWindow::mergeChosen() {
    const LikelyPair p = chosen();
    if (!mainWindow_->mergePair(store_, p.first, p.firstName, p.second, p.secondName))
        return; // drawn back: the pair stays
    // The second card is merged into the first, so every pair naming the second on either side is
    // gone, e.g. pairs (1,2), (2,5) and (3,2) all go after merging 1 with 2; pairs with only the
    // first card stay.
    std::erase_if(pairs_,
                  [&](const LikelyPair& q) { return q.first == p.second || q.second == p.second; });
    fill();
}

void LikelyPairsWindow::notSameChosen() {
    const LikelyPair p = chosen();
    // The mark is stored first; dropChosen then finds the same row still chosen and removes only
    // that exact pair.
    store_.markNotSame(p.first, p.second);
    dropChosen();
}

} // namespace ravik
