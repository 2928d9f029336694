/*
 * Turns a picture field's bytes into an image, and a picture file into the bytes a field keeps.
 * readPicture takes off an optional 8-byte graphic header. It then lets Qt read a photo, or checks
 * a bitmap's headers and rows itself before Qt decodes it. storedPictureBytes turns a large or
 * camera-turned photo into an upright JPEG no longer than kStoredPhotoSide and keeps every other
 * file as it came. Both set Qt's reader limit first, and sizes are checked against kMaxPixels from
 * the header before any pixel is decoded; bitmapFile and withGraphicHeader build the field's bytes
 * back from an image.
 */
#include "Picture.h"

#include "text/Errors.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <memory>

namespace ravik {

namespace {

// The header before a bitmap in a picture field: a 16-bit 1, a 16-bit 0x0100 and the 32-bit length
// of the bitmap that follows, all little-endian, as withGraphicHeader writes it.
constexpr qsizetype kGraphicHeader = 8;
constexpr qsizetype kFileHeader = 14;
// Far beyond any photo a shop keeps. Compressed pixel rows can claim any size in a few bytes, so
// the header's own size is all there is to check.
constexpr qint64 kMaxPixels = qint64(kPictureMegabytes) * 1024 * 1024 / 4;

[[noreturn]] void streamReadError() {
    throw Error(QStringLiteral("Stream read error"));
}
[[noreturn]] void notValid() {
    throw Error(QStringLiteral("Bitmap image is not valid"));
}
[[noreturn]] void tooLarge(qint64 width, qint64 height) {
    throw Error(QStringLiteral("Resim çok büyük: %1 × %2 nokta; açıldığında en çok %3 MB "
                               "olabilir")
                    .arg(width)
                    .arg(height)
                    .arg(kPictureMegabytes));
}

quint16 u16(const char* p) {
    return qFromLittleEndian<quint16>(p);
}
quint32 u32(const char* p) {
    return qFromLittleEndian<quint32>(p);
}
qint32 i32(const char* p) {
    return qFromLittleEndian<qint32>(p);
}

// Checks that the bitmap file's headers, colour table and (for uncompressed pixels) all rows
// are there before handing it to the decoder.
void checkBitmapFile(const char* p, qsizetype n) {
    if (n < kFileHeader)
        streamReadError();
    if (p[0] != 'B' || p[1] != 'M')
        notValid();
    if (n < kFileHeader + 4)
        streamReadError();
    const quint32 infoSize = u32(p + kFileHeader);
    // 12 is the old core header, with 16-bit sizes and 3-byte palette entries; every other header
    // is 40 bytes or more.
    if (infoSize != 12 && infoSize < 40)
        notValid();
    if (n < kFileHeader + qint64(infoSize))
        streamReadError();
    const char* info = p + kFileHeader;
    qint64 width, height;
    quint16 bitCount;
    quint32 compression = 0, colorsUsed = 0;
    int paletteEntry = 4;
    if (infoSize == 12) {
        width = u16(info + 4);
        height = u16(info + 6);
        bitCount = u16(info + 10);
        paletteEntry = 3;
    } else {
        width = i32(info + 4);
        height = i32(info + 8);
        bitCount = u16(info + 14);
        compression = u32(info + 16);
        colorsUsed = u32(info + 32);
    }
    // A negative height marks rows stored top-down, so only its size counts; a negative width
    // stays negative and is refused.
    height = height < 0 ? -height : height;
    if (width <= 0 || height == 0)
        notValid();
    // Both are below 2^32 here, so the product fits in 64 bits; 10000 × 8000 = 80,000,000 is over
    // the 67,108,864 pixels allowed.
    if (width * height > kMaxPixels)
        tooLarge(width, height);
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        notValid();
    qint64 headers = kFileHeader + infoSize;
    // A palette of colorsUsed entries, or 2^bitCount when that is 0: an 8-bit bitmap with a
    // 40-byte header and colorsUsed 0 needs 256 × 4 = 1024 bytes past the headers.
    if (bitCount <= 8)
        headers += qint64(colorsUsed ? colorsUsed : (1u << bitCount)) * paletteEntry;
    else if (compression == 3 && infoSize == 40)
        headers += 12; // the three colour masks
    if (n < headers)
        streamReadError();
    const quint32 pixelsAt = u32(p + 10);
    const qint64 start = pixelsAt >= headers ? pixelsAt : headers;
    // Uncompressed and bit-field pixels must have every row; compressed rows need only begin
    // before the end.
    if (compression == 0 || compression == 3) {
        // Rows are padded to whole 32-bit words: width 3 at 24 bits gives (72 + 31) / 32 × 4 = 12
        // bytes a row.
        const qint64 rowBytes = (width * bitCount + 31) / 32 * 4;
        if (n - start < rowBytes * height)
            streamReadError();
    } else if (n <= start) {
        streamReadError();
    }
}

bool isBitmap(const char* p, qsizetype n) {
    return n >= 2 && p[0] == 'B' && p[1] == 'M';
}

// Vector formats are left out: a drawing may name other files, and a customer's picture is a
// photo.
bool isPhotoFormat(const QByteArray& format) {
    // Format names as QImageReader reports them; bmp is left out so that bitmaps always take the
    // checked bitmap path.
    return !format.isEmpty() && format != "svg" && format != "svgz" && format != "bmp";
}

// A reader of a photo's bytes, or nullptr when they are no photo Qt reads.
std::unique_ptr<QImageReader> photoReader(QBuffer& buffer) {
    // The reader keeps a pointer to `buffer`, which must outlive it.
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (!isPhotoFormat(format))
        return nullptr;
    auto reader = std::make_unique<QImageReader>(&buffer, format);
    reader->setAutoTransform(true);
    return reader;
}

QImage readPhoto(QImageReader& reader) {
    // The size comes from the header, so a huge photo is refused before any pixel is decoded.
    checkPictureSize(reader.size());
    QImage image = reader.read();
    if (image.isNull())
        notValid();
    return image;
}

} // namespace

void usePictureLimit() {
    // A process-wide Qt setting, in megabytes, so every reader in the program gets the same limit.
    QImageReader::setAllocationLimit(kPictureMegabytes);
}

void checkPictureSize(QSize size) {
    // Widened to 64 bits before multiplying, since 50000 × 50000 would overflow int.
    if (qint64(size.width()) * size.height() > kMaxPixels)
        tooLarge(size.width(), size.height());
}

QImage readPicture(const QByteArray& bytes) {
    usePictureLimit();
    qsizetype from = 0;
    // The graphic header is taken off only when its length field equals the bytes after it: a
    // 1000-byte bitmap comes as 1008 bytes with 1000 at byte 4. Otherwise every byte belongs to
    // the picture.
    if (bytes.size() >= kGraphicHeader && u16(bytes.constData()) == 1 &&
        u16(bytes.constData() + 2) == 0x0100 &&
        qint64(u32(bytes.constData() + 4)) == bytes.size() - kGraphicHeader)
        from = kGraphicHeader;
    const qsizetype n = bytes.size() - from;
    if (n == 0)
        return {};
    const char* p = bytes.constData() + from;
    // Bytes that are neither a bitmap nor a photo Qt recognises fall through to the bitmap check,
    // which throws; so does a single byte.
    if (!isBitmap(p, n) && n >= 2) {
        // No copy is made: the view lies within `bytes`, which outlives the buffer and the reader.
        QByteArray photo = QByteArray::fromRawData(p, n);
        QBuffer buffer(&photo);
        if (auto reader = photoReader(buffer))
            return readPhoto(*reader);
    }
    checkBitmapFile(p, n);
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(p), int(n), "BMP") || image.isNull())
        notValid();
    return image;
}

