/*
 * Finds customers that may be duplicates and prepares the field-by-field choice when two are
 * merged. lookAlikes compares one customer's phone keys and folded name against every listed row
 * of the Store. likelyPairs buckets all listed rows by phone key, and by folded name joined with
 * the row's `scanned` text, then pairs customers within each small bucket and grades each pair.
 * mergeFields compares two decoded rows field by field and builds MergedField entries, whose
 * value() yields what the merged card gets. phoneKey and nameKey supply the matching keys for both
 * searches.
 */
#include "CustomerMerge.h"

#include "Contact.h"
#include "data/Store.h"
#include "data/TableDef.h"
#include "text/Conversions.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <tuple>

#include <string>

namespace ravik {

namespace {

// A value counts as empty when it is null, a blank or whitespace-only text, or an empty byte
// array; a zero number is not empty.
bool empty(const QVariant& v) {
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) ||
           (v.typeId() == QMetaType::QByteArray && v.toByteArray().isEmpty());
}

} // namespace

std::vector<LookAlike> lookAlikes(Store& store, qint64 id, const QString& name,
                                  const QStringList& phones, int most) {
    // Empty keys are dropped, so a number without usable digits never matches anything.
    QSet<QByteArray> digits;
    for (const QString& p : phones)
        if (const QByteArray key = phoneKey(p.toStdString()); !key.isEmpty())
            digits.insert(key);
    const QString folded = nameKey(name);
    std::vector<LookAlike> found;
    store.scanList([&](const Store::Listed& row) {
        // The customer itself is skipped, and once `most` are found every later row returns at
        // once.
        if (row.id == id || int(found.size()) >= most)
            return;
        // A phone match wins: the row is reported once, as "aynı telefon", and its name is not
        // compared.
        for (std::string_view phone : row.phones)
            if (const QByteArray key = phoneKey(phone); !key.isEmpty() && digits.contains(key)) {
                found.push_back({row.id,
                                 QString::fromUtf8(row.name.data(), qsizetype(row.name.size())),
                                 QStringLiteral("aynı telefon")});
                return;
            }
        const QString other = QString::fromUtf8(row.name.data(), qsizetype(row.name.size()));
        // An empty folded name matches nothing, so a nameless customer is found only by phone.
        if (!folded.isEmpty() && nameKey(other) == folded)
            found.push_back({row.id, other, QStringLiteral("aynı isim")});
    });
    return found;
}

