/*
 * Tracks customers erased on request across a folder's live table and its backups. knownErasures
 * merges the erasure logs of the live table and of every backup here and in a mounted second
 * place, once each, oldest first. obeyErasures applies that log to a restored table.
 * erasuresPending finds the backups that still hold erased customers and, using rotatedOutBy, the
 * day the daily rotation would drop each one. erase-pending prints that list and exits 1 when some
 * source could not be read.
 */
#include "Erasures.h"

#include "CommandLine.h"
#include "ToolFiles.h"

#include "data/CardFolder.h"
#include "data/SqliteStore.h"
#include "data/TableDef.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace ravik::tools {

namespace {

const TableDef& customers() {
    return customerTableDef();
}

// The backups of DIR, here and in the second place when it is there.
QList<BackupInfo> allBackups(const QString& dir) {
    QList<BackupInfo> backups = listBackups(dir);
    const QString second = secondPlace(dir);
    // The second place counts only while it is a directory now, as when its disk is mounted.
    if (!second.isEmpty() && QFileInfo(second).isDir())
        backups += listBackupsIn(second);
    return backups;
}

QString customersFile(const BackupInfo& b) {
    return QDir(b.path).filePath(customers().fileName);
}

// A backup's customers' table, looked into without a change.
std::unique_ptr<SqliteStore> lookInto(const QString& path) {
    auto store = std::make_unique<SqliteStore>(customers());
    store->open(path);
    return store;
}

// How many of the erased customers the table still holds: a card, a deleted one, a history.
int stillHeld(Store& store, const std::vector<Trash::Erasure>& log) {
    // Deleted cards are gathered once up front, so each id in the log costs no new pass over the
    // trash.
    QSet<qint64> inTrash;
    for (const Trash::Entry& e : store.trash())
        inTrash.insert(e.id);
    // A set, so a customer held in several forms, or erased at two times, counts once.
    QSet<qint64> held;
    for (const Trash::Erasure& e : log)
        if (store.readRow(e.id) || inTrash.contains(e.id) || !store.history(e.id).empty())
            held.insert(e.id);
    return int(held.size());
}

} // namespace

std::vector<Trash::Erasure> knownErasures(const QString& dir, QStringList& unread) {
    const FilesLeftAsTheyAre unchanged;
    std::vector<Trash::Erasure> log;
    QSet<QString> seen;
    const auto take = [&](Store& store) {
        for (const Trash::Erasure& e : store.erasures()) {
            // An erasure is the same when its id and time match, so one copied into many backups
            // is kept once; the same id erased at another time is kept as well.
            const QString key = QStringLiteral("%1 %2").arg(e.id).arg(e.when.toString(Qt::ISODate));
            if (!seen.contains(key)) {
                seen.insert(key);
                log.push_back(e);
            }
        }
    };
    // Each source has its own try, so one unreadable table or backup only adds to `unread` and the
    // rest are still read.
    try {
        const CardFolder folder = CardFolder::of(dir);
        const auto store = folder.store(customers());
        store->open(folder.location(customers()));
        take(*store);
    } catch (const Error& e) {
        unread << e.message();
    }
    for (const BackupInfo& b : allBackups(dir)) {
        try {
            take(*lookInto(customersFile(b)));
        } catch (const Error& e) {
            unread << e.message();
        }
    }
    // Oldest first, the order in which obeyErasures receives them.
    std::sort(log.begin(), log.end(),
              [](const Trash::Erasure& a, const Trash::Erasure& b) { return a.when < b.when; });
    return log;
}

int obeyErasures(const QString& path, const std::vector<Trash::Erasure>& log) {
    // With an empty log the file is not even opened.
    if (log.empty())
        return 0;
    SqliteStore store(customers());
    store.open(path);
    return store.applyErasures(log);
}

// Simulates one backup each following day at noon, appended after the existing times, so index
// `which` keeps pointing at the same backup; this needs `taken` in the oldest-first order of
// listBackups.
QDate rotatedOutBy(const QList<QDateTime>& taken, qsizetype which, const QDateTime& now) {
    QList<QDateTime> times = taken;
    QDateTime at = now;
    // The rotation keeps a backup four weeks at least and no more than five: a year is plenty.
    for (int day = 0; day < 366; ++day) {
        // The first simulated moment at which the backup is no longer kept gives the answer;
        // `value` of an index past the end is false, so the result is today.
        if (!backupsKept(times, at).value(which))
            return at.date();
        at = QDateTime(now.date().addDays(day + 1), QTime(12, 0));
        times.append(at);
    }
    // An invalid date means it is still kept after 366 simulated days.
    return {};
}

std::vector<PendingBackup> erasuresPending(const QString& dir, const QDateTime& now,
                                           QStringList& unread) {
    std::vector<PendingBackup> pending;
    const std::vector<Trash::Erasure> log = knownErasures(dir, unread);
    if (log.empty())
        return pending;
    const FilesLeftAsTheyAre unchanged;
    // Each place rotates its own backups.
    const auto look = [&](const QList<BackupInfo>& backups) {
        // Index k in `taken` matches backups[k], which rotatedOutBy needs.
        QList<QDateTime> taken;
        for (const BackupInfo& b : backups)
            taken.append(b.taken);
        for (qsizetype k = 0; k < backups.size(); ++k) {
            try {
                const int held = stillHeld(*lookInto(customersFile(backups[k])), log);
                // Backups holding none of the erased customers are not listed.
                if (held > 0)
                    pending.push_back(
                        {backups[k].path, backups[k].taken, held, rotatedOutBy(taken, k, now)});
            } catch (const Error& e) {
                unread << e.message();
            }
        }
    };
    look(listBackups(dir));
    const QString second = secondPlace(dir);
    if (!second.isEmpty() && QFileInfo(second).isDir())
        look(listBackupsIn(second));
    return pending;
}

namespace {

const QString kErasePendingUsage = QStringLiteral(
    "usage: ravikpro-tables erase-pending DIR\n"
    "  Lists the backups of the folder DIR (and of its second place) that still hold a\n"
    "  customer erased on request (Kalıcı Sil): the backup, how many such customers it holds,\n"
    "  and the day the rotation drops it when a backup is made every day. Until then a\n"
    "  restore of that backup erases them again, from the erasure log.");
const Syntax kErasePendingSyntax{
    QStringLiteral("erase-pending"), kErasePendingUsage, {}, 1, QStringLiteral("one folder")};

} // namespace

int erasePendingMain(const QStringList& args) {
    return runVerb(kErasePendingSyntax, args, [](const Call& call) {
        const QString dir = existingFolder(call.operands[0]);
        QStringList unread;
        const std::vector<PendingBackup> pending =
            erasuresPending(dir, QDateTime::currentDateTime(), unread);
        for (const PendingBackup& p : pending)
            say(QStringLiteral("%1  %2 erased customer(s), dropped by %3")
                    .arg(shownName(p.path))
                    .arg(p.customers)
                    .arg(p.goneBy.isValid() ? p.goneBy.toString(Qt::ISODate)
                                            : QStringLiteral("(not within a year)")));
        if (pending.empty())
            say(QStringLiteral("No backup holds a customer erased on request"));
        for (const QString& u : unread)
            complainAs(QStringLiteral("warning: not read: ") + u);
        // A backup that could not be read may still hold erased customers, so the list is then
        // incomplete and the status is 1.
        return unread.isEmpty() ? 0 : 1;
    });
}

} // namespace ravik::tools
