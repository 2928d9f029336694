#include "Verbs.h"

#include "data/ParadoxDump.h"
#include "data/ParadoxTable.h"

#include <QTextStream>

#include <cstdio>

using namespace ravik;

// Prints any Paradox table: its header facts, then its records as CSV.
int dumpVerb(const QString& file) {
    paradox::Table table(file);
    QTextStream out(stdout);
    paradox::dump(table, out);
    return 0;
}
