#pragma once

#include <QString>

#include <memory>

namespace ravik {

// 8-bit or Far-East Windows/DOS code page text to Unicode. A byte the code page leaves undefined
// keeps its value as the code point (as Windows itself converts it), so no byte is lost.
class CodePage {
public:
    // Throws Error when the code page is not known.
    static const CodePage& get(int number);
    int number() const { return number_; }
    QString decode(const char* bytes, qsizetype size) const;

    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

private:
    explicit CodePage(int number);
    int number_;
    bool singleByte_ = true;
    char16_t table_[256] = {};
    struct Iconv;
    std::unique_ptr<Iconv> iconv_; // several bytes per character
};

} // namespace ravik
