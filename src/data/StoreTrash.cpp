#include "Store.h"

namespace ravik {

namespace {

QString now() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// The stored fields, quoted, in the table's order.
QString storedColumns(const TableDef& def) {
    QStringList names;
    for (const FieldDef& f : def.fields)
        if (!f.calculated)
            names.append(Store::quotedName(f.name));
    return names.join(QLatin1String(", "));
}

qint64 number(const QVariant& v) {
    return v.toLongLong();
}

} // namespace

void Store::keepInTrash(qint64 id) {
    if (!keepsTrash_)
        return;
    const TableDef& def = definition();
    const QString trash = quotedName(def.trashTable);
    // Deleted, brought back and deleted again: the latest deletion is the one kept.
    sideExec(QStringLiteral("DELETE FROM %1 WHERE \"SilinenId\" = $1").arg(trash), {id});
    sideExec(QStringLiteral("INSERT INTO %1 (\"SilinenId\", \"SilinmeZamani\", \"SilenKasa\", %2) "
                            "SELECT %3, $2, $3, %2 FROM %4 WHERE %3 = $1")
                 .arg(trash, storedColumns(def), keyColumn(), quotedName(def.sqlTable())),
             {id, now(), History::counterName()});
}

std::vector<Trash::Entry> Store::trash() {
    std::vector<Trash::Entry> entries;
    if (!keepsTrash_)
        return entries;
    const TableDef& def = definition();
    const QString name =
        def.nameField.isEmpty() ? QStringLiteral("NULL") : quotedName(def.nameField);
    sideQuery(QStringLiteral("SELECT \"SilinenId\", %1, \"SilinmeZamani\", \"SilenKasa\" FROM %2 "
                             "ORDER BY \"SilinmeZamani\" DESC, \"SilinenId\" DESC")
                  .arg(name, quotedName(def.trashTable)),
              {}, [&](const QVariantList& row) {
                  entries.push_back({number(row[0]), row[1].toString(),
                                     QDateTime::fromString(row[2].toString(), Qt::ISODate),
                                     row[3].toString()});
              });
    return entries;
}

bool Store::restoreFromTrash(qint64 id) {
    if (!keepsTrash_)
        return false;
    const TableDef& def = definition();
    const QString trash = quotedName(def.trashTable), table = quotedName(def.sqlTable());
    bool back = false;
    inWrite([&] {
        bool there = false;
        sideQuery(QStringLiteral("SELECT 1 FROM %1 WHERE \"SilinenId\" = $1").arg(trash), {id},
                  [&](const QVariantList&) { there = true; });
        if (!there)
            return;
        if (readLocked(id))
            failWith(QStringLiteral("Geri alınamadı: %1 numarası (Id) şimdi başka bir müşterinin")
                         .arg(id));
        const QString columns = storedColumns(def);
        if (keyIsField())
            sideExec(
                QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE \"SilinenId\" = $1")
                    .arg(table, columns, trash),
                {id});
        else
            sideExec(QStringLiteral("INSERT INTO %1 (%2, %3) SELECT \"SilinenId\", %3 FROM %4 "
                                    "WHERE \"SilinenId\" = $1")
                         .arg(table, keyColumn(), columns, trash),
                     {id});
        const std::optional<RowValues> row = readLocked(id);
        if (!row)
            failWith(QStringLiteral("Geri alınamadı: tablo kaydı geri almadı"));
        const RowValues is = rowForHistory(def, id, *row);
        recordHistory(id, History::kRestored, History::changes(def, nullptr, &is));
        sideExec(QStringLiteral("DELETE FROM %1 WHERE \"SilinenId\" = $1").arg(trash), {id});
        back = true;
    });
    return back;
}

int Store::emptyTrash(const QDateTime& before) {
    if (!keepsTrash_)
        return 0;
    const TableDef& def = definition();
    const QString trash = quotedName(def.trashTable);
    const QString cutoff = before.toUTC().toString(Qt::ISODate);
    int gone = 0;
    inWrite([&] {
        // What the history told of them goes with them: nothing of a customer outlives the
        // trash.
        sideExec(QStringLiteral("DELETE FROM %1 WHERE \"MusteriId\" IN (SELECT \"SilinenId\" FROM "
                                "%2 WHERE \"SilinmeZamani\" < $1)")
                     .arg(quotedName(def.historyTable), trash),
                 {cutoff});
        gone = sideExec(QStringLiteral("DELETE FROM %1 WHERE \"SilinmeZamani\" < $1").arg(trash),
                        {cutoff});
    });
    return gone;
}

