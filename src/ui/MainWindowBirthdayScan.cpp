// The birthday scan: at the first showing and on "Kimin Doğum Günü?", one reminder for each
// customer whose birthday falls on the day the settings name.
#include "MainWindow.h"

#include "ReminderWindow.h"
#include "controls/Prompts.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/TextTags.h"
#include "text/ActiveSettings.h"
#include "text/BirthdayCalendar.h"
#include "text/BirthdayText.h"
#include "text/Clock.h"
#include "text/Conversions.h"
#include "text/Errors.h"

#include <QLabel>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace ravik {

namespace {

// The day on which the moment `days` after the start of `today` falls: a fraction moves the
// moment within a day, so 2.5 is the day after tomorrow and -1.5 the day before yesterday.
QDate reminderDate(QDate today, double days, const FormatSettings& fs) {
    const double whole = std::floor(days);
    const double first = double(today.daysTo(QDate(1, 1, 1)));
    const double last = double(today.daysTo(QDate(9999, 12, 31)));
    if (!(whole >= first && whole <= last))
        throw Error(QStringLiteral("Bugünden %1 gün sonrası 1 ile 9999 yılları arasında değil")
                        .arg(floatToStr(days, fs)));
    return today.addDays(qint64(whole));
}

// Day and month of a short-date text, at characters 1-2 and 4-5.
QString daySlice(const QString& text) {
    return text.mid(0, 2);
}
QString monthSlice(const QString& text) {
    return text.mid(3, 2);
}

// Birthday texts that do not read as dates: the walk goes past them and reports them at the end.
struct Unreadable {
    int count = 0;
    int position = -1; // of the first, in the view
    QString message;   // of the first

    QString report() const {
        if (count == 1)
            return message;
        const int more = count - 1;
        return message + QLatin1Char('\n') +
               (more == 1
                    ? QStringLiteral("Tarih olarak okunamayan 1 doğum günü daha var")
                    : QStringLiteral("Tarih olarak okunamayan %1 doğum günü daha var").arg(more));
    }
};

} // namespace

void MainWindow::runBirthdayScan() {
    const FormatSettings& fs = activeFormat();
    const double days = reminderSettings_->fieldByName(QStringLiteral("Gun"))->asFloat();
    if (!reminderSettings_->fieldByName(QStringLiteral("Aktif"))->asBoolean())
        return;
    const QDate targetDate = reminderDate(Clock::today(), days, fs);
    const QString target = dateToStr(targetDate, fs);
    const QString targetDay = daySlice(target), targetMonth = monthSlice(target);
    Field* born = customers_->fieldByName(QStringLiteral("DogumGunu"));

    enum class Verdict { None, Remind, Unreadable };
    const auto judge = [&](const QString& text, QString& why) {
        if (text.isEmpty())
            return Verdict::None;
        QDate date;
        try {
            date = strToBirthday(text, fs);
        } catch (const ConvertError& e) {
            why = e.message();
            return Verdict::Unreadable;
        }
        if (!date.isValid())
            return Verdict::None;
        const QString rewritten = dateToStr(date, fs);
        if ((strToInt(targetDay) == strToInt(daySlice(rewritten)) &&
             strToInt(targetMonth) == strToInt(monthSlice(rewritten))) ||
            leapDayKeptOn(date, targetDate))
            return Verdict::Remind;
        return Verdict::None;
    };
    Unreadable unreadable;
    const auto visit = [&](const QString& text) {
        QString why;
        switch (judge(text, why)) {
        case Verdict::Remind:
            // Deleted elsewhere since the walk began: no reminder of nobody.
            if (customers_->reloadCurrent())
                remind(text, days);
            break;
        case Verdict::Unreadable:
            if (unreadable.count++ == 0) {
                unreadable.position = customers_->recNo() - 1;
                unreadable.message = why;
            }
            break;
        case Verdict::None:
            break;
        }
    };
    // The view tags each distinct birthday text: judged once each, the customers holding none
    // that matters are not read at all. A text the view did not keep is judged on the visit.
    const auto wantedTags = [&]() -> std::optional<std::vector<char>> {
        if (customers_->def().scanField != born->fieldName())
            return std::nullopt;
        const TextTags& tags = customers_->scanTags();
        std::vector<char> wanted(size_t(TextTags::kUntagged) + 1, 0);
        wanted[TextTags::kUntagged] = 1;
        QString why;
        try {
            for (size_t t = 1; t < tags.count(); ++t) {
                const std::string_view text = tags.text(quint16(t));
                wanted[t] = judge(QString::fromUtf8(text.data(), qsizetype(text.size())), why) !=
                            Verdict::None;
            }
        } catch (const Error&) {
            return std::nullopt; // the walk below meets it where a full walk would
        }
        return wanted;
    };

    // Stores or drops a pending edit; a refusal ends the scan before anything is frozen.
    customers_->first();
    customers_->refresh();
    customers_->disableControls();
    try {
        int from = 0;
        std::optional<std::vector<char>> wanted = wantedTags();
        while (wanted) {
            const quint64 generation = customers_->viewGeneration();
            const std::vector<int> positions = customers_->viewPositionsTagged(*wanted);
            bool reread = false;
            for (auto at = std::lower_bound(positions.begin(), positions.end(), from);
                 at != positions.end() && !reread; ++at) {
                customers_->moveTo(*at);
                visit(customers_->scanText(*at, customers_->viewScanTag(*at)));
                // A reminder's window let the view take in another program's changes: the
                // positions and tags are read again, on from the customer after this one.
                if (customers_->viewGeneration() != generation) {
                    // By place in the view: a customer deleted meanwhile keeps its own there.
                    from = customers_->currentViewRow() + 1;
                    wanted = wantedTags();
                    reread = true;
                }
            }
            if (!reread)
                break;
        }
        if (wanted || from >= customers_->recordCount()) {
            customers_->last(); // where a walk ends
        } else {
            customers_->moveTo(from);
            while (!customers_->eof()) {
                visit(born->peekString());
                customers_->next();
            }
        }
        if (unreadable.count > 0)
            customers_->moveTo(unreadable.position);
    } catch (...) {
        customers_->enableControls();
        throw;
    }
    customers_->enableControls();
    if (unreadable.count > 0)
        throw ConvertError(unreadable.report());
}

void MainWindow::remind(const QString& birthday, double days) {
    ReminderWindow* reminder = ReminderWindow::instance();
    if (!reminder)
        throw Error(QStringLiteral("Hatırlatma penceresi yok"));
    reminder->nameLabel->setText(customers_->fieldByName(QStringLiteral("Isim"))->asString());
    reminder->birthdayLabel->setText(birthday);
    reminder->daysLabel->setText(floatToStr(days, activeFormat()) + QStringLiteral(" Gün sonra!"));
    ++reminders_;
    Prompts::instance().runModal(reminder);
}

} // namespace ravik
