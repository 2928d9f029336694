/*
 * Imports the Paradox tables Veri.db and Ayar.db into new SQLite table files of this program's
 * layout. importParadoxTables checks both folders, refuses a target that already has either table,
 * and opens both sources. It then copies each source into a hidden temporary file with copyTable,
 * which checks the field mapping through mapFields and writes all records through SqliteStore in
 * one batch. Only when both copies succeed does renameNew move the temporaries into place, never
 * overwriting. Any exception removes what was made, including a folder created here, and is
 * rethrown.
 */
#include "ParadoxImport.h"

#include "ParadoxTable.h"
#include "data/SqliteStore.h"
#include "data/TableDef.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace ravik {

namespace {

using paradox::FieldInfo;
using paradox::Table;

// The Paradox types each of our field kinds takes its values from.
QList<quint8> acceptedTypes(FieldKind kind) {
    // Example: a Currency or Float field takes Money or Number values, and an AutoInc field also
    // takes Long or Short.
    switch (kind) {
    case FieldKind::AutoInc:
        return {paradox::AutoInc, paradox::Long, paradox::Short};
    case FieldKind::String:
        return {paradox::Alpha};
    case FieldKind::Memo:
        return {paradox::Memo};
    case FieldKind::Date:
        return {paradox::Date};
    case FieldKind::Currency:
    case FieldKind::Float:
        return {paradox::Money, paradox::Number};
    case FieldKind::Boolean:
        return {paradox::Logical};
    case FieldKind::Graphic:
        return {paradox::Graphic};
    }
    return {};
}

// Alpha sizes matter to String fields, so they are shown, e.g. Alpha 40.
QString typeWithSize(const FieldInfo& f) {
    return f.type == paradox::Alpha ? QStringLiteral("Alpha %1").arg(f.size)
                                    : paradox::typeName(f.type);
}

// For each of our fields the Paradox field it reads (-1 for calculated ones); refuses a table
// whose fields do not fit, naming every missing or mistyped one.
QList<int> mapFields(const Table& table, const TableDef& def, QStringList& ignored) {
    // Calculated fields stay -1, and copyTable leaves them empty in every row.
    QList<int> from(def.fields.size(), -1);
    QStringList problems;
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDef& ours = def.fields[i];
        if (ours.calculated)
            continue;
        const int at = table.info().indexOf(ours.name);
        if (at < 0) {
            problems.append(QStringLiteral("field '%1' not found").arg(ours.name));
            continue;
        }
        const FieldInfo& theirs = table.info().fields[at];
        const QList<quint8> types = acceptedTypes(ours.kind);
        QStringList expected;
        for (quint8 t : types)
            expected.append(paradox::typeName(t));
        QString want = expected.join(QLatin1String(" or "));
        bool fits = types.contains(theirs.type);
        // An Alpha must also fit the string's size: Alpha 40 into a field of 30 is refused, while
        // Alpha 20 is taken.
        if (ours.kind == FieldKind::String) {
            want = QStringLiteral("Alpha of at most %1").arg(ours.size);
            fits = fits && theirs.size <= ours.size;
        }
        if (!fits)
            problems.append(QStringLiteral("field '%1' is %2, expecting %3")
                                .arg(ours.name, typeWithSize(theirs), want));
        from[i] = at;
    }
    // All problems are collected first, so one error names every field that does not fit.
    if (!problems.isEmpty())
        throw ParadoxError(
            QStringLiteral("%1 does not fit RavikPro's table %2: %3")
                .arg(table.name(), def.fileName, problems.join(QLatin1String("; "))));
    // Source fields the layout lacks are not copied, only reported.
    for (const FieldInfo& f : table.info().fields)
        if (def.indexOf(f.name) < 0)
            ignored.append(QStringLiteral("%1: %2").arg(def.fileName, f.name));
    return from;
}

// The table file in `dir` named `name` regardless of case; throws when there is none or more
// than one.
QString findTable(const QString& dir, const QString& name) {
    // Every case variant counts as a hit, so on a case-sensitive file system Veri.db and VERI.DB
    // side by side are refused rather than one being chosen.
    const QStringList hits = paradox::filesNamedAnyCase(dir, name);
    if (hits.isEmpty())
        throw Error(QStringLiteral("%1 holds no %2").arg(dir, name));
    if (hits.size() > 1)
        throw Error(QStringLiteral("%1 holds %2 more than once (%3)")
                        .arg(dir, name, hits.join(QLatin1String(", "))));
    return hits.first();
}

