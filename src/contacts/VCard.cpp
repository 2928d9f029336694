/*
 * Reads vCard text into Contact records. contentLines rejoins folded lines and quoted-printable
 * continuations, numbering each by its first physical line; parse splits each into a Property with
 * an upper-case name and parameters; readVCards gathers the properties between BEGIN:VCARD and
 * END:VCARD and hands each group to card, which maps them onto a Contact. Values pass through
 * rawValue for the transfer encoding, textFromBytes with the CHARSET parameter, and components for
 * backslash escapes and separators. A card whose UID begins "urn:ravikpro:" gets its phones, notes
 * and work note put back in their boxes.
 */
#include "VCard.h"

#include "text/Errors.h"

#include <QHash>
#include <QList>

namespace ravik {

namespace {

// One content line split up; `line` is the 1-based number of its first physical line.
struct Property {
    QByteArray name;                             // upper case, group dropped
    QHash<QByteArray, QList<QByteArray>> params; // upper-case names; bare 2.1 types under TYPE
    QByteArray value;                            // as written, after unfolding
    int line = 0;

    // True when any value of `param`, split at commas, matches `value` ignoring case and blanks;
    // `value` must be passed in upper case, since only the written side is upper-cased. E.g.
    // TYPE=work,home matches has("TYPE", "WORK").
    bool has(const char* param, const char* value) const {
        for (const QByteArray& v : params.value(param))
            for (const QByteArray& one : v.split(','))
                if (one.trimmed().toUpper() == value)
                    return true;
        return false;
    }
    // Only the first value given for the parameter; an absent one yields an empty array.
    QByteArray param(const char* name) const {
        const QList<QByteArray> values = params.value(name);
        return values.isEmpty() ? QByteArray() : values.first();
    }
};

// Physical lines joined into content lines: a line that starts with a blank continues the one
// before (RFC 6350 folding); a quoted-printable value that ends in '=' goes on in the next line.
QList<QPair<int, QByteArray>> contentLines(const QByteArray& bytes) {
    QList<QByteArray> physical = bytes.split('\n');
    QList<QPair<int, QByteArray>> lines;
    // Set when the content line just finished is quoted-printable and ends in '=', so that the
    // next physical line is joined to it.
    bool softBreak = false;
    for (int i = 0; i < physical.size(); ++i) {
        QByteArray line = physical[i];
        if (line.endsWith('\r'))
            line.chop(1);
        // E.g. "NOTE;ENCODING=QUOTED-PRINTABLE:ab=" followed by "cd" becomes "...:abcd". This
        // branch comes first, so a continuation starting with a blank keeps that blank, and even
        // an empty line is joined.
        if (softBreak && !lines.isEmpty()) {
            lines.last().second.chop(1); // the '='
            lines.last().second += line;
        } else if (!lines.isEmpty() && !line.isEmpty() && (line[0] == ' ' || line[0] == '\t')) {
            lines.last().second += line.mid(1);
        } else if (!line.trimmed().isEmpty()) {
            lines.append({i + 1, line});
        } else {
            softBreak = false;
            continue;
        }
        const QByteArray& whole = lines.last().second;
        const qsizetype colon = whole.indexOf(':');
        // The encoding is looked for anywhere before the first colon, so both
        // ENCODING=QUOTED-PRINTABLE and the bare 2.1 form count.
        softBreak = whole.endsWith('=') && colon > 0 &&
                    whole.left(colon).toUpper().contains("QUOTED-PRINTABLE");
    }
    return lines;
}

Property parse(int number, const QByteArray& line) {
    // The value begins at the first colon outside a quoted parameter value.
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    // No colon, or a colon first with no property name, is not a vCard line; the error gives the
    // line number and up to 60 bytes, and stops the whole file.
    if (colon <= 0)
        throw Error(QStringLiteral("%1. satır bir vCard satırı değil: %2")
                        .arg(number)
                        .arg(QString::fromUtf8(line.left(60))));
    Property p;
    p.line = number;
    p.value = line.mid(colon + 1);
    const QList<QByteArray> parts = line.left(colon).split(';');
    p.name = parts[0].toUpper();
    // A group prefix is dropped: "ITEM1.TEL" becomes "TEL".
    if (const qsizetype dot = p.name.lastIndexOf('.'); dot >= 0)
        p.name = p.name.mid(dot + 1);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qsizetype eq = parts[i].indexOf('=');
        // E.g. "TEL;HOME;TYPE="cell"" gives TYPE the values HOME and cell: a bare word is taken as
        // a TYPE value, quotes are stripped, and values keep their case.
        QByteArray key = eq < 0 ? QByteArray("TYPE") : parts[i].left(eq).trimmed().toUpper();
        QByteArray value = eq < 0 ? parts[i].trimmed() : parts[i].mid(eq + 1).trimmed();
        if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
            value = value.mid(1, value.size() - 2);
        // vCard 2.1 writes the encoding bare too.
        const QByteArray upper = value.toUpper();
        if (eq < 0 && (upper == "QUOTED-PRINTABLE" || upper == "BASE64" || upper == "B"))
            key = "ENCODING";
        p.params[key].append(value);
    }
    return p;
}

// Each '=' followed by two hex digits becomes that byte, e.g. "=20" a space; an '=' without two
// hex digits after it is kept as written.
QByteArray quotedPrintable(const QByteArray& in) {
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '=' && i + 2 < in.size()) {
            bool ok = false;
            const int byte = in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += char(byte);
                i += 2;
                continue;
            }
        }
        out += in[i];
    }
    return out;
}

