/*
 * Keeps the side tables beside the customer table: a trash that holds whole copies of deleted
 * rows, an erasure log, consents, pairs marked as not the same customer, and the history lines of
 * imports. All SQL goes through the storage's sideExec and sideQuery with $n parameters. Every
 * write runs inside inWrite, so it commits or rolls back as one. Most readers return empty without
 * keepsTrash_, while writers that cannot proceed call failWith, which throws. Times are stored as
 * UTC ISO text in one fixed form, so comparing them as strings orders them by time.
 */
#include "Store.h"

namespace ravik {

namespace {

QString now() {
    // This is the one form every time column here is written in and compared by.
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
    // Without a trash this does nothing, so deletions still work on tables that keep none.
    if (!keepsTrash_)
        return;
    const TableDef& def = definition();
    const QString trash = quotedName(def.trashTable);
    // Deleted, brought back and deleted again: the latest deletion is the one kept.
    sideExec(QStringLiteral("DELETE FROM %1 WHERE \"SilinenId\" = $1").arg(trash), {id});
    // Copies the row straight from the table in one statement, so it must run before the row is
    // deleted. $2 is the deletion time and $3 the counter's name.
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
    // With no name field the query selects NULL, which reads back as an empty name.
    const QString name =
        def.nameField.isEmpty() ? QStringLiteral("NULL") : quotedName(def.nameField);
    // Entries deleted at the same time fall back to the larger Id first.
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
        // When the customer is not in the trash, the transaction ends with nothing written and
        // `back` stays false.
        if (!there)
            return;
        // A live row at that Id means the Id now belongs to someone else, so the whole restore is
        // refused.
        if (readLocked(id))
            failWith(QStringLiteral("Geri alınamadı: %1 numarası (Id) şimdi başka bir müşterinin")
                         .arg(id));
        const QString columns = storedColumns(def);
        // When the key is one of the stored fields it travels with them. Otherwise the key column
        // is filled from SilinenId.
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
        // The row is read back so that the history tells what the table actually stored, pictures
        // included.
        const std::optional<RowValues> row = readLocked(id);
        if (!row)
            failWith(QStringLiteral("Geri alınamadı: tablo kaydı geri almadı"));
        const RowValues is = rowForHistory(def, id, *row);
        recordHistory(id, History::kRestored, History::changes(def, nullptr, &is));
        // The trash entry is removed last, only after the row and its history line are written.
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
    // The comparison is strict: an entry deleted exactly at `before` stays.
    const QString cutoff = before.toUTC().toString(Qt::ISODate);
    int gone = 0;
    inWrite([&] {
        // What the history and the consents told of them goes with them: nothing of a
        // customer outlives the trash.
        for (const QString& side : sidesOfCustomers())
            sideExec(QStringLiteral("DELETE FROM %1 WHERE \"MusteriId\" IN (SELECT \"SilinenId\" "
                                    "FROM %2 WHERE \"SilinmeZamani\" < $1)")
                         .arg(side, trash),
                     {cutoff});
        // This must run after the sides, because their subquery finds the customers through the
        // trash rows deleted here. The count covers trash rows only.
        gone = sideExec(QStringLiteral("DELETE FROM %1 WHERE \"SilinmeZamani\" < $1").arg(trash),
                        {cutoff});
    });
    return gone;
}

QStringList Store::sidesOfCustomers() const {
    const TableDef& def = definition();
    // The history table is always listed, and the consent table only when consents are kept.
    QStringList sides{quotedName(def.historyTable)};
    if (keepsConsent_)
        sides << quotedName(def.consentTable);
    return sides;
}

int Store::forgetCustomer(qint64 id) {
    const TableDef& def = definition();
    // The table, the trash and the sides are each cleared by Id. So this works whether the
    // customer is live, in the trash or known only to the history.
    int removed = sideExec(
        QStringLiteral("DELETE FROM %1 WHERE %2 = $1").arg(quotedName(def.sqlTable()), keyColumn()),
        {id});
    removed += sideExec(
        QStringLiteral("DELETE FROM %1 WHERE \"SilinenId\" = $1").arg(quotedName(def.trashTable)),
        {id});
    for (const QString& side : sidesOfCustomers())
        removed +=
            sideExec(QStringLiteral("DELETE FROM %1 WHERE \"MusteriId\" = $1").arg(side), {id});
    // Pairs naming the customer in either column go too, but they are not counted in the result.
    sideExec(QStringLiteral("DELETE FROM %1 WHERE \"BirId\" = $1 OR \"OtekiId\" = $1")
                 .arg(quotedName(def.notSameTable)),
             {id});
    return removed;
}

void Store::logErasure(const Trash::Erasure& e) {
    sideExec(QStringLiteral("INSERT INTO %1 (\"MusteriId\", \"Zaman\", \"Kasa\", \"Sebep\") "
                            "VALUES ($1, $2, $3, $4)")
                 .arg(quotedName(definition().erasureTable)),
             {e.id, e.when.toUTC().toString(Qt::ISODate), e.counter, e.reason});
}

void Store::erase(qint64 id, const QString& reason, const std::optional<QByteArray>& stamp) {
    if (!keepsTrash_)
        failWith(QStringLiteral("Bu tablo silme kaydı tutmuyor; kalıcı silinemedi"));
    inWrite([&] {
        // A live row must still match the stamp the caller read, and with no stamp given any live
        // row refuses. A customer no longer in the table passes straight on.
        if (const std::optional<RowValues> row = readLocked(id))
            if (!stamp || row->stamp != *stamp)
                failWith(changedReason(definition().sqlTable(), false));
        forgetCustomer(id);
        // The log line is written in the same transaction as the removal, carrying this counter's
        // name.
        logErasure({id, QDateTime::currentDateTimeUtc(), History::counterName(), reason});
    });
}

std::vector<Trash::Erasure> Store::erasures() {
    std::vector<Trash::Erasure> log;
    if (!keepsTrash_)
        return log;
    // Ordering by the log's own Id keeps the order the lines were written in.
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
    // An empty log returns before the trash check, so it never fails.
    if (log.empty())
        return 0;
    if (!keepsTrash_)
        failWith(QStringLiteral("Bu tablo silme kaydı tutmuyor; silmeler uygulanamadı"));
    const TableDef& def = definition();
    int found = 0;
    inWrite([&] {
        for (const Trash::Erasure& e : log) {
            bool known = false;
            // An erasure already logged here for the same customer and time is skipped, so
            // applying the same log twice changes nothing.
            sideQuery(QStringLiteral("SELECT 1 FROM %1 WHERE \"MusteriId\" = $1 AND \"Zaman\" = $2")
                          .arg(quotedName(def.erasureTable)),
                      {e.id, e.when.toUTC().toString(Qt::ISODate)},
                      [&](const QVariantList&) { known = true; });
            if (known)
                continue;
            // Counts only the erasures that removed some row here. Each new erasure is logged
            // either way, so this copy remembers it too.
            if (forgetCustomer(e.id) > 0)
                ++found;
            logErasure(e);
        }
    });
    return found;
}

std::vector<std::pair<qint64, qint64>> Store::notSamePairs() {
    std::vector<std::pair<qint64, qint64>> pairs;
    if (!keepsTrash_)
        return pairs;
    sideQuery(QStringLiteral("SELECT \"BirId\", \"OtekiId\" FROM %1")
                  .arg(quotedName(definition().notSameTable)),
              {}, [&](const QVariantList& row) {
                  pairs.emplace_back(row[0].toLongLong(), row[1].toLongLong());
              });
    return pairs;
}

void Store::markNotSame(qint64 a, qint64 b) {
    if (!keepsTrash_)
        failWith(QStringLiteral("Tabloya yazılamıyor: \"aynı kişi değil\" kaydedilemedi"));
    inWrite([&] {
        // Storing the smaller Id first makes (5, 3) and (3, 5) the same pair, and ON CONFLICT DO
        // NOTHING makes marking a pair again do nothing.
        sideExec(
            QStringLiteral("INSERT INTO %1 (\"BirId\", \"OtekiId\", \"Zaman\", \"Kasa\") VALUES "
                           "($1, $2, $3, $4) ON CONFLICT DO NOTHING")
                .arg(quotedName(definition().notSameTable)),
            {std::min(a, b), std::max(a, b), QDateTime::currentDateTimeUtc().toString(Qt::ISODate),
             History::counterName()});
    });
}

std::vector<History::ImportRun> Store::importRuns() {
    std::vector<History::ImportRun> runs;
    if (!keepsTrash_)
        return runs;
    // Gives one entry per run name held in Yeni, with the count of its lines. The run with the
    // newest line comes first.
    sideQuery(QStringLiteral("SELECT \"Yeni\", count(*) FROM %1 WHERE \"Islem\" = $1 AND \"Alan\" "
                             "= 'Aktarma' GROUP BY \"Yeni\" ORDER BY max(\"Id\") DESC")
                  .arg(quotedName(definition().historyTable)),
              {QString::fromUtf8(History::kImported)}, [&](const QVariantList& row) {
                  runs.push_back({row[0].toString(), int(row[1].toLongLong())});
              });
    return runs;
}

History::ImportUndone Store::undoImport(const QString& run) {
    History::ImportUndone done;
    if (!keepsTrash_)
        return done;
    const QString history = quotedName(definition().historyTable);
    inWrite([&] {
        // Each customer of the run with its import's last line, and the last line of all.
        std::vector<std::pair<qint64, bool>> made;
        // The second column tells whether the import's line is still the customer's newest history
        // line, so that nothing has been written to the customer since.
        sideQuery(QStringLiteral("SELECT a.\"MusteriId\", a.\"Id\" = (SELECT max(b.\"Id\") FROM "
                                 "%1 b WHERE b.\"MusteriId\" = a.\"MusteriId\") FROM %1 a WHERE "
                                 "a.\"Islem\" = $1 AND a.\"Alan\" = 'Aktarma' AND a.\"Yeni\" = $2 "
                                 "ORDER BY a.\"MusteriId\"")
                      .arg(history),
                  {QString::fromUtf8(History::kImported), run}, [&](const QVariantList& row) {
                      // The comparison comes back in the storage's own form, so 1, t and true are
                      // each read as true.
                      const QString last = row[1].toString();
                      made.emplace_back(row[0].toLongLong(), last == QLatin1String("1") ||
                                                                 last == QLatin1String("t") ||
                                                                 last == QLatin1String("true"));
                  });
        for (const auto& [id, untouched] : made) {
            // Each customer is locked before the choice is made. A delete that finds the row
            // already gone counts in none of the three totals.
            const std::optional<RowValues> row = readLocked(id);
            if (!row)
                ++done.gone;
            else if (!untouched)
                ++done.changed;
            else if (deleteWithin(id, row->stamp, History::kImportUndone))
                ++done.removed;
        }
    });
    return done;
}

qint64 Store::copySidesFrom(Store& source) {
    const TableDef& def = definition();
    const QString fields = storedColumns(def);
    const struct {
        QString table, columns;
        bool there;
    } sides[] = {
        {def.historyTable,
         QStringLiteral("\"Zaman\", \"Kasa\", \"MusteriId\", \"Islem\", \"Alan\", \"Eski\", "
                        "\"Yeni\""),
         source.keepsTrash_},
        {def.trashTable,
         QStringLiteral("\"SilinenId\", \"SilinmeZamani\", \"SilenKasa\", ") + fields,
         source.keepsTrash_},
        {def.erasureTable, QStringLiteral("\"MusteriId\", \"Zaman\", \"Kasa\", \"Sebep\""),
         source.keepsTrash_},
        {def.consentTable, QStringLiteral("\"MusteriId\", \"Izin\", \"Zaman\", \"Nasil\""),
         source.keepsConsent_},
        {def.notSameTable, QStringLiteral("\"BirId\", \"OtekiId\", \"Zaman\", \"Kasa\""),
         source.keepsTrash_},
    };
    // The destination must keep both the trash and the consents, even for sides the source lacks.
    if (!keepsTrash_ || !keepsConsent_)
        failWith(QStringLiteral("Tabloya yazılamıyor: geçmiş ve silinenler kopyalanamadı"));
    qint64 copied = 0;
    for (const auto& side : sides) {
        // A side is skipped when the definition gives it no table name or the source does not keep
        // it.
        if (side.table.isEmpty() || !side.there)
            continue;
        // Columns are counted by their commas: the seven history columns have six commas and so
        // give $1 to $7.
        const int n = int(side.columns.count(QLatin1Char(',')) + 1);
        QStringList places;
        for (int i = 1; i <= n; ++i)
            places << QStringLiteral("$%1").arg(i);
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(quotedName(side.table), side.columns, places.join(QLatin1String(", ")));
        // Lines numbered by the table itself keep their order.
        source.sideQuery(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                             .arg(side.columns, quotedName(side.table),
                                  side.table == def.trashTable || side.table == def.consentTable ||
                                          side.table == def.notSameTable
                                      ? QStringLiteral("1, 2")
                                      : QStringLiteral("\"Id\"")),
                         {}, [&](const QVariantList& row) {
                             // Each source row binds in column order to the placeholders, one
                             // insert per line.
                             sideExec(insert, row);
                             ++copied;
                         });
    }
    return copied;
}

} // namespace ravik
