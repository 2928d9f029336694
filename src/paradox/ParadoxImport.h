#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace ravik {

struct ImportSummary {
    qint64 customers = 0;
    qint64 pictures = 0;
    qint64 pictureBytes = 0;
    qint64 bytesRead = 0; // table and blob files
    QStringList sources;  // their names as found
    qint64 settingsRows = 0;
    QVariant gun, aktif; // of the first settings row; null when empty or absent
    QStringList ignored; // "Veri.db: Extra" for each field our layout does not have
};

// Called now and then while a table is read: its file name, records done, records in all.
using ImportProgress = std::function<void(const QString& table, qint64 done, qint64 total)>;

// Reads the Paradox tables Veri.db (with Veri.MB) and Ayar.db from `source` (names matched
// regardless of case, opened read-only) and writes them as new table files of our layout in
// `target`, created when missing. All or nothing: both are written to temporary files in
// `target` and renamed at the end; on any error nothing is left behind. Refuses when `target`
// already holds either table. Throws Error.
ImportSummary importParadoxTables(const QString& source, const QString& target,
                                  const ImportProgress& progress = {});

} // namespace ravik
