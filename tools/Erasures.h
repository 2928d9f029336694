#pragma once

#include "Backup.h"

#include "data/Trash.h"

#include <QDate>

#include <vector>

namespace ravik::tools {

// An erasure on request must reach the backups too: a restore obeys every erasure known for the
// folder, and erase-pending tells which backups still hold an erased customer, and until when.

// Every erasure logged for DIR, each once, oldest first: in its table and in every backup of it
// (here and in the second place), so that one still holds when the table itself is lost. What
// could not be read is added to `unread`.
std::vector<Trash::Erasure> knownErasures(const QString& dir, QStringList& unread);
// Makes the customers' table file at `path` (a backup coming in) obey `log`; returns how many
// of the customers it still held.
int obeyErasures(const QString& path, const std::vector<Trash::Erasure>& log);

// A backup that still holds erased customers.
struct PendingBackup {
    QString path;
    QDateTime taken;
    int customers = 0;
    QDate goneBy; // when the rotation drops it, a backup being made every day from now on
};
std::vector<PendingBackup> erasuresPending(const QString& dir, const QDateTime& now,
                                           QStringList& unread);
// The day the rotation no longer keeps backup `which` of those taken at `taken`, a backup
// being made every day after `now`.
QDate rotatedOutBy(const QList<QDateTime>& taken, qsizetype which, const QDateTime& now);

int erasePendingMain(const QStringList& args);

} // namespace ravik::tools