namespace {

// Whether two folded names are near: one the start of the other ("ayşe" and "ayşe yılmaz"), or
// two letters apart at most (a typing slip).
bool nearNames(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a.startsWith(b) || b.startsWith(a))
        return true;
    // Lengths more than two apart need more than two edits, so the distance is not computed.
    if (std::abs(a.size() - b.size()) > 2)
        return false;
    // Edit distance kept in one row: before step i, row[j] is the distance between the first i-1
    // letters of a and the first j of b, and `diagonal` carries the previous row's value at j-1.
    // For example "mehmet" and "mehmte" are two substitutions apart, so they count as near.
    std::vector<qsizetype> row(size_t(b.size()) + 1);
    std::iota(row.begin(), row.end(), 0);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[size_t(j)];
            row[size_t(j)] = std::min({row[size_t(j)] + 1, row[size_t(j - 1)] + 1,
                                       diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back() <= 2;
}

// A telephone shared by more customers than this is the shop's or a family's, not a sign.
constexpr size_t kLargestGroup = 8;

} // namespace

std::vector<LikelyPair>
likelyPairs(Store& store, const std::vector<std::pair<qint64, qint64>>& notSame, int most) {
    struct Row {
        qint64 id;
        QString name, folded;
    };
    std::vector<Row> rows;
    // Each phone key maps to the indexes in `rows` of the customers that have it; the `own` set
    // enters a customer's repeated number once, so a customer cannot be paired with itself.
    QHash<QByteArray, std::vector<size_t>> byPhone;
    QHash<QString, std::vector<size_t>> byNameAndBirthday;
    store.scanList([&](const Store::Listed& listed) {
        const QString name = QString::fromUtf8(listed.name.data(), qsizetype(listed.name.size()));
        rows.push_back({listed.id, name, nameKey(name)});
        QSet<QByteArray> own;
        for (std::string_view phone : listed.phones)
            if (const QByteArray key = phoneKey(phone); !key.isEmpty() && !own.contains(key)) {
                own.insert(key);
                byPhone[key].push_back(rows.size() - 1);
            }
        const QString birthday =
            QString::fromUtf8(listed.scanned.data(), qsizetype(listed.scanned.size())).simplified();
        // Only rows with both a folded name and non-blank `scanned` text join a name group; the
        // key joins the two with '|'.
        if (!rows.back().folded.isEmpty() && !birthday.isEmpty())
            byNameAndBirthday[rows.back().folded + QLatin1Char('|') + birthday].push_back(
                rows.size() - 1);
    });
    // Pairs are kept as (smaller id, larger id). The set starts with the user's rejected pairs,
    // given in either order, and then takes each pair once it is reported, so a pair found in two
    // groups is listed only by the first group reached.
    QSet<QPair<qint64, qint64>> seen;
    for (const auto& [a, b] : notSame)
        seen.insert({std::min(a, b), std::max(a, b)});
    std::vector<LikelyPair> pairs;
    const auto pairUp = [&](const std::vector<size_t>& group, auto&& judge) {
        // A group of one has no pair; a larger group than kLargestGroup is skipped whole, since n
        // customers give n(n-1)/2 pairs, 28 at the limit of 8.
        if (group.size() < 2 || group.size() > kLargestGroup)
            return;
        for (size_t i = 0; i < group.size(); ++i)
            for (size_t j = i + 1; j < group.size(); ++j) {
                const Row *x = &rows[group[i]], *y = &rows[group[j]];
                if (x->id > y->id)
                    std::swap(x, y);
                if (seen.contains({x->id, y->id}))
                    continue;
                seen.insert({x->id, y->id});
                const auto [why, certainty] = judge(*x, *y);
                pairs.push_back({x->id, y->id, x->name, y->name, why, certainty});
            }
    };
    // Phone groups are judged before name groups, so a pair found both ways carries the phone
    // reason and a certainty of 0 or 1.
    for (const auto& group : std::as_const(byPhone))
        pairUp(group, [](const Row& x, const Row& y) {
            return nearNames(x.folded, y.folded)
                       ? std::pair{QStringLiteral("aynı telefon, benzer isim"), 0}
                       : std::pair{QStringLiteral("aynı telefon"), 1};
        });
    for (const auto& group : std::as_const(byNameAndBirthday))
        pairUp(group, [](const Row&, const Row&) {
            return std::pair{QStringLiteral("aynı isim ve doğum günü"), 2};
        });
    // Most certain first, then by ids, so the cut to `most` keeps the surest pairs and the order
    // does not follow hash iteration.
    std::sort(pairs.begin(), pairs.end(), [](const LikelyPair& a, const LikelyPair& b) {
        return std::tie(a.certainty, a.first, a.second) < std::tie(b.certainty, b.first, b.second);
    });
    if (pairs.size() > size_t(most))
        pairs.resize(size_t(most));
    return pairs;
}

QVariant MergedField::value() const {
    switch (take) {
    case Take::Kept:
        return kept;
    case Take::Other:
        return other;
    case Take::Both:
        // Both texts trimmed, the kept card's first, one per line.
        return kept.toString().trimmed() + QLatin1Char('\n') + other.toString().trimmed();
    case Take::Sum:
        return kept.toDouble() + other.toDouble();
    }
    // Reached only for a Take value outside the four listed.
    return kept;
}

std::vector<MergedField> mergeFields(RowValues kept, RowValues other, const TableDef& def) {
    using Take = MergedField::Take;
    // Both rows are copies taken by value, so decoding their texts here leaves the caller's rows
    // unchanged.
    Store::decodeTexts(def, kept);
    Store::decodeTexts(def, other);
    std::vector<MergedField> fields;
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields[i];
        // Calculated and auto-increment fields are never offered for merging.
        if (f.calculated || f.kind == FieldKind::AutoInc)
            continue;
        const QVariant a = kept[i].value, b = other[i].value;
        // A field where the other card is empty or equal produces no entry, so the result lists
        // only fields that need a decision.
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
        m.take = !bothHave ? Take::Other : f.kind == FieldKind::Memo ? Take::Both : Take::Kept;
        // Set only for two non-empty currency amounts that both parse: with 150 and 50 the user
        // picks between 150, 50 and 200.
        m.mustChoose = bothHave && sums;
        // The work done is the shop's record: both cards' parts stay, whatever else is chosen.
        if (bothHave && f.name == QLatin1String("Detay"))
            m.offered = {Take::Both};
        fields.push_back(std::move(m));
    }
    return fields;
}

} // namespace ravik
