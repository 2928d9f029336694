/*
 * Runs the import verb, which goes one of two ways by its first operand: a plain file is read as
 * contacts and added to the card file, anything else is taken as a folder of the old program's
 * Paradox tables. The contacts path reads the whole file, holds a shared lock on the target
 * folder, builds an import plan against the open store, prints every entry and writes only without
 * --dry-run. The tables path installs signal handlers that set a shared flag; the progress
 * callback given to the importer turns that flag into an Error and draws a bar on a terminal. A
 * failed table import is reported with "nothing was written" and exit status 1.
 */
#include "CommandLine.h"
#include "Verbs.h"

#include "ToolFiles.h"
#include "contacts/ContactImport.h"
#include "data/CardFolder.h"
#include "data/FolderLock.h"
#include "data/Store.h"
#include "data/TableDef.h"
#include "paradox/ParadoxImport.h"
#include "text/Errors.h"

#include <QFile>

#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace ravik::tools {

namespace {

const QString kImportUsage = QStringLiteral(
    "usage: ravikpro-tables import SRC DIR\n"
    "       ravikpro-tables import [--dry-run] [--allow-duplicates] FILE DIR\n"
    "  With a folder SRC: copies the old program's Paradox tables Veri.db (with its pictures\n"
    "  in Veri.MB) and Ayar.db from SRC into new tables Veri.db and Ayar.db in the folder DIR,\n"
    "  which is made when missing. SRC is only read. Refuses when DIR holds either table\n"
    "  already; on any failure nothing is written. Shows a progress bar on a terminal.\n"
    "  With a file FILE: adds the customers of an address book (vCard 2.1, 3.0, 4.0, as\n"
    "  phones export their contacts), a workbook (xlsx, its first sheet) or a spreadsheet's\n"
    "  CSV file (UTF-8 or Windows-1254, ';', ',' or tabs) to the card file in DIR, all in one\n"
    "  go or none. The kind is read from the content. A contact with the telephone or the\n"
    "  name of a customer already there, or of one before it in the file, is skipped and\n"
    "  listed, so importing a file again adds nothing.\n"
    "  --dry-run           only print what would be added, skipped and why\n"
    "  --allow-duplicates  add the contacts that look like customers already there too");
const Syntax kImportSyntax{QStringLiteral("import"),
                           kImportUsage,
                           {QStringLiteral("--dry-run"), QStringLiteral("--allow-duplicates")},
                           2,
                           QStringLiteral("a source and a target folder")};

// The contacts of `file` added to the card file in `dir`; the plan printed first.
int importContacts(const QString& file, const QString& dir, bool dryRun, bool withKnown) {
    // The whole file is read before the lock is taken, since readContacts works on the bytes alone
    // and tells the kind from them.
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("cannot read %1: %2").arg(file, in.errorString()));
    const QByteArray bytes = in.readAll();
    ContactFile contacts = readContacts(bytes);
    // Not into tables a restore is replacing meanwhile: what it adds would go with them.
    const FolderLock inUse(existingFolder(dir), FolderLock::Mode::Shared, 60 * 1000);
    if (!inUse.locked())
        throw Error(
            QStringLiteral("%1 is being restored; import again when that is done").arg(dir));
    const CardFolder folder = CardFolder::of(existingFolder(dir));
    const TableDef& def = customerTableDef();
    auto store = folder.store(def);
    store->open(folder.location(def));
    // The plan is made against the customers the store holds now, so a re-import of the same file
    // finds them known.
    ImportPlan plan = planImport(std::move(contacts), *store, def);
    using Kind = ImportPlan::Kind;
    QTextStream out(stdout);
    out << QFileInfo(file).fileName() << ": " << plan.kind << ", " << plan.entries.size()
        << " contacts: " << plan.count(Kind::New) << " new, " << plan.count(Kind::Known)
        << " look like customers already there, " << plan.count(Kind::Skipped) << " skipped\n";
    for (const ImportPlan::Entry& e : plan.entries) {
        // A known entry is listed as "new" only when --allow-duplicates is given, so the listing
        // shows what writeImport will actually add.
        const bool written = e.kind == Kind::New || (withKnown && e.kind == Kind::Known);
        const QString what = e.kind == Kind::Skipped ? QStringLiteral("skipped")
                             : written               ? QStringLiteral("new")
                                                     : QStringLiteral("known");
        out << "  " << what << "  " << e.contact.where << "  " << e.contact.name;
        if (!e.why.isEmpty())
            out << "  (" << e.why << ")";
        out << "\n";
        for (const QString& r : e.contact.remarks)
            out << "      " << r << "\n";
    }
    if (!plan.leftOut.isEmpty())
        out << "  Columns not read: " << plan.leftOut.join(QStringLiteral(", ")) << "\n";
    if (dryRun) {
        out << "Nothing was written (--dry-run).\n";
        return 0;
    }
    // Flushed so the whole plan is on standard output before anything writeImport prints or
    // throws.
    out.flush();
    const int added = writeImport(plan, *store, def, withKnown, QFileInfo(file).fileName());
    out << "Added " << added << " customers to " << QFileInfo(dir).absoluteFilePath() << ".\n";
    return 0;
}

