#include "CommandLine.h"
#include "ToolFiles.h"
#include "Verbs.h"

#include "data/CardFolder.h"
#include "data/TableDef.h"
#include "text/Errors.h"

#include <algorithm>
#include <vector>

namespace ravik::tools {

namespace {

const QString kCopyUsage = QStringLiteral(
    "usage: ravikpro-tables copy SRC DIR\n"
    "  Copies the card file of the folder SRC into the folder DIR, which holds no tables yet\n"
    "  (copy makes them); each keeps its tables in its files or on the PostgreSQL server its\n"
    "  Sunucu.conf names. The ids stay. All or nothing: the rows are counted on both sides, and on "
    "any failure DIR\n"
    "  is left as it was. Let no counter work on SRC meanwhile.");
const Syntax kCopySyntax{QStringLiteral("copy"),
                         kCopyUsage,
                         {},
                         2,
                         QStringLiteral("a source folder and a target folder")};

// The texts a read keeps undecoded and the pictures it leaves unread, as values to write.
void readWhole(Store& from, const TableDef& def, qint64 id, RowValues& row) {
    for (int i = 0; i < def.fields.size(); ++i) {
        Slot& s = row[i];
        if (s.rawAt >= 0) {
            s.value =
                Store::decodeText(def.fields[i].kind, row.raw.constData() + s.rawAt, s.rawSize);
            s.rawAt = -1;
        }
        if (s.blobPending) {
            const QByteArray bytes = from.readBlob(id, i).value_or(QByteArray());
            s.value = bytes.isEmpty() ? QVariant() : QVariant(bytes);
            s.blobPending = false;
        }
    }
}

// Copies one table; returns its rows.
qint64 copyTable(const CardFolder& source, const CardFolder& target, const TableDef& def) {
    auto from = source.store(def);
    from->open(source.location(def));
    std::vector<qint64> ids;
    from->scanList([&ids](const Store::Listed& row) { ids.push_back(row.id); });
    auto to = target.store(def);
    to->open(target.location(def));
    to->beginBatch();
    try {
        const int idField =
            int(std::find_if(def.fields.begin(), def.fields.end(),
                             [](const FieldDef& f) { return f.kind == FieldKind::AutoInc; }) -
                def.fields.begin());
        qint64 lastId = 0;
        for (size_t k = 0; k < ids.size(); ++k) {
            const auto upcoming =
                std::span(ids).subspan(k + 1, std::min<size_t>(64, ids.size() - k - 1));
            std::optional<RowValues> row = from->readRow(ids[k], upcoming);
            if (!row)
                throw Error(QStringLiteral("A customer (%1) left %2 while it was copied; let no "
                                           "counter work on it meanwhile")
                                .arg(ids[k])
                                .arg(source.dir));
            readWhole(*from, def, ids[k], *row);
            if (idField < def.fields.size())
                lastId = std::max(lastId, (*row)[idField].value.toLongLong());
            to->appendBatchRow(*row);
        }
        to->commitBatch(lastId);
    } catch (...) {
        to->rollbackBatch();
        throw;
    }
    qint64 stored = 0;
    to->scanList([&stored](const Store::Listed&) { ++stored; });
    if (stored != qint64(ids.size()))
        throw Error(QStringLiteral("%1 holds %2 rows of %3 after the copy, not %4")
                        .arg(target.location(def).section(QLatin1Char(' '), 0, 0))
                        .arg(stored)
                        .arg(def.sqlTable())
                        .arg(ids.size()));
    return stored;
}

int copyCard(const QString& sourceArg, const QString& targetArg) {
    const CardFolder source = CardFolder::of(existingFolder(sourceArg));
    const CardFolder target = CardFolder::of(existingFolder(targetArg));
    const TableDef* defs[] = {&settingsTableDef(), &customerTableDef()};
    for (const TableDef* def : defs) {
        if (source.location(*def) == target.location(*def))
            throw Error(QStringLiteral("%1 and %2 keep their tables in the same place")
                            .arg(source.dir, target.dir));
        if (target.holds(*def))
            throw Error(QStringLiteral("%1 already holds tables (%2); nothing was changed")
                            .arg(target.dir, target.tableName(*def)));
    }
    std::vector<const TableDef*> made;
    qint64 customers = 0;
    try {
        for (const TableDef* def : defs) {
            target.create(*def);
            made.push_back(def);
            customers = copyTable(source, target, *def);
        }
    } catch (...) {
        for (const TableDef* def : made)
            target.remove(*def);
        throw;
    }
    say(QStringLiteral("Copied %1 customers from %2 to %3")
            .arg(customers)
            .arg(source.dir, target.dir));
    return 0;
}

} // namespace

int copyMain(const QStringList& args) {
    return runVerb(kCopySyntax, args,
                   [](const Call& call) { return copyCard(call.operands[0], call.operands[1]); });
}

} // namespace ravik::tools
