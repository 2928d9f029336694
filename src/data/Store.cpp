#include "Store.h"

#include <QDate>

#include <algorithm>

namespace ravik {

QVariant Store::decodeText(FieldKind kind, const char* utf8, int bytes) {
    const QString text = QString::fromUtf8(utf8, bytes);
    if (kind != FieldKind::Date)
        return text;
    // A date another program stored in some other form reads as empty.
    const QDate d = QDate::fromString(text, Qt::ISODate);
    return d.isValid() ? QVariant(d) : QVariant();
}

void Store::decodeTexts(const TableDef& def, RowValues& row) {
    for (int i = 0; i < def.fields.size(); ++i) {
        Slot& s = row[i];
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
    const auto hit = std::lower_bound(aheadIds_.cbegin(), aheadIds_.cend(), id);
    if (hit == aheadIds_.cend() || *hit != id)
        return false;
    // Handed over, not shared: the record buffer is then changed without a copy.
    RowValues& ahead = aheadRows_[hit - aheadIds_.cbegin()];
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
        if (!row[0].empty())
            texts[qsizetype(k)] = QString::fromUtf8(row[0].data(), qsizetype(row[0].size()));
    });
    return texts;
}

QString Store::goneReason(const QString& where) {
    return QStringLiteral("Cannot write to %1: the record is no longer in the table (another "
                          "program deleted it)")
        .arg(where);
}

QString Store::changedReason(const QString& where, bool sinceEdit) {
    return QStringLiteral("Cannot write to %1: another program changed this record since %2; "
                          "nothing was written")
        .arg(where, sinceEdit ? QStringLiteral("the edit began (cancel to see the stored version)")
                              : QStringLiteral("it was read (it shows as stored now)"));
}

} // namespace ravik
