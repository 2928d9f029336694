/*
 * Lists the customers of the main window's dataset whose next birthday falls within the number of
 * days in the spin box, soonest first. fill() scans the dataset in chunks, reads the birthday and
 * both telephone fields, computes the next occurrence, sorts the matches and swaps them into
 * entries_. The table model holds only a reference to entries_, so every change to that vector
 * must be followed by model_->reset(). The day count is read from the INI settings file on
 * construction and written back on each change. Return and the print shortcut are routed by
 * keyPressEvent, and the global Yaklasan1 points at the dialog while it exists.
 */
#include "Yaklasan.h"

#include "Menu.h"
#include "PrintedPages.h"
#include "Printing.h"
#include "WindowScale.h"
#include "controls/Prompts.h"
#include "data/Dataset.h"
#include "text/ActiveSettings.h"
#include "text/BirthdayCalendar.h"
#include "text/Clock.h"
#include "text/Conversions.h"
#include "text/Errors.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>

#include <algorithm>

namespace ravik {

namespace {

// Used when the settings file has no value or an out-of-range one.
constexpr int kDefaultDays = 30;
// A whole year: every birthday comes round once.
constexpr int kMaxDays = 366;
// Birthday texts read from storage at once.
constexpr int kChunk = 4096;
const QString kDaysKey = QStringLiteral("YaklasanDogumGunleri/Gun");

// A fresh QSettings on the same per-user INI file, used both for reading the day count and for
// writing it.
QSettings programSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("RavikPro"),
                     QStringLiteral("RavikPro"));
}

// string_view is not null-terminated, so the length is passed explicitly.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// E.g. 0 gives "bugün", 1 gives "yarın", 5 gives "5 gün sonra".
QString whenText(int days) {
    if (days == 0)
        return QStringLiteral("bugün");
    if (days == 1)
        return QStringLiteral("yarın");
    return QStringLiteral("%1 gün sonra").arg(days);
}

// Shared by the model's headers and column count and by the printed table, so cellsOf() must
// return its cells in this order.
const QStringList& headings() {
    static const QStringList titles{QStringLiteral("Tarih"), QStringLiteral("Ne Zaman"),
                                    QStringLiteral("İsim"), QStringLiteral("Telefon"),
                                    QStringLiteral("Yaş")};
    return titles;
}

// The fifth cell, age, is left empty when age is 0.
QStringList cellsOf(const ComingBirthday& c) {
    return {dateToStr(c.date, activeFormat()), whenText(c.daysAway), c.name, c.telephone,
            c.age > 0 ? QString::number(c.age) : QString()};
}

} // namespace

// A read-only view over the dialog's entries_; it owns no data and is told of changes only through
// reset().
class ComingBirthdaysModel : public QAbstractTableModel {
public:
    explicit ComingBirthdaysModel(const std::vector<ComingBirthday>& entries, QObject* parent)
        : QAbstractTableModel(parent), entries_(entries) {}

    // An empty reset pair makes attached views drop everything and ask again, because the vector
    // was changed outside the model.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override {
        // A flat table: any valid parent has no rows.
        return parent.isValid() ? 0 : int(entries_.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(headings().size());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= headings().size())
            return {};
        return headings()[section];
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || size_t(index.row()) >= entries_.size())
            return {};
        const ComingBirthday& c = entries_[size_t(index.row())];
        // The age column is right-aligned, as it is in the printed table.
        if (role == Qt::TextAlignmentRole && index.column() == 4)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        // value() gives an empty string for a column outside the list.
        return cellsOf(c).value(index.column());
    }

private:
    // Refers to the dialog's own vector; the dialog creates the model and parents it to itself.
    const std::vector<ComingBirthday>& entries_;
};

