// ravikpro-tables: the companion program that creates and looks after RavikPro's table files.
#include "Backup.h"
#include "Check.h"
#include "CommandLine.h"
#include "Erasures.h"
#include "Export.h"
#include "ToolFiles.h"
#include "Verbs.h"

#include <QCoreApplication>
#include <QFile>

#include <optional>
#include <utility>

using namespace ravik::tools;

namespace {

// RAVIK_VERSION has to expand to a string literal: it is joined to the text at compile time.
const QString kVersion = QStringLiteral("ravikpro-tables " RAVIK_VERSION);

const QString kUsage =
    kVersion +
    QStringLiteral(
        ": creates and looks after RavikPro's table files\n"
        "usage: ravikpro-tables VERB [OPTION]... ARGUMENT...\n"
        "  init DIR            create empty Veri.db and Ayar.db in the folder DIR\n"
        "  import SRC DIR      copy the old program's Paradox tables (Veri.db, Veri.MB, Ayar.db)\n"
        "                      from the folder SRC into new tables in DIR (made when missing)\n"
        "  dump FILE           print a Paradox table: its header, then its records as CSV\n"
        "  backup [--daily] DIR   copy the tables into DIR/Yedekler; with --daily only when no\n"
        "                      backup was made today\n"
        "  backups DIR         list the backups in DIR/Yedekler\n"
        "  restore [--only TABLE] DIR BACKUP   put a backup (or one table of it) in place of\n"
        "                      the tables, the current ones kept aside\n"
        "  export (--xlsx | --csv | --vcard) [--force] FILE DIR   every customer into the new\n"
        "                      file FILE ('-': standard output); --force replaces FILE\n"
        "  check DIR           integrity, layout and contents of the tables\n"
        "  index DIR           add the list index to a Veri.db made without it\n"
        "  copy SRC DIR        copy the card file of SRC into DIR, either on a server\n"
        "  second-place [--set PLACE | --none] DIR   the folder on another disk each backup\n"
        "                      of DIR is also copied into\n"
        "  erase-pending DIR   the backups that still hold a customer erased on request\n"
        "  --help, -h          this text; 'ravikpro-tables VERB --help' tells more of a verb\n"
        "  --version           the version\n"
        "Exit status: 0 done, 1 failed (or check found a problem), 2 a wrong call.");

// Dispatches on the first argument; args hold no program name. It gives 2 for no arguments or an
// unknown word, 0 for --help or --version, otherwise the verb's own status.
int run(const QStringList& args) {
    using Verb = int (*)(const QStringList&);
    // Searched in order with exact, case-sensitive matching, so the verb must be the very first
    // argument.
    const std::pair<const char*, Verb> verbs[] = {
        {"init", initMain},
        {"import", importMain},
        {"dump", dumpMain},
        {"backup", backupMain},
        {"restore", restoreMain},
        {"backups", backupsMain},
        {"export", exportMain},
        {"check", checkMain},
        {"index", indexMain},
        {"copy", copyMain},
        {"second-place", secondPlaceMain},
        {"erase-pending", erasePendingMain},
    };
    if (args.isEmpty()) {
        complain(kUsage);
        return 2;
    }
    const QString first = args[0];
    // "VERB --version" answers as "--version" does, as "VERB --help" answers for the verb.
    const auto asksVersion = [&args] {
        // Only a --version before a lone -- counts. For backup --version, at is 1 and end is -1,
        // so it answers with the version. For backup -- --version, end is 1 and at is 2, so the
        // word is left to the verb as an operand.
        const qsizetype end = args.indexOf(QStringLiteral("--"));
        const qsizetype at = args.indexOf(QStringLiteral("--version"));
        return at > 0 && (end < 0 || at < end);
    };
    for (const auto& [name, verb] : verbs) {
        if (first != QLatin1String(name))
            continue;
        if (asksVersion()) {
            say(kVersion);
            return 0;
        }
        // The verb sees its own arguments without its name.
        return verb(args.mid(1));
    }
    // Tried after the verbs, which changes nothing since no verb name starts with a dash.
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        say(kUsage);
        return 0;
    }
    if (first == QLatin1String("--version")) {
        say(kVersion);
        return 0;
    }
    // For --foo this prints unknown option '--foo'; for foo it prints unknown verb 'foo'.
    complainAs(QStringLiteral("%1 '%2' ('ravikpro-tables --help' lists the verbs)")
                   .arg(first.startsWith(QLatin1Char('-')) ? QStringLiteral("unknown option")
                                                           : QStringLiteral("unknown verb"),
                        first));
    return 2;
}

// The first argument that is not UTF-8 text, as its bytes: Qt would turn its bytes into
// replacement characters, and the file or folder it names would be taken for missing.
std::optional<QByteArray> notUtf8(int argc, char** argv) {
    // argv[0] is skipped; an argument is reported when decoding and then encoding it does not give
    // back the same bytes.
    for (int i = 1; i < argc; ++i)
        if (QFile::encodeName(QFile::decodeName(argv[i])) != QByteArray(argv[i]))
            return QByteArray(argv[i]);
    return std::nullopt;
}

// `bytes` with what is not printable ASCII written as \xNN.
QString escapedBytes(const QByteArray& bytes) {
    QString out;
    // The single quote is escaped too, as \x27, because the name is shown between single quotes; a
    // byte 0xC3 becomes \xc3.
    for (const char c : bytes)
        out += uchar(c) >= 0x20 && uchar(c) < 0x7f && c != '\''
                   ? QString(QLatin1Char(c))
                   : QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Checked before any verb runs, so a badly named argument changes nothing on disk.
    if (const auto name = notUtf8(argc, argv)) {
        complainAs(QStringLiteral("the name '%1' is not UTF-8 text, which is all this tool reads; "
                                  "rename the file or folder (convmv does it) and try again")
                       .arg(escapedBytes(*name)));
        // Exits with 1 here, not the 2 that run gives a wrong call.
        return 1;
    }
    // A listing, a dump or an export into a full disk or a closed pipe is no success.
    return withOutputChecked(run(app.arguments().mid(1)));
}
