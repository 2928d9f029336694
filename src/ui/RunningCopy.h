#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace ravik {

// One window for a counter on a data folder: started again (a second click on the desktop
// entry, a window lost in the notification area), the program asks the copy already running to
// come forward and ends. Copies for other folders, other users, displays or counters (the
// environment's RAVIKPRO_KASA, by default the machine's name) run side by side.
class RunningCopy : public QObject {
    Q_OBJECT
public:
    explicit RunningCopy(const QString& folder);
    ~RunningCopy() override;

    // False when a copy already running took the request to come forward: this one should end.
    // Otherwise from now on each later start calls `comeForward`.
    bool claim(std::function<void()> comeForward);

private:
    bool askRunningCopy() const;
    void answer();

    QString name_;
    QLocalServer* server_;
    std::function<void()> comeForward_;
};

} // namespace ravik
