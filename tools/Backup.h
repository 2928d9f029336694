#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ravik::tools {

// A copy of both tables in DIR/Yedekler/<yyyy-MM-dd_HHmmss>/; of Veri.db alone when Ayar.db
// was missing or damaged as it was made.
struct BackupInfo {
    QString name;
    QString path;
    QDateTime taken;
    bool withSettings = true;
    QStringList warnings; // what a backup just made left out, and why
};

QString backupFolder(const QString& dir);
// The backups in DIR, oldest first: real folders named for their time, never symlinks.
QList<BackupInfo> listBackups(const QString& dir);
// The same of any folder holding backups (a second place).
QList<BackupInfo> listBackupsIn(const QString& parent);
// The folder on another disk each backup of DIR is also copied into (DIR/IkinciYer.conf names
// it); empty for none.
QString secondPlace(const QString& dir);
// Names it (an existing folder); an empty `place` names none.
void setSecondPlace(const QString& dir, const QString& place);
// Copies both tables into a new backup taken at `now`, then drops the backups no longer kept;
// then brings the second place, when one is named and mounted, to the same backups.
// A missing or damaged Ayar.db (only the reminder's settings) is left out with a warning, so
// that the customers are backed up all the same. Waits while another backup or a restore of
// DIR runs. Returns the new backup.
BackupInfo makeBackup(const QString& dir, const QDateTime& now);
// A backup as makeBackup makes it, but only when today has none yet; none either while another
// backup or a restore of DIR runs (that one is today's). Today's backup made already, what the
// second place lacks is copied there when it is mounted; `warnings` gets what went wrong.
std::optional<BackupInfo> makeDailyBackup(const QString& dir, const QDateTime& now,
                                          QStringList* warnings = nullptr);
// Whether no backup was made on the calendar day of `now`.
bool backupDue(const QString& dir, const QDateTime& now);
// Warnings about backups dated after the day of `now`: the clock was wrong when they were made.
QStringList futureBackupWarnings(const QString& dir, const QDateTime& now);
// Which of the backups taken at these times are kept at `now`: every one of the last 24 hours,
// the newest of each of the last 7 days that have one and the newest of each of the last 4 weeks
// that have one.
QList<bool> backupsKept(const QList<QDateTime>& taken, const QDateTime& now);

struct RestoreInfo {
    QString aside;           // where the replaced tables went: DIR/Kenara/<yyyy-MM-dd_HHmmss>
    QStringList keptAsBytes; // tables SQLite could not read, set aside byte for byte, and why
    int erasedAgain = 0;     // customers erased on request since the backup, erased again
    QStringList unread;      // where erasures could not be read from
};
// Puts the backup (a name in DIR/Yedekler) in place of the tables in DIR after setting the
// current ones aside; only the table file `only` (Veri.db or Ayar.db) when one is named.
// Every customer erased on request (see Erasures.h) is erased from the restored table again.
// Refuses while RavikPro runs on DIR.
RestoreInfo restoreBackup(const QString& dir, const QString& backup, const QDateTime& now,
                          const QString& only = {});
// The newest backup holding the table file `table`, if any.
std::optional<BackupInfo> newestBackupWith(const QString& dir, const QString& table);

int backupMain(const QStringList& args);
int restoreMain(const QStringList& args);
int backupsMain(const QStringList& args);
int secondPlaceMain(const QStringList& args);

} // namespace ravik::tools
