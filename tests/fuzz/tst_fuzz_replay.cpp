// Every input the fuzzer once crashed on goes through the reader again: each must be read or
// refused with ParadoxError.
#include "FuzzInput.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestFuzzReplay : public QObject {
    Q_OBJECT
private slots:
    void replay_data() {
        QTest::addColumn<QString>("path");
        const QDir dir(QStringLiteral(RAVIK_FUZZ_REGRESSIONS));
        for (const QString& name : dir.entryList(QDir::Files))
            QTest::newRow(qPrintable(name)) << dir.filePath(name);
        if (dir.entryList(QDir::Files).isEmpty())
            QTest::newRow("none kept") << QString();
    }
    void replay() {
        QFETCH(QString, path);
        if (path.isEmpty())
            QSKIP("no regression inputs kept");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        readFuzzInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
};

QTEST_GUILESS_MAIN(TestFuzzReplay)
#include "tst_fuzz_replay.moc"
