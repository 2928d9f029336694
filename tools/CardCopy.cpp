#include "CardCopy.h"

#include "text/Errors.h"

#include <QDate>

#include <algorithm>
#include <vector>

namespace ravik::tools {

namespace {

// A digest of every stored field of a row as read back, the same for both stores: what was
// written is compared with what was read, not only counted.
quint64 digest(const TableDef& def, const RowValues& row) {
    quint64 h = 14695981039346656037ull;
    const auto add = [&h](const QByteArray& bytes) {
        for (const char c : bytes)
            h = (h ^ quint8(c)) * 1099511628211ull;
        h = (h ^ 0xff) * 1099511628211ull; // a field's end
    };
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields[i];
        const QVariant& v = row[i].value;
        if (f.calculated || v.isNull()) {
            add({});
            continue;
        }
        switch (f.kind) {
        case FieldKind::Currency:
        case FieldKind::Float:
            // A text there is compared as the text, never as the 0 it would read as.
            add(v.typeId() == QMetaType::QString ? "text:" + v.toString().toUtf8()
                                                 : QByteArray::number(v.toDouble(), 'g', 17));
            break;
        case FieldKind::Date:
            add(v.toDate().toString(Qt::ISODate).toLatin1());
            break;
        case FieldKind::Boolean:
            add(v.toBool() ? "1" : "0");
            break;
        case FieldKind::Graphic:
            add(v.toByteArray());
            break;
        case FieldKind::AutoInc:
            add(QByteArray::number(v.toLongLong()));
            break;
        default:
            add(v.toString().toUtf8());
        }
    }
    return h;
}

// The customer a row belongs to, for a message: its Id and name.
QString whose(const TableDef& def, const RowValues& row) {
    const int id = def.indexOf(QStringLiteral("Id"));
    const int name = def.nameField.isEmpty() ? -1 : def.indexOf(def.nameField);
    if (id < 0)
        return QStringLiteral("a row of %1").arg(def.sqlTable());
    return QStringLiteral("customer %1 (%2)")
        .arg(row[id].value.toLongLong())
        .arg(name >= 0 ? row[name].value.toString().replace(QChar(0), QStringLiteral("\\0"))
                       : QString());
}

} // namespace

qint64 copyRows(const CardFolder& source, const CardFolder& target, const TableDef& def) {
    auto from = source.store(def);
    from->open(source.location(def));
    auto to = target.store(def);
    to->open(target.location(def));
    const auto idField =
        std::find_if(def.fields.begin(), def.fields.end(),
                     [](const FieldDef& f) { return f.kind == FieldKind::AutoInc; }) -
        def.fields.begin();
    qint64 lastId = 0;
    std::vector<quint64> written;
    to->beginBatch();
    try {
        from->readAll([&](RowValues& row) {
            if (idField < def.fields.size())
                lastId = std::max(lastId, row[idField].value.toLongLong());
            try {
                to->appendBatchRow(row);
            } catch (const Error& e) {
                throw Error(QStringLiteral("%1: %2").arg(whose(def, row), e.message()));
            }
            written.push_back(digest(def, row));
        });
        if (!def.historyTable.isEmpty())
            to->copySidesFrom(*from);
        to->commitBatch(lastId);
    } catch (...) {
        to->rollbackBatch();
        throw;
    }
    // Read back in the same (id) order: every row as it was read from the source.
    size_t stored = 0;
    to->readAll([&](RowValues& row) {
        if (stored < written.size() && digest(def, row) != written[stored])
            throw Error(QStringLiteral("%1 differs from the source in %2 after the copy")
                            .arg(whose(def, row), target.tableName(def)));
        ++stored;
    });
    if (stored != written.size())
        throw Error(QStringLiteral("%1 holds %2 rows of %3 after the copy, not %4")
                        .arg(target.tableName(def))
                        .arg(stored)
                        .arg(def.sqlTable())
                        .arg(written.size()));
    return qint64(stored);
}

} // namespace ravik::tools
