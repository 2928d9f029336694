#pragma once

#include "CustomerTable.h"
#include "data/BalanceRule.h"
#include "data/CardFolder.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/PgStore.h"
#include "data/SqliteStore.h"
#include "data/TableDef.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// Makes folder `dir` name the server database `connection`, readable by its owner only.
inline bool linkToServer(const QString& dir, const QString& connection) {
    QFile link(QDir(dir).filePath(ravik::kServerFile));
    return link.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           link.write(connection.toUtf8() + "\n") > 0;
}

// A folder with fresh, empty Veri.db and Ayar.db; or one whose connection file names a server
// database holding the two tables: the one given, or, while a suite runs on a server, a new one.
struct TempTables {
    // Set by a suite that runs on a server too: a new, empty database, and running SQL on one
    // (the error, empty for none).
    static inline std::function<QString()> serverDatabase;
    static inline std::function<QString(const QString& connection, const QString& sql)> serverSql;

    QTemporaryDir dir;
    QString server;
    TempTables() : TempTables(serverDatabase ? serverDatabase() : QString()) {}
    explicit TempTables(const QString& connection) : server(connection) {
        if (server.isEmpty()) {
            ravik::SqliteStore::createFile(path("Veri.db"), ravik::customerTableDef());
            ravik::SqliteStore::createFile(path("Ayar.db"), ravik::settingsTableDef());
            return;
        }
        ravik::PgStore::createTable(server, ravik::customerTableDef());
        ravik::PgStore::createTable(server, ravik::settingsTableDef());
        if (!linkToServer(dir.path(), server))
            qFatal("cannot write the connection file");
    }
    bool onServer() const { return !server.isEmpty(); }
    QString path(const QString& file) const { return dir.filePath(file); }
    // Where the store says a table of the folder is: its file, or its name on the server.
    QString where(const QString& file) const {
        return onServer() ? QFileInfo(file).completeBaseName() : path(file);
    }

    std::unique_ptr<ravik::Dataset> customers() const { return customerTable(dir.path()); }
    std::unique_ptr<ravik::Dataset> settings() const {
        auto t = std::make_unique<ravik::Dataset>(ravik::settingsTableDef());
        t->setDirectory(dir.path());
        t->open();
        return t;
    }
    // Customers stored with these names, in this order.
    void addCustomers(const QStringList& names) const {
        auto t = customers();
        for (const QString& n : names) {
            t->append();
            if (n.isEmpty())
                t->fieldByName("Tel1")->setAsString("0");
            else
                t->fieldByName("Isim")->setAsString(n);
            t->post();
        }
    }
    // The names stored, in storage order.
    QStringList storedNames() const {
        auto t = customers();
        QStringList names;
        for (t->first(); !t->eof(); t->next())
            names << t->fieldByName("Isim")->asString();
        return names;
    }
    // Runs SQL on a table file directly, as another program would; `blob` binds to every '?'.
    void sql(const QString& file, const QStringList& statements, const QByteArray& blob = {}) const;
};

// Another program's connection to a table file, closed with the object. Queries made from it
// must go before it does.
class OtherProgram {
public:
    explicit OtherProgram(const QString& path) : name_(QString("other-%1").arg(++made())) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name_);
        db.setDatabaseName(path);
        open_ = db.open();
    }
    ~OtherProgram() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool isOpen() const { return open_; }
    QSqlQuery query() const { return QSqlQuery(QSqlDatabase::database(name_, false)); }
    // SQLite's own check of the file: "ok", or what is wrong.
    QString integrity() const {
        QSqlQuery q = query();
        return q.exec("PRAGMA integrity_check") && q.next() ? q.value(0).toString()
                                                            : q.lastError().text();
    }

private:
    static int& made() {
        static int count = 0;
        return count;
    }
    QString name_;
    bool open_ = false;
};

// The statement as the server takes it: the tables' and fields' names quoted, since the server
// folds unquoted names to lower case, and the blob in place of each '?'.
inline QString forServer(QString sql, const QByteArray& blob) {
    for (const ravik::TableDef* def : {&ravik::customerTableDef(), &ravik::settingsTableDef()}) {
        QStringList names{def->sqlTable()};
        for (const ravik::FieldDef& f : def->fields)
            names << f.name;
        for (const QString& name : names)
            sql.replace(QRegularExpression("(?<![\\w\"'])" + name + "(?![\\w\"'])"),
                        '"' + name + '"');
    }
    return sql.replace('?', "decode('" + blob.toHex() + "', 'hex')");
}

inline void TempTables::sql(const QString& file, const QStringList& statements,
                            const QByteArray& blob) const {
    if (onServer()) {
        // One connection for all: one each would take longer than the statements.
        QStringList all;
        for (const QString& s : statements)
            all << forServer(s, blob);
        const QString error = serverSql(server, all.join(";\n"));
        QVERIFY2(error.isEmpty(), qPrintable(statements.join("; ") + ": " + error));
        return;
    }
    const OtherProgram other(path(file));
    QVERIFY(other.isOpen());
    for (const QString& s : statements) {
        QSqlQuery q = other.query();
        QVERIFY2(q.prepare(s), qPrintable(s));
        if (s.contains('?'))
            q.addBindValue(blob);
        QVERIFY2(q.exec(), qPrintable(s));
    }
}

// Records the after-events of a dataset by name, in order.
struct EventLog {
    QStringList events;
    explicit EventLog(ravik::Dataset* t) {
        using D = ravik::Dataset;
        QObject::connect(t, &D::afterInsert, t, [this] { events << "insert"; });
        QObject::connect(t, &D::afterEdit, t, [this] { events << "edit"; });
        QObject::connect(t, &D::afterPost, t, [this] { events << "post"; });
        QObject::connect(t, &D::afterCancel, t, [this] { events << "cancel"; });
        QObject::connect(t, &D::afterDelete, t, [this] { events << "delete"; });
    }
};

inline const char* stateName(ravik::Dataset::State s) {
    switch (s) {
    case ravik::Dataset::State::Inactive:
        return "inactive";
    case ravik::Dataset::State::Browse:
        return "browse";
    case ravik::Dataset::State::Edit:
        return "edit";
    case ravik::Dataset::State::Insert:
        return "insert";
    }
    return "?";
}
