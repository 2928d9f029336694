// ravikpro-tables: the companion program that creates and looks after RavikPro's table files.
#include "Backup.h"
#include "Check.h"
#include "Export.h"
#include "ToolFiles.h"
#include "Verbs.h"

#include "text/Errors.h"

#include <QCoreApplication>

#include <cstdio>
#include <utility>

using namespace ravik;

void say(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

namespace {

const QString kUsage = QStringLiteral(
    "usage: ravikpro-tables VERB ...\n"
    "  init DIR   create empty Veri.db and Ayar.db in the folder DIR\n"
    "  import SRC DIR   copy the old program's Paradox tables (Veri.db, Veri.MB, Ayar.db)\n"
    "                   from the folder SRC into new tables in DIR (made when missing)\n"
    "  dump FILE.db     print a Paradox table: its header, then its records as CSV\n"
    "  backup DIR, restore DIR BACKUP, backups DIR   backups in DIR/Yedekler\n"
    "  export (--xlsx | --csv | --vcard) FILE DIR   every customer into a new file\n"
    "  check DIR  integrity, layout and contents of the tables\n"
    "'ravikpro-tables VERB --help' tells more.");

int usage() {
    say(kUsage);
    return 2;
}

int run(const QStringList& args) {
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
    const QString verb = args.value(0);
    try {
        if (verb == QLatin1String("init") && args.size() == 2)
            return initVerb(args[1]);
        if (verb == QLatin1String("import") && args.size() == 3)
            return importVerb(args[1], args[2]);
        if (verb == QLatin1String("dump") && args.size() == 2)
            return dumpVerb(args[1]);
    } catch (const Error& e) {
        say(QStringLiteral("ravikpro-tables: ") + e.message());
        if (verb == QLatin1String("import"))
            say(QStringLiteral("ravikpro-tables: nothing was written to %1").arg(args[2]));
        return 1;
    }
    return usage();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A listing, a dump or an export into a full disk or a closed pipe is no success.
    return tools::withOutputChecked(run(app.arguments().mid(1)));
}
