#include "EndRequests.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace ravik {

namespace {
// Written by the signal handler, read in the event loop: the only safe way out of a handler.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}
} // namespace

EndRequests::EndRequests(QObject* parent) : QObject(parent) {
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        signalPipe[0] = signalPipe[1] = -1;
    if (signalPipe[0] >= 0) {
        notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &EndRequests::readSignal);
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGHUP, &action, nullptr);
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &EndRequests::commitData);
    // The session's word to end after a logout reaches the application as a quit event.
    QCoreApplication::instance()->installEventFilter(this);
}

bool EndRequests::eventFilter(QObject* watched, QEvent* event) {
    // Qt's own handling asks every window to close and ends only a running main loop: during the
    // start-up reminders, or over a box, the program would stay. It ends as on SIGTERM.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        emit requested(true);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

EndRequests::~EndRequests() {
    // Signals that come later end the program as they would have without us.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}

void EndRequests::commitData(QSessionManager&) {
    emit requested(false);
}

void EndRequests::readSignal() {
    char byte = 0;
    [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
    emit requested(true);
}

} // namespace ravik
