/*
 * Decides for each data folder whether its tables are local SQLite files or live on a PostgreSQL
 * server named by the folder's connection file, and routes every table operation that way. of()
 * reads that file once. Each later method branches on onServer(), so the server string alone picks
 * the backend. store() returns an unopened store, and location() gives what its open() takes.
 */
#include "CardFolder.h"

#include "PgStore.h"
#include "SqliteStore.h"
#include "text/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace ravik {

CardFolder CardFolder::of(const QString& dir) {
    CardFolder folder{dir, {}};
    // An empty dir leaves the bare file name, which is resolved against the current directory, the
    // same way location() treats table files.
    const QString path = dir.isEmpty() ? kServerFile : QDir(dir).filePath(kServerFile);
    QFile file(path);
    // No connection file: server stays empty and the folder keeps its tables as files.
    if (!file.exists())
        return folder;
    // It may name a password; another user of the machine must not read it.
    if (file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
        throw Error(QStringLiteral("%1 is readable by other users of this machine; make it "
                                   "readable by its owner only (chmod 600 %1)")
                        .arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    // Trimmed so that a trailing newline is not part of the connection string. A file holding only
    // whitespace is refused, because an empty server would silently mean files.
    folder.server = QString::fromUtf8(file.readAll()).trimmed();
    if (folder.server.isEmpty())
        throw Error(QStringLiteral("%1 names no server").arg(path));
    return folder;
}

std::unique_ptr<Store> CardFolder::store(const TableDef& def) const {
    if (onServer())
        return std::make_unique<PgStore>(def);
    return std::make_unique<SqliteStore>(def);
}

QString CardFolder::location(const TableDef& def) const {
    if (onServer())
        return server;
    return dir.isEmpty() ? def.fileName : QDir(dir).filePath(def.fileName);
}

QString CardFolder::tableName(const TableDef& def) const {
    return onServer() ? def.sqlTable() : def.fileName;
}

bool CardFolder::holds(const TableDef& def) const {
    return onServer() ? PgStore::hasTable(server, def) : QFile::exists(location(def));
}

QStringList CardFolder::filesBeside() const {
    QStringList files;
    // Only a server folder checks for these files. In a file folder they are the tables
    // themselves.
    if (onServer())
        for (const TableDef* def : {&customerTableDef(), &settingsTableDef()})
            if (QFileInfo::exists(QDir(dir).filePath(def->fileName)))
                files << def->fileName;
    return files;
}

void CardFolder::create(const TableDef& def) const {
    if (onServer())
        PgStore::createTable(server, def);
    else
        SqliteStore::createFile(location(def), def);
}

void CardFolder::remove(const TableDef& def) const {
    if (onServer())
        PgStore::dropTable(server, def);
    else
        QFile::remove(location(def));
}

} // namespace ravik
