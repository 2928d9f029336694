// Renders the program icon as the PNGs a desktop's icon theme asks for:
// render-icons SOURCE.svg OUTDIR writes OUTDIR/hicolor/NxN/apps/ravikpro.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Builds the hicolor theme tree under OUTDIR, one PNG per listed size, and stops with status 1 at
// the first size that cannot be written. Sizes written before that one stay on disk.
int main(int argc, char** argv) {
    // Built before argc is checked: the constructor takes argc by reference and removes the Qt
    // options it recognises, such as -platform. The check then sees only the two paths.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: render-icons SOURCE.svg OUTDIR\n");
        return 2;
    }
    QSvgRenderer source{QString::fromLocal8Bit(argv[1])};
    if (!source.isValid()) {
        std::fprintf(stderr, "render-icons: cannot read %s\n", argv[1]);
        return 1;
    }
    // Each size is painted afresh from the vector source rather than scaled from a larger bitmap.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(argv[2]).arg(size);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new image's pixels are undefined; filling with transparent keeps uncovered areas
        // see-through.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        source.render(&painter);
        painter.end();
        // mkpath also succeeds when the directory exists, so a rerun overwrites the PNGs.
        if (!QDir().mkpath(dir) || !image.save(dir + QStringLiteral("/ravikpro.png"))) {
            std::fprintf(stderr, "render-icons: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
