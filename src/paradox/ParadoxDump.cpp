/*
 * Prints a Paradox table in readable form: first the header values from TableInfo and one line per
 * field, then a CSV header of field names and each remaining record as a CSV line. cellText turns
 * each value into text by the field's type. Doubles read back exactly, dates keep years outside
 * 0..9999, and blobs other than memo show only their type and size.
 */
#include "ParadoxDump.h"

#include "ParadoxTable.h"
#include "text/Conversions.h"

#include <QDateTime>

#include <charconv>

namespace ravik::paradox {

namespace {

// Years outside 0..9999 too, which Qt's ISO form leaves empty.
QString dateText(const QDate& d) {
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), d.year() < 0 ? 5 : 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString timeText(const QTime& t) {
    // Milliseconds appear only when not zero, e.g. 08:30:00 but 08:30:00.250.
    return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

// The shortest text that reads back as the same double.
QString doubleText(double v) {
    char buf[32];
    // Without a format, to_chars writes the shortest form that reads back as the same double,
    // always with a point whatever the locale, so 0.1 stays 0.1.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, r.ptr - buf);
}

QString cellText(const FieldInfo& f, const QVariant& v) {
    // A null value becomes an empty cell, unlike a value such as 0 or false.
    if (v.isNull())
        return {};
    switch (f.type) {
    case Money:
    case Number:
        return doubleText(v.toDouble());
    case Date:
        return dateText(v.toDate());
    case Time:
        return timeText(v.toTime());
    case Timestamp: {
        const QDateTime dt = v.toDateTime();
        return dateText(dt.date()) + QLatin1Char(' ') + timeText(dt.time());
    }
    case Logical:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Bytes:
        return QString::fromLatin1(v.toByteArray().toHex());
    case Binary:
    case FormattedMemo:
    case Ole:
    case Graphic:
        // e.g. [Graphic, 5120 bytes].
        return QStringLiteral("[%1, %2 bytes]").arg(typeName(f.type)).arg(v.toByteArray().size());
    default:
        return v.toString();
    }
}

} // namespace

void dump(Table& table, QTextStream& out) {
    const TableInfo& t = table.info();
    out << "File:          " << table.name() << " (" << table.tableBytes() << " bytes)\n";
    out << "Format:        " << t.versionName() << ", "
        << (t.fileType == 0 ? QStringLiteral("keyed (%1 key fields)").arg(t.keyFields)
                            : QStringLiteral("not keyed"))
        << "\n";
    out << "Records:       " << t.records << " of " << t.recordSize << " bytes\n";
    out << "Blocks:        " << t.fileBlocks << " of " << t.blockSize << " bytes\n";
    out << "Code page:     " << t.codePage << "\n";
    out << "Sort order:    " << t.sortOrder << "\n";
    out << "Table name:    " << t.tableName << "\n";
    out << "Autoincrement: " << t.autoIncrement << "\n";
    out << "Encrypted:     " << (t.encrypted ? "yes" : "no") << "\n";
    if (!table.blobName().isEmpty())
        out << "Blob file:     " << table.blobName() << " (" << table.blobBytes() << " bytes)\n";
    out << "Fields:        " << t.fields.size() << "\n";
    for (qsizetype i = 0; i < t.fields.size(); ++i) {
        const FieldInfo& f = t.fields[i];
        // The number takes three right-aligned columns, followed by the type letter with its size.
        // BCD is the exception: its width is always 17, so its decimals are shown instead, as in
        // A20, N8 or #2.
        out << "  " << qSetFieldWidth(3) << Qt::right << (i + 1) << qSetFieldWidth(0) << Qt::left
            << "  " << typeLetter(f.type) << (f.type == Bcd ? f.decimals : f.size) << "  "
            << typeName(f.type) << "  " << f.name << "\n";
    }
    out << "\n";
    QStringList cells;
    for (const FieldInfo& f : t.fields)
        cells.append(csvField(f.name, QLatin1Char(',')));
    out << cells.join(QLatin1Char(',')) << "\n";
    // Starts where the table stands; once the table has been read to its end, a second dump prints
    // no rows.
    while (table.next()) {
        cells.clear();
        for (int i = 0; i < t.fields.size(); ++i)
            cells.append(csvField(cellText(t.fields[i], table.value(i)), QLatin1Char(',')));
        out << cells.join(QLatin1Char(',')) << "\n";
    }
    out.flush();
}

} // namespace ravik::paradox
