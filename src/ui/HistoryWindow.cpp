/*
 * Shows one customer's change history in a read-only table and lets the old value of a saved or
 * merged field be written back. The constructor turns each History::Line into six text cells and
 * keeps the lines in lines_ in the same order, so a table row indexes its line. It wires the
 * selection to lineChosen, which enables the put-back button only for lines whose value can
 * return. putBack edits the main window's customer dataset and posts it, and closes the dialog
 * only when the post succeeds.
 */
#include "HistoryWindow.h"

#include "FieldCaptions.h"
#include "MainWindow.h"
#include "ProgramSettings.h"
#include "WindowScale.h"
#include "controls/ReadOnlyTable.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/Outreach.h"
#include "data/TableDef.h"
#include "text/Errors.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ravik {

namespace {

// Maps a stored kind to the word shown in the İşlem column; any kind not in the table, the saved
// kind among them, is shown as "kaydedildi".
QString whatHappened(const QString& what) {
    // The kinds are stored as UTF-8 words ("içe aktarma").
    static const QHash<QString, QString> told{
        {QString::fromUtf8(History::kAdded), QStringLiteral("eklendi")},
        {QString::fromUtf8(History::kDeleted), QStringLiteral("silindi")},
        {QString::fromUtf8(History::kRestored), QStringLiteral("geri alındı")},
        {QString::fromUtf8(History::kImported), QStringLiteral("içe aktarıldı")},
        {QString::fromUtf8(History::kImportUndone), QStringLiteral("aktarma geri alındı")},
        {QString::fromUtf8(History::kMerged), QStringLiteral("birleştirildi")},
        {QString::fromUtf8(Outreach::kMessage), QStringLiteral("mesaj")},
        {QString::fromUtf8(Outreach::kConsent), QStringLiteral("ileti izni")},
    };
    return told.value(what, QStringLiteral("kaydedildi"));
}

// A null value reads "(boş)" so it differs from an empty text; other values are flattened by
// simplified(), so a value with line breaks stays on one row, e.g. "a\n  b" shows as "a b".
QString shown(const QVariant& v) {
    return v.isNull() ? QStringLiteral("(boş)") : v.toString().simplified();
}

} // namespace

HistoryWindow::HistoryWindow(MainWindow* mainWindow, const QString& customer,
                             std::vector<History::Line> lines)
    : QDialog(mainWindow), mainWindow_(mainWindow), lines_(std::move(lines)) {
    setObjectName(QStringLiteral("Gecmis1"));
    setWindowTitle(QStringLiteral("Geçmiş: %1").arg(customer));
    const WindowScale s;
    setFont(s.windowFont());
    resize(s(640), s(400));
    auto* column = new QVBoxLayout(this);
    // The name the history gives the lines of this counter.
    auto* counter = new QHBoxLayout;
    auto* counterLabel = new QLabel(QStringLiteral("Bu &kasanın adı:"), this);
    counterLabel->setObjectName(QStringLiteral("Label2"));
    // Starts from the stored setting; when that is empty the host name shows only as a
    // placeholder, not as text that would be stored.
    counterName_ = new QLineEdit(counterSetting(), this);
    counterName_->setObjectName(QStringLiteral("Edit1"));
    counterName_->setPlaceholderText(QSysInfo::machineHostName());
    counterName_->setMaxLength(40);
    counterName_->setAccessibleName(QStringLiteral("Bu kasanın adı"));
    counterLabel->setBuddy(counterName_);
    auto* counterNote = new QLabel(QStringLiteral("(program yeniden açılınca geçerli olur)"), this);
    counterNote->setObjectName(QStringLiteral("Label3"));
    counter->addWidget(counterLabel);
    counter->addWidget(counterName_, 1);
    counter->addWidget(counterNote);
    column->addLayout(counter);
    // editingFinished fires on Return or when the box loses focus, so the name is stored without a
    // button.
    connect(counterName_, &QLineEdit::editingFinished, this, &HistoryWindow::counterNamed);
    auto* lead = new QLabel(lines_.empty() ? QStringLiteral("Bu müşteri için kayıtlı bir "
                                                            "değişiklik yok.")
                                           : QStringLiteral("En yeni değişiklik en üstte."),
                            this);
    lead->setObjectName(QStringLiteral("Label1"));
    column->addWidget(lead);

    list_ = readOnlyTable(this, QStringLiteral("ListView1"), QStringLiteral("Değişiklikler"),
                          {QStringLiteral("Zaman"), QStringLiteral("Kasa"), QStringLiteral("İşlem"),
                           QStringLiteral("Alan"), QStringLiteral("Eski"), QStringLiteral("Yeni")});
    QList<QStringList> rows;
    // Rows are added in the order of lines_, so a table row number is also the index of its line,
    // which lineChosen and putBack rely on; the time is shown in local time.
    for (const History::Line& l : lines_)
        rows << QStringList{l.when.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                            l.counter,
                            whatHappened(l.what),
                            fieldCaption(l.field),
                            shown(l.before),
                            shown(l.after)};
    fillTable(list_, rows);
    column->addWidget(list_, 1);

    auto* buttons = new QDialogButtonBox(this);
    putBack_ =
        buttons->addButton(QStringLiteral("Eski Değeri Geri Koy"), QDialogButtonBox::ActionRole);
    putBack_->setObjectName(QStringLiteral("Button1"));
    putBack_->setEnabled(false);
    QPushButton* close = buttons->addButton(QStringLiteral("Kapat"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("Button2"));
    connect(putBack_, &QPushButton::clicked, this, &HistoryWindow::putBack);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QTableWidget::itemSelectionChanged, this, &HistoryWindow::lineChosen);
    column->addWidget(buttons);
    // Run once so the button state matches the selection the table starts with.
    lineChosen();
    list_->setFocus();
}

