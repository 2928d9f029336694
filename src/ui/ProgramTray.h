#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

class QWidget;

namespace ravik {

// The program's icon in the notification area for the whole run. Minimising the main window
// hides the program there, with every other window it has open; a double-click on the icon with
// any button brings it all back.
class ProgramTray : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit ProgramTray(QWidget* main);
    ~ProgramTray() override;

    void setPicture(const QIcon& picture);
    // What the notification-area icon reports: a double-click brings the program back; nothing
    // else does anything.
    void activated(QSystemTrayIcon::ActivationReason reason);
    // The program back from the notification area or the task bar: former place and size, the
    // windows that went with it, in front, the focus where it was.
    void restoreProgram();
    // Hidden in the notification area after a minimise: no window and no task-bar button.
    bool isInTray() const { return inTray_; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hideInTray();
    void watchTray();
    // The windows hidden with the program shown again, the dialogs among them run again.
    void bringBackOthers();
    // A press of X button `button` at server time `time` on the icon.
    void iconPressed(int button, quint32 time);

    QWidget* main_;
    QSystemTrayIcon* icon_;
    bool inTray_ = false;
    QPointer<QWidget> focusInTray_;
    // The program's other windows hidden with it.
    QList<QPointer<QWidget>> hiddenWith_;
    // While hidden in the notification area: should the area go away, the window must get its
    // task-bar button back.
    QTimer trayWatch_;
    // Some areas report right and middle clicks singly; two within the double-click time count.
    QSystemTrayIcon::ActivationReason lastClick_ = QSystemTrayIcon::Unknown;
    QElapsedTimer clickClock_;
    int lastButton_ = 0;
    int lastRawButton_ = 0;
    quint32 lastPressAt_ = 0;
};

} // namespace ravik
