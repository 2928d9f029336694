#pragma once

#include <QObject>

class QSessionManager;
class QSocketNotifier;

namespace ravik {

// Requests from outside to end the program: SIGTERM, SIGHUP (a closed terminal) and the desktop
// session's logout. Each arrives as `requested` in the event loop, where it is safe to act.
class EndRequests : public QObject {
    Q_OBJECT
public:
    explicit EndRequests(QObject* parent = nullptr);
    ~EndRequests() override;

signals:
    // `quitting`: a signal, after which the program must end; otherwise the session only asks
    // for what is pending to be stored.
    void requested(bool quitting);

private:
    void readSignal();
    void commitData(QSessionManager& manager);
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace ravik
