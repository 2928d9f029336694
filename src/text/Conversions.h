#pragma once

#include "FormatSettings.h"

#include <QDate>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace ravik {

// Day count from 30 December 1899; the fraction is the time of day.
double dateToValue(QDate date);
// The calendar day of a date value (whole part, as the day count runs).
QDate valueToDate(double value);

// Text to date by the short date format. Throws ConvertError "'%s' is not a valid date".
// The two-digit year window and the two-number form use Clock::today().
QDate strToDate(const QString& text, const FormatSettings& fs);
// Date to text by the short date format.
QString dateToStr(QDate date, const FormatSettings& fs);

// Throws ConvertError "'%s' is not a valid integer value".
int strToInt(const QString& text);

// General number format: at most 15 significant digits, no thousands separator.
QString floatToStr(double value, const FormatSettings& fs);
// Reads a number: blanks around, sign, digits, decimal separator, exponent. Empty optional when
// the text is not a number (an empty text included).
std::optional<double> textToFloat(const QString& text, const FormatSettings& fs);

// Money as shown: currency string, thousands separators, currencyDecimals decimals.
QString formatCurrency(double value, const FormatSettings& fs);
// Money while being edited: plain fixed point with currencyDecimals decimals.
QString formatMoneyEdit(double value, const FormatSettings& fs);

// 'text' with each inner quote doubled.
QString quotedStr(const QString& text);
// A field of a CSV line: in double quotes, inner ones doubled, when it holds the separator, ';',
// ',', a tab, a double quote or a line end; else as it is.
QString csvField(const QString& text, QChar separator);

// Case folding for comparing names: Turkish I/ı and İ/i, other letters by their lower case.
QString foldTurkish(const QString& text);
QChar foldTurkish(QChar c);
// The same folding from UTF-8 to UTF-8, appended to `out`: the UTF-8 of foldTurkish() of the
// text as QString::fromUtf8 reads it, without making the strings.
void appendFoldedTurkish(std::string& out, std::string_view utf8);
// Whether the folding of the UTF-8 `name` equals `folded` (a folding, UTF-8), or with `prefix`
// begins with it; mostly without folding the whole name.
bool foldedNameMatches(std::string_view name, std::string_view folded, bool prefix);

} // namespace ravik
