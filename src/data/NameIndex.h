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
    std::string folded; // UTF-8
    bool prefix = false;
    // When not empty, a record also passes when its telephones' digits contain these.
    std::string digits;
};

// The open view of a table: the id and name of every record in storage order, and which of them
// pass the filter. Names live in one flat pool as stored, UTF-8, so ten million of them stay
// compact and a filter keystroke is one pass over memory, folding as it compares. The digits
// of each record's telephones (one entry per record, see PhoneDigits) live in a second pool.
// Each record also carries a tag, a number its owner gives it (see Dataset::setScanField).
class NameIndex {
public:
    NameIndex();
    void clear();
    // Room for about `rows` records; memory not yet used costs nothing.
    void reserve(size_t rows);
    // `name` as stored, UTF-8.
    void append(qint64 id, std::string_view name, std::string_view phones = {}, quint16 tag = 0);

    int count() const { return int(visible_.size()); }
    qint64 idAt(int pos) const { return idOf(visible_[pos]); }
    QString nameAt(int pos) const;
    // The name as stored, UTF-8; valid until the index changes.
    std::string_view nameBytesAt(int pos) const;
    // Up to `n` ids of the view from `pos` on.
    std::vector<qint64> idsFrom(int pos, int n) const;

    // A record posted after the view was built: stored after every other, shown at `pos`.
    void insertAt(int pos, qint64 id, const QString& name, std::string_view phones = {},
                  quint16 tag = 0);
    void rename(int pos, const QString& name);
    void setPhones(int pos, std::string_view phones);
    void setTag(int pos, quint16 tag);
    quint16 tagAt(int pos) const { return tags_[visible_[pos]]; }
    // The view positions, in order, of the records whose tag is marked in `wanted`.
    std::vector<int> positionsTagged(const std::vector<char>& wanted) const;
    // The view position of record `id`, -1 when the view does not show it.
    int positionOf(qint64 id) const;
    // Memory held for the telephones' digits.
    size_t phoneBytes() const;
    // Memory held in all, pools and views.
    size_t bytes() const;
    void removeAt(int pos);

    // Narrows the view; no match shows every record. Applying the same match again does
    // nothing unless records were added or renamed since.
    void apply(const std::optional<NameMatch>& match);

private:
    struct Row {
        quint32 offset; // of the name in the pool
        quint16 nameBytes;
        bool removed;
    };
    // Puts the name in the pool and points `row` at it.
    void store(Row& row, std::string_view utf8);
    void appendRow(qint64 id, std::string_view name, std::string_view phones, quint16 tag);
    qint64 idOf(quint32 row) const { return wideIds_.empty() ? qint64(ids_[row]) : wideIds_[row]; }
    quint32 storePhones(quint32 row, std::string_view phones);
    bool nameMatches(const Row& row, const NameMatch& m) const;
    bool phoneMatches(quint32 row, const NameMatch& m) const;
    // Per row, whether its current telephones contain `digits`: one search through the pool.
    std::vector<char> phoneHits(const std::string& digits) const;
    std::vector<quint32> filtered(const std::optional<NameMatch>& match) const;
    void keep(const NameMatch& match, std::vector<quint32> view);

    std::vector<Row> rows_;
    // Ids are mostly small: four bytes each, until one is not; then all in eight.
    std::vector<quint32> ids_;
    std::vector<qint64> wideIds_;
    std::vector<quint32> visible_;
    std::string names_;
    std::vector<quint16> tags_;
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
