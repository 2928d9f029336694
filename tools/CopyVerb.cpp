/*
 * Carries out the copy verb, which copies a card file, settings table first and then customers,
 * from one folder into another that holds no tables. Before anything is made, both tables are
 * checked: source and target must keep them in different places, and the target must hold neither.
 * Each table is then created and filled by copyRows. On a failure the tables made so far are
 * removed, and a target folder made by this call is removed as well.
 */
#include "CardCopy.h"
#include "CommandLine.h"
#include "ToolFiles.h"
#include "Verbs.h"

#include "data/TableDef.h"
#include "text/Errors.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace ravik::tools {

namespace {

const QString kCopyUsage = QStringLiteral(
    "usage: ravikpro-tables copy SRC DIR\n"
    "  Copies the card file of the folder SRC into the folder DIR, which holds no tables yet\n"
    "  (copy makes them, and DIR too when it is missing); each keeps its tables in its files or on "
    "the PostgreSQL server its\n"
    "  Sunucu.conf names. The ids stay. All or nothing: the rows are counted on both sides,\n"
    "  and on any failure DIR is left as it was. SRC is copied as it was when the copy began:\n"
    "  let no counter work on it meanwhile, or what it does then stays behind.");
const Syntax kCopySyntax{QStringLiteral("copy"),
                         kCopyUsage,
                         {},
                         2,
                         QStringLiteral("a source folder and a target folder")};

int copyCard(const QString& sourceArg, const CardFolder& target) {
    const CardFolder source = CardFolder::of(existingFolder(sourceArg));
    // Customers come last, so `customers` ends up as that table's row count, which is the number
    // reported.
    const TableDef* defs[] = {&settingsTableDef(), &customerTableDef()};
    // All checks run before any table is created, so a refusal leaves the target untouched.
    for (const TableDef* def : defs) {
        if (source.location(*def) == target.location(*def))
            throw Error(QStringLiteral("%1 and %2 keep their tables in the same place")
                            .arg(source.dir, target.dir));
        if (target.holds(*def))
            throw Error(QStringLiteral("%1 already holds tables (%2); nothing was changed")
                            .arg(target.dir, target.tableName(*def)));
    }
    std::vector<const TableDef*> made;
    qint64 customers = 0;
    try {
        for (const TableDef* def : defs) {
            target.create(*def);
            // A table is recorded only after its create succeeds, so cleanup removes only tables
            // this call made.
            made.push_back(def);
            customers = copyRows(source, target, *def);
        }
    } catch (...) {
        for (const TableDef* def : made)
            target.remove(*def);
        throw;
    }
    say(QStringLiteral("Copied %1 customers from %2 to %3")
            .arg(customers)
            .arg(source.dir, target.dir));
    return 0;
}

} // namespace

int copyMain(const QStringList& args) {
    return runVerb(kCopySyntax, args, [](const Call& call) {
        // A backup is recovered into a new folder: one missing is made, private, and goes
        // again when the copy fails.
        const QFileInfo target(call.operands[1]);
        // A dangling symlink reports exists() as false; the isSymLink test sends it to
        // existingFolder instead of making a folder at its place.
        if (target.exists() || target.isSymLink())
            return copyCard(call.operands[0], CardFolder::of(existingFolder(target.filePath())));
        const QString made = QDir::cleanPath(target.absoluteFilePath());
        makeNewFolder(made);
        try {
            return copyCard(call.operands[0], CardFolder{made, {}});
        } catch (...) {
            // Only a folder made here is removed; an existing target is left to copyCard's own
            // removal of the tables it made.
            QDir(made).removeRecursively();
            throw;
        }
    });
}

} // namespace ravik::tools
