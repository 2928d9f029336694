#include "RunningCopy.h"

#include "data/History.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstdio>
#include <unistd.h>

namespace ravik {

namespace {

const QByteArray kShow = "goster\n";
const QByteArray kShown = "tamam\n";
// A running copy answers from its event loop; a long birthday scan may hold it a while.
constexpr int kAnswerMs = 10000;

} // namespace

RunningCopy::RunningCopy(const QString& folder) : server_(new QLocalServer(this)) {
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY") + QLatin1Char('/') +
                            qEnvironmentVariable("DISPLAY");
    const QString counter = History::counterName();
    const QString place = QDir(folder).canonicalPath().isEmpty() ? QDir(folder).absolutePath()
                                                                 : QDir(folder).canonicalPath();
    const QByteArray key = QStringList{QString::number(getuid()), display, counter, place}
                               .join(QLatin1Char('\n'))
                               .toUtf8();
    // The user's id in the name too: another user's copy on this machine is never asked.
    name_ = QStringLiteral("ravikpro-%1-%2")
                .arg(getuid())
                .arg(QString::fromLatin1(
                    QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24)));
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &RunningCopy::answer);
    // Ending, the program takes no more requests: a start meanwhile opens a window of its own.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, server_,
            &QLocalServer::close);
}

RunningCopy::~RunningCopy() = default;

bool RunningCopy::claim(std::function<void()> comeForward) {
    if (askRunningCopy())
        return false;
    comeForward_ = std::move(comeForward);
    if (server_->listen(name_))
        return true;
    if (server_->serverError() == QAbstractSocket::AddressInUseError) {
        // Another start a moment ago, or the place left by a copy that was killed.
        if (askRunningCopy())
            return false;
        QLocalServer::removeServer(name_);
        if (server_->listen(name_))
            return true;
    }
    std::fprintf(stderr, "ravikpro: başka bir başlatma bu pencereyi öne getiremeyecek: %s\n",
                 qUtf8Printable(server_->errorString()));
    return true;
}

bool RunningCopy::askRunningCopy() const {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(2000))
        return false;
    socket.write(kShow);
    if (!socket.waitForBytesWritten(2000))
        return false;
    QByteArray answer;
    while (!answer.endsWith('\n') && socket.waitForReadyRead(kAnswerMs))
        answer += socket.readAll();
    return answer == kShown;
}

void RunningCopy::answer() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() != kShow) {
                socket->disconnectFromServer();
                return;
            }
            comeForward_();
            socket->write(kShown);
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

} // namespace ravik
