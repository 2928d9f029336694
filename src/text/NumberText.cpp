/*
 * Converts between doubles and text under the format settings: integers with a sign and an
 * optional hexadecimal prefix, general numbers, and money. Output goes through Decimal, which is
 * built by toDecimal from std::to_chars. roundedTo cuts a Decimal to a number of decimals,
 * fixedParts splits it at the point, and fixedText joins the parts with the separators. Money
 * takes the fixed path through fixedAmount and falls back to the general format for values that
 * are not finite or are too large; withCurrency then places the currency string by the pattern the
 * settings select. textToFloat rewrites the input into the C form so std::from_chars can parse it.
 */
#include "Conversions.h"
#include "Errors.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace ravik {

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ');
}
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A finite value as at most fifteen significant decimal digits.
struct Decimal {
    bool negative = false;
    std::string digits = "0"; // no trailing zeros; "0" only for zero
    int exponent = 0;         // power of ten of the first digit
};

Decimal zeroDecimal() {
    return {};
}

// Removes the zeros that rounding or to_chars leave at the end; digits that are all zeros (or none
// at all) become the canonical zero.
void stripTrailingZeros(Decimal& d) {
    const auto last = d.digits.find_last_not_of('0');
    if (last == std::string::npos)
        d = zeroDecimal();
    else
        d.digits.resize(last + 1);
}

Decimal toDecimal(double value) {
    // Also catches -0.0, which returns as an unsigned zero.
    if (value == 0)
        return zeroDecimal();
    // The widest text is 21 characters: a digit, the point, 14 digits, 'e', the sign and three
    // exponent digits.
    std::array<char, 32> buffer{};
    // Scientific with 14 decimals: "d.dddddddddddddde-xx", correctly rounded.
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                   std::chars_format::scientific, 14)
                         .ptr;
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t e = text.find('e');
    Decimal d;
    d.negative = value < 0;
    // Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on operator+ and on
    // assigning a literal here.
    d.digits.assign(1, text[0]);
    d.digits.append(text.substr(2, e - 2));
    const char* exponentStart = text.data() + e + 1;
    // to_chars always writes the exponent's sign, so it is read here and only the digits after it
    // are parsed.
    const bool negativeExponent = *exponentStart == '-';
    std::from_chars(exponentStart + 1, end, d.exponent);
    if (negativeExponent)
        d.exponent = -d.exponent;
    stripTrailingZeros(d);
    return d;
}

// Rounds half away from zero to `decimals` places after the point.
Decimal roundedTo(Decimal d, int decimals) {
    // keep is the number of leading digits that survive: for 1.2345 (digits "12345", exponent 0)
    // with 2 decimals keep is 3, the next digit '4' is below 5, and the result is "123", that is
    // 1.23.
    const int keep = d.exponent + 1 + decimals;
    // There are already few enough digits, so nothing is rounded.
    if (keep >= static_cast<int>(d.digits.size()))
        return d;
    // The first digit lies two or more places past the last one kept: 0.001 to one decimal gives
    // keep -1, which is zero.
    if (keep < 0)
        return zeroDecimal();
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        const auto last = d.digits.find_last_not_of('9');
        // Every kept digit was 9, or none was kept, so the carry makes a new leading 1 one place
        // higher: 9.96 to one decimal keeps "99" and becomes "1" with exponent 1, that is 10; 0.05
        // to one decimal keeps nothing and becomes 0.1.
        if (last == std::string::npos) {
            d.digits.assign(1, '1');
            ++d.exponent;
        } else {
            // Trailing 9s drop, since they would become zeros, and the last other digit goes up:
            // "1299" becomes "13".
            d.digits.resize(last + 1);
            ++d.digits[last];
        }
    }
    stripTrailingZeros(d);
    return d;
}

struct FixedParts {
    std::string whole;
    std::string fraction;
};

// The digits before and after the point, the fraction padded to `minFraction`.
FixedParts fixedParts(const Decimal& d, int minFraction) {
    FixedParts parts;
    // Below one, the fraction starts with -exponent-1 zeros: 0.05 (digits "5", exponent -2) gives
    // whole "0" and fraction "05".
    if (d.exponent < 0) {
        parts.whole.assign(1, '0');
        parts.fraction.assign(static_cast<std::size_t>(-d.exponent - 1), '0');
        parts.fraction.append(d.digits);
    } else {
        const auto wholeDigits = static_cast<std::size_t>(d.exponent) + 1;
        // All digits lie before the point, so they are padded to the width: 1200 (digits "12",
        // exponent 3) gives "1200".
        if (d.digits.size() <= wholeDigits) {
            parts.whole = d.digits;
            parts.whole.resize(wholeDigits, '0');
        } else {
            parts.whole = d.digits.substr(0, wholeDigits);
            parts.fraction = d.digits.substr(wholeDigits);
        }
    }
    if (parts.fraction.size() < static_cast<std::size_t>(minFraction))
        parts.fraction.resize(static_cast<std::size_t>(minFraction), '0');
    return parts;
}

