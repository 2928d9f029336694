#include "Backup.h"

#include "CardCopy.h"
#include "Check.h"
#include "CommandLine.h"
#include "Erasures.h"
#include "SignalCleanup.h"
#include "ToolFiles.h"
#include "data/FolderLock.h"
#include "data/SqliteStore.h"
#include "data/TableDef.h"
#include "data/TableError.h"
#include "text/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace ravik::tools {

namespace {

const QString kStampFormat = QStringLiteral("yyyy-MM-dd_HHmmss");
const QString kJournal = QStringLiteral("-journal");
// A restored table's name while it is copied in beside the current one.
const QString kIncoming = QStringLiteral(".geliyor");
// Where a restore sets the current tables aside.
const QString kAside = QStringLiteral("Kenara");
// Names the second place for backups, in the data folder.
const QString kSecondPlaceFile = QStringLiteral("IkinciYer.conf");
// How long a backup waits for another backup or a restore to finish.
constexpr int kBackupWaitMs = 10 * 60 * 1000;

QList<const TableDef*> tableDefs() {
    return {&customerTableDef(), &settingsTableDef()};
}

// The time in a name this tool gives: a stamp, perhaps with "-2", "-3" ... after it.
QDateTime stampOf(const QString& name) {
    const qsizetype n = kStampFormat.size();
    if (name.size() > n &&
        (name[n] != QLatin1Char('-') ||
         !std::all_of(name.begin() + n + 1, name.end(), [](QChar c) { return c.isDigit(); }) ||
         name.size() == n + 1))
        return {};
    return QDateTime::fromString(name.left(n), kStampFormat);
}

// A free folder name for `now` in `parent`: a second copy in the same second gets "-2".
QString freeStampedName(const QString& parent, const QDateTime& now) {
    const QString stamp = now.toString(kStampFormat);
    QString name = stamp;
    for (int n = 2; QFileInfo::exists(QDir(parent).filePath(name)) ||
                    QFileInfo::exists(QDir(parent).filePath(QLatin1Char('.') + name));
         ++n)
        name = stamp + QStringLiteral("-%1").arg(n);
    return name;
}

// Removes what this tool puts into a backup folder (the tables, their journals and the files
// SQLite keeps beside a table in WAL mode while reading it), then the folder when that left it
// empty. Never follows a symlink: not the folder, not a file in it.
void removeBackupFolder(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    for (const TableDef* def : tableDefs())
        for (const QString& name :
             {def->fileName, def->fileName + kJournal, def->fileName + QStringLiteral("-wal"),
              def->fileName + QStringLiteral("-shm")}) {
            const QByteArray native = QFile::encodeName(name);
            struct stat st {};
            if (::fstatat(fd, native.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode))
                ::unlinkat(fd, native.constData(), 0);
        }
    ::close(fd);
    ::rmdir(QFile::encodeName(path).constData());
}

bool isRealFolder(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A backup cut short (killed, power lost) leaves its hidden folder, and so does the removal of
// an old one (it is hidden before it is emptied); with the backup lock held no backup is filling
// or removing one, so each is a leftover. The same holds for the tables a restore sets aside.
void removePartialBackups(const QString& parent) {
    const QDir folder(parent);
    for (const QString& name :
         folder.entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot))
        if (name.startsWith(QLatin1Char('.')) && stampOf(name.mid(1)).isValid() &&
            isRealFolder(folder.filePath(name))) {
            removeBackupFolder(folder.filePath(name));
            // A removal cut short in a backup holding files of the user's: they stay in sight.
            if (QFileInfo::exists(folder.filePath(name)) &&
                !QFileInfo::exists(folder.filePath(name.mid(1))))
                QDir().rename(folder.filePath(name), folder.filePath(name.mid(1)));
        }
}

// What a restore cut short by a kill or a power cut left: the incoming tables beside the
// current ones, and a half-filled folder of tables set aside. With the backups' lock held no
// restore is under way, so each is a leftover; the tables in place were never touched.
void removeRestoreLeftovers(const QString& dir) {
    for (const TableDef* def : tableDefs())
        for (const QString& name :
             {def->fileName + kIncoming, def->fileName + kIncoming + kJournal}) {
            struct stat st {};
            const QByteArray native = QFile::encodeName(QDir(dir).filePath(name));
            if (::lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode))
                ::unlink(native.constData());
        }
    removePartialBackups(QDir(dir).filePath(kAside));
}

