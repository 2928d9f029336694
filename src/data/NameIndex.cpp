#include "NameIndex.h"

#include "text/Conversions.h"
#include "text/Errors.h"

#include <algorithm>
#include <cstring>
#include <string.h> // memmem
#include <sys/mman.h>

namespace ravik {

namespace {
// Names are short; a longer text written by another program is cut for the view only.
constexpr size_t kMaxNameBytes = 0xFFFF;
constexpr int kTagBytes = 4;
const char kEmptyEntry[] = {'\x80', '\x80', '\x80', '\x80', '\0'};

// The longest start of `utf8` of at most `limit` bytes that ends between two characters.
size_t cutAt(std::string_view utf8, size_t limit) {
    if (utf8.size() <= limit)
        return utf8.size();
    size_t n = limit;
    while (n > 0 && (quint8(utf8[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

template <typename Pool> void reserveLarge(Pool& pool, size_t n) {
    pool.reserve(n);
    constexpr auto kHuge = uintptr_t(2) << 20;
    const auto from = (reinterpret_cast<uintptr_t>(pool.data()) + kHuge - 1) & ~(kHuge - 1);
    const auto to =
        (reinterpret_cast<uintptr_t>(pool.data()) + pool.capacity() * sizeof(*pool.data())) &
        ~(kHuge - 1);
    // Only advice: without it the pages are small.
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}
} // namespace

NameIndex::NameIndex() : phones_(std::begin(kEmptyEntry), std::end(kEmptyEntry)) {}

void NameIndex::clear() {
    changedSinceApplied_ = false;
    rows_.clear();
    ids_.clear();
    wideIds_.clear();
    visible_.clear();
    names_.clear();
    tags_.clear();
    phoneAt_.clear();
    phones_.assign(std::begin(kEmptyEntry), std::end(kEmptyEntry));
    recent_.clear();
    applied_.reset();
}

void NameIndex::reserve(size_t rows) {
    // Typical sizes of a name and of two numbers' digits; a guess too small only lets the pools
    // grow. Large pools take huge pages: a million small page faults cost more than the copying.
    reserveLarge(rows_, rows);
    reserveLarge(ids_, rows);
    reserveLarge(visible_, rows);
    reserveLarge(tags_, rows);
    reserveLarge(phoneAt_, rows);
    reserveLarge(names_, rows * 16);
    reserveLarge(phones_, rows * 28);
}

void NameIndex::store(Row& row, std::string_view utf8) {
    const size_t offset = names_.size();
    // Offsets are four bytes: some 100 million customers.
    if (offset > 0xFFFF0000u)
        throw Error(QStringLiteral("Tabloda programın listeleyebileceğinden çok isim var"));
    const std::string_view kept = utf8.substr(0, cutAt(utf8, kMaxNameBytes));
    names_.append(kept);
    row.offset = quint32(offset);
    row.nameBytes = quint16(kept.size());
    changedSinceApplied_ = true;
}

quint32 NameIndex::storePhones(quint32 row, std::string_view phones) {
    changedSinceApplied_ = true;
    if (phones.empty())
        return 0;
    const auto offset = quint32(phones_.size());
    for (int k = 0; k < kTagBytes; ++k)
        phones_.push_back(char(0x80 | ((row >> (7 * k)) & 0x7F)));
    phones_.insert(phones_.end(), phones.begin(), phones.end());
    phones_.push_back('\0');
    return offset;
}

void NameIndex::appendRow(qint64 id, std::string_view name, std::string_view phones, quint16 tag) {
    Row row{0, 0, false};
    store(row, name);
    const auto at = quint32(rows_.size());
    phoneAt_.push_back(storePhones(at, phones));
    tags_.push_back(tag);
    rows_.push_back(row);
    if (wideIds_.empty() && id >= 0 && id <= 0xFFFFFFFF) {
        ids_.push_back(quint32(id));
        return;
    }
    if (wideIds_.empty()) {
        wideIds_.assign(ids_.begin(), ids_.end());
        ids_ = {};
    }
    wideIds_.push_back(id);
}

void NameIndex::append(qint64 id, std::string_view name, std::string_view phones, quint16 tag) {
    visible_.push_back(quint32(rows_.size()));
    appendRow(id, name, phones, tag);
}

QString NameIndex::nameAt(int pos) const {
    const Row& r = rows_[visible_[pos]];
    return QString::fromUtf8(names_.data() + r.offset, r.nameBytes);
}

std::string_view NameIndex::nameBytesAt(int pos) const {
    const Row& r = rows_[visible_[pos]];
    return std::string_view(names_.data() + r.offset, r.nameBytes);
}

std::vector<qint64> NameIndex::idsFrom(int pos, int n) const {
    std::vector<qint64> ids;
    for (int i = pos; i < count() && i < pos + n; ++i)
        ids.push_back(idAt(i));
    return ids;
}

void NameIndex::insertAt(int pos, qint64 id, const QString& name, std::string_view phones,
                         quint16 tag) {
    visible_.insert(visible_.begin() + pos, quint32(rows_.size()));
    appendRow(id, name.toStdString(), phones, tag);
}

void NameIndex::rename(int pos, const QString& name) {
    // The old text stays behind in the pool until the view is built again.
    store(rows_[visible_[pos]], name.toStdString());
}

void NameIndex::setPhones(int pos, std::string_view phones) {
    // As with names, the old entry stays behind until the view is built again.
    const quint32 row = visible_[pos];
    phoneAt_[row] = storePhones(row, phones);
}

void NameIndex::setTag(int pos, quint16 tag) {
    tags_[visible_[pos]] = tag;
}

std::vector<int> NameIndex::positionsTagged(const std::vector<char>& wanted) const {
    std::vector<int> positions;
    for (size_t pos = 0; pos < visible_.size(); ++pos) {
        const quint16 tag = tags_[visible_[pos]];
        if (tag < wanted.size() && wanted[tag])
            positions.push_back(int(pos));
    }
    return positions;
}

int NameIndex::positionOf(qint64 id) const {
    for (size_t pos = 0; pos < visible_.size(); ++pos)
        if (idOf(visible_[pos]) == id)
            return int(pos);
    return -1;
}

size_t NameIndex::phoneBytes() const {
    return phones_.size() + phoneAt_.size() * sizeof(quint32);
}

size_t NameIndex::bytes() const {
    size_t views = 0;
    for (const auto& r : recent_)
        views += r.second.size() * sizeof(quint32);
    return phoneBytes() + names_.size() + rows_.size() * sizeof(Row) +
           ids_.size() * sizeof(quint32) + wideIds_.size() * sizeof(qint64) +
           tags_.size() * sizeof(quint16) + (visible_.size() * sizeof(quint32)) + views;
}

void NameIndex::removeAt(int pos) {
    recent_.clear();
    rows_[visible_[pos]].removed = true;
    visible_.erase(visible_.begin() + pos);
}

bool NameIndex::nameMatches(const Row& row, const NameMatch& m) const {
    // A record without a name never passes by its name.
    if (row.nameBytes == 0)
        return false;
    return foldedNameMatches(std::string_view(names_.data() + row.offset, row.nameBytes), m.folded,
                             m.prefix);
}

bool NameIndex::phoneMatches(quint32 row, const NameMatch& m) const {
    if (m.digits.empty())
        return false;
    return std::string_view(phones_.data() + phoneAt_[row] + kTagBytes).find(m.digits) !=
           std::string_view::npos;
}

std::vector<char> NameIndex::phoneHits(const std::string& digits) const {
    std::vector<char> hits(rows_.size(), 0);
    const char* begin = phones_.data();
    const char* end = begin + phones_.size();
    const char* from = begin;
    while (from < end) {
        const auto* at = static_cast<const char*>(
            memmem(from, size_t(end - from), digits.data(), digits.size()));
        if (!at)
            break;
        const char* body = at;
        while (quint8(body[-1]) < 0x80)
            --body;
        const char* tag = body - kTagBytes;
        quint32 row = 0;
        for (int k = kTagBytes - 1; k >= 0; --k)
            row = (row << 7) | (quint8(tag[k]) & 0x7F);
        if (row < phoneAt_.size() && phoneAt_[row] == quint32(tag - begin))
            hits[row] = 1;
        // One match is enough: on to the next entry.
        from = static_cast<const char*>(std::memchr(at, 0, size_t(end - at))) + 1;
    }
    return hits;
}

void NameIndex::apply(const std::optional<NameMatch>& match) {
    const auto same = [](const std::optional<NameMatch>& a, const std::optional<NameMatch>& b) {
        return a.has_value() == b.has_value() &&
               (!a || (a->folded == b->folded && a->prefix == b->prefix && a->digits == b->digits));
    };
    if (same(match, applied_) && !changedSinceApplied_)
        return;
    const bool unchanged = !changedSinceApplied_;
    if (!unchanged)
        recent_.clear();
    std::vector<quint32> next;
    // A view shown a moment ago (the user deleting back what was typed) comes back as it was.
    const auto kept = std::find_if(recent_.begin(), recent_.end(),
                                   [&](const auto& r) { return same(r.first, match); });
    if (kept != recent_.end()) {
        next = std::move(kept->second);
        recent_.erase(kept);
    } else {
        next = filtered(match);
    }
    if (unchanged && applied_)
        keep(*applied_, std::move(visible_));
    visible_ = std::move(next);
    applied_ = match;
    changedSinceApplied_ = false;
}

std::vector<quint32> NameIndex::filtered(const std::optional<NameMatch>& match) const {
    // A longer prefix can only narrow what the shorter one let through; so can longer digits
    // that contain the shorter ones, or no digits at all.
    const bool narrowing =
        match && applied_ && match->prefix && applied_->prefix &&
        match->folded.starts_with(applied_->folded) &&
        (match->digits.empty() ||
         (!applied_->digits.empty() && match->digits.find(applied_->digits) != std::string::npos));
    std::vector<quint32> next;
    if (narrowing) {
        for (quint32 i : visible_)
            if (nameMatches(rows_[i], *match) || phoneMatches(i, *match))
                next.push_back(i);
        return next;
    }
    next.reserve(match ? 0 : rows_.size());
    const std::vector<char> hits =
        match && !match->digits.empty() ? phoneHits(match->digits) : std::vector<char>();
    for (quint32 i = 0; i < rows_.size(); ++i)
        if (!rows_[i].removed &&
            (!match || nameMatches(rows_[i], *match) || (!hits.empty() && hits[i])))
            next.push_back(i);
    return next;
}

void NameIndex::keep(const NameMatch& match, std::vector<quint32> view) {
    // A few views of modest size: enough for a number typed and deleted back.
    constexpr size_t kViews = 8, kRows = size_t(1) << 21;
    recent_.emplace_back(match, std::move(view));
    size_t rows = 0;
    for (const auto& r : recent_)
        rows += r.second.size();
    while (!recent_.empty() && (recent_.size() > kViews || rows > kRows)) {
        rows -= recent_.front().second.size();
        recent_.erase(recent_.begin());
    }
}

} // namespace ravik