void Store::erase(qint64 id, const QString& reason, const std::optional<QByteArray>& stamp) {
    if (!keepsTrash_)
        failWith(QStringLiteral("Bu tablo silme kaydı tutmuyor; kalıcı silinemedi"));
    const TableDef& def = definition();
    inWrite([&] {
        if (const std::optional<RowValues> row = readLocked(id)) {
            if (!stamp || row->stamp != *stamp)
                failWith(changedReason(def.sqlTable(), false));
            sideExec(QStringLiteral("DELETE FROM %1 WHERE %2 = $1")
                         .arg(quotedName(def.sqlTable()), keyColumn()),
                     {id});
        }
        sideExec(QStringLiteral("DELETE FROM %1 WHERE \"SilinenId\" = $1")
                     .arg(quotedName(def.trashTable)),
                 {id});
        sideExec(QStringLiteral("DELETE FROM %1 WHERE \"MusteriId\" = $1")
                     .arg(quotedName(def.historyTable)),
                 {id});
        sideExec(QStringLiteral("INSERT INTO %1 (\"MusteriId\", \"Zaman\", \"Kasa\", \"Sebep\") "
                                "VALUES ($1, $2, $3, $4)")
                     .arg(quotedName(def.erasureTable)),
                 {id, now(), History::counterName(), reason});
    });
}

std::vector<Trash::Erasure> Store::erasures() {
    std::vector<Trash::Erasure> log;
    if (!keepsTrash_)
        return log;
    sideQuery(QStringLiteral("SELECT \"MusteriId\", \"Zaman\", \"Kasa\", \"Sebep\" FROM %1 ORDER "
                             "BY \"Id\"")
                  .arg(quotedName(definition().erasureTable)),
              {}, [&](const QVariantList& row) {
                  log.push_back({number(row[0]),
                                 QDateTime::fromString(row[1].toString(), Qt::ISODate),
                                 row[2].toString(), row[3].toString()});
              });
    return log;
}

int Store::applyErasures(const std::vector<Trash::Erasure>& log) {
    if (log.empty())
        return 0;
    if (!keepsTrash_)
        failWith(QStringLiteral("Bu tablo silme kaydı tutmuyor; silmeler uygulanamadı"));
    const TableDef& def = definition();
    int found = 0;
    inWrite([&] {
        for (const Trash::Erasure& e : log) {
            const QString when = e.when.toUTC().toString(Qt::ISODate);
            bool known = false;
            sideQuery(QStringLiteral("SELECT 1 FROM %1 WHERE \"MusteriId\" = $1 AND \"Zaman\" = $2")
                          .arg(quotedName(def.erasureTable)),
                      {e.id, when}, [&](const QVariantList&) { known = true; });
            if (known)
                continue;
            int removed = sideExec(QStringLiteral("DELETE FROM %1 WHERE %2 = $1")
                                       .arg(quotedName(def.sqlTable()), keyColumn()),
                                   {e.id});
            removed += sideExec(QStringLiteral("DELETE FROM %1 WHERE \"SilinenId\" = $1")
                                    .arg(quotedName(def.trashTable)),
                                {e.id});
            removed += sideExec(QStringLiteral("DELETE FROM %1 WHERE \"MusteriId\" = $1")
                                    .arg(quotedName(def.historyTable)),
                                {e.id});
            sideExec(QStringLiteral("INSERT INTO %1 (\"MusteriId\", \"Zaman\", \"Kasa\", "
                                    "\"Sebep\") VALUES ($1, $2, $3, $4)")
                         .arg(quotedName(def.erasureTable)),
                     {e.id, when, e.counter, e.reason});
            if (removed > 0)
                ++found;
        }
    });
    return found;
}

} // namespace ravik
