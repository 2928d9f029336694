#include "CustomerMerge.h"

#include "Contact.h"
#include "data/Store.h"
#include "data/TableDef.h"
#include "text/Conversions.h"

#include <QSet>

#include <string>

namespace ravik {

namespace {

bool empty(const QVariant& v) {
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) ||
           (v.typeId() == QMetaType::QByteArray && v.toByteArray().isEmpty());
}

} // namespace

std::vector<LookAlike> lookAlikes(Store& store, qint64 id, const QString& name,
                                  const QStringList& phones, int most) {
    QSet<QByteArray> digits;
    for (const QString& p : phones)
        if (const QByteArray key = phoneKey(p.toStdString()); !key.isEmpty())
            digits.insert(key);
    const QString folded = nameKey(name);
    std::vector<LookAlike> found;
    store.scanList([&](const Store::Listed& row) {
        if (row.id == id || int(found.size()) >= most)
            return;
        for (std::string_view phone : row.phones)
            if (const QByteArray key = phoneKey(phone); !key.isEmpty() && digits.contains(key)) {
                found.push_back({row.id,
                                 QString::fromUtf8(row.name.data(), qsizetype(row.name.size())),
                                 QStringLiteral("aynı telefon")});
                return;
            }
        const QString other = QString::fromUtf8(row.name.data(), qsizetype(row.name.size()));
        if (!folded.isEmpty() && nameKey(other) == folded)
            found.push_back({row.id, other, QStringLiteral("aynı isim")});
    });
    return found;
}

QVariant MergedField::value() const {
    switch (take) {
    case Take::Kept:
        return kept;
    case Take::Other:
        return other;
    case Take::Both:
        return kept.toString().trimmed() + QLatin1Char('\n') + other.toString().trimmed();
    case Take::Sum:
        return kept.toDouble() + other.toDouble();
    }
    return kept;
}

std::vector<MergedField> mergeFields(RowValues kept, RowValues other, const TableDef& def) {
    using Take = MergedField::Take;
    Store::decodeTexts(def, kept);
    Store::decodeTexts(def, other);
    std::vector<MergedField> fields;
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields[i];
        if (f.calculated || f.kind == FieldKind::AutoInc)
            continue;
        const QVariant a = kept[i].value, b = other[i].value;
        if (empty(b) || a == b)
            continue; // nothing the other card adds
        MergedField m{i, f.name, a, b, {Take::Kept, Take::Other}, Take::Kept};
        const bool bothHave = !empty(a);
        if (f.kind == FieldKind::Memo)
            m.offered << Take::Both;
        // Two amounts add up; an amount kept as a text (an old table's) does not.
        bool aNumber = false, bNumber = false;
        a.toDouble(&aNumber);
        b.toDouble(&bNumber);
        const bool sums = f.kind == FieldKind::Currency && aNumber && bNumber;
        if (sums)
            m.offered << Take::Sum;
        // Nothing typed is lost by default.
        m.take = !bothHave                   ? Take::Other
                 : f.kind == FieldKind::Memo ? Take::Both
                 : sums                      ? Take::Sum
                                             : Take::Kept;
        fields.push_back(std::move(m));
    }
    return fields;
}

} // namespace ravik
