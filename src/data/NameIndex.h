#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ravik {

// What a filter of the form [Isim]='text' lets through: names equal to the text, or, when the
// text ended in an asterisk, names beginning with the rest; letter case folded the Turkish way.
struct NameMatch {
    QString folded;
    bool prefix = false;
    // When not empty, a record also passes when its telephones' digits contain these.
    std::string digits;
};

// The open view of a table: the id and name of every record in storage order, and which of them
// pass the filter. Names live in two flat pools (as written and case-folded) so a million of
// them stay compact and a filter keystroke is one pass over memory. The digits of each record's
// telephones (one entry per record, see PhoneDigits) live in a third pool.
class NameIndex {
public:
    NameIndex();
    void clear();
    void append(qint64 id, const QString& name, std::string_view phones = {});

    int count() const { return int(visible_.size()); }
    qint64 idAt(int pos) const { return rows_[visible_[pos]].id; }
    QString nameAt(int pos) const;
    // Up to `n` ids of the view from `pos` on.
    std::vector<qint64> idsFrom(int pos, int n) const;

    // A record posted after the view was built: stored after every other, shown at `pos`.
    void insertAt(int pos, qint64 id, const QString& name, std::string_view phones = {});
    void rename(int pos, const QString& name);
    void setPhones(int pos, std::string_view phones);
    // The view position of record `id`, -1 when the view does not show it.
    int positionOf(qint64 id) const;
    // Memory held for the telephones' digits.
    size_t phoneBytes() const;
    void removeAt(int pos);

    // Narrows the view; no match shows every record. Applying the same match again does
    // nothing unless records were added or renamed since.
    void apply(const std::optional<NameMatch>& match);

private:
    struct Row {
        qint64 id;
        quint32 offset;
        quint16 length;
        bool removed;
    };
    quint32 store(const QString& name);
    quint32 storePhones(quint32 row, std::string_view phones);
    bool nameMatches(const Row& row, const NameMatch& m) const;
    bool phoneMatches(quint32 row, const NameMatch& m) const;
    // Per row, whether its current telephones contain `digits`: one search through the pool.
    std::vector<char> phoneHits(const std::string& digits) const;
    std::vector<quint32> filtered(const std::optional<NameMatch>& match) const;
    void keep(const NameMatch& match, std::vector<quint32> view);

    std::vector<Row> rows_;
    std::vector<quint32> visible_;
    std::vector<char16_t> names_;
    std::vector<char16_t> folded_;
    // Per row, where its entry starts in the pool. An entry is the row's index in four bytes of
    // seven bits each with the high bit set, the digits, then a zero byte: a match found
    // anywhere in the pool thus never spans two entries and leads back to its row. Rows without
    // telephones share the empty entry at 0; an entry replaced by an edit stays behind unused.
    std::vector<quint32> phoneAt_;
    std::vector<char> phones_;
    std::optional<NameMatch> applied_;
    bool changedSinceApplied_ = false;
    // Views of recent matches, oldest first, while no record changed since.
    std::vector<std::pair<NameMatch, std::vector<quint32>>> recent_;
};

} // namespace ravik