// The value's bytes, its transfer encoding undone.
QByteArray rawValue(const Property& p) {
    // Only the first ENCODING value counts; without one the bytes are returned as written.
    const QByteArray encoding = p.param("ENCODING").toUpper();
    if (encoding == "QUOTED-PRINTABLE")
        return quotedPrintable(p.value);
    if (encoding == "BASE64" || encoding == "B")
        return QByteArray::fromBase64(p.value);
    return p.value;
}

// The value's parts split at unescaped `separator`, each unescaped.
QStringList components(const QString& value, QChar separator) {
    // The list starts with one empty part, so an empty value still gives one component. A
    // backslash before n or N becomes a line break, before any other character yields that
    // character, so "\;" and "\," stay inside the part; a lone backslash at the end is kept.
    QStringList parts{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            parts.last() +=
                next == QLatin1Char('n') || next == QLatin1Char('N') ? QChar(u'\n') : next;
        } else if (c == separator) {
            parts.append(QString());
        } else {
            parts.last() += c;
        }
    }
    return parts;
}

// The value as text, unescaped; `text` trims it.
QString untrimmedText(const Property& p) {
    const QString decoded = textFromBytes(rawValue(p), QString::fromLatin1(p.param("CHARSET")));
    // U+0001 serves as the separator only to run the unescaping: the parts are joined back with
    // nothing between them, so ';' and ',' stay in the text.
    return components(decoded, QChar(u'\x01')).join(QString());
}
QString text(const Property& p) {
    return untrimmedText(p).trimmed();
}

// Each part is trimmed and blank ones are dropped: "", " a " and "b" joined by " " give "a b".
QString joined(const QStringList& parts, const QString& between) {
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    return kept.join(between);
}

QString address(const Property& p) {
    // E.g. ";;Street 5;Town;Region;12345;Country" gives "Street 5", "12345 Town Region" and
    // "Country" on three lines; empty lines drop out.
    const QStringList a = components(
        textFromBytes(rawValue(p), QString::fromLatin1(p.param("CHARSET"))), QLatin1Char(';'));
    // Post box, extended address, street; then the code, town and region; then the country.
    return joined({joined(a.mid(0, 3), QStringLiteral("\n")),
                   joined({a.value(5), a.value(3), a.value(4)}, QStringLiteral(" ")), a.value(6)},
                  QStringLiteral("\n"));
}

