#include "CardCopy.h"

#include "text/Errors.h"

#include <algorithm>

namespace ravik::tools {

qint64 copyRows(const CardFolder& source, const CardFolder& target, const TableDef& def) {
    auto from = source.store(def);
    from->open(source.location(def));
    auto to = target.store(def);
    to->open(target.location(def));
    const auto idField =
        std::find_if(def.fields.begin(), def.fields.end(),
                     [](const FieldDef& f) { return f.kind == FieldKind::AutoInc; }) -
        def.fields.begin();
    qint64 read = 0, lastId = 0;
    to->beginBatch();
    try {
        from->readAll([&](RowValues& row) {
            if (idField < def.fields.size())
                lastId = std::max(lastId, row[idField].value.toLongLong());
            to->appendBatchRow(row);
            ++read;
        });
        to->commitBatch(lastId);
    } catch (...) {
        to->rollbackBatch();
        throw;
    }
    qint64 stored = 0;
    to->scanList([&stored](const Store::Listed&) { ++stored; });
    if (stored != read)
        throw Error(QStringLiteral("%1 holds %2 rows of %3 after the copy, not %4")
                        .arg(target.tableName(def))
                        .arg(stored)
                        .arg(def.sqlTable())
                        .arg(read));
    return stored;
}

} // namespace ravik::tools
