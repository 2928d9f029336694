#pragma once

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

// A throwaway PostgreSQL server: a cluster made by initdb in a temporary folder, listening only
// on a socket in that folder, stopped and removed with the object. As root the cluster runs as
// the postgres user, which then owns the folder. error() says why it is not up.
class PgCluster {
public:
    PgCluster() {
        const QStringList found =
            QDir("/usr/lib/postgresql")
                .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
        if (found.isEmpty()) {
            error_ = "PostgreSQL is not installed (/usr/lib/postgresql)";
            return;
        }
        bin_ = "/usr/lib/postgresql/" + found.first() + "/bin/";
        if (!dir_.isValid()) {
            error_ = "no temporary folder";
            return;
        }
        if (geteuid() == 0) {
            const passwd* pw = getpwnam("postgres");
            if (!pw ||
                ::chown(QFile::encodeName(dir_.path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
                error_ = "no postgres user to run the server as";
                return;
            }
            asPostgres_ = true;
        }
        // Only a socket, in a folder of its own: any port number is free.
        port_ = 20000 + int(QRandomGenerator::global()->bounded(20000));
        if (!tool("initdb", {"-D", data(), "-U", "postgres", "--auth=trust", "-E", "UTF8",
                             "--no-locale", "--no-sync"}))
            return;
        start();
    }
    ~PgCluster() {
        if (up_)
            tool("pg_ctl", {"-D", data(), "-m", "immediate", "-w", "stop"});
    }
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    bool isUp() const { return up_; }
    QString error() const { return error_; }

    bool start() {
        QString options =
            QString("-k %1 -p %2 -c fsync=off -c listen_addresses=").arg(dir_.path()).arg(port_);
        options += tcp_ ? "127.0.0.1" : "''";
        if (tls_)
            options += QString(" -c ssl=on -c ssl_cert_file=%1 -c ssl_key_file=%2")
                           .arg(dir_.filePath("server.crt"), dir_.filePath("server.key"));
        up_ = tool("pg_ctl",
                   {"-D", data(), "-l", dir_.filePath("log"), "-w", "-o", options, "start"});
        return up_;
    }
    // Listens on 127.0.0.1 too, with TLS (a certificate of its own) or without; restarts.
    bool listenOnTcp(bool tls) {
        if (tls && !QFile::exists(dir_.filePath("server.key")) &&
            !tool("/usr/bin/openssl",
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                   "/CN=localhost", "-keyout", dir_.filePath("server.key"), "-out",
                   dir_.filePath("server.crt")}))
            return false;
        tcp_ = true;
        tls_ = tls;
        return stop() && start();
    }
    // Through 127.0.0.1, as listenOnTcp lets, with libpq's sslmode.
    QString tcpConnection(const QString& database, const QString& sslmode) const {
        return QString(
                   "host=127.0.0.1 port=%1 user=postgres dbname=%2 sslmode=%3 connect_timeout=5")
            .arg(port_)
            .arg(database, sslmode);
    }
    // Fast, as a power cut or a restart would: sessions are cut off.
    bool stop() {
        up_ = !tool("pg_ctl", {"-D", data(), "-m", "immediate", "-w", "stop"});
        return !up_;
    }

    // Makes `role` log in on the socket with `password` alone (scram), as a shop's server asks.
    bool requirePassword(const QString& role, const QString& password) {
        const QString made =
            exec(connection("postgres"),
                 QString("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role, password));
        QFile hba(data() + "/pg_hba.conf");
        if (!made.isEmpty() || !hba.open(QIODevice::ReadWrite)) {
            error_ = made.isEmpty() ? hba.errorString() : made;
            return false;
        }
        const QByteArray rest = hba.readAll();
        hba.seek(0);
        hba.write("local all " + role.toUtf8() + " scram-sha-256\n" + rest);
        hba.close();
        if (!tool("pg_ctl", {"-D", data(), "reload"}))
            return false;
        // The server rereads the file on a signal, a moment later.
        for (int i = 0; i < 100; ++i) {
            PGconn* c = PQconnectdb(
                QString("%1 user=%2 password=").arg(connection("postgres"), role).toUtf8());
            const bool refused = PQstatus(c) != CONNECTION_OK;
            PQfinish(c);
            if (refused)
                return true;
            QThread::msleep(50);
        }
        error_ = "the server did not take the new pg_hba.conf";
        return false;
    }

    QString connection(const QString& database) const {
        return QString("host=%1 port=%2 user=postgres dbname=%3 connect_timeout=5")
            .arg(dir_.path())
            .arg(port_)
            .arg(database);
    }
    // A new, empty database; its connection string.
    QString newDatabase() {
        const QString name = QString("kart%1").arg(++databases_);
        const QString error = exec(connection("postgres"), "CREATE DATABASE " + name);
        if (!error.isEmpty())
            error_ = error;
        return connection(name);
    }
    // Runs statements as another program would; the first error, or nothing.
    static QString exec(const QString& connection, const QString& sql) {
        PGconn* c = PQconnectdb(connection.toUtf8().constData());
        QString error;
        if (PQstatus(c) != CONNECTION_OK) {
            error = QString::fromUtf8(PQerrorMessage(c));
        } else {
            PGresult* r = PQexec(c, sql.toUtf8().constData());
            const ExecStatusType s = PQresultStatus(r);
            if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
                error = QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
        }
        PQfinish(c);
        return error;
    }

private:
    QString data() const { return dir_.filePath("data"); }
    // One of the server's programs, or one named by its path, run as the server's user.
    bool tool(const QString& name, const QStringList& args) {
        const QString program = name.startsWith('/') ? name : bin_ + name;
        QProcess p;
        if (asPostgres_)
            p.start("runuser", QStringList{"-u", "postgres", "--", program} + args);
        else
            p.start(program, args);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            error_ = name + ": " + p.readAllStandardError() + p.readAllStandardOutput();
            return false;
        }
        return true;
    }

    QTemporaryDir dir_{"/tmp/ravik-pg-XXXXXX"};
    QString bin_, error_;
    bool asPostgres_ = false, up_ = false, tcp_ = false, tls_ = false;
    int port_ = 0;
    int databases_ = 0;
};