// Counts for one copied table. firstGun and firstAktif hold those fields of the first row, or null
// when the table is empty or lacks the field.
struct Copied {
    qint64 rows = 0, pictures = 0, pictureBytes = 0;
    QVariant firstGun, firstAktif;
};

// Copies the rest of the table, row by row, into the store at into. A date outside the years 1 to
// 9999, or an Id that does not rise, stops the copy with the record and field named. lastId
// follows the Id each row will have, and its final value is handed to commitBatch.
Copied copyTable(Table& table, const TableDef& def, const QString& into,
                 const ImportProgress& progress, QStringList& ignored) {
    const QList<int> from = mapFields(table, def, ignored);
    const int idField = def.indexOf(QStringLiteral("Id"));
    const int gunField = def.indexOf(QStringLiteral("Gun"));
    const int aktifField = def.indexOf(QStringLiteral("Aktif"));
    SqliteStore store(def);
    store.open(into);
    store.beginBatch();
    Copied done;
    std::optional<qint64> lastId;
    const qint64 total = table.info().records;
    if (progress)
        progress(def.fileName, 0, total);
    while (table.next()) {
        RowValues row(def.fields.size());
        for (int i = 0; i < def.fields.size(); ++i) {
            if (from[i] < 0)
                continue;
            QVariant v = table.value(from[i]);
            const FieldKind kind = def.fields[i].kind;
            if (kind == FieldKind::Date && !v.isNull()) {
                const int year = v.toDate().year();
                if (year < 1 || year > 9999)
                    table.failField(from[i], QStringLiteral("date outside the years 1 to 9999"));
            }
            if (kind == FieldKind::Graphic && !v.isNull()) {
                ++done.pictures;
                done.pictureBytes += v.toByteArray().size();
            }
            if (i == idField && !v.isNull()) {
                // Ids are kept and rows are stored in Id order: only rising Ids keep both.
                const qint64 id = v.toLongLong();
                if (lastId && id <= *lastId)
                    table.failField(from[i],
                                    QStringLiteral("Id %1 does not rise above the Id %2 of the "
                                                   "record before; RavikPro keeps both the Ids "
                                                   "and the order of the records")
                                        .arg(id)
                                        .arg(*lastId));
                lastId = id;
            } else if (i == idField) // the storage numbers it after the one before
                lastId = std::max<qint64>(lastId.value_or(0), 0) + 1;
            row[i].value = std::move(v);
        }
        if (done.rows == 0) {
            if (gunField >= 0)
                done.firstGun = row[gunField].value;
            if (aktifField >= 0)
                done.firstAktif = row[aktifField].value;
        }
        store.appendBatchRow(row);
        ++done.rows;
        // Reports every 1024 rows: 3000 rows report 0, 1024, 2048 and, after the loop, 3000.
        if (progress && done.rows % 1024 == 0)
            progress(def.fileName, done.rows, total);
    }
    if (idField >= 0)
        lastId = std::max<qint64>(lastId.value_or(0), table.info().autoIncrement);
    store.commitBatch(lastId.value_or(0));
    store.close();
    if (progress)
        progress(def.fileName, done.rows, total);
    return done;
}

// Renames without ever replacing a file that appeared meanwhile.
void renameNew(const QString& from, const QString& to) {
    const QByteArray a = QFile::encodeName(from), b = QFile::encodeName(to);
    if (renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return;
    int err = errno;
    if (err == EINVAL || err == ENOSYS) { // a file system without it: a hard link refuses too
        if (::link(a.constData(), b.constData()) == 0) {
            ::unlink(a.constData());
            return;
        }
        err = errno;
    }
    throw Error(QStringLiteral("Cannot move %1 to %2: %3")
                    .arg(from, to, QString::fromLocal8Bit(std::strerror(err))));
}

} // namespace

