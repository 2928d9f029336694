#pragma once

#include "data/SqliteStore.h"
#include "text/Errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace ravik::tools {

// strerror(errno) as text.
QString systemReason();

// The absolute path of an existing folder; throws Error when it is missing or not a folder.
QString existingFolder(const QString& arg);

// Creates a folder only its owner may enter (or leaves an existing one as it is).
void makePrivateFolder(const QString& path);
// Creates a new folder only its owner may enter; throws when it is there already.
void makeNewFolder(const QString& path);

// Writes a new file readable by its owner only. An existing regular file is replaced only when
// `replace` is set (a device, a FIFO or a symlink never is); the file appears whole or not at
// all. "-" is standard output.
void writePrivateFile(const QString& path, const QByteArray& bytes, bool replace);

// Copies the file `from` byte for byte into the new file `to` (mode 600).
void copyFileBytes(const QString& from, const QString& to);

// The status to end with: `status`, or 1 with a complaint when standard output could not be
// written (a full disk, a closed pipe), so a failed listing never passes for a good one.
int withOutputChecked(int status);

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

// Another program kept a table locked for longer than we wait.
class TableBusy : public Error {
public:
    using Error::Error;
};

// Copies the table file `from` into the new file `to` (mode 600) with SQLite's online backup:
// one consistent state even while another program writes to it, read in short steps so that
// its saves go through meanwhile. Throws TableBusy when another program holds it too long or
// changes it without a pause for as long as the copy takes, Error when it does not read.
void copyTable(const QString& from, const QString& to);

// While it lives, table files are opened as they are (their journal mode, no tables added):
// looking into a table, a backup above all, must not turn it into another one.
class FilesLeftAsTheyAre {
public:
    FilesLeftAsTheyAre() : before_(SqliteStore::leaveFilesAsTheyAre(true)) {}
    ~FilesLeftAsTheyAre() { SqliteStore::leaveFilesAsTheyAre(before_); }
    FilesLeftAsTheyAre(const FilesLeftAsTheyAre&) = delete;
    FilesLeftAsTheyAre& operator=(const FilesLeftAsTheyAre&) = delete;

private:
    bool before_;
};

// "ok" or the problems PRAGMA integrity_check reports, one a line.
QString integrityOf(const QString& path);

} // namespace ravik::tools
