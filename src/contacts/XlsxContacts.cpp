/*
 * Reads customers from the first worksheet of an xlsx workbook. Zip locates entries through the
 * archive's central directory and unpacks one on request, stored or raw-deflated through zlib,
 * capped at kLargestPart. sharedStrings loads the workbook's string table, which cells of type "s"
 * index by position. readXlsxContacts streams the sheet's XML into TableRows of text and number
 * cells and hands them to contactsFromTable, which takes the first row as headings. Each kind of
 * damage found throws Error built by damaged.
 */
#include "XlsxContacts.h"

#include "CsvContacts.h"
#include "text/Errors.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtEndian>

#include <zlib.h>

#include <cstring>

namespace ravik {

namespace {

// A part of a workbook may unpack to no more than this: a shop's list is far smaller, and a
// damaged or hostile file must not take the memory.
constexpr qint64 kLargestPart = 256LL * 1024 * 1024;

Error damaged(const QString& why) {
    return Error(QStringLiteral("çalışma kitabı okunamadı: %1").arg(why));
}

// Reads are checked against the whole buffer, so an offset past the end throws "dosya yarım"
// instead of reading beyond it.
quint32 le32(const QByteArray& b, qsizetype at) {
    if (at < 0 || at + 4 > b.size())
        throw damaged(QStringLiteral("dosya yarım"));
    quint32 v;
    std::memcpy(&v, b.constData() + at, 4);
    return qFromLittleEndian(v);
}

quint16 le16(const QByteArray& b, qsizetype at) {
    if (at < 0 || at + 2 > b.size())
        throw damaged(QStringLiteral("dosya yarım"));
    quint16 v;
    std::memcpy(&v, b.constData() + at, 2);
    return qFromLittleEndian(v);
}

// The files of a zip archive, by name, unpacked when asked for.
class Zip {
public:
    // Zip keeps a reference to `bytes`, so the array must outlive the Zip; readXlsxContacts keeps
    // both within one call.
    explicit Zip(const QByteArray& bytes) : bytes_(bytes) {
        // The end record: within the last 64 kB and 22 bytes, read backwards.
        qsizetype end = -1;
        // The end record is 22 bytes plus a comment of at most 65535, so it starts no further back
        // than that; the match nearest the end wins. A file under 22 bytes has no candidate and
        // throws.
        for (qsizetype at = bytes.size() - 22; at >= 0 && at >= bytes.size() - 22 - 65535; --at)
            if (le32(bytes, at) == 0x06054b50) {
                end = at;
                break;
            }
        if (end < 0)
            throw damaged(QStringLiteral("zip dizini yok"));
        // In the end record, +10 holds the total entry count and +16 the central directory's
        // start.
        const quint16 count = le16(bytes, end + 10);
        qsizetype at = le32(bytes, end + 16);
        // Each central record has 46 fixed bytes, then name, extra field and comment, whose
        // lengths at +28, +30 and +32 give the step to the next; method is at +10, packed and
        // unpacked sizes at +20 and +24, the local header's offset at +42.
        for (int i = 0; i < count; ++i) {
            if (le32(bytes, at) != 0x02014b50)
                throw damaged(QStringLiteral("zip dizini bozuk"));
            Entry e;
            e.method = le16(bytes, at + 10);
            e.packed = le32(bytes, at + 20);
            e.size = le32(bytes, at + 24);
            const quint16 nameLength = le16(bytes, at + 28);
            const quint16 extra = le16(bytes, at + 30);
            const quint16 comment = le16(bytes, at + 32);
            e.local = le32(bytes, at + 42);
            if (at + 46 + nameLength > bytes.size())
                throw damaged(QStringLiteral("zip dizini bozuk"));
            // Names are read as UTF-8; a repeated name keeps the later entry.
            entries_.insert(QString::fromUtf8(bytes.mid(at + 46, nameLength)), e);
            at += 46 + nameLength + extra + comment;
        }
    }

    bool has(const QString& name) const { return entries_.contains(name); }
    QStringList names() const { return entries_.keys(); }

