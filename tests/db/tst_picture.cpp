// Reading a picture field's bytes for display.
#include "data/Picture.h"
#include "text/Errors.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>
#include <QtEndian>

using namespace ravik;

namespace {

// Writes the image into memory with Qt's writer for the named format, so each case builds its file
// bytes instead of keeping them as data.
QByteArray encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Two pixels differ from the white fill at opposite corners, so a picture read back turned or
// mirrored fails the comparison with this one.
QImage sample() {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(200, 10, 30));
    image.setPixel(2, 1, qRgb(0, 90, 250));
    return image;
}

// A JPEG whose camera data (Exif orientation 6) says it is to be turned a quarter clockwise.
QByteArray turnedJpeg(const QImage& image) {
    const QByteArray jpeg = encode(image, "JPEG");
    const QByteArray exif("\xff\xe1\x00\x22"
                          "Exif\0\0"
                          "MM\0\x2a\0\0\0\x08"
                          "\0\x01"
                          "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0"
                          "\0\0\0\0",
                          36);
    // The camera segment goes right after the first two bytes, the JPEG start-of-image marker,
    // ahead of every segment Qt's writer made.
    return jpeg.left(2) + exif + jpeg.mid(2);
}

// An eight-byte prefix in little-endian order: two 16-bit values, then the length of the picture
// bytes that follow. The rows below show that header(0) alone reads as no picture, and that a
// length which disagrees with what follows is refused.
QByteArray header(quint32 size) {
    QByteArray h(8, '\0');
    qToLittleEndian<quint16>(1, h.data());
    qToLittleEndian<quint16>(0x0100, h.data() + 2);
    qToLittleEndian<quint32>(size, h.data() + 4);
    return h;
}

} // namespace

class TestPicture : public QObject {
    Q_OBJECT
private slots:
    void reading_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("outcome"); // "empty", "sample" or the error text
        const QByteArray bmp = encode(sample(), "BMP");
        QByteArray badInfo = bmp;
        // BMP offsets: 14 holds the info header's size, 18 the width, 22 the height, 28 the bits
        // per pixel and 30 the compression. No info header has a size of 5.
        qToLittleEndian<quint32>(5, badInfo.data() + 14);
        QByteArray noWidth = bmp;
        qToLittleEndian<qint32>(0, noWidth.data() + 18);
        // Sizes no photo has; compressed rows could claim them in a few bytes.
        QByteArray absurd = bmp;
        // The rows stay as short as the 3 × 2 picture's, yet the expected error is the size
        // message, so the size is judged from the headers before any row is read.
        qToLittleEndian<qint32>(100000, absurd.data() + 18);
        qToLittleEndian<qint32>(100000, absurd.data() + 22);
        QByteArray absurdRle = absurd;
        // Eight bits per pixel with compression 1, run-length coding, where the length of the rows
        // tells nothing of the decoded size.
        qToLittleEndian<quint16>(8, absurdRle.data() + 28);
        qToLittleEndian<quint32>(1, absurdRle.data() + 30);
        // Beyond the 256 MB a picture may take once decoded; headers only.
        QByteArray tooLarge = bmp;
        // 8200 × 8200 is 67,240,000 pixels, which passes 256 MB at four bytes each; the 5800 ×
        // 5800 case below stays under it.
        qToLittleEndian<qint32>(8200, tooLarge.data() + 18);
        qToLittleEndian<qint32>(8200, tooLarge.data() + 22);
        QByteArray bitsPerPixel = bmp;
        // No BMP depth has seven bits per pixel.
        qToLittleEndian<quint16>(7, bitsPerPixel.data() + 28);

