/*
 * Keeps up to 16 paths in static arrays that a handler for SIGINT, SIGTERM and SIGHUP can read
 * without allocating. On a signal the handler removes them last first, restores the default action
 * and raises the signal again. Each RemoveOnSignal remembers the count at its construction as
 * first_, and release and removeNow cut the table back to there. That also drops the entries of
 * any object made after it. SignalsHeld blocks the three signals around removeNow, so the handler
 * never walks the table while it is being cut.
 */
#include "SignalCleanup.h"

#include "text/Errors.h"

#include <QFile>

#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace ravik::tools {

namespace {

constexpr int kSlots = 16;
char paths[kSlots][PATH_MAX];
volatile sig_atomic_t used = 0;
const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Only async-signal-safe calls here.
void removeFrom(int first) {
    for (int i = used - 1; i >= first; --i)
        if (::unlink(paths[i]) != 0)
            ::rmdir(paths[i]);
}

void removeAndDie(int sig) {
    removeFrom(0);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void installOnce() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (int sig : kSignals) {
        struct sigaction old {};
        ::sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_IGN)
            continue; // started with it ignored (nohup): stays so
        struct sigaction act {};
        act.sa_handler = removeAndDie;
        // Every signal is blocked while the handler runs, so a second one cannot start removeFrom
        // again halfway.
        sigfillset(&act.sa_mask);
        ::sigaction(sig, &act, nullptr);
    }
}

sigset_t heldSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kSignals)
        sigaddset(&set, sig);
    return set;
}

} // namespace

RemoveOnSignal::RemoveOnSignal() : first_(used) {
    installOnce();
}

RemoveOnSignal::~RemoveOnSignal() {
    release();
}

void RemoveOnSignal::add(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (used == kSlots || native.size() >= PATH_MAX)
        throw Error(QStringLiteral("Cannot keep track of %1").arg(path));
    std::memcpy(paths[used], native.constData(), size_t(native.size()) + 1);
    used = used + 1; // the slot is whole before the handler can see it
}

void RemoveOnSignal::removeNow() {
    const SignalsHeld held;
    removeFrom(first_);
    release();
}

void RemoveOnSignal::release() {
    if (used > first_)
        used = first_;
}

SignalsHeld::SignalsHeld() {
    const sigset_t held = heldSignals();
    ::sigprocmask(SIG_BLOCK, &held, &saved_);
}

SignalsHeld::~SignalsHeld() {
    ::sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

} // namespace ravik::tools
