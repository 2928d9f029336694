// Every input a fuzz target once crashed on (regressions/TARGET/) and every seed (seeds/TARGET/)
// goes through the target's entry again: each must be read or refused with an error.
#include "FuzzInput.h"
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

using Entry = void (*)(const uint8_t*, size_t);

// Maps a target directory name to its entry; any name not matched, "table" included, falls through
// to fuzzTable, so a name added to the list in replay_data without its own branch here is replayed
// through the table entry.
Entry entryOf(const QString& target) {
    if (target == QLatin1String("paradox"))
        return readFuzzInput;
    if (target == QLatin1String("picture"))
        return fuzzPicture;
    if (target == QLatin1String("text"))
        return fuzzText;
    if (target == QLatin1String("contacts"))
        return fuzzContacts;
    return fuzzTable;
}

} // namespace

class TestFuzzReplay : public QObject {
    Q_OBJECT
private slots:
    // Adds one row per file in regressions/TARGET and in seeds/TARGET under RAVIK_FUZZ_DIR; a
    // directory that does not exist lists no files and so adds no rows.
    void replay_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("path");
        const QDir root(QStringLiteral(RAVIK_FUZZ_DIR));
        for (const char* target : {"paradox", "picture", "text", "table", "contacts"})
            for (const char* kind : {"regressions", "seeds"}) {
                const QDir dir(root.filePath(QStringLiteral("%1/%2").arg(kind, target)));
                for (const QString& name : dir.entryList(QDir::Files))
                    QTest::addRow("%s %s %s", target, kind, qPrintable(name))
                        << QString::fromLatin1(target) << dir.filePath(name);
            }
    }
    void replay() {
        QFETCH(QString, target);
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // No result is checked: a row passes as long as the entry returns, and fails on a crash or
        // on an exception that escapes.
        entryOf(target)(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
};

QTEST_GUILESS_MAIN(TestFuzzReplay)
#include "tst_fuzz_replay.moc"
