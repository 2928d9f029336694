#include "CommandLine.h"
#include "ToolFiles.h"
#include "Verbs.h"

#include "data/CardFolder.h"
#include "data/SqliteStore.h"
#include "data/TableDef.h"

#include <QDir>

namespace ravik::tools {

namespace {

const QString kIndexUsage = QStringLiteral(
    "usage: ravikpro-tables index DIR\n"
    "  Adds the list index to Veri.db in the folder DIR when it has none (tables made before\n"
    "  it was): the program then opens reading the index, not the whole file. It costs some\n"
    "  tenth of the file's size. The program may run meanwhile; its saves wait for it.");
const Syntax kIndexSyntax{
    QStringLiteral("index"), kIndexUsage, {}, 1, QStringLiteral("one folder")};

} // namespace

int indexMain(const QStringList& args) {
    return runVerb(kIndexSyntax, args, [](const Call& call) {
        const TableDef& def = customerTableDef();
        const QString dir = existingFolder(call.operands[0]);
        if (CardFolder::of(dir).onServer()) {
            say(QStringLiteral("%1 keeps its tables on a server, which reads the list by its "
                               "key; nothing was changed")
                    .arg(dir));
            return 0;
        }
        const QString path = QDir(dir).filePath(def.fileName);
        SqliteStore store(def);
        store.open(path);
        if (store.hasListIndex()) {
            say(QStringLiteral("%1 already has its list index; nothing was changed").arg(path));
            return 0;
        }
        store.addListIndex();
        say(QStringLiteral("Added the list index to %1").arg(path));
        return 0;
    });
}

} // namespace ravik::tools