TYaklasan1::TYaklasan1(TMenu1* menu) : menu_(menu) {
    setObjectName(QStringLiteral("Yaklasan1"));
    setWindowTitle(QStringLiteral("Yaklaşan Doğum Günleri"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    const WindowScale s;
    setFont(s.windowFont());
    resize(s(560), s(400));

    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* before = new QLabel(QStringLiteral("Önümüzdeki"), this);
    before->setObjectName(QStringLiteral("Label1"));
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setAccessibleName(QStringLiteral("Gün sayısı"));
    SpinEdit1->setRange(1, kMaxDays);
    // Typing fills the list once, when the number is complete, not at every digit.
    SpinEdit1->setKeyboardTracking(false);
    // E.g. a stored 0 or 400 is outside 1..366 and falls back to 30.
    const int remembered = programSettings().value(kDaysKey, kDefaultDays).toInt();
    // Set before valueChanged is connected further down, so construction neither fills the list
    // nor writes the setting.
    SpinEdit1->setValue(remembered >= 1 && remembered <= kMaxDays ? remembered : kDefaultDays);
    auto* after = new QLabel(QStringLiteral("gün içindeki doğum günleri (bugün dahil)"), this);
    after->setObjectName(QStringLiteral("Label3"));
    before->setBuddy(SpinEdit1);
    top->addWidget(before);
    top->addWidget(SpinEdit1);
    top->addWidget(after, 1);
    column->addLayout(top);

    ListView1 = new QTableView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("Yaklaşan Doğum Günleri"));
    model_ = new ComingBirthdaysModel(entries_, this);
    ListView1->setModel(model_);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setTabKeyNavigation(false);
    ListView1->setWordWrap(false);
    ListView1->verticalHeader()->hide();
    // Row height is the font's line height plus 6 scaled pixels.
    ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + s(6));
    QHeaderView* header = ListView1->horizontalHeader();
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    // The name column stretches, so its width entry is a placeholder and the loop skips index 2.
    const int widths[] = {s(80), s(86), 0, s(120), s(40)};
    for (int c : {0, 1, 3, 4})
        ListView1->setColumnWidth(c, widths[c]);
    column->addWidget(ListView1, 1);

    auto* bottom = new QHBoxLayout;
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Button1 = new QPushButton(QStringLiteral("Git"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button3 = new QPushButton(QStringLiteral("Yazdır"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setToolTip(QStringLiteral("Listeyi yazdır (%1)")
                            .arg(QKeySequence(QKeySequence::Print)
                                     .toString(QKeySequence::NativeText)));
    Button2 = new QPushButton(QStringLiteral("Kapat"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Return is handled by keyPressEvent: in the number box it must not go to a customer.
    for (QPushButton* b : {Button1, Button3, Button2})
        b->setAutoDefault(false);
    bottom->addWidget(Label2, 1);
    bottom->addWidget(Button1);
    bottom->addWidget(Button3);
    bottom->addWidget(Button2);
    column->addLayout(bottom);

    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TYaklasan1::SpinEdit1Change);
    connect(ListView1, &QTableView::doubleClicked, this, &TYaklasan1::ListView1DblClick);
    connect(Button1, &QPushButton::clicked, this, &TYaklasan1::ListView1DblClick);
    connect(Button3, &QPushButton::clicked, this, &TYaklasan1::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Cleared again in the destructor.
    Yaklasan1 = this;
}

TYaklasan1::~TYaklasan1() {
    Yaklasan1 = nullptr;
}

void TYaklasan1::showList() {
    fill();
    // Opens on the soonest birthday, so Enter goes there at once.
    if (entries_.empty())
        SpinEdit1->setFocus();
    else
        ListView1->setFocus();
    Prompts::instance().runModal(this);
}

void TYaklasan1::fill() {
    Dataset* t = menu_->Table1;
    // What is being typed counts: a pending edit is stored first, as the birthday scan does.
    t->checkBrowseMode();
    const FormatSettings& fs = activeFormat();
    const QDate today = Clock::today();
    const int days = SpinEdit1->value();
    const TableDef& def = t->def();
    // The order here decides the order of texts in the callback: birthday, first telephone, second
    // telephone.
    const int fields[] = {def.indexOf(QStringLiteral("DogumGunu")),
                          def.indexOf(QStringLiteral("Tel1")), def.indexOf(QStringLiteral("Tel2"))};

    std::vector<ComingBirthday> found;
    int unreadable = 0;
    const int count = t->recordCount();
    // E.g. 10000 records are read from positions 0, 4096 and 8192; k counts within the chunk, so
    // pos + k is the view position.
    for (int pos = 0; pos < count; pos += kChunk) {
        // One pass reads the birthday and both telephones; only a match makes strings of them.
        t->forEachViewText(fields, pos, kChunk,
                           [&](size_t k, std::span<const std::string_view> texts) {
                               // An empty birthday is skipped and is not counted as unreadable.
                               if (texts[0].empty())
                                   return;
                               const QString text = fromUtf8(texts[0]);
                               QDate date;
                               try {
                                   date = strToDate(text, fs);
                               } catch (const ConvertError&) {
                                   // Counted so the foot can say how many birthdays were left out.
                                   ++unreadable;
                                   return;
                               }
                               const QDate next = nextBirthday(date, today);
                               // With days = 30 the offsets 0 through 29 qualify; with days = 1
                               // only today does.
                               if (!next.isValid() || today.daysTo(next) >= days)
                                   return;
                               ComingBirthday c;
                               c.date = next;
                               c.daysAway = int(today.daysTo(next));
                               c.id = t->viewId(pos + int(k));
                               c.name = t->viewName(pos + int(k));
                               // The first number, or the second when the first is empty.
                               c.telephone = fromUtf8(texts[1].empty() ? texts[2] : texts[1]);
                               // Age is given only when the text names a year; a negative
                               // difference is clamped to 0, which shows as an empty cell.
                               if (birthdayNamesYear(text, fs.dateSeparator))
                                   c.age = std::max(0, next.year() - date.year());
                               found.push_back(std::move(c));
                           });
    }
    // Stable, so customers with the same birthday keep their order in the view.
    std::stable_sort(
        found.begin(), found.end(),
        [](const ComingBirthday& a, const ComingBirthday& b) { return a.daysAway < b.daysAway; });

    // The model must be reset right after the swap, as it reads entries_ directly.
    entries_.swap(found);
    unreadable_ = unreadable;
    model_->reset();
    Label2->setText(footText());
    // The soonest birthday is made current, so Return on the list goes to it.
    if (!entries_.empty())
        ListView1->setCurrentIndex(model_->index(0, 0));
}

QString TYaklasan1::footText() const {
    // E.g. 3 entries and 2 unreadable texts give "3 müşteri; tarih olarak okunamayan 2 doğum günü
    // listede yok."
    QString foot = QStringLiteral("%1 müşteri").arg(entries_.size());
    if (unreadable_ > 0)
        foot +=
            QStringLiteral("; tarih olarak okunamayan %1 doğum günü listede yok").arg(unreadable_);
    return foot + QLatin1Char('.');
}

PrintedPages TYaklasan1::pages() const {
    PrintedPages doc(QStringLiteral("Yaklaşan Doğum Günleri: önümüzdeki %1 gün")
                         .arg(SpinEdit1->value()));
    std::vector<QStringList> rows;
    rows.reserve(entries_.size());
    for (const ComingBirthday& c : entries_)
        rows.push_back(cellsOf(c));
    // Column widths sum to 100 and follow the screen order; only the age column is right-aligned.
    doc.addTable(headings(), {15, 16, 40, 22, 7}, {false, false, false, false, true}, rows);
    doc.addText(footText());
    return doc;
}

void TYaklasan1::Button3Click() {
    printPages(pages(), this);
}

// The list is refilled before storing, so a storage failure is raised with the new list already
// shown; sync() writes at once so that status() reports the failure.
void TYaklasan1::SpinEdit1Change() {
    fill();
    QSettings settings = programSettings();
    settings.setValue(kDaysKey, SpinEdit1->value());
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw Error(QStringLiteral("The number of days could not be stored in %1")
                        .arg(settings.fileName()));
}

void TYaklasan1::ListView1DblClick() {
    const QModelIndex at = ListView1->currentIndex();
    // No current row, or a row past the list, does nothing.
    if (!at.isValid() || size_t(at.row()) >= entries_.size())
        return;
    const ComingBirthday& c = entries_[size_t(at.row())];
    Dataset* t = menu_->Table1;
    // The id is looked up again, as the view may have changed since the list was filled; a
    // negative position means the customer is gone.
    const int pos = t->viewPositionOf(c.id);
    if (pos < 0)
        throw Error(QStringLiteral("'%1' is no longer among the customers").arg(c.name));
    t->moveTo(pos);
    accept();
}

void TYaklasan1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // In the list Return goes to the customer; in the number box it only takes the number.
        // The window's focus widget, not hasFocus(): the key may come before the window manager
        // has made the window active.
        const QWidget* focused = focusWidget();
        // Any other focus widget, such as the number box, falls through with the event accepted,
        // so QDialog's own Return handling never runs.
        if (focused == ListView1 || focused == Button1)
            ListView1DblClick();
        else if (focused == Button3)
            Button3Click();
        else if (focused == Button2)
            reject();
        event->accept();
        return;
    }
    // The print shortcut prints from anywhere in the dialog.
    if (event->matches(QKeySequence::Print)) {
        Button3Click();
        event->accept();
        return;
    }
    // All other keys, Escape included, keep QDialog's handling.
    QDialog::keyPressEvent(event);
}

} // namespace ravik
