#include "PhoneDigits.h"

namespace ravik {

namespace {
// Numbers are short; a longer text written by another program is cut for the search only.
constexpr size_t kMaxDigits = 120;

bool isDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

// Appends the canonical digits of `text` to `out`.
template <typename Chars> void appendCanonical(std::string& out, const Chars& text) {
    const size_t start = out.size();
    bool plus = false;
    for (auto c : text) {
        if (isDigit(char32_t(c)))
            out.push_back(char(c));
        else if (c == '+' && out.size() == start)
            plus = true;
    }
    const std::string_view digits = std::string_view(out).substr(start);
    size_t at = 0;
    if (plus && digits.starts_with("90"))
        at = 2;
    else if (digits.starts_with("0090"))
        at = 4;
    if (at < digits.size() && digits[at] == '0')
        ++at;
    out.erase(start, at);
    if (out.size() - start > kMaxDigits)
        out.resize(start + kMaxDigits);
}

template <typename Chars> std::string canonical(const Chars& text) {
    std::string digits;
    appendCanonical(digits, text);
    return digits;
}
} // namespace

std::string phoneDigits(std::string_view utf8) {
    return canonical(utf8);
}

void addPhoneDigits(std::string& entry, std::string_view utf8) {
    // Built in place: the view's pass calls this twice for every customer.
    const size_t was = entry.size();
    if (!entry.empty())
        entry.push_back(' ');
    const size_t digits = entry.size();
    appendCanonical(entry, utf8);
    if (entry.size() == digits)
        entry.resize(was);
}

std::string phoneQuery(const QString& typed) {
    int digits = 0;
    for (QChar c : typed) {
        if (isDigit(c.unicode()))
            ++digits;
        else if (!QStringLiteral(" +()-./").contains(c))
            return {};
    }
    if (digits < 3)
        return {};
    std::u16string_view chars(reinterpret_cast<const char16_t*>(typed.utf16()),
                              size_t(typed.size()));
    return canonical(chars);
}

} // namespace ravik
