#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace ravik::tools {

// The absolute path of an existing folder; throws Error when it is missing or not a folder.
QString existingFolder(const QString& arg);

// Creates a folder only its owner may enter (or leaves an existing one as it is).
void makePrivateFolder(const QString& path);

// Writes a new file readable by its owner only. An existing file is replaced only when
// `replace` is set; the file appears whole or not at all.
void writePrivateFile(const QString& path, const QByteArray& bytes, bool replace);

// An SQLite connection that closes itself; throws Error naming `path` when it cannot open.
class SqliteFile {
public:
    SqliteFile(const QString& path, int flags);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;
    sqlite3* handle() const { return db_; }
    // SQLite's words for the last failure.
    QString lastError() const;

private:
    sqlite3* db_ = nullptr;
};

// Copies the table file `from` into the new file `to` (mode 600) with SQLite's online backup:
// one consistent state even while another program writes to it.
void copyTable(const QString& from, const QString& to);

// "ok" or the problems PRAGMA integrity_check reports, one a line.
QString integrityOf(const QString& path);

} // namespace ravik::tools