// Holds the backups of `dir` for one backup or restore at a time; makes Yedekler when missing.
std::unique_ptr<FolderLock> lockBackups(const QString& dir, int waitMs) {
    const QString parent = backupFolder(dir);
    makePrivateFolder(parent);
    return std::make_unique<FolderLock>(parent, FolderLock::Mode::Exclusive, waitMs);
}

// A server that cannot be reached, or holds no card file yet, gets no Yedekler made for it.
void requireServerTables(const QString& dir) {
    const CardFolder folder = CardFolder::of(dir);
    if (!folder.onServer())
        return;
    for (const TableDef* def : tableDefs())
        folder.store(*def)->open(folder.location(*def));
}

Error busyError(const QString& dir) {
    return Error(QStringLiteral("Another backup or restore of %1 is running; try again when it "
                                "has finished")
                     .arg(shownName(dir)));
}

// Removes the backup `name`: hidden first, so that one cut short is never listed with a table
// missing, and the next backup clears what is left.
void removeOldBackup(const QString& parent, const QString& name) {
    const QString hidden = QDir(parent).filePath(QLatin1Char('.') + name);
    if (QFileInfo::exists(hidden) || !QDir().rename(QDir(parent).filePath(name), hidden))
        return; // kept for now; the next backup tries again
    removeBackupFolder(hidden);
    // Other files of the user's kept it: it goes back under its own name.
    if (QFileInfo::exists(hidden))
        QDir().rename(hidden, QDir(parent).filePath(name));
}

// Drops the backups in `parent` that the rotation no longer keeps at `now`, never `spared`.
void pruneBackups(const QString& parent, const QDateTime& now, const QString& spared) {
    const QList<BackupInfo> all = listBackupsIn(parent);
    QList<QDateTime> times;
    for (const BackupInfo& b : all)
        times.append(b.taken);
    QList<bool> kept = backupsKept(times, now);
    // While Ayar.db is damaged the newest sound copy of it stays, however old.
    if (!all.isEmpty() && !all.last().withSettings)
        for (qsizetype i = all.size() - 1; i >= 0; --i)
            if (all[i].withSettings) {
                kept[i] = true;
                break;
            }
    for (int i = 0; i < all.size(); ++i)
        if (!kept[i] && all[i].name != spared)
            removeOldBackup(parent, all[i].name);
}

// Copies the backup `from` into the folder `parent` under its own name, whole or not at all.
void copyBackupInto(const BackupInfo& from, const QString& parent) {
    const QString partial = QDir(parent).filePath(QLatin1Char('.') + from.name);
    RemoveOnSignal made;
    made.add(partial);
    makeNewFolder(partial);
    try {
        for (const TableDef* def : tableDefs()) {
            const QString source = QDir(from.path).filePath(def->fileName);
            if (!QFileInfo::exists(source))
                continue;
            const QString to = QDir(partial).filePath(def->fileName);
            made.add(to);
            made.add(to + kJournal);
            copyTable(source, to);
        }
        if (std::rename(QFile::encodeName(partial).constData(),
                        QFile::encodeName(QDir(parent).filePath(from.name)).constData()) != 0)
            throw Error(QStringLiteral("Cannot create %1: %2")
                            .arg(shownName(QDir(parent).filePath(from.name)), systemReason()));
    } catch (...) {
        made.removeNow();
        throw;
    }
    made.release();
}

QString onTheTablesDisk(const QString& place) {
    return QStringLiteral("The second place %1 is on the disk of the tables: it keeps the backups "
                          "from a mistake, not from that disk dying")
        .arg(shownName(place));
}

