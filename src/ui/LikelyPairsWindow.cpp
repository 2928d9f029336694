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
    list_->clearContents();
    list_->setRowCount(int(pairs_.size()));
    for (int r = 0; r < int(pairs_.size()); ++r) {
        const LikelyPair& p = pairs_[size_t(r)];
        const QStringList cells{QStringLiteral("%1 (%2)").arg(p.firstName).arg(p.first),
                                QStringLiteral("%1 (%2)").arg(p.secondName).arg(p.second), p.why};
        for (int c = 0; c < cells.size(); ++c)
            list_->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    list_->resizeColumnsToContents();
    if (!pairs_.empty())
        list_->selectRow(0);
    chosenChanged();
}

void LikelyPairsWindow::chosenChanged() {
    const int row = list_->currentRow();
    const bool any = row >= 0 && size_t(row) < pairs_.size();
    merge_->setEnabled(any);
    notSame_->setEnabled(any);
}

const LikelyPair& LikelyPairsWindow::chosen() const {
    const int row = list_->currentRow();
    if (row < 0 || size_t(row) >= pairs_.size())
        throw Error(QStringLiteral("Önce listeden bir çift seçin"));
    return pairs_[size_t(row)];
}

void LikelyPairsWindow::dropChosen() {
    const LikelyPair p = chosen();
    // A card merged away leaves every pair it was in.
    std::erase_if(
        pairs_, [&](const LikelyPair& q) { return (q.first == p.first && q.second == p.second); });
    fill();
}

void LikelyPairsWindow::mergeChosen() {
    const LikelyPair p = chosen();
    mainWindow_->mergePair(store_, p.first, p.firstName, p.second, p.secondName);
    if (store_.readForEdit(p.second))
        return; // drawn back: the pair stays
    std::erase_if(pairs_,
                  [&](const LikelyPair& q) { return q.first == p.second || q.second == p.second; });
    fill();
}

void LikelyPairsWindow::notSameChosen() {
    const LikelyPair p = chosen();
    store_.markNotSame(p.first, p.second);
    dropChosen();
}

} // namespace ravik
