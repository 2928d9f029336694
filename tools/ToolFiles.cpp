#include "ToolFiles.h"

#include "CommandLine.h"
#include "SignalCleanup.h"
#include "text/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravik::tools {

QString systemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString existingFolder(const QString& arg) {
    const QFileInfo dir(arg);
    const QString where = dir.absoluteFilePath();
    if (!dir.exists())
        throw Error(QStringLiteral("%1 does not exist").arg(shownName(where)));
    if (!dir.isDir())
        throw Error(QStringLiteral("%1 is not a folder").arg(shownName(where)));
    return QDir::cleanPath(where);
}

void makeNewFolder(const QString& path) {
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0)
        throw Error(
            QStringLiteral("Cannot create the folder %1: %2").arg(shownName(path), systemReason()));
}

void makePrivateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        throw Error(
            QStringLiteral("Cannot create the folder %1: %2").arg(shownName(path), systemReason()));
    if (!QFileInfo(path).isDir())
        throw Error(QStringLiteral("%1 is not a folder").arg(shownName(path)));
}

namespace {

// Writes all of `bytes`; false (errno set) when the system refuses.
bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

void writePrivateFile(const QString& path, const QByteArray& bytes, bool replace) {
    if (path == QLatin1String("-")) {
        if (!writeAll(STDOUT_FILENO, bytes))
            throw Error(QStringLiteral("Cannot write to standard output: %1").arg(systemReason()));
        return;
    }
    const QString target = QFileInfo(path).absoluteFilePath();
    const QByteArray targetName = QFile::encodeName(target);
    struct stat st {};
    if (::lstat(targetName.constData(), &st) == 0) {
        if (!replace)
            throw Error(
                QStringLiteral("%1 already exists; nothing was written (--force replaces it)")
                    .arg(shownName(target)));
        // A device or a FIFO would be replaced by a plain file, and a symlink by a copy.
        if (!S_ISREG(st.st_mode))
            throw Error(QStringLiteral("%1 is not a plain file; nothing was written (--force "
                                       "replaces only plain files)")
                            .arg(shownName(target)));
    }
    // Written beside the target under a name of its own first, so a full disk, a cut or another
    // export at the same time leaves no half file behind.
    QByteArray tempName = targetName + ".yaziliyor-XXXXXX";
    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0)
        throw Error(QStringLiteral("Cannot write %1: %2").arg(shownName(target), systemReason()));
    RemoveOnSignal made;
    made.add(QFile::decodeName(tempName));
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    QString why = ok ? QString() : systemReason();
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = systemReason();
    }
    if (ok) {
        // link() refuses an existing name, so a file appearing meanwhile is not replaced either.
        ok = replace ? ::rename(tempName.constData(), targetName.constData()) == 0
                     : ::link(tempName.constData(), targetName.constData()) == 0;
        if (!ok)
            why = systemReason();
        else if (replace)
            made.release();
    }
    made.removeNow();
    if (!ok)
        throw Error(QStringLiteral("Cannot write %1: %2").arg(shownName(target), why));
}

void copyFileBytes(const QString& from, const QString& to) {
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw Error(QStringLiteral("Cannot read %1: %2").arg(shownName(from), systemReason()));
    const QByteArray toName = QFile::encodeName(to);
    const int out = ::open(toName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const QString why = systemReason();
        ::close(in);
        throw Error(QStringLiteral("Cannot create %1: %2").arg(shownName(to), why));
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    QString why;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = QStringLiteral("Cannot read %1: %2").arg(shownName(from), systemReason());
            break;
        }
        if (n == 0) {
            if (::fsync(out) != 0)
                why = QStringLiteral("Cannot write %1: %2").arg(shownName(to), systemReason());
            break;
        }
        if (!writeAll(out, QByteArray::fromRawData(buffer.constData(), n))) {
            why = QStringLiteral("Cannot write %1: %2").arg(shownName(to), systemReason());
            break;
        }
    }
    ::close(in);
    if (::close(out) != 0 && why.isEmpty())
        why = QStringLiteral("Cannot write %1: %2").arg(shownName(to), systemReason());
    if (!why.isEmpty()) {
        ::unlink(toName.constData());
        throw Error(why);
    }
}

int withOutputChecked(int status) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status;
    const QString reason = errno ? systemReason() : QString();
    complainAs(QStringLiteral("cannot write to standard output") +
               (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
    return status != 0 ? status : 1;
}

SqliteFile::SqliteFile(const QString& path, int flags) {
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString why = db_ ? lastError() : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error(QStringLiteral("Cannot open %1: %2").arg(shownName(path), why));
    }
    // The program may be saving a record: wait for it rather than fail.
    sqlite3_busy_timeout(db_, 10000);
}

