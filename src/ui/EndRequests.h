#pragma once

#include <QObject>

class QSessionManager;
class QSocketNotifier;

namespace ravik {

// Requests from outside to end the program: SIGTERM, SIGHUP (a closed terminal) and the desktop
// session's logout (its save, then its word to end, which comes as a quit event). Each arrives as
// `requested` in the event loop, where it is safe to act.
class EndRequests : public QObject {
    Q_OBJECT
public:
    explicit EndRequests(QObject* parent = nullptr);
    ~EndRequests() override;

signals:
    // `quitting`: a signal, after which the program must end; otherwise the session only asks
    // for what is pending to be stored.
    void requested(bool quitting);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readSignal();
    void commitData(QSessionManager& manager);
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace ravik
