#include "PictureViewer.h"

#include "Accessibility.h"
#include "WindowScale.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScreen>

#include <algorithm>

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
    showFitting();
}

void PictureHolder::fitInto(QSize room) {
    room_ = room;
    showFitting();
}

void PictureHolder::showFitting() {
    if (picture_.isNull()) {
        clear();
        return;
    }
    QImage shown = picture_;
    if (room_.isValid() && (shown.width() > room_.width() || shown.height() > room_.height()))
        shown = picture_.scaled(room_, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(QPixmap::fromImage(shown));
    resize(shown.size());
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
    // The frame is not known before the window first shows: take the main window's.
    const QSize frame = isVisible() || !over ? frameGeometry().size() - size()
                                             : over->frameGeometry().size() - over->size();
    if (!placed_ && over) {
        placed_ = true;
        const QRect main = over->frameGeometry();
        const QSize outer = size() + frame;
        move(main.x() + (main.width() - outer.width()) / 2,
             main.y() + (main.height() - outer.height()) / 2);
    }
    // A phone's photo is larger than the screen: shown smaller, the whole window on the screen,
    // its close box within reach.
    const QScreen* on = over ? over->screen() : screen();
    const QRect room = on->availableGeometry();
    holder_->fitInto(room.size() - frame);
    const QSize outer = holder_->size() + frame;
    const QPoint inside(
        std::clamp(x(), room.left(), std::max(room.left(), room.right() + 1 - outer.width())),
        std::clamp(y(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height())));
    if (inside != pos())
        move(inside);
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