// Copies the backups of `dir` that its second place lacks into it, then drops there those the
// rotation no longer keeps; with the backups' lock held. What goes wrong is a warning: the
// backups in Yedekler are made. `quiet`: a place away, or on the tables' disk, goes unsaid.
QStringList copyToSecondPlace(const QString& dir, const QDateTime& now, bool quiet) {
    QString place;
    try {
        place = secondPlace(dir);
    } catch (const Error& e) {
        return {QStringLiteral("The second place is not known: %1").arg(e.message())};
    }
    if (place.isEmpty())
        return {};
    const QByteArray native = QFile::encodeName(place);
    struct stat st {
    }, tables{};
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (quiet)
            return {};
        return {QStringLiteral("The second place %1 is not there (a disk not plugged in or not "
                               "mounted?); the backups are in %2 only, and are copied there too "
                               "once it is")
                    .arg(shownName(place), shownName(backupFolder(dir)))};
    }
    QStringList warnings;
    if (!quiet && ::stat(QFile::encodeName(dir).constData(), &tables) == 0 &&
        tables.st_dev == st.st_dev)
        warnings << onTheTablesDisk(place);
    try {
        // Two counters may share one disk for it.
        const FolderLock lock(place, FolderLock::Mode::Exclusive, kBackupWaitMs);
        if (!lock.locked())
            throw Error(QStringLiteral("another backup kept it busy"));
        removePartialBackups(place);
        QSet<QString> there;
        for (const BackupInfo& b : listBackupsIn(place))
            there.insert(b.name);
        for (const BackupInfo& b : listBackups(dir))
            if (!there.contains(b.name))
                copyBackupInto(b, place);
        pruneBackups(place, now, {});
    } catch (const Error& e) {
        warnings << QStringLiteral("The backups could not all be copied to the second place %1: "
                                   "%2")
                        .arg(shownName(place), e.message());
    }
    return warnings;
}

// The work of a backup, with the backups' lock held.
BackupInfo backupLocked(const QString& dir, const QDateTime& now) {
    const QString parent = backupFolder(dir);
    removePartialBackups(parent);
    if (!CardFolder::of(dir).onServer())
        removeRestoreLeftovers(dir);
    const QString name = freeStampedName(parent, now);
    // Filled under a hidden name, so a cut-short backup is never listed as one.
    const QString partial = QDir(parent).filePath(QStringLiteral(".") + name);
    RemoveOnSignal made;
    made.add(partial);
    makeNewFolder(partial);
    QString settingsLeftOut;
    try {
        const CardFolder folder = CardFolder::of(dir);
        for (const TableDef* def : tableDefs()) {
            const QString to = QDir(partial).filePath(def->fileName);
            made.add(to);
            made.add(to + kJournal);
            if (!folder.onServer()) {
                if (def != &settingsTableDef()) {
                    copyTable(QDir(dir).filePath(def->fileName), to);
                    continue;
                }
                // Only the reminder's settings: a fault there must not cost the customers
                // their backup.
                try {
                    copyTable(QDir(dir).filePath(def->fileName), to);
                    QStringList problems;
                    if (!tableSound(partial, *def, problems))
                        throw Error(problems.first());
                } catch (const TableBusy&) {
                    throw;
                } catch (const Error& e) {
                    settingsLeftOut = e.message();
                    QFile::remove(to);
                }
                continue;
            }
            // A server's card file comes into table files of the same kind, so that it can
            // be restored into a folder of its own or copied back to a server.
            const CardFolder into{partial, {}};
            into.create(*def);
            copyRows(folder, into, *def);
        }
        QStringList problems;
        if (!tableSound(partial, customerTableDef(), problems))
            throw Error(problems.first());
    } catch (...) {
        made.removeNow();
        throw;
    }
    const QString final = QDir(parent).filePath(name);
    if (!QDir().rename(partial, final)) {
        made.removeNow();
        throw Error(QStringLiteral("Cannot create the backup %1").arg(shownName(final)));
    }
    made.release();

    pruneBackups(parent, now, name);
    BackupInfo result{name, final, now, true, {}};
    if (!settingsLeftOut.isEmpty()) {
        result.withSettings = false;
        const std::optional<BackupInfo> sound = newestBackupWith(dir, settingsTableDef().fileName);
        result.warnings << QStringLiteral("%1 was left out of this backup, which holds %2 only: "
                                          "%3. %4")
                               .arg(settingsTableDef().fileName, customerTableDef().fileName,
                                    settingsLeftOut,
                                    sound ? QStringLiteral("The newest backup holding it is %1; "
                                                           "'ravikpro-tables restore --only %2 %3 "
                                                           "%1' puts it back")
                                                .arg(sound->name, settingsTableDef().fileName,
                                                     quotedArg(dir))
                                          : QStringLiteral("No backup holds it"));
    }
    result.warnings << copyToSecondPlace(dir, now, false);
    return result;
}

} // namespace

