/*
 * Gives each distinct short UTF-8 text a two-byte number in order of first sight. It uses an
 * open-addressed slot table whose entries point into a growing list of keys. A key is the length
 * byte, the text, then zero padding, so equal texts always hash and compare alike.
 */
#include "TextTags.h"

#include <cstring>

namespace ravik {

namespace {
// Twice the most tags: a probe meets a free slot soon.
constexpr size_t kSlots = size_t(1) << 17;

size_t hashOf(const std::array<char, 16>& key) {
    quint64 a, b;
    std::memcpy(&a, key.data(), 8);
    std::memcpy(&b, key.data() + 8, 8);
    const quint64 h = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full);
    return size_t(h ^ (h >> 29)) & (kSlots - 1);
}
} // namespace

TextTags::TextTags() {
    clear();
}

void TextTags::clear() {
    keys_.assign(1, Key{}); // kEmpty
    slots_.assign(kSlots, 0);
}

quint16 TextTags::tag(std::string_view utf8) {
    if (utf8.empty())
        return kEmpty;
    if (utf8.size() > kLongest)
        return kUntagged;
    Key key{};
    key[0] = char(utf8.size());
    std::memcpy(key.data() + 1, utf8.data(), utf8.size());
    // Linear probing ends because tags stop at 65534 while there are 131072 slots, so a free one
    // always remains. A slot of 0 can mean free because the empty text, tag 0, is answered above
    // and never stored.
    for (size_t at = hashOf(key);; at = (at + 1) & (kSlots - 1)) {
        const quint16 found = slots_[at];
        if (found == 0) {
            if (keys_.size() >= kUntagged)
                return kUntagged;
            slots_[at] = quint16(keys_.size());
            keys_.push_back(key);
            return slots_[at];
        }
        if (keys_[found] == key)
            return found;
    }
}

std::string_view TextTags::text(quint16 tag) const {
    const Key& key = keys_[tag];
    return std::string_view(key.data() + 1, size_t(quint8(key[0])));
}

} // namespace ravik
