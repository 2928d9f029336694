// ravikpro-tables: the companion program that creates and looks after RavikPro's table files.
#include "Backup.h"
#include "Check.h"
#include "Export.h"
#include "ToolFiles.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/SqliteStore.h"
#include "data/TableDef.h"
#include "text/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <utility>

using namespace ravik;

namespace {

void say(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Creates empty Veri.db and Ayar.db (one settings row: Aktif on, Gun 0) in an existing folder
// that holds neither.
void init(const QString& dirArg) {
    const QString where = tools::existingFolder(dirArg);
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
}

const QString kUsage =
    QStringLiteral("usage: ravikpro-tables VERB ...\n"
                   "  init DIR   create empty Veri.db and Ayar.db in the folder DIR\n"
                   "  backup DIR, restore DIR BACKUP, backups DIR   backups in DIR/Yedekler\n"
                   "  export (--csv | --vcard) FILE DIR   every customer into a new file\n"
                   "  check DIR  integrity, layout and contents of the tables\n"
                   "'ravikpro-tables VERB --help' tells more.");

int usage() {
    say(kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    using Verb = int (*)(const QStringList&);
    const std::pair<const char*, Verb> verbs[] = {
        {"backup", tools::backupMain},   {"restore", tools::restoreMain},
        {"backups", tools::backupsMain}, {"export", tools::exportMain},
        {"check", tools::checkMain},
    };
    for (const auto& [name, verb] : verbs)
        if (!args.isEmpty() && args[0] == QLatin1String(name))
            return verb(args.mid(1));
    if (args.value(0) == QLatin1String("--help") || args.value(1) == QLatin1String("--help"))
        return tools::usage(kUsage);
    if (args.size() != 2 || args[0] != QLatin1String("init"))
        return usage();
    try {
        init(args[1]);
    } catch (const Error& e) {
        say(QStringLiteral("ravikpro-tables: ") + e.message());
        return 1;
    }
    say(QStringLiteral("Created Veri.db and Ayar.db in %1")
            .arg(QFileInfo(args[1]).absoluteFilePath()));
    return 0;
}
