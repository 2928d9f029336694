/*
 * Folds names for comparison that ignores case under the Turkish rules, and quotes text with
 * single quotes, doubling the inner ones. The QChar overload holds the per-letter rule, and the
 * QString overload applies it while keeping surrogate pairs whole. The two UTF-8 routines repeat
 * the same rule byte by byte for ASCII and two-byte sequences, and hand anything longer to the
 * QString path so the result is the same either way. foldedNameMatches compares while it walks and
 * returns at the first difference, so a typical mismatch costs one letter.
 */
#include "Conversions.h"

namespace ravik {

QString quotedStr(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QChar foldTurkish(QChar c) {
    if (c == QChar(0x0049))
        return QChar(0x0131);
    if (c == QChar(0x0130))
        return QLatin1Char('i');
    return c.toLower();
}

QString foldTurkish(const QString& text) {
    QString folded = text;
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const QChar c = folded.at(i);
        // A pair is lowered as one code point; a lone surrogate falls through to the
        // single-character fold below.
        if (c.isHighSurrogate() && i + 1 < folded.size() && folded.at(i + 1).isLowSurrogate()) {
            // A letter beyond the BMP folds as one code point; keep the text's length.
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(c, folded.at(i + 1)));
            // A lower case that would fit in one UTF-16 unit is not written, so the pair stays as
            // it was and the length does not change.
            if (QChar::requiresSurrogates(lower)) {
                folded[i] = QChar(QChar::highSurrogate(lower));
                folded[i + 1] = QChar(QChar::lowSurrogate(lower));
            }
            // Steps past the low surrogate as well.
            ++i;
            continue;
        }
        folded[i] = foldTurkish(c);
    }
    return folded;
}

void appendFoldedTurkish(std::string& out, std::string_view utf8) {
    // Names are mostly ASCII and two-byte letters: those fold here, the rest through QString.
    const size_t start = out.size();
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            if (b == 'I')
                out += "\xC4\xB1"; // dotless ı
            else
                out.push_back(b >= 'A' && b <= 'Z' ? char(b + 32) : char(b));
            ++i;
            continue;
        }
        // Past the end c is 0, which fails the continuation test below and sends the text to the
        // QString path.
        const auto c = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        // Lead bytes C2 to DF start two-byte sequences (U+0080 to U+07FF); the lead's low five
        // bits and the follower's low six give the code unit, so C3 9C is Ü and folds to ü
        // (U+00FC).
        if (b < 0xC2 || b > 0xDF || (c & 0xC0) != 0x80)
            break; // a longer or broken sequence
        const char16_t folded =
            foldTurkish(QChar(char16_t(((b & 0x1F) << 6) | (c & 0x3F)))).unicode();
        if (folded >= 0x800)
            break;
        // A fold may shrink: İ (two bytes) becomes a one-byte i.
        if (folded < 0x80) {
            out.push_back(char(folded));
        } else {
            out.push_back(char(0xC0 | (folded >> 6)));
            out.push_back(char(0x80 | (folded & 0x3F)));
        }
        i += 2;
    }
    // Every byte took the fast path.
    if (i == utf8.size())
        return;
    // Bytes already appended are dropped, and the whole text is redone, so out never mixes the two
    // paths.
    out.resize(start);
    const QByteArray folded =
        foldTurkish(QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))).toUtf8();
    out.append(folded.constData(), size_t(folded.size()));
}

bool foldedNameMatches(std::string_view name, std::string_view folded, bool prefix) {
    // Letter by letter: most names differ from the text in their first letter.
    size_t i = 0, j = 0;
    // i walks the name and j walks folded; the loop ends once every byte of folded is matched.
    while (j < folded.size()) {
        // The name ended first, so it is shorter than the text sought.
        if (i >= name.size())
            return false;
        const auto b = static_cast<unsigned char>(name[i]);
        if (b < 0x80) {
            if (b == 'I') {
                // substr clips at the end of folded, so a single byte left there fails the
                // comparison.
                if (folded.substr(j, 2) != "\xC4\xB1")
                    return false;
                j += 2;
            } else {
                if (folded[j] != char(b >= 'A' && b <= 'Z' ? b + 32 : b))
                    return false;
                ++j;
            }
            ++i;
            continue;
        }
        const auto c = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
        if (b < 0xC2 || b > 0xDF || (c & 0xC0) != 0x80)
            break; // a longer or broken sequence: the whole name the slow way
        const char16_t f = foldTurkish(QChar(char16_t(((b & 0x1F) << 6) | (c & 0x3F)))).unicode();
        if (f >= 0x800)
            break;
        if (f < 0x80) {
            if (folded[j] != char(f))
                return false;
            ++j;
        } else {
            // Both bytes of a two-byte folding must be present and equal.
            if (j + 1 >= folded.size() || folded[j] != char(0xC0 | (f >> 6)) ||
                folded[j + 1] != char(0x80 | (f & 0x3F)))
                return false;
            j += 2;
        }
        i += 2;
    }
    // All of folded matched: a prefix test succeeds, but equality also needs the whole name
    // consumed, so "Alican" matches folded "ali" only as a prefix.
    if (j >= folded.size())
        return prefix || i == name.size();
    // The fast path met a longer sequence, so the whole name is folded once and compared.
    std::string whole;
    appendFoldedTurkish(whole, name);
    return prefix ? std::string_view(whole).starts_with(folded) : whole == folded;
}

} // namespace ravik
