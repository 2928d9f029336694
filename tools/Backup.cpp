#include "Backup.h"

#include "Check.h"
#include "CommandLine.h"
#include "ToolFiles.h"
#include "data/TableDef.h"
#include "text/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace ravik::tools {

namespace {

const QString kStampFormat = QStringLiteral("yyyy-MM-dd_HHmmss");

QList<const TableDef*> tableDefs() {
    return {&customerTableDef(), &settingsTableDef()};
}

// A free folder name for `now` in `parent`: a second copy in the same second gets "-2".
QString freeStampedName(const QString& parent, const QDateTime& now) {
    const QString stamp = now.toString(kStampFormat);
    QString name = stamp;
    for (int n = 2; QFileInfo::exists(QDir(parent).filePath(name)); ++n)
        name = stamp + QStringLiteral("-%1").arg(n);
    return name;
}

// Both table files of a backup (or of a tables folder) in good order: present, intact, our layout.
void requireSoundTables(const QString& folder) {
    QStringList problems;
    for (const TableDef* def : tableDefs())
        if (!tableSound(folder, *def, problems))
            throw Error(problems.first());
}

void removeBackup(const BackupInfo& b) {
    // Only what a backup holds; anything else put there keeps the folder.
    for (const TableDef* def : tableDefs())
        QFile::remove(QDir(b.path).filePath(def->fileName));
    QDir().rmdir(b.path);
}

} // namespace

QString backupFolder(const QString& dir) {
    return QDir(dir).filePath(QStringLiteral("Yedekler"));
}

QList<BackupInfo> listBackups(const QString& dir) {
    QList<BackupInfo> found;
    const QDir folder(backupFolder(dir));
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString name = entry.fileName();
        const QDateTime taken = QDateTime::fromString(name.left(17), kStampFormat);
        // A folder whose tables are gone (removed, its other contents kept) is no backup.
        if (!taken.isValid() ||
            !QFileInfo::exists(QDir(entry.filePath()).filePath(customerTableDef().fileName)))
            continue;
        found.append({name, entry.absoluteFilePath(), taken});
    }
    std::sort(found.begin(), found.end(), [](const BackupInfo& a, const BackupInfo& b) {
        return a.taken != b.taken ? a.taken < b.taken : a.name < b.name;
    });
    return found;
}

QList<bool> backupsKept(const QList<QDateTime>& taken) {
    // Newest first, so the first seen of a day or a week is its newest.
    QList<int> order(taken.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return taken[a] > taken[b]; });
    QList<bool> kept(taken.size(), false);
    QSet<QDate> days;
    QSet<int> weeks;
    for (int i : order) {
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
    const QString parent = backupFolder(dir);
    makePrivateFolder(parent);
    const QString name = freeStampedName(parent, now);
    // Filled under a hidden name, so a cut-short backup is never listed as one.
    const QString partial = QDir(parent).filePath(QStringLiteral(".") + name);
    makePrivateFolder(partial);
    try {
        for (const TableDef* def : tableDefs())
            copyTable(QDir(dir).filePath(def->fileName), QDir(partial).filePath(def->fileName));
        requireSoundTables(partial);
    } catch (...) {
        removeBackup({name, partial, now});
        throw;
    }
    const QString final = QDir(parent).filePath(name);
    if (!QDir().rename(partial, final)) {
        removeBackup({name, partial, now});
        throw Error(QStringLiteral("Cannot create the backup %1").arg(final));
    }

    const QList<BackupInfo> all = listBackups(dir);
    QList<QDateTime> times;
    for (const BackupInfo& b : all)
        times.append(b.taken);
    const QList<bool> kept = backupsKept(times);
    for (int i = 0; i < all.size(); ++i)
        if (!kept[i] && all[i].name != name)
            removeBackup(all[i]);
    return {name, final, now};
}

bool backupDue(const QString& dir, const QDateTime& now) {
    const QList<BackupInfo> all = listBackups(dir);
    return all.isEmpty() || all.last().taken.secsTo(now) >= 24 * 60 * 60;
}

