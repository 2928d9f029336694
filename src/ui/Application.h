#pragma once

#include <QApplication>

namespace ravik {

// The application object: title "RavikPro", and the one place where an error that escapes an
// event handler, slot or timer tick is shown (the default error display); the program goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    // Takes no arguments: the program has no options, and Qt's own (-qwindowtitle, -style ...)
    // must not reach it either.
    Application();
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the exception being handled; call from inside a catch block.
    static void showCurrentException();
    // Qt's Turkish texts for standard buttons, file dialogs and context menus.
    static void loadTurkishTranslations();

    // An end asked for from outside (a signal): every event loop ends, the main one and any
    // modal box's, and none starts again, so no box waits for a user who has gone.
    void endRequested(bool quitting);
    static bool isEnding() { return ending_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A press whose focus change raised an error (a value refused as the focus left its box)
    // goes no further, and its release is dropped if it is still to come.
    int pressDepth_ = 0;
    bool errorInPress_ = false;
    bool pressDelivered_ = false;
    QObject* dropRelease_ = nullptr;
    static inline bool ending_ = false;
};

} // namespace ravik
