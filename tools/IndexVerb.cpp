/*
 * Runs the index verb: runVerb checks the call against kIndexSyntax, which takes one folder
 * operand. The lambda then opens the customer table's store in that folder and adds the list index
 * only when hasListIndex reports none. Both outcomes return 0, so a second run is harmless. The
 * message names either the server table or the file path.
 */
#include "CommandLine.h"
#include "ToolFiles.h"
#include "Verbs.h"

#include "data/CardFolder.h"
#include "data/TableDef.h"

#include <QDir>

namespace ravik::tools {

namespace {

const QString kIndexUsage = QStringLiteral(
    "usage: ravikpro-tables index DIR\n"
    "  Adds the list index to Veri.db in the folder DIR when it has none (tables made before\n"
    "  it was): the program then opens reading the index, not the whole file. It costs some\n"
    "  tenth of the file's size. The program may run meanwhile; its saves wait for it. On a\n"
    "  server (DIR holds a Sunucu.conf), the table's primary key takes in the list's columns.");
const Syntax kIndexSyntax{
    QStringLiteral("index"), kIndexUsage, {}, 1, QStringLiteral("one folder")};

} // namespace

int indexMain(const QStringList& args) {
    return runVerb(kIndexSyntax, args, [](const Call& call) {
        const TableDef& def = customerTableDef();
        const CardFolder folder = CardFolder::of(existingFolder(call.operands[0]));
        // Used only in the messages: the store below is opened at folder.location(def) in both
        // cases.
        const QString path = folder.onServer() ? def.sqlTable() + QStringLiteral(" on the server")
                                               : folder.location(def);
        const auto store = folder.store(def);
        store->open(folder.location(def));
        if (store->hasListIndex()) {
            say(QStringLiteral("%1 already has its list index; nothing was changed").arg(path));
            return 0;
        }
        store->addListIndex();
        say(QStringLiteral("Added the list index to %1").arg(path));
        return 0;
    });
}

} // namespace ravik::tools