// Below this many records a table reads too fast for a bar to be worth drawing.
constexpr qint64 kBarFrom = 5000;
constexpr int kBarWidth = 40;

// volatile sig_atomic_t is the type a signal handler may portably write; it is only read back in
// the progress callback.
volatile std::sig_atomic_t stopAsked = 0;

QString count(qint64 n) {
    QLocale c = QLocale::c();
    // The C locale leaves digit grouping off by default; clearing the options turns it on, so
    // 100000 prints as 100,000.
    c.setNumberOptions(QLocale::DefaultNumberOptions); // 100,000
    return c.toString(n);
}

class ProgressBar {
public:
    void operator()(const QString& table, qint64 done, qint64 total) {
        // A total of 0 is also below kBarFrom, so the divisions below never divide by zero.
        if (total < kBarFrom)
            return;
        // For done 2500 of 10000, filled is 2500 * 40 / 10000 = 10 and the percentage 25.
        const int filled = int(done * kBarWidth / total);
        // The leading carriage return draws each call over the previous bar on the same line.
        const QString line =
            QStringLiteral("\r%1 [%2%3] %4% %5 / %6")
                .arg(table, QString(filled, u'#'), QString(kBarWidth - filled, u'-'))
                .arg(done * 100 / total, 3)
                .arg(count(done), count(total));
        std::fputs(qPrintable(line), stderr);
        // At the last record the line is ended, so the next table's bar or the summary starts on a
        // fresh line.
        if (done == total)
            std::fputs("\n", stderr);
        std::fflush(stderr);
    }
};

// Reads the old program's Paradox tables from `source` and writes ours into `dir`.
int importTables(const QString& source, const QString& dir) {
    // Ctrl+C or a closed terminal stops the import between records, so that it still cleans up.
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        std::signal(sig, [](int) { stopAsked = 1; });
    const bool terminal = isatty(STDERR_FILENO);
    ProgressBar bar;
    const ImportProgress progress = [&](const QString& table, qint64 done, qint64 total) {
        if (stopAsked)
            throw Error(QStringLiteral("interrupted"));
        if (terminal)
            bar(table, done, total);
    };
    ImportSummary s;
    try {
        s = importParadoxTables(source, dir, progress);
    } catch (...) {
        if (terminal)
            std::fputs("\n", stderr); // past a bar cut short
        throw;
    }
    const QString where = QFileInfo(dir).absoluteFilePath();
    QTextStream out(stdout);
    out << "Imported the Paradox tables of " << QFileInfo(source).absoluteFilePath() << " into "
        << where << ":\n";
    out << "  Veri.db  " << count(s.customers) << " customers, " << count(s.pictures)
        << " with a picture (" << count(s.pictureBytes) << " bytes of pictures)\n";
    QString settings;
    // No settings row is reported with the defaults, reminders off and Gun 0.
    if (s.settingsRows == 0)
        settings = QStringLiteral("no settings row (reminders off, Gun 0)");
    else
        settings = QStringLiteral("reminders %1, Gun %2")
                       .arg(s.aktif.toBool() ? QStringLiteral("on") : QStringLiteral("off"),
                            s.gun.isNull() ? QStringLiteral("0 (empty)")
                                           : QLocale::c().toString(s.gun.toDouble(), 'g', 15));
    out << "  Ayar.db  " << settings << "\n";
    out << "  " << count(s.bytesRead) << " bytes read from " << s.sources.join(QLatin1String(", "))
        << "\n";
    if (!s.ignored.isEmpty())
        out << "  Not carried over (RavikPro has no such field): "
            << s.ignored.join(QLatin1String(", ")) << "\n";
    out << "Start RavikPro in " << where << ".\n";
    return 0;
}

} // namespace

int importMain(const QStringList& args) {
    return runVerb(kImportSyntax, args, [](const Call& call) {
        // Only a plain file takes the contacts path; a folder or a path that does not exist goes
        // to the table import.
        if (QFileInfo(call.operands[0]).isFile())
            return importContacts(call.operands[0], call.operands[1], call.has("--dry-run"),
                                  call.has("--allow-duplicates"));
        if (call.has("--dry-run") || call.has("--allow-duplicates"))
            throw UsageError(QStringLiteral("takes --dry-run and --allow-duplicates with a "
                                            "file of contacts only"));
        // Only Error is caught here, to add the "nothing was written" line; anything else, and
        // every failure of the contacts path, goes on to runVerb.
        try {
            return importTables(call.operands[0], call.operands[1]);
        } catch (const Error& e) {
            complainAs(e.message());
            complainAs(QStringLiteral("nothing was written to %1").arg(call.operands[1]));
            return 1;
        }
    });
}

} // namespace ravik::tools