    QByteArray file(const QString& name) const {
        const auto it = entries_.find(name);
        if (it == entries_.end())
            throw damaged(QStringLiteral("%1 yok").arg(name));
        const Entry& e = *it;
        if (le32(bytes_, e.local) != 0x04034b50)
            throw damaged(QStringLiteral("%1 bozuk").arg(name));
        // The local header carries its own name and extra lengths at +26 and +28, which may differ
        // from the central record's, so the data start is 30 fixed bytes plus both.
        const qsizetype data =
            e.local + 30 + le16(bytes_, e.local + 26) + le16(bytes_, e.local + 28);
        // The declared unpacked size is checked against kLargestPart before the output buffer is
        // allocated.
        if (data + qint64(e.packed) > bytes_.size() || e.size > kLargestPart)
            throw damaged(QStringLiteral("%1 bozuk").arg(name));
        // Method 0 is stored and 8 is deflate; no other method is read.
        if (e.method == 0)
            return bytes_.mid(data, e.packed);
        if (e.method != 8)
            throw damaged(QStringLiteral("%1 bilinmeyen biçimde sıkıştırılmış").arg(name));
        QByteArray out(qsizetype(e.size), Qt::Uninitialized);
        z_stream z{};
        // Negative window bits select raw deflate with no zlib header, as zip stores it.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            throw damaged(QStringLiteral("zlib başlatılamadı"));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes_.constData() + data));
        z.avail_in = e.packed;
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = e.size;
        // One inflate call into a buffer of exactly the declared size; the part must end its
        // stream and fill that buffer, or it counts as damaged.
        const int result = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        if (result != Z_STREAM_END || z.total_out != e.size)
            throw damaged(QStringLiteral("%1 açılamadı").arg(name));
        return out;
    }

private:
    struct Entry {
        quint16 method = 0;
        quint32 packed = 0, size = 0, local = 0;
    };
    const QByteArray& bytes_;
    QHash<QString, Entry> entries_;
};

// A workbook's text, its "_xHHHH_" escapes undone.
QString unescaped(const QString& text) {
    // E.g. "a_x0041_b" gives "aAb": each escape yields one UTF-16 unit and the text between
    // escapes is kept.
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype from = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

void check(const QXmlStreamReader& xml, const QString& part) {
    if (xml.hasError())
        throw damaged(QStringLiteral("%1: %2").arg(part, xml.errorString()));
}

QStringList sharedStrings(const Zip& zip) {
    QStringList strings;
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    // Without the shared string part the list is empty, and any cell of type "s" then fails at its
    // index.
    if (!zip.has(part))
        return strings;
    QXmlStreamReader xml(zip.file(part));
    QString current;
    bool inString = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // An si's text is all its t elements joined, so rich-text runs become one string; its
        // position in the list is the number cells of type "s" refer to.
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
            inString = true;
            current.clear();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("si")) {
            strings << unescaped(current);
            inString = false;
        } else if (inString && xml.isStartElement() && xml.name() == QLatin1String("t")) {
            current += xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("rPh")) {
            xml.skipCurrentElement(); // a reading aid, not the text
        }
    }
    check(xml, part);
    return strings;
}

// "C12" → 2: the column's number from 0.
int columnOf(QStringView ref) {
    // Letters are read as base-26 digits with A as 1, stopping at the first non-letter: "AA1"
    // gives 26+1-1 = 26. A reference with no letters gives -1.
    int col = 0;
    for (QChar c : ref) {
        if (!c.isLetter())
            break;
        col = col * 26 + (c.toUpper().unicode() - 'A' + 1);
    }
    return col - 1;
}

QString firstSheet(const Zip& zip) {
    // sheet1.xml is preferred; otherwise the names sort as text, so "sheet10.xml" comes before
    // "sheet2.xml".
    const QString sheet1 = QStringLiteral("xl/worksheets/sheet1.xml");
    if (zip.has(sheet1))
        return sheet1;
    QStringList sheets;
    for (const QString& n : zip.names())
        if (n.startsWith(QLatin1String("xl/worksheets/")) && n.endsWith(QLatin1String(".xml")))
            sheets << n;
    sheets.sort();
    if (sheets.isEmpty())
        throw damaged(QStringLiteral("içinde tablo sayfası yok"));
    return sheets.first();
}

} // namespace

bool looksLikeWorkbook(const QByteArray& bytes) {
    // Any zip archive starts this way; the real check happens when readXlsxContacts opens it.
    return bytes.startsWith("PK\x03\x04");
}

ContactFile readXlsxContacts(const QByteArray& bytes, const std::vector<ColumnMeaning>& chosen) {
    const Zip zip(bytes);
    const QStringList strings = sharedStrings(zip);
    const QString part = firstSheet(zip);
    QXmlStreamReader xml(zip.file(part));
    std::vector<TableRow> rows;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("row")) {
            // A row's r attribute is its 1-based number; without one the row is numbered after the
            // rows read so far.
            const int r = xml.attributes().value(QLatin1String("r")).toInt();
            rows.push_back({r > 0 ? r : int(rows.size()) + 1, {}});
        } else if (xml.isStartElement() && xml.name() == QLatin1String("c") && !rows.empty()) {
            const QString type = xml.attributes().value(QLatin1String("t")).toString();
            const int col = columnOf(xml.attributes().value(QLatin1String("r")));
            QString value;
            bool inline_ = false;
            // A cell's value is its v element, or the joined t elements of an inline is element;
            // other children are skipped.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("v")) {
                    value = xml.readElementText();
                } else if (xml.name() == QLatin1String("is")) {
                    inline_ = true;
                    while (xml.readNextStartElement())
                        if (xml.name() == QLatin1String("t"))
                            value += xml.readElementText();
                        else
                            xml.skipCurrentElement();
                } else {
                    xml.skipCurrentElement();
                }
            }
            // Columns run from 0 to 16383; a cell with no reference gets -1 and fails here.
            if (col < 0 || col > 16383)
                throw damaged(QStringLiteral("%1: hücre adresi bozuk").arg(part));
            Cell cell = QString();
            // Type "s" indexes the shared strings; str, inlineStr, b (written as 0 or 1) and e
            // stay text; any other type becomes a number when the value parses, else text. An
            // empty value stays an empty text.
            if (type == QLatin1String("s")) {
                const int index = value.toInt();
                if (index < 0 || index >= strings.size())
                    throw damaged(QStringLiteral("%1: yazı numarası %2 yok").arg(part).arg(index));
                cell = strings[index];
            } else if (type == QLatin1String("str") || type == QLatin1String("inlineStr") ||
                       inline_ || type == QLatin1String("b") || type == QLatin1String("e")) {
                cell = unescaped(value);
            } else if (!value.isEmpty()) {
                bool ok = false;
                const double n = value.toDouble(&ok);
                cell = ok ? Cell(n) : Cell(value);
            }
            QList<Cell>& cells = rows.back().cells;
            // Skipped columns are padded with empty text so that a cell's index is its column; a
            // cell whose column is already taken, by coming out of order or twice, is dropped.
            while (cells.size() < col)
                cells.append(QString());
            if (cells.size() == col)
                cells.append(cell);
        }
    }
    check(xml, part);
    // The first row read serves as the headings in contactsFromTable.
    return contactsFromTable(rows, QStringLiteral("xlsx"), chosen);
}

} // namespace ravik