QByteArray photo(const Property& p, QStringList& remarks) {
    const QByteArray value = p.value.trimmed();
    // A data URI counts only when its header ends in ";base64"; otherwise the ENCODING parameter
    // decides, and anything else gives an empty picture and a remark quoting the first 80 bytes.
    if (value.startsWith("data:")) {
        const qsizetype comma = value.indexOf(',');
        if (comma > 0 && value.left(comma).endsWith(";base64"))
            return QByteArray::fromBase64(value.mid(comma + 1));
    }
    const QByteArray encoding = p.param("ENCODING").toUpper();
    if (encoding == "BASE64" || encoding == "B")
        return QByteArray::fromBase64(value);
    remarks << QStringLiteral("resim bir web adresinde (%1): alınmadı")
                   .arg(QString::fromUtf8(value.left(80)));
    return {};
}

// Our own card's second note: the work date, fee and payment lines, then the work log.
void ownWorkNote(Contact& c, const QString& note) {
    // Leading lines are consumed while they carry a known prefix; "Kalan: " lines are dropped
    // without being stored; the first other line and all after it become the work log. 14, 7 and 8
    // are the prefixes' lengths in characters, and a date not in dd.MM.yyyy leaves lastWork an
    // invalid date.
    QStringList lines = note.split(QLatin1Char('\n'));
    while (!lines.isEmpty()) {
        const QString& line = lines.first();
        if (line.startsWith(QStringLiteral("İşlem tarihi: ")))
            c.lastWork = QDate::fromString(line.mid(14), QStringLiteral("dd.MM.yyyy"));
        else if (line.startsWith(QStringLiteral("Ücret: ")))
            c.fee = amountAsTold(line.mid(7));
        else if (line.startsWith(QStringLiteral("Alınan: ")))
            c.paid = amountAsTold(line.mid(8));
        else if (!line.startsWith(QLatin1String("Kalan: ")))
            break;
        lines.removeFirst();
    }
    c.work = lines.join(QLatin1Char('\n'));
}

