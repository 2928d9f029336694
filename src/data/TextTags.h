#pragma once

#include <QtGlobal>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ravik {

// Short texts numbered as they first come: a view keeps a record's number (two bytes) instead of
// its text, and a walk looking for some texts decides once for each distinct one. Few distinct
// texts is the point (dates of birth); past the limit, or for a long text, the answer is
// kUntagged and the text must be read where it is stored.
class TextTags {
public:
    static constexpr quint16 kEmpty = 0;
    static constexpr quint16 kUntagged = 0xFFFF;
    static constexpr size_t kLongest = 15;

    TextTags();
    void clear();
    quint16 tag(std::string_view utf8);
    // The text of a tag other than kUntagged.
    std::string_view text(quint16 tag) const;
    // Tags given so far, kEmpty included: every tag below it has a text.
    size_t count() const { return keys_.size(); }

private:
    using Key = std::array<char, 16>; // the length, then the text
    std::vector<Key> keys_;
    std::vector<quint16> slots_; // open addressing: 0 is free, else a tag
};

} // namespace ravik