QString backupFolder(const QString& dir) {
    return QDir(dir).filePath(QStringLiteral("Yedekler"));
}

QList<BackupInfo> listBackups(const QString& dir) {
    return listBackupsIn(backupFolder(dir));
}

QList<BackupInfo> listBackupsIn(const QString& parent) {
    QList<BackupInfo> found;
    // None made yet is no backups; one that cannot be read is not: the launcher would make new,
    // empty tables beside the backups it did not see.
    const QByteArray native = QFile::encodeName(parent);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        if (errno == ENOENT)
            return found;
        throw Error(QStringLiteral("Cannot read the backups in %1: %2")
                        .arg(shownName(parent), systemReason()));
    }
    if (!S_ISDIR(st.st_mode))
        throw Error(QStringLiteral("%1 is not a folder, so no backup can be read from it or made "
                                   "in it; move it aside")
                        .arg(shownName(parent)));
    if (DIR* d = ::opendir(native.constData()))
        ::closedir(d);
    else
        throw Error(QStringLiteral("Cannot read the backups in %1: %2")
                        .arg(shownName(parent), systemReason()));
    const QDir folder(parent);
    for (const QFileInfo& entry :
         folder.entryInfoList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        const QString name = entry.fileName();
        const QDateTime taken = stampOf(name);
        // A folder whose tables are gone (removed, its other contents kept) is no backup.
        if (!taken.isValid() || !isRealFolder(entry.filePath()) ||
            !QFileInfo::exists(QDir(entry.filePath()).filePath(customerTableDef().fileName)))
            continue;
        found.append(
            {name,
             entry.absoluteFilePath(),
             taken,
             QFileInfo::exists(QDir(entry.filePath()).filePath(settingsTableDef().fileName)),
             {}});
    }
    std::sort(found.begin(), found.end(), [](const BackupInfo& a, const BackupInfo& b) {
        return a.taken != b.taken ? a.taken < b.taken : a.name < b.name;
    });
    return found;
}

QList<bool> backupsKept(const QList<QDateTime>& taken, const QDateTime& now) {
    // Newest first, so the first seen of a day or a week is its newest.
    QList<int> order(taken.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return taken[a] > taken[b]; });
    QList<bool> kept(taken.size(), false);
    QSet<QDate> days;
    QSet<int> weeks;
    const QDateTime dayAgo = now.addSecs(-24 * 60 * 60);
    for (int i : order) {
        // Dated ahead by a wrong clock: kept, and it takes no day or week of the rotation, so
        // it is never the reason a backup made with the right clock goes.
        if (taken[i] > now) {
            kept[i] = true;
            continue;
        }
        // A backup made by hand after a mistake must not take the morning's copy away.
        if (taken[i] >= dayAgo)
            kept[i] = true;
        const QDate day = taken[i].date();
        if (!days.contains(day) && days.size() < 7) {
            days.insert(day);
            kept[i] = true;
        }
        int year = 0;
        const int week = day.weekNumber(&year);
        if (!weeks.contains(year * 100 + week) && weeks.size() < 4) {
            weeks.insert(year * 100 + week);
            kept[i] = true;
        }
    }
    return kept;
}

BackupInfo makeBackup(const QString& dir, const QDateTime& now) {
    requireServerTables(dir);
    const auto lock = lockBackups(dir, kBackupWaitMs);
    if (!lock->locked())
        throw busyError(dir);
    return backupLocked(dir, now);
}

