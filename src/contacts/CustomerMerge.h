#pragma once

#include <QString>
#include <QVariant>

#include "data/Store.h"

#include <vector>

namespace ravik {

class Store;
struct TableDef;

// A customer who may be the same as another: one entered twice (by two counters, or by an
// import), found by the same telephone digits or the same name folded the Turkish way.
struct LookAlike {
    qint64 id;
    QString name;
    QString why; // "aynı telefon", "aynı isim"
};
// The customers of `store` that look like customer `id` (named `name`, with `phones`), at most
// `most` of them.
std::vector<LookAlike> lookAlikes(Store& store, qint64 id, const QString& name,
                                  const QStringList& phones, int most = 200);

// Two customers of the card file that look like one, most certain first: the same telephone
// digits and a near name, the same telephone digits, the same name and birthday. Pairs the
// user said are not the same (`notSame`, the smaller Id first) are left out; at most `most`.
struct LikelyPair {
    qint64 first, second; // first < second
    QString firstName, secondName;
    QString why;
    int certainty; // 0 the most certain
};
std::vector<LikelyPair>
likelyPairs(Store& store, const std::vector<std::pair<qint64, qint64>>& notSame, int most = 500);

// One field of two cards being merged into one, when the two differ.
struct MergedField {
    enum class Take { Kept, Other, Both, Sum };
    int index; // in the table's fields
    QString name;
    QVariant kept, other;
    QList<Take> offered; // what the user may choose; the first is the kept card's
    Take take = Take::Kept;
    // Two amounts: the user picks one, or their sum; nothing is preset, so that money is never
    // added up without a word.
    bool mustChoose = false;
    // The value the merged card gets.
    QVariant value() const;
};

// The fields in which `kept` and `other` differ, each with what may be taken: either card's
// value; for long texts (addresses, the work log) both, one after the other; for amounts
// their sum. By default the kept card's value, the other's where the kept card has none, and
// both texts where both have one, so that nothing typed is lost; two amounts are left for the
// user to choose. Two work logs are always kept both.
std::vector<MergedField> mergeFields(RowValues kept, RowValues other, const TableDef& def);

} // namespace ravik
