#include "DBImage.h"

#include "Prompts.h"
#include "data/Field.h"
#include "data/Picture.h"
#include "text/Errors.h"

#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

namespace ravik {

DBImage::DBImage(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
    setPalette(p);
    link_.onDataChange = [this] { load(); };
    link_.onUpdateData = [this] { field()->setBytes(pictureFieldBytes(picture_)); };
}

void DBImage::setShowOnly(bool on) {
    showOnly_ = on;
    setFocusPolicy(on ? Qt::NoFocus : Qt::StrongFocus);
}

void DBImage::load() {
    if (showOnly_ && !window()->isVisible()) {
        picture_ = QImage(); // its window has it read as it shows (refresh)
        update();
        return;
    }
    read();
}

void DBImage::read() {
    picture_ = QImage();
    update();
    if (!link_.field())
        return;
    try {
        picture_ = readPicture(link_.field()->bytes());
    } catch (const Error& e) {
        // Reported here so that the move or command that loaded the record still stands.
        Prompts::instance().showError(e.message(), this);
    }
}

bool DBImage::beginChange() {
    return !showOnly_ && link_.edit();
}

void DBImage::change(const QImage& image) {
    picture_ = image;
    link_.setModified();
    update();
}

void DBImage::copyToClipboard() const {
    if (!picture_.isNull())
        QGuiApplication::clipboard()->setImage(picture_);
}

void DBImage::cutToClipboard() {
    // A box showing no picture has nothing to cut: what is stored stays. The edit comes first,
    // so a record that cannot be edited gives nothing to the clipboard either.
    if (picture_.isNull() || !beginChange())
        return;
    copyToClipboard();
    change(QImage());
}

void DBImage::pasteFromClipboard() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    QImage image = data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
    if (image.isNull()) {
        // The image readers refuse a picture beyond the limit: say so rather than do nothing.
        for (const QString& format : data->formats()) {
            if (!format.startsWith(QLatin1String("image/")))
                continue;
            QByteArray bytes = data->data(format);
            QBuffer buffer(&bytes);
            checkPictureSize(QImageReader(&buffer).size());
        }
        return;
    }
    checkPictureSize(image.size());
    // A bitmap has no transparency: see-through parts of a pasted screenshot become white.
    if (image.hasAlphaChannel()) {
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter(&opaque).drawImage(0, 0, image);
        image = opaque;
    }
    if (beginChange())
        change(image);
}

void DBImage::keyPressEvent(QKeyEvent* event) {
    if (handleEscape(event))
        return;
    if (event->matches(QKeySequence::Copy))
        copyToClipboard();
    else if (event->matches(QKeySequence::Cut))
        cutToClipboard();
    else if (event->matches(QKeySequence::Paste))
        pasteFromClipboard();
    else
        QFrame::keyPressEvent(event);
}

void DBImage::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    update();
}

void DBImage::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    update();
    if (movesOn(event))
        link_.updateRecord();
}

void DBImage::contextMenuEvent(QContextMenuEvent* event) {
    if (!popupMenu_)
        return;
    const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                  : mapToGlobal(QPoint(0, 0));
    Prompts::instance().popup(popupMenu_, at);
}

void DBImage::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.setClipRect(inside);
    if (!picture_.isNull()) {
        const QPoint at(inside.x() + (inside.width() - picture_.width()) / 2,
                        inside.y() + (inside.height() - picture_.height()) / 2);
        painter.drawImage(at, picture_);
    }
    // The frame marks the window's active control, also while another window has the focus.
    if (window() && window()->focusWidget() == this) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(inside.adjusted(0, 0, -1, -1));
    }
}

} // namespace ravik