std::optional<BackupInfo> makeDailyBackup(const QString& dir, const QDateTime& now,
                                          QStringList* warnings) {
    requireServerTables(dir);
    const auto lock = lockBackups(dir, 0);
    if (!lock->locked())
        return std::nullopt;
    if (!backupDue(dir, now)) {
        // The disk for the second place plugged in since: today's backup goes there now.
        const QStringList said = copyToSecondPlace(dir, now, true);
        if (warnings)
            *warnings << said;
        return std::nullopt;
    }
    return backupLocked(dir, now);
}

QString secondPlace(const QString& dir) {
    QFile f(QDir(dir).filePath(kSecondPlaceFile));
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("Cannot read %1: %2").arg(shownName(f.fileName()), f.errorString()));
    return QString::fromUtf8(f.readLine()).trimmed();
}

void setSecondPlace(const QString& dir, const QString& place) {
    const QString file = QDir(dir).filePath(kSecondPlaceFile);
    if (place.isEmpty()) {
        if (QFileInfo::exists(file) && !QFile::remove(file))
            throw Error(QStringLiteral("Cannot remove %1").arg(shownName(file)));
        return;
    }
    const QString folder = existingFolder(place);
    if (folder == QDir::cleanPath(QFileInfo(backupFolder(dir)).absoluteFilePath()) ||
        folder == QDir::cleanPath(QFileInfo(dir).absoluteFilePath()))
        throw Error(QStringLiteral("%1 is the tables' own folder; name a folder on another disk")
                        .arg(shownName(folder)));
    writePrivateFile(file, folder.toUtf8() + '\n', true);
}

bool backupDue(const QString& dir, const QDateTime& now) {
    // Calendar days: a backup in the future (a wrong clock) is no backup of today.
    const QList<BackupInfo> all = listBackups(dir);
    return std::none_of(all.begin(), all.end(),
                        [&](const BackupInfo& b) { return b.taken.date() == now.date(); });
}

QStringList futureBackupWarnings(const QString& dir, const QDateTime& now) {
    QStringList warnings;
    for (const BackupInfo& b : listBackups(dir))
        if (b.taken.date() > now.date())
            warnings << QStringLiteral("The backup %1 is dated in the future; the computer's "
                                       "clock was wrong when it was made (it is kept as it is)")
                            .arg(b.name);
    return warnings;
}

std::optional<BackupInfo> newestBackupWith(const QString& dir, const QString& table) {
    const QList<BackupInfo> all = listBackups(dir);
    for (qsizetype i = all.size() - 1; i >= 0; --i)
        if (table != settingsTableDef().fileName || all[i].withSettings)
            return all[i];
    return std::nullopt;
}