void HistoryWindow::counterNamed() {
    // Compared after simplified(), so spaces alone around the stored name do not rewrite the
    // setting; the text itself is stored as typed.
    if (counterName_->text().simplified() != counterSetting())
        setCounterSetting(counterName_->text());
}

void HistoryWindow::lineChosen() {
    const int row = list_->currentRow();
    bool fits = false;
    if (row >= 0 && size_t(row) < lines_.size()) {
        // A field's value a save or a merge replaced; a picture is kept by its digest only.
        const History::Line& l = lines_[size_t(row)];
        fits = (l.what == QString::fromUtf8(History::kSaved) ||
                l.what == QString::fromUtf8(History::kMerged)) &&
               customerTableDef().indexOf(l.field) >= 0 && l.field != QLatin1String("Resim");
    }
    putBack_->setEnabled(fits);
}

void HistoryWindow::putBack() {
    const int row = list_->currentRow();
    if (row < 0 || size_t(row) >= lines_.size())
        return;
    const History::Line& l = lines_[size_t(row)];
    Dataset* t = mainWindow_->customers();
    // Both checks run before edit(); a throw from either leaves the record unchanged and the
    // dialog open, since accept() is not reached.
    t->checkCurrentStored();
    t->checkBrowseMode();
    Field* field = t->fieldByName(l.field);
    // Precondition: the button was enabled by lineChosen, which needs the field in the customer
    // table definition, so indexOf here is not -1.
    const FieldDef& def = customerTableDef().fields[customerTableDef().indexOf(l.field)];
    // A new save of the old value, refused as any save when another counter got there first.
    t->edit();
    try {
        // The old value is converted by the field's kind: a null clears the field, a date is read
        // as ISO text, and a number is parsed, e.g. "12.5" becomes 12.5, while text that does not
        // parse is set unchanged.
        if (l.before.isNull())
            field->clear();
        else if (def.kind == FieldKind::Date)
            field->setValue(QDate::fromString(l.before.toString(), Qt::ISODate));
        else if (def.kind == FieldKind::Currency || def.kind == FieldKind::Float) {
            bool number = false;
            const double d = l.before.toString().toDouble(&number);
            field->setValue(number ? QVariant(d) : l.before);
        } else
            field->setValue(l.before);
        t->post();
    } catch (...) {
        t->cancel();
        throw;
    }
    accept();
}

} // namespace ravik
