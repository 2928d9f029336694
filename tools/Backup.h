#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace ravik::tools {

// A copy of both tables in DIR/Yedekler/<yyyy-MM-dd_HHmmss>/.
struct BackupInfo {
    QString name;
    QString path;
    QDateTime taken;
};

QString backupFolder(const QString& dir);
// The backups in DIR, oldest first.
QList<BackupInfo> listBackups(const QString& dir);
// Copies both tables into a new backup taken at `now`, then drops the backups no longer kept.
// Returns the new backup.
BackupInfo makeBackup(const QString& dir, const QDateTime& now);
// Whether the newest backup is a day old or more (or there is none).
bool backupDue(const QString& dir, const QDateTime& now);
// Which of the backups taken at these times are kept: the newest of each of the last 7 days that
// have one and the newest of each of the last 4 weeks that have one.
QList<bool> backupsKept(const QList<QDateTime>& taken);
// Puts the backup (a name in DIR/Yedekler or a folder) in place of the tables in DIR after
// copying the current ones into DIR/Kenara/<yyyy-MM-dd_HHmmss>/, which is returned.
QString restoreBackup(const QString& dir, const QString& backup, const QDateTime& now);

int backupMain(const QStringList& args);
int restoreMain(const QStringList& args);
int backupsMain(const QStringList& args);

} // namespace ravik::tools
