#include "ProgramTray.h"

#include "Artwork.h"
#include "NotificationArea.h"
#include "controls/Prompts.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace ravik {

ProgramTray::ProgramTray(QWidget* main) : QObject(main), main_(main) {
    // Without a notification area the icon waits and joins one that appears later.
    icon_ = new QSystemTrayIcon(Artwork::programIcon(), this);
    icon_->setObjectName(QStringLiteral("TrayIcon1"));
    connect(icon_, &QSystemTrayIcon::activated, this, &ProgramTray::activated);
    icon_->show();
    trayWatch_.setInterval(1000);
    connect(&trayWatch_, &QTimer::timeout, this, &ProgramTray::watchTray);
    main_->installEventFilter(this);
    // Qt's icon window reports a double-click of the left button only, and none at all while a
    // modal window blocks it: the presses are caught as the X server sends them.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ProgramTray::~ProgramTray() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
    delete icon_; // leaves the notification area
}

void ProgramTray::setPicture(const QIcon& picture) {
    icon_->setIcon(picture);
}

bool ProgramTray::eventFilter(QObject* watched, QEvent* event) {
    if (watched == main_ && event->type() == QEvent::WindowStateChange && !inTray_) {
        // Without a notification area the task-bar button stays: it is then the only way back.
        if (main_->isMinimized() && NotificationArea::available())
            QTimer::singleShot(0, this, &ProgramTray::hideInTray);
        // Back from the task bar after the area went away: the other windows come along.
        if (!main_->isMinimized())
            bringBackOthers();
    }
    return QObject::eventFilter(watched, event);
}

void ProgramTray::hideInTray() {
    if (!main_->isMinimized() || inTray_ || !main_->isVisible())
        return; // restored meanwhile
    focusInTray_ = main_->focusWidget();
    inTray_ = true;
    main_->hide();
    // The dialogs running now end their loops when hidden: they run again on the way back.
    Prompts::instance().holdBack();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == main_ || !w->isVisible() || w->isModal() || w->inherits("QSystemTrayIconSys") ||
            w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            continue;
        hiddenWith_.append(w);
        w->hide();
    }
    trayWatch_.start();
}

void ProgramTray::watchTray() {
    if (!inTray_ || NotificationArea::available())
        return;
    // The area went away: back to the task bar, still minimised.
    inTray_ = false;
    trayWatch_.stop();
    main_->setWindowState(main_->windowState() | Qt::WindowMinimized);
    main_->show();
}

void ProgramTray::activated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
        restoreProgram();
        return;
    case QSystemTrayIcon::Context:
    case QSystemTrayIcon::MiddleClick: {
        const bool second = lastClick_ == reason && clickClock_.isValid() &&
                            clickClock_.elapsed() <= QApplication::doubleClickInterval();
        lastClick_ = second ? QSystemTrayIcon::Unknown : reason;
        clickClock_.start();
        if (second)
            restoreProgram();
        return;
    }
    default:
        return;
    }
}

namespace {

// The start of an XInput 2 device event as the X server sends it (a generic event of the
// extension; Qt takes the mouse through XInput 2 where the server has it).
struct XiDeviceEvent {
    quint8 responseType;
    quint8 extension;
    quint16 sequence;
    quint32 length;
    quint16 eventType;
    quint16 deviceId;
    quint32 time;
    quint32 detail;
    quint32 root;
    quint32 event;
};
constexpr quint16 kXiButtonPress = 4;

// The XInput extension's opcode on the program's X connection; 0 when it has none.
int xinputOpcode() {
    static const int opcode = [] {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection())
            return 0;
        xcb_connection_t* c = x11->connection();
        static const char name[] = "XInputExtension";
        xcb_query_extension_reply_t* reply =
            xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr);
        const int found = reply && reply->present ? reply->major_opcode : 0;
        free(reply);
        return found;
    }();
    return opcode;
}

bool isIconWindow(quint32 window) {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QSystemTrayIconSys") && w->internalWinId() == window)
            return true;
    return false;
}

} // namespace

bool ProgramTray::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int kind = event->response_type & 0x7f;
    if (kind == XCB_BUTTON_PRESS) {
        const auto* press = static_cast<const xcb_button_press_event_t*>(message);
        if (isIconWindow(press->event))
            iconPressed(press->detail, press->time);
    } else if (kind == XCB_GE_GENERIC) {
        const auto* xi = static_cast<const XiDeviceEvent*>(message);
        if (xi->extension == xinputOpcode() && xi->eventType == kXiButtonPress &&
            isIconWindow(xi->event))
            iconPressed(int(xi->detail), xi->time);
    }
    return false; // Qt goes on with it as usual
}

void ProgramTray::iconPressed(int button, quint32 time) {
    // The server reports one press once for each device that listens (the pointer and the
    // mouse behind it): the same button at the same time is the same press.
    if (button == lastRawButton_ && time == lastPressAt_)
        return;
    lastRawButton_ = button;
    // X buttons 1 to 3 are left, middle and right; 4 and up are the wheel.
    const bool counts = button >= 1 && button <= 3;
    const bool second = counts && button == lastButton_ &&
                        time - lastPressAt_ <= quint32(QApplication::doubleClickInterval());
    lastButton_ = counts && !second ? button : 0;
    lastPressAt_ = time;
    // Not from inside the X event's dispatch: windows are shown and raised.
    if (second)
        QMetaObject::invokeMethod(this, &ProgramTray::restoreProgram, Qt::QueuedConnection);
}

void ProgramTray::bringBackOthers() {
    for (const QPointer<QWidget>& w : std::exchange(hiddenWith_, {}))
        if (w)
            w->show();
    Prompts::instance().release();
}

void ProgramTray::restoreProgram() {
    // The windows that went along first, so that the main window comes back in front of them.
    bringBackOthers();
    if (inTray_) {
        inTray_ = false;
        trayWatch_.stop();
        main_->setWindowState(main_->windowState() & ~Qt::WindowMinimized);
        main_->show();
    } else if (main_->isMinimized()) {
        focusInTray_ = main_->focusWidget();
        main_->setWindowState(main_->windowState() & ~Qt::WindowMinimized);
    }
    main_->raise();
    main_->activateWindow();
    if (focusInTray_ && focusInTray_->window() == main_)
        focusInTray_->setFocus(Qt::ActiveWindowFocusReason);
    focusInTray_ = nullptr;
    // A modal window that the window manager minimised with the main window comes back over it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
        modal->show();
        modal->raise();
        modal->activateWindow();
    }
}

} // namespace ravik
