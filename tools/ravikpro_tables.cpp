// ravikpro-tables: the companion program that creates and looks after RavikPro's table files.
#include "Verbs.h"

#include "text/Errors.h"

#include <QCoreApplication>

#include <cstdio>

using namespace ravik;

void say(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

namespace {

int usage() {
    say(QStringLiteral(
        "usage: ravikpro-tables init DIR\n"
        "       ravikpro-tables import SRC DIR\n"
        "       ravikpro-tables dump FILE.db\n"
        "  init DIR        create empty Veri.db and Ayar.db in the folder DIR\n"
        "  import SRC DIR  copy the old program's Paradox tables (Veri.db, Veri.MB, Ayar.db)\n"
        "                  from the folder SRC into new tables in DIR (made when missing)\n"
        "  dump FILE.db    print a Paradox table: its header, then its records as CSV"));
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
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
