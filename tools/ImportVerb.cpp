#include "CommandLine.h"
#include "Verbs.h"

#include "paradox/ParadoxImport.h"
#include "text/Errors.h"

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
    "  Copies the old program's Paradox tables Veri.db (with its pictures in Veri.MB) and\n"
    "  Ayar.db from the folder SRC into new tables Veri.db and Ayar.db in the folder DIR,\n"
    "  which is made when missing. SRC is only read. Refuses when DIR holds either table\n"
    "  already; on any failure nothing is written. Shows a progress bar on a terminal.");
const Syntax kImportSyntax{QStringLiteral("import"),
                           kImportUsage,
                           {},
                           2,
                           QStringLiteral("a source folder and a target folder")};

// Below this many records a table reads too fast for a bar to be worth drawing.
constexpr qint64 kBarFrom = 5000;
constexpr int kBarWidth = 40;

volatile std::sig_atomic_t stopAsked = 0;

QString count(qint64 n) {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions); // 100,000
    return c.toString(n);
}

class ProgressBar {
public:
    void operator()(const QString& table, qint64 done, qint64 total) {
        if (total < kBarFrom)
            return;
        const int filled = int(done * kBarWidth / total);
        const QString line =
            QStringLiteral("\r%1 [%2%3] %4% %5 / %6")
                .arg(table, QString(filled, u'#'), QString(kBarWidth - filled, u'-'))
                .arg(done * 100 / total, 3)
                .arg(count(done), count(total));
        std::fputs(qPrintable(line), stderr);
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