SqliteFile::~SqliteFile() {
    sqlite3_close(db_);
}

QString SqliteFile::lastError() const {
    return QString::fromUtf8(sqlite3_errmsg(db_));
}

namespace {

// A save waits for a read of the table to end and gives up after a few seconds: each step is a
// read of its own, short even on a slow disk.
constexpr int kPagesPerStep = 128;
// A change between steps starts the copy again (it keeps one consistent state of the table);
// a table saved to without a pause never gets copied, and this says when to stop trying.
constexpr int kMaxRestarts = 10;

// For tests: each page read takes this many milliseconds longer, as on a slow disk.
int slowPageMs() {
    static const int ms = qEnvironmentVariableIntValue("RAVIK_COPY_PAGE_MS");
    return ms;
}

// Runs the backup `b` to its end; `restarts` counts the times a change started it again (more
// than kMaxRestarts: given up). Returns the last step's status.
int copyInSteps(sqlite3_backup* b, sqlite3* source, int& restarts) {
    int copied = 0;
    for (int busyTries = 0;;) {
        const bool slow = slowPageMs() > 0;
        // The slow disk's read lasts as long as the step's pages take to read.
        if (slow)
            sqlite3_exec(source, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                         nullptr);
        const int rc = sqlite3_backup_step(b, kPagesPerStep);
        const int now = sqlite3_backup_pagecount(b) - sqlite3_backup_remaining(b);
        const bool restarted = rc == SQLITE_OK && now <= copied && copied > 0;
        if (slow) {
            sqlite3_sleep(slowPageMs() * (restarted || now < copied ? now : now - copied));
            sqlite3_exec(source, "COMMIT", nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (++busyTries == 100)
                return rc;
            sqlite3_sleep(100);
            continue;
        }
        if (rc != SQLITE_OK)
            return rc;
        if (restarted) {
            if (++restarts > kMaxRestarts)
                return rc;
            // Saves come in bursts: give this one time to end before starting again.
            sqlite3_sleep(std::min(100 * restarts, 1000));
        }
        copied = now;
        // Lets a save that waits for this read in before the next step.
        sqlite3_sleep(2);
    }
}

} // namespace

void copyTable(const QString& from, const QString& to) {
    if (!QFileInfo(from).isFile())
        throw Error(QStringLiteral("%1 does not exist").arg(shownName(from)));
    if (QFileInfo::exists(to))
        throw Error(QStringLiteral("%1 already exists; nothing was written").arg(shownName(to)));
    // Read-write, so a journal left by a crash is rolled back before copying.
    SqliteFile source(from, SQLITE_OPEN_READWRITE);
    // The file is made here first so it has the owner-only mode from the start.
    const QByteArray toName = QFile::encodeName(to);
    const int fd = ::open(toName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Error(QStringLiteral("Cannot create %1: %2").arg(shownName(to), systemReason()));
    ::close(fd);
    try {
        SqliteFile target(to, SQLITE_OPEN_READWRITE);
        sqlite3_backup* b = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
        if (!b)
            throw Error(
                QStringLiteral("Cannot copy %1: %2").arg(shownName(from), target.lastError()));
        int restarts = 0;
        const int rc = copyInSteps(b, source.handle(), restarts);
        sqlite3_backup_finish(b);
        // A copy of a table in WAL mode is one too: every copy is a single file, as the
        // program keeps its tables, whatever mode the original is in.
        if (rc == SQLITE_DONE && sqlite3_exec(target.handle(), "PRAGMA journal_mode=DELETE",
                                              nullptr, nullptr, nullptr) != SQLITE_OK)
            throw Error(
                QStringLiteral("Cannot copy %1: %2").arg(shownName(from), target.lastError()));
        if (restarts > kMaxRestarts)
            throw TableBusy(QStringLiteral("%1 changed %2 times while it was being copied; no "
                                           "copy was made, so that no save had to wait for it. "
                                           "Try again when fewer records are being saved")
                                .arg(shownName(from))
                                .arg(restarts));
        const QString why = QStringLiteral("Cannot copy %1: %2")
                                .arg(shownName(from), QString::fromUtf8(sqlite3_errstr(rc)));
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            throw TableBusy(why);
        if (rc != SQLITE_DONE)
            throw Error(why);
    } catch (...) {
        QFile::remove(to);
        throw;
    }
}

QString integrityOf(const QString& path) {
    SqliteFile db(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.handle(), "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
        return db.lastError();
    QStringList lines;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        lines << db.lastError();
    return lines.join(QLatin1Char('\n'));
}

} // namespace ravik::tools
