#include "Verbs.h"

#include "data/ParadoxImport.h"
#include "text/Errors.h"

#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace ravik;

namespace {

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

} // namespace

// Reads the old program's Paradox tables from `source` and writes ours into `dir`.
int importVerb(const QString& source, const QString& dir) {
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