QByteArray storedPictureBytes(const QByteArray& fileBytes) {
    usePictureLimit();
    if (isBitmap(fileBytes.constData(), fileBytes.size()))
        return fileBytes;
    QByteArray copy = fileBytes;
    QBuffer buffer(&copy);
    const auto reader = photoReader(buffer);
    if (!reader)
        return fileBytes;
    const QSize size = reader->size();
    const bool turned = reader->transformation() != QImageIOHandler::TransformationNone;
    // An upright photo already small enough, say 1200 × 900, is kept byte for byte; one whose size
    // the reader cannot tell is decoded to find out.
    if (!turned && size.isValid() && std::max(size.width(), size.height()) <= kStoredPhotoSide)
        return fileBytes;
    QImage image;
    try {
        image = readPhoto(*reader);
    } catch (const Error&) {
        return fileBytes; // kept as it came; the box says it cannot show it
    }
    // The aspect ratio is kept: 4000 × 3000 becomes 1600 × 1200.
    if (std::max(image.width(), image.height()) > kStoredPhotoSide)
        image = image.scaled(kStoredPhotoSide, kStoredPhotoSide, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    // A photo has no see-through parts worth keeping: they become white, as on paper.
    if (image.hasAlphaChannel()) {
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter(&opaque).drawImage(0, 0, image);
        image = opaque;
    }
    QByteArray out;
    QBuffer written(&out);
    written.open(QIODevice::WriteOnly);
    QImageWriter writer(&written, "jpeg");
    writer.setQuality(85);
    if (!writer.write(image))
        return fileBytes;
    return out;
}

// bmp is added back here, since isPhotoFormat leaves it out only to send bitmaps through their own
// check.
QStringList pictureFilePatterns() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        if (format == "bmp" || isPhotoFormat(format))
            patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return patterns;
}

QByteArray bitmapFile(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        notValid();
    return bytes;
}

QByteArray pictureFieldBytes(const QImage& image) {
    return image.isNull() ? QByteArray() : withGraphicHeader(bitmapFile(image));
}

QByteArray withGraphicHeader(const QByteArray& bitmapFile) {
    QByteArray out(kGraphicHeader, Qt::Uninitialized);
    qToLittleEndian<quint16>(1, out.data());
    qToLittleEndian<quint16>(0x0100, out.data() + 2);
    qToLittleEndian<quint32>(quint32(bitmapFile.size()), out.data() + 4);
    return out + bitmapFile;
}

} // namespace ravik
