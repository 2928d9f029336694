#include "CommandLine.h"
#include "ToolFiles.h"
#include "Verbs.h"

#include "data/CardFolder.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/FolderLock.h"
#include "data/TableDef.h"
#include "text/Errors.h"

#include <memory>

namespace ravik::tools {

namespace {

const QString kInitUsage = QStringLiteral(
    "usage: ravikpro-tables init DIR\n"
    "  Creates empty Veri.db and Ayar.db (reminders on, Gun 0) in the existing folder DIR,\n"
    "  readable and writable by their owner only; or, when DIR holds a Sunucu.conf, the\n"
    "  tables Veri and Ayar on the server it names. Refuses when either is there already,\n"
    "  and on a server when DIR also holds Veri.db or Ayar.db (copy brings those over).");
const Syntax kInitSyntax{QStringLiteral("init"), kInitUsage, {}, 1, QStringLiteral("one folder")};

// Creates empty Veri.db and Ayar.db (one settings row: Aktif on, Gun 0) in an existing folder
// that holds neither.
int initTables(const QString& dirArg) {
    const QString where = existingFolder(dirArg);
    const CardFolder folder = CardFolder::of(where);
    // The shop's customers would stay behind in the files while the program shows the
    // server's new, empty card file.
    if (const QStringList files = folder.filesBeside(); !files.isEmpty())
        throw Error(QStringLiteral("%1 holds %2 beside %3: the program would show an empty card "
                                   "file on the server and ignore these customers. Bring them "
                                   "over with 'ravikpro-tables copy' (the README's \"Several "
                                   "counters\" tells how); nothing was changed")
                        .arg(where, files.join(QStringLiteral(" and ")), kServerFile));
    // Two launchers started at once (a double click on first use) make the tables once: the
    // second waits here and then finds them made.
    std::unique_ptr<FolderLock> making;
    if (!folder.onServer()) {
        making = std::make_unique<FolderLock>(where, FolderLock::Mode::Exclusive, 5000);
        if (!making->locked())
            throw Error(QStringLiteral("%1 is in use by RavikPro or a restore; nothing was changed")
                            .arg(where));
    }
    const TableDef* defs[] = {&customerTableDef(), &settingsTableDef()};
    for (const TableDef* def : defs)
        if (folder.holds(*def))
            throw Error(QStringLiteral("%1 already holds %2; nothing was changed")
                            .arg(where, folder.tableName(*def)));
    QList<const TableDef*> made;
    try {
        for (const TableDef* def : defs) {
            folder.create(*def);
            made.append(def);
        }
        Dataset settings(settingsTableDef());
        settings.setDirectory(where);
        settings.open();
        settings.append();
        settings.fieldByName(QStringLiteral("Aktif"))->setAsBoolean(true);
        settings.fieldByName(QStringLiteral("Gun"))->setAsFloat(0);
        settings.post();
        settings.close();
    } catch (...) {
        for (const TableDef* def : made)
            folder.remove(*def);
        throw;
    }
    say(folder.onServer()
            ? QStringLiteral("Created the tables Veri and Ayar on the server %1 names").arg(where)
            : QStringLiteral("Created Veri.db and Ayar.db in %1").arg(where));
    return 0;
}

} // namespace

int initMain(const QStringList& args) {
    return runVerb(kInitSyntax, args,
                   [](const Call& call) { return initTables(call.operands[0]); });
}

} // namespace ravik::tools
