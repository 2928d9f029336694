/*
 * Birthday rules over QDate: a 29 February birthday is kept on 28 February in a common year, and
 * both isBirthdayOn and nextBirthday follow that rule.
 */
#include "BirthdayCalendar.h"

namespace ravik {

bool leapDayKeptOn(QDate born, QDate day) {
    return born.month() == 2 && born.day() == 29 && day.month() == 2 && day.day() == 28 &&
           !QDate::isLeapYear(day.year());
}

bool isBirthdayOn(QDate born, QDate day) {
    return (born.month() == day.month() && born.day() == day.day()) || leapDayKeptOn(born, day);
}

QDate nextBirthday(QDate born, QDate from) {
    // Two years suffice: if this year's kept day falls before `from`, next year's falls after it.
    // For example, born 29.02.2000 and from 01.03.2023 gives 28.02.2023, which is too early, then
    // 29.02.2024.
    for (int year = from.year(); year <= from.year() + 1 && year <= 9999; ++year) {
        QDate kept(year, born.month(), born.day());
        if (!kept.isValid()) // 29 February in a common year
            kept = QDate(year, 2, 28);
        if (kept >= from)
            return kept;
    }
    return {};
}

bool birthdayNamesYear(const QString& text, QChar separator) {
    int groups = 0;
    for (const QString& group : text.split(separator))
        if (!group.trimmed().isEmpty())
            ++groups;
    return groups >= 3;
}

} // namespace ravik
