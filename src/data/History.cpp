/*
 * Turns customer edits into history lines and supplies the SQL for the history table.
 * `counterName` picks who is writing. `kept` reduces each field value to a comparable text.
 * `changes` compares a definition's before and after rows field by field in those texts and
 * returns only the differing fields. `createSql` builds the table and its per-customer index for
 * SQLite or PostgreSQL.
 */
#include "History.h"

#include "Store.h"
#include "TableDef.h"

#include <QCryptographicHash>
#include <QDate>
#include <QSysInfo>

namespace ravik::History {

namespace {

// Holds the name given to `setCounterName`, in a function-local static; it stays empty until set.
QString& nameSet() {
    static QString name;
    return name;
}

} // namespace

QString counterName() {
    // The environment variable wins over any name set at run time; only an unset, empty or
    // whitespace-only value falls through.
    if (const QString given = qEnvironmentVariable("RAVIKPRO_KASA").trimmed(); !given.isEmpty())
        return given;
    return nameSet().isEmpty() ? QSysInfo::machineHostName() : nameSet();
}

void setCounterName(const QString& name) {
    // `simplified()` trims and collapses inner whitespace, so a name of only spaces becomes empty
    // and the host name is used again.
    nameSet() = name.simplified();
}

QVariant kept(const FieldDef& f, const QVariant& value) {
    if (value.isNull())
        return {};
    switch (f.kind) {
    case FieldKind::Graphic: {
        const QByteArray bytes = value.toByteArray();
        // Only the first 16 hex characters of the digest are kept, so two pictures differ in the
        // history when their sizes or those characters differ.
        return QStringLiteral("resim: %1 bayt, sha256 %2")
            .arg(bytes.size())
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16)));
    }
    case FieldKind::Date:
        return value.toDate().toString(Qt::ISODate);
    case FieldKind::Currency:
    case FieldKind::Float: {
        // An amount an old table keeps as a text stays that text.
        bool number = false;
        const double d = value.toDouble(&number);
        // With 'g' and 17 significant digits a double reads back exactly, so 0.1 is kept as
        // 0.10000000000000001.
        return number && value.typeId() != QMetaType::QString ? QString::number(d, 'g', 17)
                                                              : value.toString();
    }
    case FieldKind::Boolean:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return value.toString();
    }
}

std::vector<Change> changes(const TableDef& def, const RowValues* before, const RowValues* after,
                            const QList<bool>* changed) {
    std::vector<Change> out;
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields[i];
        // When `changed` is given, a field whose flag is false is skipped, and so is a field whose
        // index lies past the list's end, because `value(i)` then returns false.
        if (f.calculated || f.kind == FieldKind::AutoInc || (changed && !changed->value(i)))
            continue;
        const QVariant was = before ? kept(f, (*before)[i].value) : QVariant();
        const QVariant now = after ? kept(f, (*after)[i].value) : QVariant();
        // A null before a null after compares equal, so a field left empty on an addition or
        // deletion writes no line.
        if (was != now)
            out.push_back({f.name, was, now});
    }
    return out;
}

QString ownIdColumn(bool postgres) {
    return postgres ? QStringLiteral("\"Id\" BIGSERIAL PRIMARY KEY")
                    : QStringLiteral("\"Id\" INTEGER PRIMARY KEY AUTOINCREMENT");
}

QString customerIdType(bool postgres) {
    return postgres ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
}

QStringList createSql(const QString& table, bool postgres) {
    const QString id = ownIdColumn(postgres);
    const QString number = customerIdType(postgres);
    // The index on (MusteriId, Id) serves reading one customer's lines in Id order.
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (%2, \"Zaman\" TEXT NOT NULL, "
                           "\"Kasa\" TEXT NOT NULL, \"MusteriId\" %3 NOT NULL, \"Islem\" TEXT "
                           "NOT NULL, \"Alan\" TEXT, \"Eski\" TEXT, \"Yeni\" TEXT)")
                .arg(table, id, number),
            QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1_MusteriId\" ON \"%1\" "
                           "(\"MusteriId\", \"Id\")")
                .arg(table)};
}

} // namespace ravik::History
