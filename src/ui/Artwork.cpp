/*
 * Turns artwork names into SVG resource paths and draws them. Icons are built from the resource
 * path. ArtPicture renders its own SVG in paintEvent, so it redraws at the widget's size. Both
 * call registerResources first.
 */
#include "Artwork.h"

#include "Accessibility.h"

#include <QPainter>

// The artwork lives in this static library: its resources are registered by hand.
static void initArtworkResources() {
    Q_INIT_RESOURCE(resources);
}

namespace ravik {

namespace Artwork {

void registerResources() {
    // A function-local static is initialised once, on the first call, so later calls register
    // nothing again. The comma expression gives it a value to hold.
    static const bool done = (initArtworkResources(), true);
    (void)done;
}

QString path(const QString& name) {
    return QStringLiteral(":/art/") + name + QStringLiteral(".svg");
}

QIcon icon(const QString& name) {
    registerResources();
    return QIcon(path(name));
}

QIcon programIcon() {
    return icon(QStringLiteral("ravikpro"));
}

} // namespace Artwork

ArtPicture::ArtPicture(const QString& name, Fit fit, QSize designSize, QWidget* parent)
    : QLabel(parent), name_(name), fit_(fit), designSize_(designSize) {
    Accessibility::setRole(this, QAccessible::Graphic);
    Artwork::registerResources();
    renderer_.load(Artwork::path(name));
    // With the aspect ratio ignored, Stretch fills the whole box. Centre takes its proportions
    // from designSize_ instead.
    renderer_.setAspectRatioMode(Qt::IgnoreAspectRatio);
}

void ArtPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF target = contentsRect();
    if (fit_ == Fit::Centre) {
        const QSizeF size = designSize_;
        // Centres the design-size rectangle on the box: a 100×50 design in a 300×200 box with no
        // margins spans (100,75) to (200,125).
        target = QRectF(target.center() - QPointF(size.width(), size.height()) / 2, size);
    }
    renderer_.render(&painter, target);
}

} // namespace ravik
