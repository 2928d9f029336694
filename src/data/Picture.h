#pragma once

#include <QByteArray>
#include <QImage>

namespace ravik {

// The largest picture shown: 256 MB once decoded at four bytes a pixel. Qt's image readers are
// held to the same limit (usePictureLimit), so that no picture within it is refused by them.
constexpr int kPictureMegabytes = 256;
void usePictureLimit();
// Throws Error saying the picture is too large when `size` is beyond the limit.
void checkPictureSize(QSize size);

// Turns a picture field's bytes into an image: empty bytes give a null image; a bitmap, with or
// without the 8-byte graphic header, gives the bitmap; anything else throws Error with
// "Stream read error" (cut short) or "Bitmap image is not valid".
QImage readPicture(const QByteArray& bytes);

// The 8-byte graphic header followed by the bitmap file bytes.
QByteArray withGraphicHeader(const QByteArray& bitmapFile);

// The image as a bitmap file; throws "Bitmap image is not valid" when it cannot be written.
QByteArray bitmapFile(const QImage& image);
// What the picture box writes into the field: empty for no picture, else a headed bitmap.
QByteArray pictureFieldBytes(const QImage& image);

} // namespace ravik
