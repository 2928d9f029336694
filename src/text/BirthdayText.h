#pragma once

#include "FormatSettings.h"

#include <QChar>
#include <QDate>
#include <QString>

#include <optional>

namespace ravik {

// The birthday template dd?MM?yyyy, '?' standing for the date separator: day at 0-1, month at
// 3-4, year at 6-9.
inline constexpr int kBirthdayLength = 10;
inline constexpr int kBirthdayYearStart = 6;

// The stored text fitted into the template for display. The text is split at the separator; the
// last group is the year, the one before it the month, the one before that the day (so "2005"
// alone is a year and groups further left are not shown). A short group is padded with blanks on
// the left, a long one shows its rightmost characters.
QString fitBirthday(const QString& stored, QChar separator);

// The ten template positions of a filled-in text: the separators in place, digits kept and every
// other position (empty or not a digit) as `blank`.
QString fillBirthdayTemplate(const QString& text, QChar separator, QChar blank = QLatin1Char(' '));

// A stored birthday as a date, read by the short date format as strToDate reads it. A day and
// month without a year read as a date of this year; 29 February without a year is kept on the
// 28th in a common year, as a birthday is. Throws ConvertError as strToDate does.
QDate strToBirthday(const QString& text, const FormatSettings& fs);

// A stored birthday read by strToBirthday, as the reminder reads it: nothing for an empty text,
// an invalid date for one that does not read as a date.
std::optional<QDate> readBirthday(const QString& stored, const FormatSettings& fs);

// As readBirthday, but a day and month told without a year come in the leap year 2000, as told:
// for writing them elsewhere, 29 February included.
std::optional<QDate> readBirthdayAsTold(const QString& stored, const FormatSettings& fs);

// The first year position that holds no digit, or -1 when the year is complete.
int firstEmptyYearPosition(const QString& filled);
// Whether a text gives a day and a month and no year at all ("15.06", "15.06.    "), as a
// customer who tells no year does. Such a birthday reads as a date of the current year.
bool tellsNoYear(const QString& text, const FormatSettings& fs);

} // namespace ravik
