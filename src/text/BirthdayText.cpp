/*
 * Converts birthday text between its stored form, the ten-character dd?MM?yyyy template and dates.
 * The readers build on strToDate: strToBirthday recovers from its ConvertError only for 29
 * February without a year, readBirthday turns any failure into an invalid date, and
 * readBirthdayAsTold places a yearless day and month in 2000.
 */
#include "BirthdayText.h"

#include "Clock.h"
#include "Conversions.h"
#include "Errors.h"

#include <QStringList>

#include <utility>

namespace ravik {

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isSeparatorPosition(int pos) {
    return pos == 2 || pos == 5;
}

// With width 2, "5" becomes " 5"; with width 4, "12005" becomes "2005".
QString fitGroup(const QString& group, int width) {
    if (group.size() >= width)
        return group.right(width);
    return QString(width - group.size(), QLatin1Char(' ')) + group;
}

} // namespace

QString fitBirthday(const QString& stored, QChar separator) {
    const QStringList groups = stored.split(separator);
    const qsizetype n = groups.size();
    // group(0) is the last group. A missing group is empty and so is padded to all blanks: "2005"
    // with '.' becomes "  .  .2005".
    const auto group = [&](qsizetype fromRight) {
        return n > fromRight ? groups.at(n - 1 - fromRight) : QString();
    };
    return fitGroup(group(2), 2) + separator + fitGroup(group(1), 2) + separator +
           fitGroup(group(0), 4);
}

QString fillBirthdayTemplate(const QString& text, QChar separator, QChar blank) {
    QString filled(kBirthdayLength, blank);
    // Positions past the end of the text stay blank, and any character at 2 or 5 is replaced by
    // `separator`.
    for (int i = 0; i < kBirthdayLength; ++i) {
        if (isSeparatorPosition(i))
            filled[i] = separator;
        else if (i < text.size() && isDigit(text.at(i)))
            filled[i] = text.at(i);
    }
    return filled;
}

int firstEmptyYearPosition(const QString& filled) {
    // A template shorter than ten places its first missing year position as the empty one.
    for (int i = kBirthdayYearStart; i < kBirthdayLength; ++i)
        if (i >= filled.size() || !isDigit(filled.at(i)))
            return i;
    return -1;
}

namespace {

// The day and month of a text that tells no year ("29.02", "29.02.    "), in the short date
// format's order; nothing for any other text.
std::optional<std::pair<int, int>> dayAndMonthAlone(const QString& text, const FormatSettings& fs) {
    QStringList groups = text.split(fs.dateSeparator);
    // A trailing blank year group, as in "29.02.    ", is dropped so that the text reads as a day
    // and month alone.
    if (groups.size() == 3 && groups[2].trimmed().isEmpty())
        groups.removeLast();
    if (groups.size() != 2)
        return std::nullopt;
    const QString& format = fs.shortDateFormat;
    // When neither letter occurs, both indices are -1 and the first group is read as the month.
    const bool dayFirst = format.indexOf(QLatin1Char('d'), 0, Qt::CaseInsensitive) <
                          format.indexOf(QLatin1Char('m'), 0, Qt::CaseInsensitive);
    bool dayRead = false, monthRead = false;
    const int day = groups[dayFirst ? 0 : 1].trimmed().toInt(&dayRead);
    const int month = groups[dayFirst ? 1 : 0].trimmed().toInt(&monthRead);
    if (!dayRead || !monthRead)
        return std::nullopt;
    return std::pair{day, month};
}

} // namespace

bool tellsNoYear(const QString& text, const FormatSettings& fs) {
    return dayAndMonthAlone(text, fs).has_value();
}

QDate strToBirthday(const QString& text, const FormatSettings& fs) {
    try {
        return strToDate(text, fs);
    } catch (const ConvertError&) {
        // "29.02" without a year fails as a date of a common year, not as a birthday.
        if (dayAndMonthAlone(text, fs) != std::pair{29, 2})
            throw;
        return QDate(Clock::today().year(), 2, 28);
    }
}

std::optional<QDate> readBirthdayAsTold(const QString& stored, const FormatSettings& fs) {
    const auto told = dayAndMonthAlone(stored, fs);
    if (!told)
        return readBirthday(stored, fs);
    const auto [day, month] = *told;
    // A day and month that no year allows, such as 31.04, give an invalid date rather than
    // nothing.
    return QDate::isValid(2000, month, day) ? QDate(2000, month, day) : QDate();
}

std::optional<QDate> readBirthday(const QString& stored, const FormatSettings& fs) {
    // An empty text means no birthday, which is told apart from a text that does not read.
    if (stored.isEmpty())
        return std::nullopt;
    try {
        return strToBirthday(stored, fs);
    } catch (const ConvertError&) {
        return QDate();
    }
}

} // namespace ravik