// Each refusal made before the sources are opened leaves the file system unchanged.
ImportSummary importParadoxTables(const QString& source, const QString& target,
                                  const ImportProgress& progress) {
    const QFileInfo src(source);
    if (!src.exists())
        throw Error(QStringLiteral("%1 does not exist").arg(src.absoluteFilePath()));
    if (!src.isDir())
        throw Error(QStringLiteral("%1 is not a folder").arg(src.absoluteFilePath()));
    const QString from = src.absoluteFilePath();
    const QString veriPath = findTable(from, QStringLiteral("Veri.db"));
    const QString ayarPath = findTable(from, QStringLiteral("Ayar.db"));

    const QFileInfo dst(target);
    const QString into = dst.absoluteFilePath();
    if (dst.exists() && !dst.isDir())
        throw Error(QStringLiteral("%1 is not a folder").arg(into));
    // Canonical paths also catch the same folder reached through a link or another spelling; a
    // target that does not exist yet cannot be the source.
    if (dst.exists() && dst.canonicalFilePath() == src.canonicalFilePath())
        throw Error(QStringLiteral("the Paradox tables and the new tables must be in different "
                                   "folders"));
    // By position in this array and in tables below, Veri.db fills the customer table and Ayar.db
    // the settings table.
    const TableDef* defs[] = {&customerTableDef(), &settingsTableDef()};
    for (const TableDef* def : defs)
        if (QFileInfo::exists(QDir(into).filePath(def->fileName)))
            throw Error(QStringLiteral("%1 already holds %2; nothing was changed")
                            .arg(into, def->fileName));

    // Open both sources before anything is made, so that most damage costs nothing.
    Table veri(veriPath);
    // Each constructor reads the header and walks the block chain, so a damaged source throws
    // before the target folder or any file exists.
    Table ayar(ayarPath);

    bool madeDir = false;
    if (!dst.exists()) {
        // Customers' data: the owner's only, whatever the umask.
        if (::mkdir(QFile::encodeName(into).constData(), 0700) != 0)
            throw Error(QStringLiteral("Cannot create the folder %1: %2")
                            .arg(into, QString::fromLocal8Bit(std::strerror(errno))));
        madeDir = true;
    }
    // A random base-36 tag keeps apart the temporary names of different runs into the same folder.
    const QString tag = QString::number(QRandomGenerator::global()->generate64(), 36);
    QStringList temps, finals;
    ImportSummary summary;
    try {
        Table* tables[] = {&veri, &ayar};
        Copied copied[2];
        for (int k = 0; k < 2; ++k) {
            // The leading dot hides the temporary, e.g. .<fileName>.importing-<tag>.
            const QString temp =
                QDir(into).filePath(QStringLiteral(".%1.importing-%2").arg(defs[k]->fileName, tag));
            SqliteStore::createFile(temp, *defs[k]);
            temps.append(temp);
            copied[k] = copyTable(*tables[k], *defs[k], temp, progress, summary.ignored);
        }
        // Renaming waits until both copies have succeeded, so a failure in either table leaves no
        // final file.
        for (int k = 0; k < 2; ++k) {
            const QString final = QDir(into).filePath(defs[k]->fileName);
            renameNew(temps[k], final);
            finals.append(final);
        }
        summary.customers = copied[0].rows;
        summary.pictures = copied[0].pictures;
        summary.pictureBytes = copied[0].pictureBytes;
        summary.settingsRows = copied[1].rows;
        summary.gun = copied[1].firstGun;
        summary.aktif = copied[1].firstAktif;
        // The blob file name is empty when Veri has no blob fields, and is then skipped below.
        summary.bytesRead = veri.tableBytes() + veri.blobBytes() + ayar.tableBytes();
        for (const QString& path : {veri.name(), veri.blobName(), ayar.name()})
            if (!path.isEmpty())
                summary.sources.append(QFileInfo(path).fileName());
    } catch (...) {
        for (const QString& path : temps) {
            QFile::remove(path);
            // SQLite may leave a rollback journal beside an unfinished file.
            QFile::remove(path + QStringLiteral("-journal"));
        }
        for (const QString& path : finals) // ours: the names were free
            QFile::remove(path);
        if (madeDir)
            QDir().rmdir(into);
        throw;
    }
    return summary;
}

} // namespace ravik