RestoreInfo restoreBackup(const QString& dir, const QString& backup, const QDateTime& now,
                          const QString& only) {
    QList<const TableDef*> defs;
    for (const TableDef* def : tableDefs())
        if (only.isEmpty() || only == def->fileName)
            defs.append(def);
    if (defs.isEmpty())
        throw UsageError(
            QStringLiteral("--only takes %1 or %2, not %3")
                .arg(customerTableDef().fileName, settingsTableDef().fileName, shownName(only)));
    // Only the name of a backup: a path could be anything, the tables themselves included.
    const auto find = [&] {
        for (const BackupInfo& b : listBackups(dir)) {
            if (b.name != backup)
                continue;
            if (!b.withSettings && defs.contains(&settingsTableDef()))
                throw Error(QStringLiteral("The backup %1 holds %2 only (%3 was damaged or "
                                           "missing when it was made); 'restore --only %2' puts "
                                           "back its %2")
                                .arg(shownName(backup), customerTableDef().fileName,
                                     settingsTableDef().fileName));
            return b.path;
        }
        throw Error(QStringLiteral("There is no backup %1 (ravikpro-tables backups %2 lists them)")
                        .arg(shownName(backup), quotedArg(dir)));
    };
    find();
    if (CardFolder::of(dir).onServer())
        throw Error(QStringLiteral("%1 keeps its tables on a server; a backup is not put back "
                                   "there over them. It is a folder of table files: open it "
                                   "with 'ravikpro-tables copy %2 NEWDIR' into an empty folder "
                                   "(or into a folder naming an empty database on the server)")
                        .arg(shownName(dir), quotedArg(QDir(backupFolder(dir)).filePath(backup))));
    const auto backupsLock = lockBackups(dir, kBackupWaitMs);
    if (!backupsLock->locked())
        throw busyError(dir);
    const QString from = find();
    for (const TableDef* def : defs) {
        QStringList problems;
        if (!tableSound(from, *def, problems))
            throw Error(problems.first());
    }
    const FolderLock tablesLock(dir, FolderLock::Mode::Exclusive, 0);
    if (!tablesLock.locked())
        throw Error(QStringLiteral("RavikPro is running on %1; close it, then restore")
                        .arg(shownName(dir)));

    removeRestoreLeftovers(dir);
    RestoreInfo info;
    // Read before the tables move: an erased customer must not come back with the backup.
    std::vector<Trash::Erasure> erasures;
    if (defs.contains(&customerTableDef()))
        erasures = knownErasures(dir, info.unread);
    RemoveOnSignal made;
    QString filling;
    QStringList targets, incoming;
    QList<bool> damaged;
    try {
        // The tables arrive whole under temporary names first, so a failure leaves the pair as
        // it was.
        for (const TableDef* def : defs) {
            targets.append(QDir(dir).filePath(def->fileName));
            incoming.append(targets.last() + kIncoming);
            QFile::remove(incoming.last());
            made.add(incoming.last());
            made.add(incoming.last() + kJournal);
            copyTable(QDir(from).filePath(def->fileName), incoming.last());
            if (def == &customerTableDef())
                info.erasedAgain = obeyErasures(incoming.last(), erasures);
        }

        const QString asideParent = QDir(dir).filePath(kAside);
        if (!QFileInfo::exists(asideParent))
            made.add(asideParent);
        makePrivateFolder(asideParent);
        const QString stamp = freeStampedName(asideParent, now);
        info.aside = QDir(asideParent).filePath(stamp);
        // Filled under a hidden name: a kill meanwhile leaves no part that looks whole.
        filling = QDir(asideParent).filePath(QLatin1Char('.') + stamp);
        made.add(filling);
        makeNewFolder(filling);
        for (qsizetype k = 0; k < targets.size(); ++k) {
            damaged.append(false);
            if (!QFileInfo::exists(targets[k]))
                continue;
            const QString to = QDir(filling).filePath(defs[k]->fileName);
            made.add(to);
            made.add(to + kJournal);
            try {
                copyTable(targets[k], to);
                continue;
            } catch (const TableBusy&) {
                throw; // a program that ignores our lock is writing: no damage, no restore
            } catch (const Error& e) {
                // The day a restore is needed SQLite may not read the table at all: its bytes
                // are kept as they are, with the journal beside it.
                info.keptAsBytes << QStringLiteral("%1 (%2)").arg(defs[k]->fileName, e.message());
            }
            damaged.last() = true;
            QFile::remove(to);
            copyFileBytes(targets[k], to);
            if (QFileInfo::exists(targets[k] + kJournal))
                copyFileBytes(targets[k] + kJournal, to + kJournal);
        }
        for (qsizetype k = 0; k < targets.size(); ++k)
            if (!damaged[k] && QFileInfo::exists(targets[k] + kJournal))
                throw Error(QStringLiteral("%1 is being written; close the program that writes "
                                           "it and try again")
                                .arg(shownName(targets[k])));
    } catch (...) {
        made.removeNow();
        throw;
    }
    {
        const SignalsHeld held;
        if (std::rename(QFile::encodeName(filling).constData(),
                        QFile::encodeName(info.aside).constData()) != 0) {
            const QString reason = systemReason();
            made.removeNow();
            throw Error(QStringLiteral("Cannot create %1: %2").arg(shownName(info.aside), reason));
        }
        made.add(info.aside);
        for (const TableDef* def : defs)
            for (const QString& name : {def->fileName, def->fileName + kJournal})
                made.add(QDir(info.aside).filePath(name));
        for (qsizetype k = 0; k < targets.size(); ++k) {
            // A journal of the old table would be played back into the restored one.
            if (damaged[k])
                QFile::remove(targets[k] + kJournal);
            if (std::rename(QFile::encodeName(incoming[k]).constData(),
                            QFile::encodeName(targets[k]).constData()) != 0) {
                const QString reason = systemReason();
                if (k == 0) {
                    made.removeNow();
                    throw Error(
                        QStringLiteral("Cannot replace %1: %2").arg(shownName(targets[k]), reason));
                }
                // The first table is in place already: what it replaced stays set aside.
                for (qsizetype rest = k; rest < incoming.size(); ++rest)
                    QFile::remove(incoming[rest]);
                made.release();
                throw Error(QStringLiteral("Cannot replace %1: %2; the tables replaced so far are "
                                           "in %3")
                                .arg(shownName(targets[k]), reason, shownName(info.aside)));
            }
        }
        made.release();
    }
    return info;
}

