/*
 * Turns what address books and spreadsheets write into the forms a card keeps. Birthdays become
 * "dd.MM.yyyy" or "dd.MM." followed by four spaces, amounts become doubles, text bytes are decoded
 * by a named or guessed character set, and telephones get back a dropped leading zero. It also
 * makes the keys an import uses to match contacts with stored customers: telephone digits, and the
 * name with its spaces collapsed and folded. The functions are independent and keep no state
 * beyond their compiled patterns.
 */
#include "Contact.h"

#include "data/PhoneDigits.h"
#include "paradox/CodePage.h"
#include "text/Conversions.h"
#include "text/Errors.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace ravik {

namespace {

// A year of 0 means told without one. With a year, QDate rejects impossible days such as 31.04 or
// 29.02.2023, giving empty. (5, 3, 1985) gives "05.03.1985".
QString keptDay(int day, int month, int year) {
    if (year > 0) {
        const QDate d(year, month, day);
        return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    }
    // Without a year: 29 February is a birthday too.
    if (!QDate(2000, month, day).isValid())
        return {};
    // Four spaces stand in the year's place, so (9, 3) gives "09.03." plus four spaces, the same
    // ten characters as a dated day.
    return QStringLiteral("%1.%2.    ")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'));
}

} // namespace

// Fewer than 7 digits give an empty key, which planImport treats as no phone to match by.
QByteArray phoneKey(std::string_view utf8) {
    const std::string digits = phoneDigits(utf8);
    return digits.size() >= 7 ? QByteArray::fromStdString(digits) : QByteArray();
}

// simplified() collapses inner runs of whitespace and trims, so "Ali  Veli " and "Ali Veli" reach
// folding alike.
QString nameKey(const QString& name) {
    return foldTurkish(name.simplified());
}

QString birthdayAsKept(const QString& told) {
    const QString t = told.trimmed();
    // Compiled once. "1985-03-12", "19850312" and "1985-03-12T10:00" all match, and each dash is
    // optional on its own.
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-?(\d{2})-?(\d{2})(?:T.*)?$)"));
    // The year-less form puts the month first: "--0312" and "--03-12" are both 12 March.
    static const QRegularExpression noYear(QStringLiteral(R"(^--(\d{2})-?(\d{2})$)"));
    // Day first, one or two digits each, '.' and '/' mixed freely, with an optional four-digit
    // year and a trailing separator. "12/3/1985" is day 12 of month 3, and "12.03." has no year.
    static const QRegularExpression dayFirst(
        QStringLiteral(R"(^(\d{1,2})[./](\d{1,2})(?:[./](\d{4}))?[./]?$)"));
    if (const auto m = iso.match(t); m.hasMatch())
        return keptDay(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (const auto m = noYear.match(t); m.hasMatch())
        return keptDay(m.captured(2).toInt(), m.captured(1).toInt(), 0);
    if (const auto m = dayFirst.match(t); m.hasMatch())
        return keptDay(m.captured(1).toInt(), m.captured(2).toInt(),
                       m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    // Anything else, such as "March 12", gives empty, which callers take as not a date.
    return {};
}

std::optional<double> amountAsTold(const QString& told) {
    QString t = told.trimmed();
    t.remove(QStringLiteral("₺"));
    // Only a trailing TL or TRY is removed, in any case, with the spaces before it. Inner spaces
    // go next, so "1 234,50" reads as "1234,50".
    t.remove(QRegularExpression(QStringLiteral(R"(\s*(TL|TRY)$)"),
                                QRegularExpression::CaseInsensitiveOption));
    t.remove(QLatin1Char(' '));
    if (t.isEmpty())
        return std::nullopt;
    // Dots appear only between groups of three digits and a comma comes before the decimals, or
    // plain digits with an optional comma part. "1.234,50" matches, "12.34,5" does not.
    static const QRegularExpression turkish(
        QStringLiteral(R"(^-?\d{1,3}(\.\d{3})*(,\d+)?$|^-?\d+(,\d+)?$)"));
    // Tried first: a single dot before one or two final digits is a decimal point. "1.234" has
    // three digits after the dot, so it falls to the Turkish form and means 1234.
    static const QRegularExpression dotDecimal(QStringLiteral(R"(^-?\d+\.\d{1,2}$)"));
    bool ok = false;
    double value = 0;
    if (dotDecimal.match(t).hasMatch())
        value = t.toDouble(&ok); // "1234.50": a dot before one or two final digits
    else if (turkish.match(t).hasMatch())
        value = QString(t)
                    .remove(QLatin1Char('.'))
                    .replace(QLatin1Char(','), QLatin1Char('.'))
                    .toDouble(&ok);
    // ok stays false when neither pattern matched, as with "10 lira" or "1,234.50".
    if (!ok)
        return std::nullopt;
    return value;
}

QString textFromBytes(const QByteArray& bytes, const QString& charset) {
    // Compared trimmed and upper-cased, so " utf-8" counts as UTF-8.
    const QString named = charset.trimmed().toUpper();
    if (named.isEmpty() || named == QLatin1String("UTF-8") || named == QLatin1String("UTF8")) {
        // Stateless, so hasError below speaks only of these bytes.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        // With no name given, invalid UTF-8 falls through to Windows-1254 below. Bytes named as
        // UTF-8 are returned even when they had errors.
        if (!utf8.hasError() || !named.isEmpty())
            return text;
    } else if (named == QLatin1String("ISO-8859-1") || named == QLatin1String("LATIN1") ||
               named == QLatin1String("US-ASCII")) {
        return QString::fromLatin1(bytes);
    } else if (named != QLatin1String("WINDOWS-1254") && named != QLatin1String("CP1254") &&
               named != QLatin1String("ISO-8859-9") && named != QLatin1String("LATIN5")) {
        // Any other name, "UTF-16" for one, is refused with an Error.
        throw Error(QStringLiteral("bilinmeyen karakter kümesi: %1").arg(charset));
    }
    // ISO-8859-9 is Windows-1254 but for 0x80-0x9F, which it leaves to control characters.
    QString text = CodePage::get(1254).decode(bytes.constData(), bytes.size());
    // Applies to ISO-8859-9 and LATIN5 only: each byte in 0x80–0x9F is put back at index i as the
    // character of the same value.
    if (named.startsWith(QLatin1String("ISO")) || named == QLatin1String("LATIN5"))
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (uchar(bytes[i]) >= 0x80 && uchar(bytes[i]) < 0xA0)
                text[i] = QChar(uchar(bytes[i]));
    return text;
}

// Exactly ten digits beginning 2–5 take a leading 0, so "5321112233" becomes "05321112233". Eleven
// digits, or anything with spaces or signs, stays as told.
QString telephoneAsTold(const QString& told) {
    const QString t = told.trimmed();
    static const QRegularExpression lostZero(QStringLiteral(R"(^[2-5]\d{9}$)"));
    return lostZero.match(t).hasMatch() ? QLatin1Char('0') + t : t;
}

} // namespace ravik
