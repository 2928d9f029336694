/*
 * Measures the real text height of the window font and derives one ratio from it, which scales
 * every designed position, size and font size used to build a window. A WindowScale is built per
 * window and then used through operator(), rect(), place() and font(). Two free helpers sit beside
 * it: one centres a window on the primary screen, the other draws the heading band.
 */
#include "WindowScale.h"

#include "Accessibility.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace ravik {

namespace {
// Free fonts close to the classic ones: Liberation Sans is metric-compatible with Arial.
const QString kSans = QStringLiteral("Liberation Sans");
constexpr int kDesignedTextHeight = 13;
constexpr int kWindowFontPixels = 11;
} // namespace

WindowScale::WindowScale() {
    QFont f(kSans);
    f.setPixelSize(kWindowFontPixels);
    // E.g. a measured height of 15 gives 15/13 ≈ 1.154 and is kept; 14 gives ≈ 1.077, which is
    // within 0.1 of 1 and becomes 1.0 below.
    ratio_ = double(QFontMetrics(f).height()) / kDesignedTextHeight;
    // Rounding of font metrics differs by a pixel between fonts; only real changes scale.
    if (std::abs(ratio_ - 1.0) < 0.1)
        ratio_ = 1.0;
}

int WindowScale::operator()(int designed) const {
    // Rounds to the nearest pixel, e.g. 80 at ratio 1.154 is 92.3, so 92.
    return int(std::lround(designed * ratio_));
}

QRect WindowScale::rect(int x, int y, int w, int h) const {
    return QRect((*this)(x), (*this)(y), (*this)(w), (*this)(h));
}

void WindowScale::place(QWidget* w, int x, int y, int width, int height) const {
    w->setGeometry(rect(x, y, width, height));
}

void WindowScale::placeAuto(QWidget* w, int x, int y) const {
    w->move((*this)(x), (*this)(y));
    w->adjustSize();
}

QFont WindowScale::font(const QString& family, int pixels) const {
    QFont f(family);
    f.setPixelSize((*this)(pixels));
    return f;
}

QFont WindowScale::windowFont() const {
    return font(kSans, kWindowFontPixels);
}

void centreOnScreen(QWidget* window) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // 8 is 4 pixels on each side; 27 is the 23-pixel caption plus the 4-pixel bottom edge.
    const QSize outer = window->size() + QSize(8, 27);
    window->move(screen.x() + (screen.width() - outer.width()) / 2,
                 screen.y() + (screen.height() - outer.height()) / 2);
}

void addHeadingBand(QWidget* window, const WindowScale& s, int width, int height) {
    auto* band = new QLabel(window);
    Accessibility::setRole(band, QAccessible::Client); // a background: read as a filler
    band->setObjectName(QStringLiteral("Shape1"));
    band->setStyleSheet(QStringLiteral("background: white; border: 1px solid black;"));
    s.place(band, 0, 0, width, height);
}

} // namespace ravik