namespace {

void warnOfFutureBackups(const QString& dir) {
    for (const QString& w : futureBackupWarnings(dir, QDateTime::currentDateTime()))
        complain(QStringLiteral("ravikpro-tables: warning: ") + w);
}

const QString kBackupUsage = QStringLiteral(
    "usage: ravikpro-tables backup [--daily] DIR\n"
    "  Copies Veri.db and Ayar.db of the folder DIR into DIR/Yedekler/<date_time>/ (for a\n"
    "  folder whose Sunucu.conf names a server: its tables there, as they were when the backup\n"
    "  began, into the same files), then keeps every backup of the last 24 hours and the\n"
    "  newest of each of the last 7 days and of each of the last 4 weeks. Safe while RavikPro\n"
    "  runs: the tables are read in short steps that let its saves in; a table saved to\n"
    "  without a pause for as long as the copy takes gets no backup this time, and the backup\n"
    "  fails. Waits while another backup or a restore of DIR runs.\n"
    "  --daily  only when no backup was made today (and none is being made now); exits with\n"
    "           status 3 when the server cannot be reached or holds no tables yet");
const QString kRestoreUsage = QStringLiteral(
    "usage: ravikpro-tables restore [--only Veri.db|Ayar.db] DIR BACKUP\n"
    "  Puts the backup BACKUP (a name that 'backups DIR' lists) in place of the tables in\n"
    "  DIR. The current tables are first set aside into DIR/Kenara/<date_time>/ and never\n"
    "  deleted; a table SQLite cannot read is set aside byte for byte. Refused while\n"
    "  RavikPro runs on DIR, and for a folder on a server: 'copy DIR/Yedekler/BACKUP NEWDIR'\n"
    "  makes a card file of the backup in an empty folder, or on an empty database.\n"
    "  --only TABLE  puts back that table alone (Veri.db: the customers; Ayar.db: the\n"
    "                reminder's settings) and leaves the other as it is");
const QString kBackupsUsage = QStringLiteral(
    "usage: ravikpro-tables backups DIR\n"
    "  Lists the backups in DIR/Yedekler, oldest first: name, date and time, and 'Veri.db\n"
    "  only' after one made while Ayar.db was missing or damaged.");

const QString kSecondPlaceUsage = QStringLiteral(
    "usage: ravikpro-tables second-place [--set PLACE | --none] DIR\n"
    "  Prints the second place of the backups of DIR, a folder on another disk (a USB disk)\n"
    "  each backup is also copied into, kept by the same rotation: the day the disk of the\n"
    "  tables dies, its backups go with it. Name a folder on that disk, not the point it is\n"
    "  mounted on, so that nothing is written there while it is away; a place away is a\n"
    "  warning, and what it lacks is copied once it is back.\n"
    "  --set PLACE  names the existing folder PLACE (a warning when it is on the disk of\n"
    "               the tables)\n"
    "  --none       names none");
const Syntax kSecondPlaceSyntax{QStringLiteral("second-place"), kSecondPlaceUsage,
                                {QStringLiteral("--none")},     1,
                                QStringLiteral("one folder"),   {QStringLiteral("--set")}};
const Syntax kBackupSyntax{QStringLiteral("backup"),
                           kBackupUsage,
                           {QStringLiteral("--daily")},
                           1,
                           QStringLiteral("one folder")};
const Syntax kRestoreSyntax{
    QStringLiteral("restore"), kRestoreUsage, {}, 2, QStringLiteral("a folder and a backup"),
    {QStringLiteral("--only")}};
const Syntax kBackupsSyntax{
    QStringLiteral("backups"), kBackupsUsage, {}, 1, QStringLiteral("one folder")};

} // namespace

