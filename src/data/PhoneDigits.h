#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace ravik {

// Telephone numbers compare by their digits alone, whatever their spacing and punctuation. A
// leading "+90" (or "0090") and then a trunk "0" are dropped, so "0216 444 55 66",
// "+90 216 4445566" and "216 444 55 66" all read 2164445566.
std::string phoneDigits(std::string_view utf8);

// Adds the digits of one stored number to a record's entry; the numbers stay apart, so typed
// digits never match across two of them.
void addPhoneDigits(std::string& entry, std::string_view utf8);

// What to look for when a search text is a telephone number: at least three digits and nothing
// but digits, blanks and + ( ) - . /. Empty for any other text.
std::string phoneQuery(const QString& typed);

} // namespace ravik