        QTest::newRow("empty") << QByteArray() << "empty";
        QTest::newRow("graphic header alone") << header(0) << "empty";
        // A BMP file header takes 14 bytes, so 13 bytes, one short, fail as a read error, as does
        // a single byte.
        QTest::newRow("one byte") << QByteArray("B") << "Stream read error";
        QTest::newRow("13 bytes") << QByteArray("BM12345678901") << "Stream read error";
        QTest::newRow("header and 5 bytes") << header(5) + "BM123"
                                            << "Stream read error";
        QTest::newRow("raw bitmap") << bmp << "sample";
        QTest::newRow("headed bitmap") << withGraphicHeader(bmp) << "sample";
        // The prefix claims one byte more than the bitmap that follows it.
        QTest::newRow("header with a wrong size")
            << header(quint32(bmp.size() + 1)) + bmp << "Bitmap image is not valid";
        QTest::newRow("bitmap cut short") << bmp.left(bmp.size() - 4) << "Stream read error";
        QTest::newRow("bitmap headers cut short") << bmp.left(20) << "Stream read error";
        // The prefix and its 40 bytes agree, but those 40 bytes end inside the bitmap's own 54
        // bytes of headers.
        QTest::newRow("headed bitmap cut short")
            << header(40) + bmp.left(40) << "Stream read error";
        QTest::newRow("icon") << QByteArray("\0\0\1\0\1\0\20\20\0\0", 10) + QByteArray(40, 'x')
                              << "Bitmap image is not valid";
        // Photos from phones and the web, read by Qt's own readers.
        QTest::newRow("png") << encode(sample(), "PNG") << "sample";
        QTest::newRow("headed png") << withGraphicHeader(encode(sample(), "PNG")) << "sample";
        QTest::newRow("svg drawing")
            << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='3' height='2'/>")
            << "Bitmap image is not valid";
        // The frame header's height and width claim 9000 x 9000.
        QByteArray hugeJpeg = encode(sample(), "JPEG");
        // After the SOF0 marker come a two-byte length and a one-byte precision, so the height
        // sits at offset 5 and the width at offset 7, both big-endian.
        const qsizetype frame = hugeJpeg.indexOf("\xff\xc0");
        qToBigEndian<quint16>(9000, hugeJpeg.data() + frame + 5);
        qToBigEndian<quint16>(9000, hugeJpeg.data() + frame + 7);
        // 9000 × 9000 at four bytes a pixel is 324,000,000 bytes, past the limit; the file holds
        // only a 3 × 2 picture, so the size is judged from the frame header.
        QTest::newRow("jpeg of 9000 x 9000")
            << hugeJpeg << "Resim çok büyük: 9000 × 9000 nokta; açıldığında en çok 256 MB olabilir";
        QTest::newRow("text") << QByteArray("just some text, not a picture")
                              << "Bitmap image is not valid";
        QTest::newRow("unknown info header") << badInfo << "Bitmap image is not valid";
        QTest::newRow("no width") << noWidth << "Bitmap image is not valid";
        // Both %1 take the one argument, so the side is written twice.
        const QString large = "Resim çok büyük: %1 × %1 nokta; açıldığında en çok 256 MB olabilir";
        QTest::newRow("8200 x 8200") << tooLarge << large.arg(8200);
        QTest::newRow("100000 x 100000") << absurd << large.arg(100000);
        QTest::newRow("100000 x 100000 run-length coded") << absurdRle << large.arg(100000);
        QTest::newRow("odd bits per pixel") << bitsPerPixel << "Bitmap image is not valid";
    }

    void reading() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, outcome);
        QString error;
        QImage image;
        try {
            // Only Error is caught, and its message is what the error rows compare; any other
            // exception fails the test.
            image = readPicture(bytes);
        } catch (const Error& e) {
            error = e.message();
        }
        if (outcome == "empty") {
            QCOMPARE(error, QString());
            QVERIFY(image.isNull());
        } else if (outcome == "sample") {
            QCOMPARE(error, QString());
            // Converting first makes the decoded format irrelevant. Only lossless PNG and BMP rows
            // expect "sample", since JPEG would change the pixels.
            QCOMPARE(image.convertToFormat(QImage::Format_RGB32), sample());
        } else {
            QCOMPARE(error, outcome);
        }
    }

    // Qt's image readers refuse more than 128 MB unless told otherwise: a bitmap between that
    // and the 256 MB a picture may take shows all the same (here 5800 x 5800, 134 MB decoded).
    void bitmapBeyondQtsOwnLimit() {
        // At 16 bits a pixel takes two bytes. 11,600-byte rows are a multiple of four, so the BMP
        // rows need no padding and the pixel data is exactly row × side bytes.
        const int side = 5800, row = side * 2;
        QByteArray bmp(54, '\0');
        bmp[0] = 'B';
        bmp[1] = 'M';
        qToLittleEndian<quint32>(quint32(54 + row * side), bmp.data() + 2);
        // The pixel data starts at 54, right after the 14-byte file header and the 40-byte info
        // header declared at offset 14.
        qToLittleEndian<quint32>(54, bmp.data() + 10);
        qToLittleEndian<quint32>(40, bmp.data() + 14);
        qToLittleEndian<qint32>(side, bmp.data() + 18);
        qToLittleEndian<qint32>(side, bmp.data() + 22);
        // One plane and 16 bits per pixel, with the compression left at zero by the zero-filled
        // header.
        qToLittleEndian<quint16>(1, bmp.data() + 26);
        qToLittleEndian<quint16>(16, bmp.data() + 28);
        bmp.append(QByteArray(qsizetype(row) * side, '\x1f'));
        QCOMPARE(readPicture(bmp).size(), QSize(side, side));
    }

    // A camera records how the phone was held; the photo is shown as it was taken.
    void photoTurnedUpright() {
        QImage wide(30, 20, QImage::Format_RGB32);
        wide.fill(Qt::red);
        const QByteArray jpeg = turnedJpeg(wide);
        // A quarter turn swaps the sides: 30 × 20 reads as 20 × 30.
        QCOMPARE(readPicture(jpeg).size(), QSize(20, 30));
        // Stored upright, so that every later reader sees it so.
        const QByteArray stored = storedPictureBytes(jpeg);
        QVERIFY(stored != jpeg);
        QImage plain;
        QVERIFY(plain.loadFromData(stored));
        QCOMPARE(plain.size(), QSize(20, 30));
    }

    void storedAtASensibleSize_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("stored"); // empty: the file's bytes unchanged
        QTest::addColumn<QByteArray>("format");
        QImage phone(4000, 3000, QImage::Format_RGB32);
        phone.fill(Qt::darkGreen);
        QImage tall(1000, 2400, QImage::Format_ARGB32);
        tall.fill(Qt::transparent);
        QImage small(800, 600, QImage::Format_RGB32);
        small.fill(Qt::blue);
        QTest::newRow("phone photo")
            << encode(phone, "JPEG") << QSize(1600, 1200) << QByteArray("jpeg");
        QTest::newRow("tall see-through png")
            << encode(tall, "PNG") << QSize(666, 1600) << QByteArray("jpeg");
        // At 800 × 600 the photo is within the limit, so its bytes stay as given.
        QTest::newRow("small photo") << encode(small, "JPEG") << QSize() << QByteArray();
        QTest::newRow("small png") << encode(small, "PNG") << QSize() << QByteArray();
        // Bitmaps are kept as they come, large ones too.
        QTest::newRow("large bitmap")
            << encode(QImage(2000, 20, QImage::Format_RGB888), "BMP") << QSize() << QByteArray();
        QTest::newRow("not a picture") << QByteArray("text") << QSize() << QByteArray();
        QByteArray cut = encode(phone, "JPEG");
        cut.truncate(200);
        // Only 200 bytes of the photo remain, so it cannot be read and is kept unchanged.
        QTest::newRow("photo cut short") << cut << QSize() << QByteArray();
    }
    void storedAtASensibleSize() {
        QFETCH(QByteArray, file);
        QFETCH(QSize, stored);
        QFETCH(QByteArray, format);
        const QByteArray bytes = storedPictureBytes(file);
        // An invalid size marks the rows whose bytes must come back untouched.
        if (!stored.isValid()) {
            QCOMPARE(bytes, file);
            return;
        }
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer);
        // QImageReader names the format it finds in the content, in lower case.
        QCOMPARE(reader.format(), format);
        const QImage image = reader.read();
        QCOMPARE(image.size(), stored);
        QVERIFY(!image.hasAlphaChannel());
        // JPEG files begin with 0xFF, so this holds only for the PNG row. Its transparent pixels,
        // once stored as JPEG, must come out light, while the dark green photo's red stays low.
        QCOMPARE(image.pixelColor(0, 0).red() > 240, format == "jpeg" && !file.startsWith("\xff"));
    }

    void largeBitmapReadsWhole() {
        QImage big(400, 300, QImage::Format_RGB888);
        big.fill(Qt::green);
        const QImage read = readPicture(withGraphicHeader(encode(big, "BMP")));
        QCOMPARE(read.size(), QSize(400, 300));
    }
};

QTEST_GUILESS_MAIN(TestPicture)
#include "tst_picture.moc"