int backupMain(const QStringList& args) {
    return runVerb(kBackupSyntax, args, [](const Call& call) {
        const QString dir = existingFolder(call.operands[0]);
        const QDateTime now = QDateTime::currentDateTime();
        if (!call.has("--daily")) {
            const BackupInfo made = makeBackup(dir, now);
            say(QStringLiteral("Backup made: %1").arg(shownName(made.path)));
            for (const QString& w : made.warnings)
                complainAs(QStringLiteral("warning: ") + w);
        } else {
            std::optional<BackupInfo> made;
            QStringList warnings;
            try {
                made = makeDailyBackup(dir, now, &warnings);
            } catch (const ServerAwayError& e) {
                // The program says it itself as it opens; the launcher shows no box for it.
                complainAs(e.message());
                return kServerAwayStatus;
            }
            if (made) {
                say(QStringLiteral("Backup made: %1").arg(shownName(made->path)));
                for (const QString& w : made->warnings)
                    complainAs(QStringLiteral("warning: ") + w);
            } else {
                say(QStringLiteral("Today's backup is there already, or is being made now"));
                for (const QString& w : warnings)
                    complainAs(QStringLiteral("warning: ") + w);
            }
        }
        warnOfFutureBackups(dir);
        return 0;
    });
}

int restoreMain(const QStringList& args) {
    return runVerb(kRestoreSyntax, args, [](const Call& call) {
        const QString dir = existingFolder(call.operands[0]);
        const QString backup = call.operands[1];
        const QString only = call.values.value(QStringLiteral("--only"));
        const RestoreInfo r = restoreBackup(dir, backup, QDateTime::currentDateTime(), only);
        for (const QString& table : r.keptAsBytes)
            say(QStringLiteral("SQLite could not read %1; it was set aside byte for byte")
                    .arg(table));
        if (r.erasedAgain > 0)
            say(QStringLiteral("Erased again: %1 customer(s) erased on request after the backup "
                               "was made")
                    .arg(r.erasedAgain));
        for (const QString& u : r.unread)
            complainAs(QStringLiteral("warning: erasures not read: ") + u);
        say(QStringLiteral("Restored %1%2; the tables it replaced are in %3")
                .arg(shownName(backup),
                     only.isEmpty() ? QString() : QStringLiteral(" (%1 only)").arg(only),
                     shownName(r.aside)));
        return 0;
    });
}

int backupsMain(const QStringList& args) {
    return runVerb(kBackupsSyntax, args, [](const Call& call) {
        const QString dir = existingFolder(call.operands[0]);
        for (const BackupInfo& b : listBackups(dir))
            say(QStringLiteral("%1  %2%3")
                    .arg(b.name, b.taken.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                         b.withSettings
                             ? QString()
                             : QStringLiteral("  %1 only").arg(customerTableDef().fileName)));
        warnOfFutureBackups(dir);
        return 0;
    });
}

int secondPlaceMain(const QStringList& args) {
    return runVerb(kSecondPlaceSyntax, args, [](const Call& call) {
        const QString dir = existingFolder(call.operands[0]);
        const bool set = call.values.contains(QStringLiteral("--set"));
        if (set && call.has("--none"))
            throw UsageError(QStringLiteral("takes one of --set and --none"));
        if (set)
            setSecondPlace(dir, call.values.value(QStringLiteral("--set")));
        else if (call.has("--none"))
            setSecondPlace(dir, {});
        const QString place = secondPlace(dir);
        say(place.isEmpty() ? QStringLiteral("No second place") : shownName(place));
        // Said as it is named, not first on the day the disk dies.
        struct stat tables {
        }, there{};
        if (set && ::stat(QFile::encodeName(dir).constData(), &tables) == 0 &&
            ::stat(QFile::encodeName(place).constData(), &there) == 0 &&
            tables.st_dev == there.st_dev)
            complainAs(QStringLiteral("warning: ") + onTheTablesDisk(place));
        return 0;
    });
}

} // namespace ravik::tools
