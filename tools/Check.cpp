/*
 * Checks a card folder without changing it and reports what it found. checkTables first collects
 * warnings about future-dated backups and files lying beside a server file. It then checks the
 * tables, the files themselves in a plain folder or only by opening them on a server, and next
 * whether the customers' table has its list index. Last it walks every customer through a Dataset,
 * counting birthdays that do not read and pictures that do not read, with icons counted apart.
 * checkMain prints the counts only when that walk reached the end, and exits with 1 when any
 * problem was found.
 */
#include "Check.h"

#include "Backup.h"
#include "CommandLine.h"
#include "ToolFiles.h"
#include "data/CardFolder.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/Picture.h"
#include "data/SqliteStore.h"
#include "text/BirthdayText.h"
#include "text/Errors.h"

#include <QDir>
#include <QFileInfo>

namespace ravik::tools {

bool tableSound(const QString& dir, const TableDef& def, QStringList& problems) {
    // Looking into a table (a backup about to be restored) must not turn it into another one.
    const FilesLeftAsTheyAre unchanged;
    const QString path = QDir(dir).filePath(def.fileName);
    // A missing file is reported on its own and checked first, so it never reaches the integrity
    // check or the store.
    if (!QFileInfo(path).isFile()) {
        problems << QStringLiteral("%1 does not exist").arg(shownName(path));
        return false;
    }
    try {
        // Anything but "ok" from integrityOf is that check's own report, passed on as the reason
        // the file is damaged.
        const QString integrity = integrityOf(path);
        if (integrity != QLatin1String("ok")) {
            problems << QStringLiteral("%1 is damaged: %2").arg(shownName(path), integrity);
            return false;
        }
        // Opening the store with `def` comes only after the file proved intact; an Error it
        // throws, such as a layout other than def's, becomes the problem text.
        SqliteStore store(def);
        store.open(path);
    } catch (const Error& e) {
        problems << e.message();
        return false;
    }
    return true;
}

namespace {

// An icon file as the picture command stores it: its bytes as they were in the file.
bool isIcon(const QByteArray& bytes) {
    // Reads a little-endian 16-bit value at `at`; it is only called once the size test before it
    // has passed.
    const auto u16 = [&](int at) { return uchar(bytes[at]) | uchar(bytes[at + 1]) << 8; };
    // A 6-byte header (0, then type 1 or 2, then an entry count above 0) followed by 16 bytes per
    // entry: a count of 3 needs at least 54 bytes.
    return bytes.size() >= 6 && u16(0) == 0 && (u16(2) == 1 || u16(2) == 2) && u16(4) > 0 &&
           bytes.size() >= 6 + 16 * u16(4);
}

const QString kCheckUsage = QStringLiteral(
    "usage: ravikpro-tables check DIR\n"
    "  Checks Veri.db and Ayar.db in the folder DIR (or the tables on the server its\n"
    "  Sunucu.conf names): intact files, the layout RavikPro expects, birthdays that read as\n"
    "  dates, pictures that read (photos and bitmaps; an icon that does not read is counted\n"
    "  apart, as the old program stored such files), and the list index (a warning when\n"
    "  missing). Exit status 1\n"
    "  when a table is missing, damaged or of another layout, or a picture does not read.");
const Syntax kCheckSyntax{
    QStringLiteral("check"), kCheckUsage, {}, 1, QStringLiteral("one folder")};

// Whether the server holds the table of `def` in our layout; what is wrong goes into `problems`.
// The server keeps its tables intact itself.
bool serverTableSound(const CardFolder& folder, const TableDef& def, QStringList& problems) {
    try {
        folder.store(def)->open(folder.location(def));
    } catch (const Error& e) {
        problems << e.message();
        return false;
    }
    return true;
}

// Whether the customers' table opens, warning when it has no list index: opening then reads
// the whole table.
bool listIndexed(const CardFolder& folder, CheckReport& r) {
    const TableDef& def = customerTableDef();
    try {
        const auto store = folder.store(def);
        store->open(folder.location(def));
        if (!store->hasListIndex())
            r.warnings << QStringLiteral("%1 has no list index, so the program reads the whole "
                                         "table to open it; 'ravikpro-tables index %2' adds it")
                              .arg(folder.tableName(def), folder.dir);
    } catch (const Error& e) {
        r.problems << e.message();
        return false;
    }
    return true;
}

} // namespace

// Each stage catches its own Error, so a failure in one keeps the warnings and problems found
// before it.
CheckReport checkTables(const QString& dir) {
    CheckReport r;
    // Future-dated backups are looked for before anything else, so they are reported even when the
    // tables cannot be opened.
    r.warnings = futureBackupWarnings(dir, QDateTime::currentDateTime());
    try {
        const CardFolder folder = CardFolder::of(dir);
        if (const QStringList files = folder.filesBeside(); !files.isEmpty())
            r.warnings << QStringLiteral("%1 holds %2 beside %3: the program uses the server's "
                                         "tables and ignores these files")
                              .arg(shownName(dir), files.join(QStringLiteral(" and ")),
                                   kServerFile);
        // On a server only the settings table is checked here; listIndexed below opens the
        // customers' table and stands for its check.
        if (folder.onServer()) {
            serverTableSound(folder, settingsTableDef(), r.problems);
        } else {
            // A faulty settings table is reported but the check goes on; without a sound
            // customers' table there is nothing to count, so the check stops.
            tableSound(dir, settingsTableDef(), r.problems);
            if (!tableSound(dir, customerTableDef(), r.problems))
                return r;
        }
        // Opening the customers' table also tells whether the server holds it in our layout.
        if (!listIndexed(folder, r))
            return r;
    } catch (const Error& e) {
        r.problems << e.message();
        return r;
    }
    // The counting pass has its own try, so an Error midway leaves `counted` false and the counts
    // are not printed.
    try {
        Dataset t(customerTableDef());
        t.setDirectory(dir);
        t.open();
        Field* born = t.fieldByName(QStringLiteral("DogumGunu"));
        Field* picture = t.fieldByName(QStringLiteral("Resim"));
        const FormatSettings fs = FormatSettings::turkish();
        for (t.first(); !t.eof(); t.next()) {
            ++r.customers;
            // Only a birthday that is present but gives an invalid date counts; an empty optional
            // from readBirthday is not counted.
            if (const auto day = readBirthday(born->peekString(), fs); day && !day->isValid())
                ++r.unreadableBirthdays;
            if (picture->blobSize() > 0) {
                ++r.pictures;
                const QByteArray bytes = picture->bytes();
                try {
                    readPicture(bytes);
                } catch (const Error& e) {
                    // An icon that does not read is counted but is not a problem, and continue
                    // moves on to the next customer.
                    if (isIcon(bytes)) {
                        ++r.icons;
                        continue;
                    }
                    ++r.unreadablePictures;
                    r.problems << QStringLiteral(
                                      "The picture of customer %1 (%2) does not read: %3")
                                      .arg(t.fieldByName(QStringLiteral("Id"))->asString(),
                                           t.fieldByName(QStringLiteral("Isim"))->asString(),
                                           e.message());
                }
            }
        }
        // Set only when the loop reached eof without an Error.
        r.counted = true;
    } catch (const Error& e) {
        r.problems << e.message();
    }
    return r;
}

int checkMain(const QStringList& args) {
    return runVerb(kCheckSyntax, args, [](const Call& call) {
        // A check changes nothing: not a table's journal mode either.
        SqliteStore::leaveFilesAsTheyAre(true);
        const CheckReport r = checkTables(existingFolder(call.operands[0]));
        // Counts of a table that could not be read to the end would only mislead.
        if (r.counted) {
            say(QStringLiteral("Customers: %1").arg(r.customers));
            say(QStringLiteral("Pictures: %1").arg(r.pictures));
            say(QStringLiteral("Unreadable birthdays: %1").arg(r.unreadableBirthdays));
            say(QStringLiteral("Unreadable pictures: %1").arg(r.unreadablePictures));
            say(QStringLiteral("Icons that do not read: %1").arg(r.icons));
        }
        for (const QString& w : r.warnings)
            complainAs(QStringLiteral("warning: ") + w);
        for (const QString& p : r.problems)
            complainAs(p);
        say(r.problems.isEmpty() ? QStringLiteral("All is well")
                                 : QStringLiteral("Problems found: %1").arg(r.problems.size()));
        // Warnings alone leave the status at 0.
        return r.problems.isEmpty() ? 0 : 1;
    });
}

} // namespace ravik::tools
