#pragma once

#include <QString>

#include <csignal>

namespace ravik::tools {

// What a verb is making, removed when SIGINT, SIGTERM or SIGHUP ends the tool, so an interrupted
// backup, restore or export leaves nothing half-made behind. The tool then ends by the signal as
// it would have. Paths go in the order they are made; they are removed last first (a file with
// unlink, a folder with rmdir, so only an emptied folder goes).
class RemoveOnSignal {
public:
    RemoveOnSignal();
    // Forgets what this object added: the work is done or already cleaned up.
    ~RemoveOnSignal();
    RemoveOnSignal(const RemoveOnSignal&) = delete;
    RemoveOnSignal& operator=(const RemoveOnSignal&) = delete;

    void add(const QString& path);
    // Forgets the paths added so far by this object (the work they stood for is finished).
    void release();
    // Removes them now, as a signal would, and forgets them: the work failed.
    void removeNow();

private:
    int first_;
};

// Holds SIGINT, SIGTERM and SIGHUP back for the object's life: steps that must happen together
// (both tables taking their places) are not cut in the middle. A signal that came meanwhile
// arrives afterwards.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t saved_;
};

} // namespace ravik::tools
