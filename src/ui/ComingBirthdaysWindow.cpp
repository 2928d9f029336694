/*
 * Lists the main window's customers whose birthday falls within the spin box's day count. fill
 * reads the birthday and telephone texts in chunks, keeps the matches, sorts them soonest first
 * and passes them to showEntries. The inherited list calls cells, customerAt and printTitle to
 * show, open and print rows. Changing the count fills the list again and writes the count to the
 * settings file. A failed write raises an Error after the new list is already shown.
 */
#include "ComingBirthdaysWindow.h"

#include "MainWindow.h"
#include "ProgramSettings.h"
#include "controls/Prompts.h"
#include "data/Dataset.h"
#include "text/ActiveSettings.h"
#include "text/BirthdayCalendar.h"
#include "text/BirthdayText.h"
#include "text/Clock.h"
#include "text/Conversions.h"
#include "text/Errors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>

#include <algorithm>

namespace ravik {

namespace {

constexpr int kDefaultDays = 30;
// A whole year: every birthday comes round once.
constexpr int kMaxDays = 366;
// Birthday texts read from storage at once.
constexpr int kChunk = 4096;
// The settings key under which the day count is kept between runs.
const QString kDaysKey = QStringLiteral("YaklasanDogumGunleri/Gun");

// Passes an explicit length, because a string_view need not end in a NUL.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Text for the "Ne Zaman" column: 0 gives "bugün", 1 gives "yarın", 5 gives "5 gün sonra".
QString whenText(int days) {
    if (days == 0)
        return QStringLiteral("bugün");
    if (days == 1)
        return QStringLiteral("yarın");
    return QStringLiteral("%1 gün sonra").arg(days);
}

} // namespace

// Each column gives its heading, screen width, print share and, for Yaş only, right alignment. A
// screen width of 0, as for İsim, stretches over the space left.
ComingBirthdaysWindow::ComingBirthdaysWindow(MainWindow* mainWindow)
    : CustomerList(mainWindow, QStringLiteral("Yaklasan1"),
                   QStringLiteral("Yaklaşan Doğum Günleri"), 560, 400,
                   {{QStringLiteral("Tarih"), 80, 15},
                    {QStringLiteral("Ne Zaman"), 86, 16},
                    {QStringLiteral("İsim"), 0, 40},
                    {QStringLiteral("Telefon"), 120, 22},
                    {QStringLiteral("Yaş"), 40, 7, true}}) {
    auto* top = new QHBoxLayout;
    auto* before = new QLabel(QStringLiteral("Önümüzdeki"), this);
    before->setObjectName(QStringLiteral("Label1"));
    daysBox_ = new QSpinBox(this);
    daysBox_->setObjectName(QStringLiteral("SpinEdit1"));
    daysBox_->setAccessibleName(QStringLiteral("Gün sayısı"));
    daysBox_->setRange(1, kMaxDays);
    // Typing fills the list once, when the number is complete, not at every digit.
    daysBox_->setKeyboardTracking(false);
    const int remembered = programSettings().value(kDaysKey, kDefaultDays).toInt();
    // A stored value outside 1..366 falls back to 30, and so does one that is not a number, since
    // toInt gives 0 for it.
    daysBox_->setValue(remembered >= 1 && remembered <= kMaxDays ? remembered : kDefaultDays);
    auto* after = new QLabel(QStringLiteral("gün içindeki doğum günleri (bugün dahil)"), this);
    after->setObjectName(QStringLiteral("Label3"));
    before->setBuddy(daysBox_);
    top->addWidget(before);
    top->addWidget(daysBox_);
    top->addWidget(after, 1);
    // Inserted at index 0 so that the day row sits above the table that the base class put into
    // column_.
    column_->insertLayout(0, top);
    // Tab goes from the number box to the list.
    setTabOrder(daysBox_, table_);

    // Connected after setValue, so the starting value neither fills nor saves anything; showList
    // does the first fill.
    connect(daysBox_, &QSpinBox::valueChanged, this, &ComingBirthdaysWindow::daysChanged);
    instance_ = this;
}

ComingBirthdaysWindow::~ComingBirthdaysWindow() {
    instance_ = nullptr;
}

void ComingBirthdaysWindow::showList() {
    fill();
    // Opens on the soonest birthday, so Enter goes there at once.
    if (entries_.empty())
        daysBox_->setFocus();
    else
        table_->setFocus();
    Prompts::instance().runModal(this);
}

void ComingBirthdaysWindow::fill() {
    Dataset* t = mainWindow_->customers();
    // What is being typed counts: a pending edit is stored first, as the birthday scan does.
    t->checkBrowseMode();
    const FormatSettings& fs = activeFormat();
    const QDate today = Clock::today();
    const int days = daysBox_->value();
    const TableDef& def = t->def();
    // The callback's texts span follows this order: [0] birthday, [1] Tel1, [2] Tel2.
    const int fields[] = {def.indexOf(QStringLiteral("DogumGunu")),
                          def.indexOf(QStringLiteral("Tel1")), def.indexOf(QStringLiteral("Tel2"))};

    std::vector<ComingBirthday> found;
    int unreadable = 0;
    const int count = t->recordCount();
    // Reads the view kChunk records at a time; k counts within the slice, so the view row is pos +
    // k.
    for (int pos = 0; pos < count; pos += kChunk) {
        // One pass reads the birthday and both telephones; only a match makes strings of them.
        t->forEachViewText(fields, pos, kChunk,
                           [&](size_t k, std::span<const std::string_view> texts) {
                               // An empty birthday is neither listed nor counted as unreadable.
                               if (texts[0].empty())
                                   return;
                               const QString text = fromUtf8(texts[0]);
                               QDate date;
                               try {
                                   date = strToBirthday(text, fs);
                               } catch (const ConvertError&) {
                                   // A text that does not convert is only counted, and the count
                                   // is shown in the foot.
                                   ++unreadable;
                                   return;
                               }
                               const QDate next = nextBirthday(date, today);
                               // Today counts as one of the days: with 30, a birthday 29 days away
                               // is kept and one 30 days away is not. An invalid next date drops
                               // the customer.
                               if (!next.isValid() || today.daysTo(next) >= days)
                                   return;
                               ComingBirthday c;
                               c.date = next;
                               c.daysAway = int(today.daysTo(next));
                               c.id = t->viewId(pos + int(k));
                               c.name = t->viewName(pos + int(k));
                               // The first number, or the second when the first is empty.
                               c.telephone = fromUtf8(texts[1].empty() ? texts[2] : texts[1]);
                               // An age is given only when the text names a year. Born 1990 with
                               // the next birthday in 2025 gives 35; max keeps it from going below
                               // 0.
                               if (birthdayNamesYear(text, fs.dateSeparator))
                                   c.age = std::max(0, next.year() - date.year());
                               found.push_back(std::move(c));
                           });
    }
    // Stable, so customers with the same daysAway keep their order in the view.
    std::stable_sort(
        found.begin(), found.end(),
        [](const ComingBirthday& a, const ComingBirthday& b) { return a.daysAway < b.daysAway; });

    // The new list replaces the old one only after the whole scan, so an exception from the view
    // leaves the previous entries in place.
    entries_.swap(found);
    unreadable_ = unreadable;
    showEntries(footText());
}

QString ComingBirthdaysWindow::footText() const {
    // For example, 3 matches and 2 unreadable texts give "3 müşteri; tarih olarak okunamayan 2
    // doğum günü listede yok."
    QString foot = QStringLiteral("%1 müşteri").arg(entries_.size());
    if (unreadable_ > 0)
        foot +=
            QStringLiteral("; tarih olarak okunamayan %1 doğum günü listede yok").arg(unreadable_);
    return foot + QLatin1Char('.');
}

QString ComingBirthdaysWindow::printTitle() const {
    return QStringLiteral("Yaklaşan Doğum Günleri: önümüzdeki %1 gün").arg(daysBox_->value());
}

QStringList ComingBirthdaysWindow::cells(int row) const {
    const ComingBirthday& c = entries_[size_t(row)];
    // The age cell stays empty for 0, that is, when no year is known.
    return {dateToStr(c.date, activeFormat()), whenText(c.daysAway), c.name, c.telephone,
            c.age > 0 ? QString::number(c.age) : QString()};
}

void ComingBirthdaysWindow::daysChanged() {
    // The list is filled before saving, so a failed write still leaves the new list on screen and
    // the error speaks only of the settings file.
    fill();
    QSettings settings = programSettings();
    settings.setValue(kDaysKey, daysBox_->value());
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw Error(
            QStringLiteral("Gün sayısı %1 dosyasına kaydedilemedi").arg(settings.fileName()));
}

// Gives the base class the id and name it needs to open, message or mark a customer as deleted.
std::pair<qint64, QString> ComingBirthdaysWindow::customerAt(int row) const {
    const ComingBirthday& c = entries_[size_t(row)];
    return {c.id, c.name};
}

} // namespace ravik
