#include "PictureViewer.h"

#include "Accessibility.h"
#include "WindowScale.h"

#include <QEvent>
#include <QKeyEvent>

namespace ravik {

PictureHolder::PictureHolder(QWidget* parent) : QLabel(parent) {
    Accessibility::setRole(this, QAccessible::Graphic);
    setAlignment(Qt::AlignCenter);
    // The window's one control: something for the keyboard and the screen reader to be on.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Müşterinin resmi"));
}

void PictureHolder::setPicture(const QImage& picture) {
    picture_ = picture.copy();
    if (picture_.isNull()) {
        clear();
        return;
    }
    setPixmap(QPixmap::fromImage(picture_));
    resize(picture_.size());
}

PictureViewer::PictureViewer() {
    Accessibility::setRole(this, QAccessible::Dialog);
    setObjectName(QStringLiteral("Resim1"));
    setWindowTitle(QStringLiteral("Resim"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    const WindowScale s;
    setFont(s.windowFont());
    setFixedSize(s(140), s(93));
    holder_ = new PictureHolder(this);
    holder_->setObjectName(QStringLiteral("Image1"));
    s.place(holder_, 0, 0, 81, 65);
    instance_ = this;
}

PictureViewer::~PictureViewer() {
    instance_ = nullptr;
}

void PictureViewer::showViewer(const QWidget* over) {
    if (!placed_ && over) {
        placed_ = true;
        // The frame is not known before the window first shows: take the main window's.
        const QRect main = over->frameGeometry();
        const QSize outer = size() + (main.size() - over->size());
        move(main.x() + (main.width() - outer.width()) / 2,
             main.y() + (main.height() - outer.height()) / 2);
    }
    show();
    raise();
    activateWindow();
}

void PictureViewer::keyPressEvent(QKeyEvent* event) {
    // Closes like the close box: the viewer only shows.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool PictureViewer::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        fitToPicture();
    return QWidget::event(event);
}

void PictureViewer::fitToPicture() {
    // The dialog frame does not let the user resize: the client area is exactly the holder.
    setFixedSize(holder_->size());
}

} // namespace ravik
