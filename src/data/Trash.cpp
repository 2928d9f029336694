/*
 * Builds the statements that create the trash, erasure-log and not-same tables beside a customer
 * table, plus the fixed list of erasure reasons. Id column types come from History, so these
 * tables follow the customer ids for either value of postgres.
 */
#include "Trash.h"

#include "History.h"
#include "TableDef.h"

namespace ravik::Trash {

QStringList erasureReasons() {
    return {QStringLiteral("Müşterinin isteği"), QStringLiteral("Yanlışlıkla girilmiş kayıt"),
            QStringLiteral("Saklama süresi doldu")};
}

QStringList createTrashSql(const TableDef& def, bool postgres,
                           const std::function<QString(const FieldDef&)>& typeOf) {
    const QString number = History::customerIdType(postgres);
    QStringList columns{QStringLiteral("\"SilinenId\" %1 PRIMARY KEY").arg(number),
                        QStringLiteral("\"SilinmeZamani\" TEXT NOT NULL"),
                        QStringLiteral("\"SilenKasa\" TEXT NOT NULL")};
    // Calculated fields such as Kalan are left out. The AutoInc id takes the plain customer id
    // type instead of typeOf's, so the trash holds the deleted customer's own id.
    for (const FieldDef& f : def.fields)
        if (!f.calculated)
            columns.append(QStringLiteral("\"%1\" %2")
                               .arg(f.name, f.kind == FieldKind::AutoInc ? number : typeOf(f)));
    // IF NOT EXISTS lets the statement run on every open without failing once the table is there.
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (%2)")
                .arg(def.trashTable, columns.join(QLatin1String(", ")))};
}

QStringList createErasureSql(const QString& table, bool postgres) {
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (%2, \"MusteriId\" %3 NOT NULL, "
                           "\"Zaman\" TEXT NOT NULL, \"Kasa\" TEXT NOT NULL, \"Sebep\" TEXT NOT "
                           "NULL)")
                .arg(table, History::ownIdColumn(postgres), History::customerIdType(postgres))};
}

QStringList createNotSameSql(const QString& table, bool postgres) {
    const QString number = History::customerIdType(postgres);
    // The two ids together form the key, so the same ordered pair cannot be recorded twice.
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (\"BirId\" %2 NOT NULL, \"OtekiId\" "
                           "%2 NOT NULL, \"Zaman\" TEXT NOT NULL, \"Kasa\" TEXT NOT NULL, PRIMARY "
                           "KEY (\"BirId\", \"OtekiId\"))")
                .arg(table, number)};
}

} // namespace ravik::Trash
