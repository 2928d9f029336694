/*
 * Converts bytes of a numbered Windows or DOS code page into a QString through iconv. The
 * constructor converts each of the 256 byte values on its own. When none of them starts a longer
 * sequence, it keeps a lookup table, closes the descriptor, and decode only indexes that table.
 * Otherwise it keeps the descriptor, and decode runs iconv under its mutex on every call.
 */
#include "CodePage.h"

#include "text/Errors.h"

#include <QHash>
#include <QMutex>

#include <cerrno>
#include <iconv.h>

namespace ravik {

struct CodePage::Iconv {
    iconv_t cd;
    mutable QMutex lock; // an iconv descriptor keeps state between calls
};

namespace {

iconv_t openFrom(int number) {
    const QByteArray name = "CP" + QByteArray::number(number);
    return iconv_open("UTF-16LE", name.constData());
}

} // namespace

CodePage::CodePage(int number) : number_(number) {
    iconv_t cd = openFrom(number);
    if (cd == iconv_t(-1))
        throw Error(QStringLiteral("code page %1 is not supported").arg(number));
    for (int b = 0; b < 256; ++b) {
        char in = char(b);
        char16_t out[2] = {};
        char* inp = &in;
        char* outp = reinterpret_cast<char*>(out);
        size_t inLeft = 1, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        // EINVAL means the byte alone is an incomplete sequence, as with a lead byte of a
        // double-byte code page.
        if (rc == size_t(-1) && errno == EINVAL) {
            singleByte_ = false; // a lead byte: the code page needs iconv for every text
            break;
        }
        // A refused byte, or one that gives other than exactly one UTF-16 unit (2 of the 4 output
        // bytes left), keeps its own value: a refused 0x81 becomes U+0081.
        table_[b] = (rc == size_t(-1) || outLeft != 2) ? char16_t(b) : out[0];
    }
    if (singleByte_) {
        iconv_close(cd);
    } else {
        iconv_ = std::make_unique<Iconv>();
        iconv_->cd = cd;
    }
}

CodePage::~CodePage() {
    if (iconv_)
        iconv_close(iconv_->cd);
}

// Instances are never removed, so the reference stays valid, and the mutex makes concurrent first
// calls build only one. A constructor that throws inserts nothing, so a later call tries again.
const CodePage& CodePage::get(int number) {
    static QMutex lock;
    static QHash<int, std::shared_ptr<CodePage>> pages;
    QMutexLocker guard(&lock);
    auto it = pages.find(number);
    if (it == pages.end())
        it = pages.insert(number, std::shared_ptr<CodePage>(new CodePage(number)));
    return **it;
}

QString CodePage::decode(const char* bytes, qsizetype size) const {
    if (singleByte_) {
        QString text(size, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        for (qsizetype i = 0; i < size; ++i)
            out[i] = table_[uchar(bytes[i])];
        return text;
    }
    QMutexLocker guard(&iconv_->lock);
    iconv(iconv_->cd, nullptr, nullptr, nullptr, nullptr);
    QString text(size, Qt::Uninitialized); // never more UTF-16 units than bytes
    char* inp = const_cast<char*>(bytes);
    size_t inLeft = size_t(size);
    char* outStart = reinterpret_cast<char*>(text.data());
    char* outp = outStart;
    size_t outLeft = size_t(size) * 2;
    while (inLeft > 0) {
        if (iconv(iconv_->cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1))
            break;
        if (outLeft < 2)
            break;
        // An undefined or cut-off sequence: keep the byte as a replacement and go on.
        *reinterpret_cast<char16_t*>(outp) = u'\uFFFD';
        outp += 2;
        outLeft -= 2;
        // Skips the one offending byte after writing U+FFFD, so the next call resumes at the
        // following byte.
        ++inp;
        --inLeft;
    }
    text.truncate((outp - outStart) / 2);
    return text;
}

} // namespace ravik
