/*
 * Carries out the dump verb, which prints a Paradox table named by its single operand through
 * paradox::dump to standard output.
 */
#include "CommandLine.h"
#include "Verbs.h"

#include "paradox/ParadoxDump.h"
#include "paradox/ParadoxTable.h"

#include <QTextStream>

#include <cstdio>

namespace ravik::tools {

namespace {

const QString kDumpUsage = QStringLiteral(
    "usage: ravikpro-tables dump FILE\n"
    "  Prints the Paradox table FILE (with its blob file .MB beside it, when there is one):\n"
    "  its format, record count, code page and fields, then its records as CSV, a heading\n"
    "  row of field names first. The file is only read. 'dump -- -h' dumps a file named -h.");
const Syntax kDumpSyntax{QStringLiteral("dump"), kDumpUsage, {}, 1, QStringLiteral("one file")};

} // namespace

int dumpMain(const QStringList& args) {
    return runVerb(kDumpSyntax, args, [](const Call& call) {
        paradox::Table table(call.operands[0]);
        QTextStream out(stdout);
        // The QTextStream writes to stdout, separately from say, for the whole dump.
        paradox::dump(table, out);
        return 0;
    });
}

} // namespace ravik::tools
