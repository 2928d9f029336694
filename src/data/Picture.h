#pragma once

#include <QByteArray>
#include <QImage>
#include <QStringList>

namespace ravik {

// The largest picture shown: 256 MB once decoded at four bytes a pixel. Qt's image readers are
// held to the same limit (usePictureLimit), so that no picture within it is refused by them.
constexpr int kPictureMegabytes = 256;
void usePictureLimit();
// Throws Error saying the picture is too large when `size` is beyond the limit.
void checkPictureSize(QSize size);

// Turns a picture field's bytes into an image: empty bytes give a null image; a bitmap, with or
// without the 8-byte graphic header, gives the bitmap; a photo (JPEG, PNG, GIF and the other
// raster formats Qt reads, turned upright as the camera recorded) gives the photo; anything
// else throws Error with "Stream read error" (a bitmap cut short) or "Bitmap image is not
// valid".
QImage readPicture(const QByteArray& bytes);

// The longest side a photo is stored with. Phones take 4000 pixels and more: kept whole, a few
// hundred customers' photos would make the table file gigabytes for a box of 113 × 129.
constexpr int kStoredPhotoSide = 1600;
// A picture file's bytes as the table keeps them: a photo larger than kStoredPhotoSide (or one
// turned by its camera data) as a JPEG of that size, upright; everything else, bitmaps
// included, unchanged.
QByteArray storedPictureBytes(const QByteArray& fileBytes);
// The raster formats a picture may come in, as file name patterns ("*.jpg", ...).
QStringList pictureFilePatterns();

// The 8-byte graphic header followed by the bitmap file bytes.
QByteArray withGraphicHeader(const QByteArray& bitmapFile);

// The image as a bitmap file; throws "Bitmap image is not valid" when it cannot be written.
QByteArray bitmapFile(const QImage& image);
// What the picture box writes into the field: empty for no picture, else a headed bitmap.
QByteArray pictureFieldBytes(const QImage& image);

} // namespace ravik
