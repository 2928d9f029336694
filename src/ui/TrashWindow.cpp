/*
 * Shows the customers held in the store's trash and lets the user restore or permanently erase the
 * chosen one, and set how many days the trash keeps entries. fill() copies the store's trash into
 * entries_ and builds the table rows in that same order, so a table row index is also an index
 * into entries_; restore and erase both read the chosen entry through that index. Failures are
 * reported by throwing Error, and after a failed restore or erase the list is rebuilt so that it
 * matches the store again.
 */
#include "TrashWindow.h"

#include "MainWindow.h"
#include "ProgramSettings.h"
#include "WindowScale.h"
#include "controls/ReadOnlyTable.h"
#include "data/Store.h"
#include "text/Errors.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ravik {

TrashWindow::TrashWindow(MainWindow* mainWindow, Store& store)
    : QDialog(mainWindow), mainWindow_(mainWindow), store_(store) {
    setObjectName(QStringLiteral("Silinenler1"));
    setWindowTitle(QStringLiteral("Silinenler"));
    const WindowScale s;
    setFont(s.windowFont());
    resize(s(560), s(380));
    auto* column = new QVBoxLayout(this);
    auto* keep = new QHBoxLayout;
    auto* keepLabel = new QLabel(QStringLiteral("Silinen müşteriler &kaç gün saklansın:"), this);
    keepLabel->setObjectName(QStringLiteral("Label1"));
    days_ = new QSpinBox(this);
    days_->setObjectName(QStringLiteral("SpinEdit1"));
    days_->setRange(1, 3650);
    // The value is set before valueChanged is connected further down, so opening the window never
    // writes the setting back.
    days_->setValue(trashKeepDays());
    days_->setAccessibleName(QStringLiteral("Silinen müşteriler kaç gün saklansın"));
    keepLabel->setBuddy(days_);
    keep->addWidget(keepLabel);
    keep->addWidget(days_);
    keep->addStretch(1);
    column->addLayout(keep);
    auto* note = new QLabel(QStringLiteral("Daha eskileri, geçmişleriyle birlikte, program her "
                                           "açıldığında kendiliğinden silinir."),
                            this);
    note->setObjectName(QStringLiteral("Label2"));
    note->setWordWrap(true);
    column->addWidget(note);

    list_ = readOnlyTable(this, QStringLiteral("ListView1"), QStringLiteral("Silinen müşteriler"),
                          {QStringLiteral("Silinme Zamanı"), QStringLiteral("Kasa"),
                           QStringLiteral("Numara"), QStringLiteral("İsim")});
    column->addWidget(list_, 1);

    auto* buttons = new QDialogButtonBox(this);
    restore_ = buttons->addButton(QStringLiteral("Geri Al"), QDialogButtonBox::ActionRole);
    restore_->setObjectName(QStringLiteral("Button1"));
    erase_ = buttons->addButton(QStringLiteral("Kalıcı Sil…"), QDialogButtonBox::ActionRole);
    erase_->setObjectName(QStringLiteral("Button2"));
    // Not auto-default, so the erase button never becomes the dialog's default button for Return.
    erase_->setAutoDefault(false);
    QPushButton* close = buttons->addButton(QStringLiteral("Kapat"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("Button3"));
    connect(restore_, &QPushButton::clicked, this, &TrashWindow::restoreChosen);
    connect(erase_, &QPushButton::clicked, this, &TrashWindow::eraseChosen);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QTableWidget::itemSelectionChanged, this, &TrashWindow::chosenChanged);
    connect(days_, &QSpinBox::valueChanged, this, &TrashWindow::keepDaysChanged);
    column->addWidget(buttons);
    // fill() ends in chosenChanged(), so both action buttons start disabled when no row is chosen.
    fill();
    list_->setFocus();
}

void TrashWindow::fill() {
    // Replacing entries_ makes any earlier reference into it invalid; callers that refill must
    // hold copies.
    entries_ = store_.trash();
    QList<QStringList> rows;
    for (const Trash::Entry& e : entries_)
        rows << QStringList{e.when.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                            e.counter, QString::number(e.id), e.name};
    fillTable(list_, rows);
    chosenChanged();
}

void TrashWindow::chosenChanged() {
    const bool any = chosenRow(list_) >= 0;
    restore_->setEnabled(any);
    erase_->setEnabled(any);
}

const Trash::Entry& TrashWindow::chosen() const {
    const int row = chosenRow(list_);
    if (row < 0)
        throw Error(QStringLiteral("Önce listeden bir müşteri seçin"));
    // Valid only because fill() built the rows in entries_ order.
    return entries_[size_t(row)];
}

void TrashWindow::restoreChosen() {
    // A copy, not a reference: the fill() below replaces entries_ before e.name is used.
    const Trash::Entry e = chosen();
    // False means the entry is gone from the trash; the list is refreshed before the error is
    // raised.
    if (!store_.restoreFromTrash(e.id)) {
        fill();
        throw Error(QStringLiteral("“%1” artık Silinenler'de değil: başka bir kasada geri alınmış "
                                   "ya da kalıcı silinmiş")
                        .arg(e.name));
    }
    mainWindow_->showRestored(e.id, e.name);
    accept();
}

void TrashWindow::eraseChosen() {
    const Trash::Entry e = chosen();
    // An empty result means the user declined, and nothing is erased.
    const std::optional<QString> reason = mainWindow_->askErasure(e.name, e.id);
    if (!reason)
        return;
    try {
        store_.erase(e.id, *reason, std::nullopt);
    } catch (...) {
        fill();
        throw;
    }
    fill();
    mainWindow_->tellErased(e.name);
}

// Each step of the spin box is stored at once; there is no separate save.
void TrashWindow::keepDaysChanged(int days) {
    setTrashKeepDays(days);
}

} // namespace ravik