// The fixed-point text; a null thousands separator leaves the digits ungrouped.
QString fixedText(const FixedParts& parts, QChar decimal, QChar thousands = QChar()) {
    QString text = QString::fromLatin1(parts.whole);
    if (!thousands.isNull()) {
        // A separator goes in every three digits counted from the right, so "1234567" becomes
        // "1.234.567" with '.'. The sign is never part of whole.
        for (qsizetype at = text.size() - 3; at > 0; at -= 3)
            text.insert(at, thousands);
    }
    if (!parts.fraction.empty())
        text += decimal + QString::fromLatin1(parts.fraction);
    return text;
}

// Money with a fixed number of decimals; empty when the general format has to show it.
struct Amount {
    bool negative = false;
    FixedParts parts;
};

std::optional<Amount> fixedAmount(double value, const FormatSettings& fs) {
    if (!std::isfinite(value))
        return std::nullopt;
    const Decimal exact = toDecimal(value);
    // Fifteen digits before the point leave none for the decimals.
    if (exact.exponent >= 15)
        return std::nullopt;
    // A negative decimals setting counts as zero.
    const int decimals = std::max(fs.currencyDecimals, 0);
    const Decimal rounded = roundedTo(exact, decimals);
    // The sign comes from the rounded value, so -0.001 with two decimals rounds to the canonical
    // zero and shows with no minus.
    return Amount{rounded.negative, fixedParts(rounded, decimals)};
}

// C stands for the currency string, N for the amount.
constexpr std::array<std::string_view, 4> positivePatterns = {"CN", "NC", "C N", "N C"};
// Indexed by the setting's value: pattern 8 with currency "TL" and amount "1.234,50" gives
// "-1.234,50 TL".
constexpr std::array<std::string_view, 16> negativePatterns = {
    "(CN)", "-CN",  "C-N",  "CN-",  "(NC)", "-NC",  "N-C",   "NC-",
    "-N C", "-C N", "N C-", "C N-", "C -N", "N- C", "(C N)", "(N C)"};

QString withCurrency(const QString& amount, bool negative, const FormatSettings& fs) {
    // Unknown settings fall back to Turkey's.
    const std::string_view pattern =
        negative ? negativePatterns[fs.negCurrFormat >= 0 && fs.negCurrFormat < 16
                                        ? static_cast<std::size_t>(fs.negCurrFormat)
                                        : 1]
                 : positivePatterns[fs.currencyFormat >= 0 && fs.currencyFormat < 4
                                        ? static_cast<std::size_t>(fs.currencyFormat)
                                        : 0];
    QString text;
    // Characters other than C and N (parentheses, minus, space) are copied as they are.
    for (const char c : pattern) {
        if (c == 'C')
            text += fs.currencyString;
        else if (c == 'N')
            text += amount;
        else
            text += QLatin1Char(c);
    }
    return text;
}

[[noreturn]] void throwNotInteger(const QString& text) {
    throw ConvertError(QLatin1Char('\'') + text + QLatin1String("' is not a valid integer value"));
}

