// What an end-to-end test cannot see with xdotool: `screen_probe photo FILE W H` writes a JPEG
// photo of W x H, a green border a tenth of its width around a red left and a blue right half;
// `screen_probe pixel X Y` prints the colour the screen shows at (X, Y) as #rrggbb.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv) {
    const QString verb = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (verb == QLatin1String("photo") && argc == 5) {
        const int w = atoi(argv[3]), h = atoi(argv[4]);
        QImage photo(w, h, QImage::Format_RGB32);
        photo.fill(Qt::green);
        const int border = w / 10;
        QPainter painter(&photo);
        painter.fillRect(border, border, w / 2 - border, h - 2 * border, Qt::red);
        painter.fillRect(w / 2, border, w / 2 - border, h - 2 * border, Qt::blue);
        painter.end();
        return photo.save(QString::fromLocal8Bit(argv[2]), "JPEG", 90) ? 0 : 1;
    }
    if (verb == QLatin1String("pixel") && argc == 4) {
        QGuiApplication app(argc, argv);
        const QImage shot =
            app.primaryScreen()->grabWindow(0, atoi(argv[2]), atoi(argv[3]), 1, 1).toImage();
        if (shot.isNull())
            return 1;
        std::printf("%s\n", qPrintable(shot.pixelColor(0, 0).name()));
        return 0;
    }
    std::fprintf(stderr, "usage: screen_probe photo FILE W H | pixel X Y\n");
    return 2;
}
