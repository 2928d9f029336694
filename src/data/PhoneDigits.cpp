#include "PhoneDigits.h"

namespace ravik {

namespace {
// Numbers are short; a longer text written by another program is cut for the search only.
constexpr size_t kMaxDigits = 120;

bool isDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

template <typename Chars> std::string canonical(const Chars& text) {
    std::string digits;
    bool plus = false;
    for (auto c : text) {
        if (isDigit(char32_t(c)))
            digits.push_back(char(c));
        else if (c == '+' && digits.empty())
            plus = true;
    }
    size_t at = 0;
    if (plus && digits.starts_with("90"))
        at = 2;
    else if (digits.starts_with("0090"))
        at = 4;
    if (at < digits.size() && digits[at] == '0')
        ++at;
    return digits.substr(at, kMaxDigits);
}
} // namespace

std::string phoneDigits(std::string_view utf8) {
    return canonical(utf8);
}

void addPhoneDigits(std::string& entry, std::string_view utf8) {
    const std::string digits = phoneDigits(utf8);
    if (digits.empty())
        return;
    if (!entry.empty())
        entry.push_back(' ');
    entry += digits;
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
