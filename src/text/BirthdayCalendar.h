#pragma once

#include <QChar>
#include <QDate>
#include <QString>

namespace ravik {

// Someone born on 29 February keeps the birthday on 28 February in a year without 29 February:
// whether `day` is such a day for `born`.
bool leapDayKeptOn(QDate born, QDate day);

// Whether the birthday of `born` is kept on `day` (day and month, or the rule above).
bool isBirthdayOn(QDate born, QDate day);

// The first day from `from` on, `from` included, on which the birthday is kept; invalid past the
// year 9999.
QDate nextBirthday(QDate born, QDate from);

// Whether a birthday text names its year: three groups between the separators, not a day and a
// month alone (which read as the current year).
bool birthdayNamesYear(const QString& text, QChar separator);

} // namespace ravik
