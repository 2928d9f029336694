/*
 * Holds the parts of Store that every storage shares, built on the storage's own transaction and
 * row hooks. Single-row writes go through inWrite, so the storage's updateWithin and deleteWithin
 * run as one committed transaction that rolls back on a throw. A merge chains both of them and
 * adds a history line on each card. Texts kept as raw bytes in a RowValues are decoded on demand,
 * and rowForHistory also reads pictures whole. Rows read ahead sit in two parallel lists, and
 * takeReadAhead hands each one out once.
 */
#include "Store.h"

#include <QDate>

#include <algorithm>

namespace ravik {

// Every kind but Date comes back as a QString. A Date parses only strict ISO text.
QVariant Store::decodeText(FieldKind kind, const char* utf8, int bytes) {
    const QString text = QString::fromUtf8(utf8, bytes);
    if (kind != FieldKind::Date)
        return text;
    // A date another program stored in some other form reads as empty.
    const QDate d = QDate::fromString(text, Qt::ISODate);
    return d.isValid() ? QVariant(d) : QVariant();
}

void Store::updateRow(qint64 id, const RowValues& row, const QList<bool>& changed,
                      const RowValues& base) {
    // kSaved becomes the `what` of the history lines. A throw inside updateWithin makes inWrite
    // roll the whole save back.
    inWrite([&] { updateWithin(id, row, changed, base, History::kSaved); });
}

bool Store::deleteRow(qint64 id, const QByteArray& stamp) {
    bool deleted = false;
    // The caller only sees the flag when the transaction commits; a failed delete throws out of
    // deleteRow instead.
    inWrite([&] { deleted = deleteWithin(id, stamp, History::kDeleted); });
    return deleted;
}

void Store::mergeRows(qint64 kept, const RowValues& row, const QList<bool>& changed,
                      const RowValues& base, qint64 other, const QByteArray& otherStamp) {
    inWrite([&] {
        updateWithin(kept, row, changed, base, History::kMerged);
        // failWith never returns, so a gone or changed `other` throws here, and inWrite undoes the
        // update of `kept` made just before.
        if (!deleteWithin(other, otherStamp, History::kMerged))
            failWith(goneReason(definition().sqlTable()));
        // Each card's history names the other, for the one who undoes it.
        recordHistory(kept, History::kMerged, {{QStringLiteral("Birlesen"), {}, other}});
        recordHistory(other, History::kMerged, {{QStringLiteral("Birlesen"), {}, kept}});
    });
}

void Store::setBatchHistory(const char* what, const QString& run) {
    batchWhat_ = what;
    batchRun_ = run;
}

void Store::noteBatchRow(qint64 id, const RowValues& row) {
    // A null label, as before any setBatchHistory call, means the batch writes no history.
    if (!batchWhat_)
        return;
    // Works on a copy because decoding rewrites the slots and clears their rawAt.
    RowValues added = row;
    decodeTexts(definition(), added);
    // Passing no old row makes every field read as newly set. The run name is then added as one
    // more line.
    std::vector<History::Change> lines = History::changes(definition(), nullptr, &added);
    lines.push_back({QStringLiteral("Aktarma"), {}, batchRun_});
    recordHistory(id, batchWhat_, lines);
}

// Doubles each embedded quote and wraps the whole name, so a"b becomes "a""b".
QString Store::quotedName(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

void Store::decodeTexts(const TableDef& def, RowValues& row) {
    for (int i = 0; i < def.fields.size(); ++i) {
        Slot& s = row[i];
        // A rawAt of -1 marks a slot that already holds its value. Setting it afterwards makes a
        // second call skip the slot.
        if (s.rawAt < 0)
            continue;
        s.value = decodeText(def.fields[i].kind, row.raw.constData() + s.rawAt, s.rawSize);
        s.rawAt = -1;
    }
}

void Store::dropReadAhead() {
    aheadIds_.clear();
    aheadRows_.clear();
}

bool Store::takeReadAhead(qint64 id, RowValues& row) {
    // The binary search needs aheadIds_ kept ascending. aheadRows_ is indexed by the same
    // position.
    const auto hit = std::lower_bound(aheadIds_.cbegin(), aheadIds_.cend(), id);
    if (hit == aheadIds_.cend() || *hit != id)
        return false;
    // Handed over, not shared: the record buffer is then changed without a copy.
    RowValues& ahead = aheadRows_[hit - aheadIds_.cbegin()];
    // An empty buffer marks a row already taken, so each row read ahead is handed out only once.
    if (ahead.isEmpty())
        return false;
    row = std::move(ahead);
    ahead = RowValues();
    return true;
}

QList<QString> Store::readTexts(int field, std::span<const qint64> ids) {
    QList<QString> texts(qsizetype(ids.size()));
    const int fields[] = {field};
    forEachText(fields, ids, [&texts](size_t k, std::span<const std::string_view> row) {
        // Rows that forEachText skips, and empty texts, leave their null QString at index k.
        if (!row[0].empty())
            texts[qsizetype(k)] = QString::fromUtf8(row[0].data(), qsizetype(row[0].size()));
    });
    return texts;
}

QString Store::nulReason(const FieldDef& f, const Slot& s) {
    // An empty result means the value may be written. Only String and Memo fields can get a
    // reason.
    if ((f.kind != FieldKind::String && f.kind != FieldKind::Memo) || s.value.isNull() ||
        !s.value.toString().contains(QChar(0)))
        return {};
    return QStringLiteral("Field '%1' holds a NUL character (code 0), which cannot be stored; "
                          "nothing was written")
        .arg(f.name);
}

QString Store::goneReason(const QString& where) {
    return QStringLiteral("Yazılamadı (%1): bu kayıt artık tabloda yok (başka bir kasada "
                          "ya da başka bir programda silinmiş)")
        .arg(where);
}

QString Store::changedReason(const QString& where, bool sinceEdit) {
    return QStringLiteral("Yazılamadı (%1): bu kaydı %2 başka bir kasa ya da başka bir "
                          "program değiştirdi; hiçbir şey yazılmadı")
        .arg(where, sinceEdit ? QStringLiteral("siz düzenlemeye başladıktan sonra (kayıtlı hâlini "
                                               "görmek için Vazgeç)")
                              : QStringLiteral("okunduktan sonra (şimdi kayıtlı hâli görünüyor)"));
}

// Takes the row by value, so the caller's buffer keeps its undecoded texts. A failed picture read
// becomes empty bytes.
RowValues Store::rowForHistory(const TableDef& def, qint64 id, RowValues row) {
    decodeTexts(def, row);
    for (int i = 0; i < def.fields.size(); ++i)
        if (def.fields[i].kind == FieldKind::Graphic && row[i].blobSize > 0)
            row[i].value = readBlob(id, i).value_or(QByteArray());
    return row;
}

} // namespace ravik
