/*
 * Listens on a free loopback port and, for each connection, gathers bytes until the headers and a
 * body as long as Content-Length have arrived. It then records the request and, if an answer was
 * given, writes it and closes the connection. Progress is kept per socket in its "read" and "done"
 * properties, while request holds the latest request text, which headerOf, firstLine and body
 * parse. url() builds addresses on the chosen port, and httpAnswer composes a reply to hand to the
 * constructor.
 */
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A local HTTP server answering each request with `answer` (none: it never answers), keeping
// what it was sent: the last request, and every one in order.
class FakeGateway : public QObject {
public:
    explicit FakeGateway(QByteArray answer) : answer_(std::move(answer)) {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = server_.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                if (s->property("done").toBool())
                    return;
                // A request may arrive over several readyRead signals, so bytes pile up in the
                // socket's "read" property; request holds the partial text too, which is what
                // headerOf reads next.
                request = s->property("read").toByteArray() + s->readAll();
                s->setProperty("read", request);
                const qsizetype head = request.indexOf("\r\n\r\n");
                // Completes only once the blank line is in and the body is as long as
                // Content-Length says; a missing header reads as 0, so a request without a body
                // completes at the blank line. Example: blank line at 100, 120 bytes read,
                // Content-Length 16 gives 120 - 100 - 4 = 16, so it is complete.
                if (head < 0 || request.size() - head - 4 < headerOf("Content-Length").toLongLong())
                    return;
                // Marks the socket so that any later bytes on it are ignored and the request is
                // not recorded twice.
                s->setProperty("done", true);
                requests << request;
                // With an empty answer the socket stays open and unanswered, so a caller's timeout
                // can be tested.
                if (!answer_.isEmpty()) {
                    s->write(answer_);
                    s->disconnectFromHost();
                }
            });
        });
    }
    QString url(const QString& rest) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(rest);
    }
    QByteArray headerOf(const QByteArray& name) const {
        // Names match case-insensitively; the '\r' left by splitting on '\n' is removed by
        // trimmed().
        for (const QByteArray& line : request.split('\n'))
            if (line.toLower().startsWith(name.toLower() + ':'))
                return line.mid(name.size() + 1).trimmed();
        return {};
    }
    QByteArray firstLine() const { return firstLineOf(request); }
    static QByteArray firstLineOf(const QByteArray& r) { return r.left(r.indexOf("\r\n")); }
    QByteArray body() const { return request.mid(request.indexOf("\r\n\r\n") + 4); }

    QByteArray request;
    QList<QByteArray> requests;

private:
    QTcpServer server_;
    QByteArray answer_;
};

// An HTTP answer with `status` and `body`.
inline QByteArray httpAnswer(int status, const QByteArray& body) {
    // The exact Content-Length and "Connection: close" let the client tell where the body ends.
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/plain\r\n" +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}