QString restoreBackup(const QString& dir, const QString& backup, const QDateTime& now) {
    QString from = QDir(backupFolder(dir)).filePath(backup);
    if (backup.contains(QLatin1Char('/')) || !QFileInfo(from).isDir())
        from = QFileInfo(backup).absoluteFilePath();
    if (!QFileInfo(from).isDir())
        throw Error(QStringLiteral("There is no backup %1 (ravikpro-tables backups %2 lists them)")
                        .arg(backup, dir));
    requireSoundTables(from);

    const QString asideParent = QDir(dir).filePath(QStringLiteral("Kenara"));
    makePrivateFolder(asideParent);
    const QString aside = QDir(asideParent).filePath(freeStampedName(asideParent, now));
    makePrivateFolder(aside);
    for (const TableDef* def : tableDefs()) {
        const QString current = QDir(dir).filePath(def->fileName);
        if (QFileInfo::exists(current))
            copyTable(current, QDir(aside).filePath(def->fileName));
    }
    // Both tables arrive whole under temporary names, and only when nothing is writing to the
    // current ones do they take their places: a refusal leaves the pair as it was.
    const QList<const TableDef*> defs = tableDefs();
    QStringList targets, incoming;
    for (const TableDef* def : defs) {
        targets.append(QDir(dir).filePath(def->fileName));
        incoming.append(targets.last() + QStringLiteral(".geliyor"));
    }
    const auto dropIncoming = [&] {
        for (const QString& path : incoming)
            QFile::remove(path);
    };
    try {
        for (qsizetype k = 0; k < targets.size(); ++k) {
            QFile::remove(incoming[k]);
            copyTable(QDir(from).filePath(defs[k]->fileName), incoming[k]);
        }
        for (const QString& target : targets)
            if (QFileInfo::exists(target + QStringLiteral("-journal")))
                throw Error(QStringLiteral("%1 is being written; close RavikPro and try again")
                                .arg(target));
    } catch (...) {
        dropIncoming();
        throw;
    }
    for (qsizetype k = 0; k < targets.size(); ++k)
        if (std::rename(QFile::encodeName(incoming[k]).constData(),
                        QFile::encodeName(targets[k]).constData()) != 0) {
            dropIncoming();
            throw Error(QStringLiteral("Cannot replace %1").arg(targets[k]));
        }
    return aside;
}

namespace {

const QString kBackupUsage = QStringLiteral(
    "usage: ravikpro-tables backup [--daily] DIR\n"
    "  Copies Veri.db and Ayar.db of the folder DIR into DIR/Yedekler/<date_time>/, safely\n"
    "  even while RavikPro runs, then keeps the newest backup of each of the last 7 days and\n"
    "  of each of the last 4 weeks.\n"
    "  --daily  only when the newest backup is a day old or more");
const QString kRestoreUsage = QStringLiteral(
    "usage: ravikpro-tables restore DIR BACKUP\n"
    "  Puts the backup BACKUP (a name that 'backups DIR' lists, or a folder) in place of the\n"
    "  tables in DIR. The current tables are first copied into DIR/Kenara/<date_time>/ and\n"
    "  never deleted. Close RavikPro first.");
const QString kBackupsUsage = QStringLiteral("usage: ravikpro-tables backups DIR\n"
                                             "  Lists the backups in DIR/Yedekler, oldest first.");

const Syntax kBackupSyntax{QStringLiteral("backup"),
                           kBackupUsage,
                           {QStringLiteral("--daily")},
                           1,
                           QStringLiteral("one folder")};
const Syntax kRestoreSyntax{
    QStringLiteral("restore"), kRestoreUsage, {}, 2, QStringLiteral("a folder and a backup")};
const Syntax kBackupsSyntax{
    QStringLiteral("backups"), kBackupsUsage, {}, 1, QStringLiteral("one folder")};

} // namespace

int backupMain(const QStringList& args) {
    return runVerb(kBackupSyntax, args, [](const Call& call) {
        const QString dir = existingFolder(call.operands[0]);
        const QDateTime now = QDateTime::currentDateTime();
        if (call.has("--daily") && !backupDue(dir, now)) {
            say(QStringLiteral("The newest backup is less than a day old"));
            return 0;
        }
        say(QStringLiteral("Backup made: %1").arg(makeBackup(dir, now).path));
        return 0;
    });
}

int restoreMain(const QStringList& args) {
    return runVerb(kRestoreSyntax, args, [](const Call& call) {
        const QString dir = existingFolder(call.operands[0]);
        const QString backup = call.operands[1];
        const QString aside = restoreBackup(dir, backup, QDateTime::currentDateTime());
        say(QStringLiteral("Restored %1; the tables it replaced are in %2").arg(backup, aside));
        return 0;
    });
}

int backupsMain(const QStringList& args) {
    return runVerb(kBackupsSyntax, args, [](const Call& call) {
        const QString dir = existingFolder(call.operands[0]);
        for (const BackupInfo& b : listBackups(dir))
            say(QStringLiteral("%1  %2").arg(
                b.name, b.taken.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))));
        return 0;
    });
}

} // namespace ravik::tools