// Returns -1 for anything that is not a digit of the base, which strToInt turns into its error.
int digitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (base == 16 && u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (base == 16 && u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

int strToInt(const QString& text) {
    const qsizetype size = text.size();
    qsizetype i = 0;
    // Leading spaces are skipped; a trailing space fails later as a non-digit.
    while (i < size && isBlank(text.at(i)))
        ++i;
    bool negative = false;
    if (i < size && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    int base = 10;
    // '$', or "0x" or "0X", after the sign switches to base 16: "-$1F" gives -31.
    if (i < size && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < size && text.at(i) == QLatin1Char('0') &&
               (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Text that holds only blanks, a sign or a prefix has no digits.
    if (i == size)
        throwNotInteger(text);
    // The magnitude of INT_MIN is the largest any text may reach.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 magnitude = 0;
    for (; i < size; ++i) {
        const int digit = digitValue(text.at(i), base);
        if (digit < 0)
            throwNotInteger(text);
        magnitude = magnitude * base + digit;
        // Checked after every digit, so the magnitude never exceeds limit·16+15 and qint64 cannot
        // overflow.
        if (magnitude > limit)
            throwNotInteger(text);
    }
    // 2147483648 is allowed only as INT_MIN: "-2147483648" and "-$80000000" pass, while
    // "2147483648" fails.
    if (!negative && magnitude == limit)
        throwNotInteger(text);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

QString floatToStr(double value, const FormatSettings& fs) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const Decimal d = toDecimal(value);
    QString text = d.negative ? QStringLiteral("-") : QString();
    // Fixed notation is used when the first digit's power is from -4 to 14. Outside that range the
    // text is one digit, the rest after the separator, then 'E' and the power: 1.5e20 gives
    // "1,5E20" with a comma separator, and 0.00001 gives "1E-5".
    if (d.exponent >= -4 && d.exponent <= 14)
        return text + fixedText(fixedParts(d, 0), fs.decimalSeparator);
    text += QLatin1Char(d.digits[0]);
    if (d.digits.size() > 1)
        text += fs.decimalSeparator + QString::fromLatin1(d.digits.substr(1));
    return text + QLatin1Char('E') + QString::number(d.exponent);
}

std::optional<double> textToFloat(const QString& text, const FormatSettings& fs) {
    const qsizetype size = text.size();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < size && isBlank(text.at(i)))
            ++i;
    };
    // The number rewritten in the C form from_chars reads whatever the locale.
    std::string number;
    const auto takeDigits = [&] {
        const qsizetype start = i;
        while (i < size && isDigit(text.at(i)))
            number += static_cast<char>(text.at(i++).unicode());
        return i - start;
    };

    skipBlanks();
    bool negative = false;
    if (i < size && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    // A '+' is dropped, as from_chars does not accept it.
    if (negative)
        number += '-';
    // The mantissa is kept without its sign for the range check below.
    const std::size_t mantissaStart = number.size();
    const qsizetype wholeDigits = takeDigits();
    qsizetype fractionDigits = 0;
    // Only the separator from the settings is accepted: with ',' as the separator, "1.5" stops at
    // the '.' and fails the end check.
    if (i < size && text.at(i) == fs.decimalSeparator) {
        ++i;
        number += '.';
        fractionDigits = takeDigits();
    }
    // A digit is needed on at least one side: "5", ",5" and "5," are numbers, but a lone "," is
    // not.
    if (wholeDigits + fractionDigits == 0)
        return std::nullopt;
    const std::string mantissa = number.substr(mantissaStart);
    long long exponent = 0;
    if (i < size && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        ++i;
        number += 'e';
        bool negativeExponent = false;
        if (i < size && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
            negativeExponent = text.at(i++) == QLatin1Char('-');
        if (negativeExponent)
            number += '-';
        const std::size_t exponentStart = number.size();
        // "1e" and "1e-" have no exponent digits and are not numbers.
        if (takeDigits() == 0)
            return std::nullopt;
        // Only the size matters once the value is out of range; cap it well short of overflow.
        for (std::size_t k = exponentStart; k < number.size(); ++k)
            exponent = std::min(exponent * 10 + (number[k] - '0'), 1'000'000'000LL);
        if (negativeExponent)
            exponent = -exponent;
    }
    skipBlanks();
    // Any other character left over makes the whole text a non-number.
    if (i != size)
        return std::nullopt;

    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc())
        return value;
    // Out of range: too large is not a number we can hold, too small is zero.
    const auto point = mantissa.find('.');
    const auto wholeEnd = point == std::string::npos ? mantissa.size() : point;
    const auto firstDigit = mantissa.find_first_not_of("0.");
    // A mantissa made only of zeros is zero whatever its exponent, and keeps its sign.
    if (firstDigit == std::string::npos)
        return negative ? -0.0 : 0.0;
    const long long magnitude = firstDigit < wholeEnd
                                    ? static_cast<long long>(wholeEnd - firstDigit) - 1
                                    : -static_cast<long long>(firstDigit - wholeEnd);
    if (magnitude + exponent > 0)
        return std::nullopt;
    return negative ? -0.0 : 0.0;
}

QString formatCurrency(double value, const FormatSettings& fs) {
    // Finite amounts below 1e15 are grouped and carry exactly currencyDecimals decimals.
    if (const std::optional<Amount> amount = fixedAmount(value, fs)) {
        return withCurrency(fixedText(amount->parts, fs.decimalSeparator, fs.thousandSeparator),
                            amount->negative, fs);
    }
    // The general format gets the magnitude, and the sign goes to the pattern, so the minus is
    // placed the way the settings want: -1e20 follows the negative pattern around "1E20".
    return withCurrency(floatToStr(std::fabs(value), fs), value < 0, fs);
}

QString formatMoneyEdit(double value, const FormatSettings& fs) {
    // Only a leading minus, the digits and the decimal separator: -1234.5 with two decimals gives
    // "-1234,50" under a comma separator.
    if (const std::optional<Amount> amount = fixedAmount(value, fs))
        return (amount->negative ? QStringLiteral("-") : QString()) +
               fixedText(amount->parts, fs.decimalSeparator);
    // The general format writes the sign itself here.
    return floatToStr(value, fs);
}

} // namespace ravik
