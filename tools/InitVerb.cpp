#include "CommandLine.h"
#include "ToolFiles.h"
#include "Verbs.h"

#include "data/Dataset.h"
#include "data/Field.h"
#include "data/SqliteStore.h"
#include "data/TableDef.h"
#include "text/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ravik::tools {

namespace {

const QString kInitUsage = QStringLiteral(
    "usage: ravikpro-tables init DIR\n"
    "  Creates empty Veri.db and Ayar.db (reminders on, Gun 0) in the existing folder DIR,\n"
    "  readable and writable by their owner only. Refuses when DIR holds either already.");
const Syntax kInitSyntax{QStringLiteral("init"), kInitUsage, {}, 1, QStringLiteral("one folder")};

// Creates empty Veri.db and Ayar.db (one settings row: Aktif on, Gun 0) in an existing folder
// that holds neither.
int initTables(const QString& dirArg) {
    const QString where = existingFolder(dirArg);
    const TableDef* defs[] = {&customerTableDef(), &settingsTableDef()};
    for (const TableDef* def : defs)
        if (QFileInfo::exists(QDir(where).filePath(def->fileName)))
            throw Error(QStringLiteral("%1 already holds %2; nothing was changed")
                            .arg(where, def->fileName));
    QStringList made;
    try {
        for (const TableDef* def : defs) {
            const QString path = QDir(where).filePath(def->fileName);
            SqliteStore::createFile(path, *def);
            made.append(path);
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
        for (const QString& path : made)
            QFile::remove(path);
        throw;
    }
    say(QStringLiteral("Created Veri.db and Ayar.db in %1").arg(where));
    return 0;
}

} // namespace

int initMain(const QStringList& args) {
    return runVerb(kInitSyntax, args,
                   [](const Call& call) { return initTables(call.operands[0]); });
}

} // namespace ravik::tools