Contact card(const QList<Property>& props, int number) {
    Contact c;
    c.where = QStringLiteral("kart %1").arg(number);
    // fromN and org serve only as fallbacks for the name; workNote is the note marked
    // X-RAVIKPRO=ISLEMLER; preferred is the last number marked as preferred.
    QString fromN, org, workNote, preferred;
    QStringList notes;
    bool ours = false;
    for (const Property& p : props) {
        if (p.name == "FN")
            c.name = text(p);
        else if (p.name == "N") {
            // E.g. "Family;Given;;Dr.;" becomes "Dr. Given Family".
            const QStringList n =
                components(textFromBytes(rawValue(p), QString::fromLatin1(p.param("CHARSET"))),
                           QLatin1Char(';'));
            // Family; given; additional; prefix; suffix, written the Turkish way round.
            fromN = joined({n.value(3), n.value(1), n.value(2), n.value(0), n.value(4)},
                           QStringLiteral(" "));
        } else if (p.name == "ORG")
            org = joined(components(text(p), QLatin1Char(';')), QStringLiteral(" "));
        else if (p.name == "TEL") {
            QString number = text(p);
            // vCard 4.0 writes numbers as tel: URIs, so the prefix is stripped; an empty number is
            // neither listed nor preferred.
            if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
                number = number.mid(4);
            if (!number.isEmpty())
                c.phones << number;
            if (!number.isEmpty() && (p.has("PREF", "1") || p.has("TYPE", "PREF")))
                preferred = number;
        } else if (p.name == "ADR") {
            // A WORK-typed address goes to the work box while that is empty; otherwise to the home
            // box if empty, else to the work box. An address that finds its box already filled is
            // kept as an "Adres: " note.
            QString& into = p.has("TYPE", "WORK") && c.workAddress.isEmpty() ? c.workAddress
                            : c.address.isEmpty()                            ? c.address
                                                                             : c.workAddress;
            if (into.isEmpty())
                into = address(p);
            else
                notes << QStringLiteral("Adres: ") + address(p);
        } else if (p.name == "BDAY") {
            const QString told = text(p);
            // A text birthdayAsKept does not accept is kept as a note with a remark rather than
            // lost.
            c.birthday = birthdayAsKept(told);
            if (c.birthday.isEmpty() && !told.isEmpty()) {
                c.remarks
                    << QStringLiteral("doğum günü '%1' bir tarih değil: notlara yazıldı").arg(told);
                notes << QStringLiteral("Doğum günü: ") + told;
            }
        } else if (p.name == "NOTE" && p.has("X-RAVIKPRO", "ISLEMLER"))
            workNote = text(p);
        else if (p.name == "NOTE")
            notes << untrimmedText(p);
        else if (p.name == "EMAIL")
            notes << QStringLiteral("E-posta: ") + text(p);
        else if (p.name == "PHOTO" && c.picture.isEmpty())
            c.picture = photo(p, c.remarks);
        else if (p.name == "UID")
            ours = text(p).startsWith(QLatin1String("urn:ravikpro:"));
    }
    // The name falls back from FN to N, then to ORG.
    if (c.name.isEmpty())
        c.name = fromN.isEmpty() ? org : fromN;
    // Ours: Tel1 is the preferred number, Tel2 the other, each back in its box.
    if (ours && c.phones.size() <= 2) {
        // removeOne then prepend moves the preferred number to the front; with more than two
        // numbers the written order stays.
        c.phones.removeOne(preferred);
        c.phones.prepend(preferred);
    }
    // Ours: the notes one to a line, each to its own box.
    if (ours && notes.size() == 1)
        notes = notes.first().split(QLatin1Char('\n'));
    // Trimmed after the split, so each line loses its own blanks.
    for (QString& note : notes)
        note = note.trimmed();
    // The work note is read last; it sets lastWork, fee, paid and work, and leaves notes alone.
    if (!workNote.isEmpty())
        ownWorkNote(c, workNote);
    c.notes = notes;
    return c;
}

} // namespace

bool looksLikeVCard(const QByteArray& bytes) {
    QByteArray start = bytes.left(64).trimmed();
    // Only the first 64 bytes are looked at, after blanks and a UTF-8 byte-order mark, with case
    // ignored.
    if (start.startsWith("\xEF\xBB\xBF"))
        start = start.mid(3).trimmed();
    return start.toUpper().startsWith("BEGIN:VCARD");
}

ContactFile readVCards(const QByteArray& bytes) {
    ContactFile file;
    file.kind = QStringLiteral("vCard");
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.mid(3);
    QList<Property> props;
    bool inCard = false;
    int begunAt = 0;
    // Every content line is parsed, so a malformed line outside any card also stops the file;
    // well-formed lines between cards are ignored.
    for (const auto& [number, line] : contentLines(body)) {
        const Property p = parse(number, line);
        if (p.name == "BEGIN" && p.value.trimmed().toUpper() == "VCARD") {
            // A BEGIN inside an open card is an error naming both lines, rather than a new card.
            if (inCard)
                throw Error(QStringLiteral("%1. satırda başlayan kart %2. satırdan önce kapanmıyor")
                                .arg(begunAt)
                                .arg(number));
            inCard = true;
            begunAt = number;
            props.clear();
        } else if (p.name == "END" && p.value.trimmed().toUpper() == "VCARD") {
            if (!inCard)
                throw Error(QStringLiteral("%1. satır başlamamış bir kartı kapatıyor").arg(number));
            inCard = false;
            // Cards are numbered from 1 in file order for their `where` label.
            file.contacts.push_back(card(props, int(file.contacts.size()) + 1));
        } else if (inCard) {
            props.append(p);
        }
    }
    // An unclosed last card fails the whole file; the cards read before it are not returned.
    if (inCard)
        throw Error(
            QStringLiteral("%1. satırda başlayan kart kapanmıyor (END:VCARD yok)").arg(begunAt));
    return file;
}

} // namespace ravik
