/*
 * Tests the ravikpro-tables tool in two ways: by calling its backup, restore, export and check
 * functions in this process, and by running the built program from RAVIK_BIN_DIR and reading its
 * status and output. Most tests build their own tables with TempTables, then change or damage them
 * and compare the state before and after. snapshot fingerprints a whole folder, so a refused call
 * can be shown to write nothing, and namesIn lists the customers as name=fee. Concurrency comes
 * from post_loop as a steady writer, or from OtherProgram holding an exclusive transaction, so a
 * backup or restore can be caught while it waits and then stopped by a signal.
 */
#include "../db/Fixture.h"

#include "Backup.h"
#include "Check.h"
#include "Export.h"
#include "ToolFiles.h"
#include "data/CardFolder.h"
#include "data/FolderLock.h"
#include "data/Picture.h"
#include "text/Errors.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <sys/stat.h>

using namespace ravik;
using namespace ravik::tools;

namespace {

// Returns the permission bits only, such as 0600 for a private file. Returns -1 when stat fails,
// so a missing path never matches an expected mode.
int modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Returns the customers of the tables in dir as 'Isim=Ucret', in the dataset's order from first().
// A customer with no fee shows as, for example, 'Ömer='. Used to compare live tables, backups and
// folders set aside.
QStringList namesIn(const QString& dir) {
    auto t = std::make_unique<Dataset>(customerTableDef());
    t->setDirectory(dir);
    t->open();
    QStringList names;
    for (t->first(); !t->eof(); t->next())
        names << t->fieldByName("Isim")->asString() + "=" + t->fieldByName("Ucret")->asString();
    return names;
}

// Every file and folder under `dir` with its size and bytes' checksum.
QStringList snapshot(const QString& dir) {
    // Hidden entries are included, so hidden partial backups and leftovers count. Folders and
    // other non-files appear with nothing after the path, so only their presence is compared.
    QStringList all;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // A FIFO would wait for a writer.
        all << path + (it.fileInfo().isFile() && f.open(QIODevice::ReadOnly)
                           ? QString::number(qHash(f.readAll()))
                           : "");
    }
    // Sorted because QDirIterator gives no fixed order.
    all.sort();
    return all;
}

// status stays -1 and killed stays false when the program did not finish in time, so any
// comparison with 0 or 1 fails.
struct Run {
    int status = -1;
    bool killed = false;
    QByteArray out;
    QString said; // standard output, then standard error
};

QString toolPath() {
    return qEnvironmentVariable("RAVIK_BIN_DIR") + "/ravikpro-tables";
}

// Runs ravikpro-tables to its end.
Run tool(const QStringList& args, const QString& stdoutFile = {}) {
    QProcess p;
    // When a file is given, standard output goes there and out stays empty.
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(toolPath(), args);
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    r.status = p.exitCode();
    // A crash exit is what a signal such as SIGKILL gives.
    r.killed = p.exitStatus() == QProcess::CrashExit;
    r.out = p.readAllStandardOutput();
    // said joins both channels, so a search finds text printed on either.
    r.said = r.out + p.readAllStandardError();
    return r;
}

// Waits until `done` holds, for up to 60 seconds.
bool waitFor(const std::function<bool()>& done) {
    // Polls every 20 ms and returns false after 60 s, so a condition that never holds fails the
    // test instead of blocking it.
    QDeadlineTimer deadline(60000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

QStringList entriesIn(const QString& dir) {
    // Hidden and system entries count too, so hidden partial folders, FIFOs and dot files are
    // seen.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    // Returns an empty array when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads a file of fields split at any of `separators`, with "quoted" ones, rows ending in CRLF.
QList<QStringList> readCsv(const QString& text, const QString& separators = ";") {
    // Inside quotes, a doubled quote gives one quote, and separators and line ends are cell text,
    // so the quoted 'Çarşı Sk. 3; Kat 2\r\nİzmir' stays one cell.
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                cell += c, ++i;
            else if (c == '"')
                quoted = false;
            else
                cell += c;
        } else if (c == '"') {
            quoted = true;
        } else if (separators.contains(c)) {
            row << cell, cell.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Only CRLF outside quotes ends a row. A bare \n or \r is kept as cell text.
            row << cell, cell.clear();
            rows << row, row.clear();
            ++i;
        } else {
            cell += c;
        }
    }
    // A last row without a closing CRLF is not added, so the row count also checks that each row
    // is ended.
    return rows;
}

// Two customers that use every field, the first with a picture.
void fillCustomers(const TempTables& tt) {
    // Customer 1 gets text that needs care in each format: ';' and CRLF in Adres, quotes and a
    // comma in IsAdres, a spaced '+' telephone, a formula in Not1 and a leading '-' in Not2.
    // Customer 2 has only a name, the unreadable birthday 'yok' and a payment.
    auto t = tt.customers();
    t->append();
    t->fieldByName("Isim")->setAsString("Ayşe Şahin Yılmaz");
    t->fieldByName("Adres")->setAsString("Çarşı Sk. 3; Kat 2\r\nİzmir");
    t->fieldByName("IsAdres")->setAsString("Terzi \"Usta\", Konak");
    t->fieldByName("Tel1")->setAsString("+90 (532) 123-45-67");
    t->fieldByName("Tel2")->setAsString("0232 111 22 33");
    t->fieldByName("DogumGunu")->setAsString(" 1. 4.1980");
    t->fieldByName("IslemTarihi")->setValue(QDate(2026, 2, 28));
    t->fieldByName("Detay")->setAsString("Ceket daraltma\nPaça");
    // A fee of 1234.5 less 200 paid, so the exports show a balance of 1.034,50.
    t->fieldByName("Ucret")->setAsFloat(1234.5);
    t->fieldByName("Alinan")->setAsFloat(200);
    t->fieldByName("Not1")->setAsString("=HYPERLINK(\"x\")");
    t->fieldByName("Not2")->setAsString("-kısa");
    t->fieldByName("Not5")->setAsString("sonuncu");
    t->fieldByName("Bag1")->setAsString("B");
    // A small picture, so customer 1 counts as having one (check's sound row expects 1 picture)
    // and its card gets a PHOTO.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    t->fieldByName("Resim")->setBytes(pictureFieldBytes(image));
    t->post();
    t->append();
    t->fieldByName("Isim")->setAsString("Ömer");
    t->fieldByName("DogumGunu")->setAsString("yok");
    t->fieldByName("Alinan")->setAsFloat(50);
    t->post();
}

// The customers of fillCustomers and 2,000 more with 20 kB pictures: a backup takes a while.
void fillManyCustomers(const TempTables& tt) {
    fillCustomers(tt);
    // A recursive CTE counts from 1 to 2000, giving rows 'Müşteri 1' to 'Müşteri 2000', each with
    // 20,000 random bytes, about 40 MB in all. With the two customers above, that makes 2002.
    tt.sql("Veri.db", {"INSERT INTO Veri (Isim, Resim) WITH RECURSIVE n(x) AS (SELECT 1 UNION "
                       "ALL SELECT x + 1 FROM n WHERE x < 2000) SELECT 'Müşteri ' || x, "
                       "randomblob(20000) FROM n"});
}

// The hidden folders of backups under way or cut short.
QStringList partialBackups(const QString& dir) {
    // Matches names starting with '.2', the hidden form of a dated backup folder such as
    // '.2026-03-02_090000'.
    return QDir(backupFolder(dir)).entryList(QStringList{".2*"}, QDir::Dirs | QDir::Hidden);
}

} // namespace

class TestTools : public QObject {
    Q_OBJECT
private slots:
    void backupWhilePostingThenRestore() {
        TempTables tt;
        QProcess child;
        // post_loop keeps saving customers into these tables. The backup starts only after
        // post_loop's first output, so it runs while saves go on.
        child.start(qEnvironmentVariable("RAVIK_BIN_DIR") + "/post_loop", {tt.dir.path()});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(20000));
        const BackupInfo b = makeBackup(tt.dir.path(), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());

        // The backup holds an unbroken run of whole customers, as of one moment.
        QCOMPARE(integrityOf(b.path + "/Veri.db"), QString("ok"));
        const QStringList backedUp = namesIn(b.path);
        QVERIFY(!backedUp.isEmpty());
        // post_loop's customers are 'Müşteri n' with fee n. The backup must hold 1, 2, 3 and so on
        // with no gap, which means the table as of one moment between saves.
        for (int i = 0; i < backedUp.size(); ++i)
            QCOMPARE(backedUp[i], QString("Müşteri %1=%1").arg(i + 1));
        // The name is the given time, so 2 March 2026 09:00 gives 2026-03-02_090000.
        QCOMPARE(b.name, QString("2026-03-02_090000"));
        // The backup folder is private to its owner, and so is each table in it.
        QCOMPARE(modeOf(b.path), 0700);
        QCOMPARE(modeOf(b.path + "/Veri.db"), 0600);
        QCOMPARE(modeOf(b.path + "/Ayar.db"), 0600);

        // A customer added after the backup, so a restore must drop it and the folder set aside
        // must keep it.
        tt.addCustomers({"sonradan"});
        const QStringList before = namesIn(tt.dir.path());
        // Restoring at 10:00 puts the current tables aside under Kenara, with that time as the
        // folder's name.
        const QString aside =
            restoreBackup(tt.dir.path(), b.name, QDateTime(QDate(2026, 3, 2), QTime(10, 0))).aside;
        QCOMPARE(namesIn(tt.dir.path()), backedUp);
        QCOMPARE(namesIn(aside), before);
        QCOMPARE(aside, tt.path("Kenara/2026-03-02_100000"));
        QCOMPARE(modeOf(aside + "/Veri.db"), 0600);
        QCOMPARE(tt.settings()->fieldByName("Aktif")->isNull(), true);
    }

    // A backup of a large table on a slow disk while the program saves without a pause: every
    // save goes through, and the backup ends, whole or with the reason it could not be made.
    void backupNeverFailsASave() {
        TempTables tt;
        fillCustomers(tt);
        {
            auto t = tt.customers();
            t->append();
            t->fieldByName("Isim")->setAsString("Büyük Resim");
            // A large picture whose pattern changes from pixel to pixel makes Veri.db big, so the
            // slowed copy below lasts long.
            QImage photo(1200, 1000, QImage::Format_RGB32);
            for (int y = 0; y < photo.height(); ++y)
                for (int x = 0; x < photo.width(); ++x)
                    photo.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
            t->fieldByName("Resim")->setBytes(pictureFieldBytes(photo));
            t->post();
        }
        QProcess saver;
        saver.start(qEnvironmentVariable("RAVIK_BIN_DIR") + "/post_loop", {tt.dir.path()});
        QVERIFY(saver.waitForStarted());
        QVERIFY(saver.waitForReadyRead(20000));
        QProcess backup;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Reading the table's pages one by one takes seconds, more than a save waits.
        env.insert("RAVIK_COPY_PAGE_MS", "5");
        backup.setProcessEnvironment(env);
        // Runs as its own process, so the page delay set in its environment does not slow this
        // one.
        backup.start(toolPath(), {"backup", tt.dir.path()});
        QVERIFY(backup.waitForFinished(180000));
        const QString said = backup.readAllStandardOutput() + backup.readAllStandardError();
        // A failed save ends the saver; its state is only known once looked for.
        QVERIFY2(!saver.waitForFinished(1000), saver.readAllStandardError().constData());
        ::kill(pid_t(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished());

        // Whatever the outcome, the tool ends normally and not by a crash.
        QCOMPARE(backup.exitStatus(), QProcess::NormalExit);
        const QList<BackupInfo> made = listBackups(tt.dir.path());
        // Two outcomes are allowed. Either there is one whole backup holding the big picture's
        // customer, whose fee is empty, or the status is 1, a message says the table changed and
        // no save had to wait, and no backup is listed.
        if (backup.exitCode() == 0) {
            QCOMPARE(made.size(), 1);
            QCOMPARE(integrityOf(made[0].path + "/Veri.db"), QString("ok"));
            QVERIFY(namesIn(made[0].path).contains("Büyük Resim="));
        } else {
            QCOMPARE(backup.exitCode(), 1);
            QVERIFY2(said.contains("changed") && said.contains("no save had to wait"),
                     qPrintable(said));
            QCOMPARE(made.size(), 0);
        }
        // Either way, no hidden partial folder is left.
        QCOMPARE(partialBackups(tt.dir.path()), QStringList());
    }

    void backupsKept_data() {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("stepHours");
        QTest::addColumn<int>("laterHours"); // now, after the newest (before it when negative)
        // The indexes of the backups, 0 the oldest, that must be kept. In the first row, backup i
        // is taken on (i+1) March at noon and now is 10 March at noon. 4 to 10 March (indexes 3 to
        // 9) are kept and so is 1 March (index 0), while 2 and 3 March go.
        QTest::addColumn<QList<int>>("kept");
        // 1 March 2026 is a Sunday.
        QTest::newRow("ten days, one a day") << QDateTime(QDate(2026, 3, 1), QTime(12, 0)) << 10
                                             << 24 << 0 << QList<int>{0, 3, 4, 5, 6, 7, 8, 9};
        // Backups at 09:00 and 18:00 on 2 March. With now at 21:00 that day both are kept; two
        // days on, only the later one is.
        QTest::newRow("twice on one day, that evening")
            << QDateTime(QDate(2026, 3, 2), QTime(9, 0)) << 2 << 9 << 3 << QList<int>{0, 1};
        QTest::newRow("twice on one day, two days on")
            << QDateTime(QDate(2026, 3, 2), QTime(9, 0)) << 2 << 9 << 48 << QList<int>{1};
        // 24 backups two hours apart cover 2 March (indexes 0 to 11) and 3 March (12 to 23). All
        // of the newest day is kept, plus the last backup of 2 March.
        QTest::newRow("every two hours, the last day whole")
            << QDateTime(QDate(2026, 3, 2), QTime(0, 0)) << 24 << 2 << 0
            << QList<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
        // Monday 5 January on, every third day: the last 7, and the newest of week 4.
        QTest::newRow("every third day") << QDateTime(QDate(2026, 1, 5), QTime(8, 0)) << 14 << 72
                                         << 0 << QList<int>{6, 7, 8, 9, 10, 11, 12, 13};
        // Nine backups 14 days apart, from 5 January to 27 April. The newest seven, indexes 2 to
        // 8, are kept.
        QTest::newRow("once a fortnight") << QDateTime(QDate(2026, 1, 5), QTime(8, 0)) << 9
                                          << 14 * 24 << 0 << QList<int>{2, 3, 4, 5, 6, 7, 8};
        // The last three dated ahead by a wrong clock take no day of the seven.
        QTest::newRow("three dated ahead") << QDateTime(QDate(2026, 3, 1), QTime(12, 0)) << 10 << 24
                                           << -72 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    }
    void backupsKept() {
        QFETCH(QDateTime, first);
        QFETCH(int, count);
        QFETCH(int, stepHours);
        QFETCH(int, laterHours);
        QFETCH(QList<int>, kept);
        QList<QDateTime> taken;
        // Backup i is taken i × stepHours after first, computed in 64 bits.
        for (int i = 0; i < count; ++i)
            taken << first.addSecs(qint64(i) * stepHours * 3600);
        // now is laterHours after the newest backup, or before it when laterHours is negative.
        const QList<bool> flags =
            tools::backupsKept(taken, taken.last().addSecs(qint64(laterHours) * 3600));
        // The flags become indexes, so a failure shows which backups differ.
        QList<int> keptIndexes;
        for (int i = 0; i < flags.size(); ++i)
            if (flags[i])
                keptIndexes << i;
        QCOMPARE(keptIndexes, kept);
    }

    void dailyBackupsPruned() {
        TempTables tt;
        const QDateTime first(QDate(2026, 3, 1), QTime(12, 0));
        // With no backup yet, one is due.
        QVERIFY(backupDue(tt.dir.path(), first));
        // Ten daily backups from 1 to 10 March at noon, pruned as they are made.
        for (int day = 0; day < 10; ++day)
            makeBackup(tt.dir.path(), first.addDays(day));
        // Something of the user's in a backup dropped now keeps that folder.
        QFile mine(tt.path("Yedekler/2026-03-04_120000/benim.txt"));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.close();
        // After the eleventh, on 11 March, the list holds 1 March and 5 to 11 March. The 4 March
        // backup is gone from the list, but its folder remains, holding the user's file.
        makeBackup(tt.dir.path(), first.addDays(10));
        QStringList names;
        for (const BackupInfo& b : listBackups(tt.dir.path()))
            names << b.name;
        QCOMPARE(names, QStringList({"2026-03-01_120000", "2026-03-05_120000", "2026-03-06_120000",
                                     "2026-03-07_120000", "2026-03-08_120000", "2026-03-09_120000",
                                     "2026-03-10_120000", "2026-03-11_120000"}));
        QVERIFY(mine.exists());
        // Backups are due once per calendar day. After the one at 11 March noon, none is due until
        // midnight, not until 24 hours have passed.
        QVERIFY(!backupDue(tt.dir.path(), QDateTime(QDate(2026, 3, 11), QTime(23, 59, 59))));
        QVERIFY(backupDue(tt.dir.path(), QDateTime(QDate(2026, 3, 12), QTime(0, 0))));
    }

    // A backup is due on each calendar day that has none, whatever the clock said before.
    void backupDueOnCalendarDays_data() {
        QTest::addColumn<QList<QDateTime>>("taken");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("due");
        QTest::addColumn<QStringList>("warned");
        const QDateTime evening(QDate(2026, 3, 2), QTime(20, 58));
        QTest::newRow("none yet") << QList<QDateTime>{} << evening << true << QStringList{};
        // 21:28 on 1 March to 20:58 on 2 March is under 24 hours but falls on another day, so a
        // backup is due.
        QTest::newRow("yesterday, later in the day")
            << QList<QDateTime>{QDateTime(QDate(2026, 3, 1), QTime(21, 28))} << evening << true
            << QStringList{};
        // A backup at 00:05 counts for the whole day.
        QTest::newRow("this morning") << QList<QDateTime>{QDateTime(QDate(2026, 3, 2), QTime(0, 5))}
                                      << evening << false << QStringList{};
        // A backup dated in September gives today no backup, so one is due, and that backup is
        // named in a warning.
        QTest::newRow("dated in the future")
            << QList<QDateTime>{QDateTime(QDate(2026, 3, 1), QTime(9, 0)),
                                QDateTime(QDate(2026, 9, 1), QTime(10, 0))}
            << evening << true << QStringList{"2026-09-01_100000"};
    }
    void backupDueOnCalendarDays() {
        QFETCH(QList<QDateTime>, taken);
        QFETCH(QDateTime, now);
        QFETCH(bool, due);
        QFETCH(QStringList, warned);
        TempTables tt;
        for (const QDateTime& t : taken)
            makeBackup(tt.dir.path(), t);
        // Warnings are matched in order, each containing its backup's name.
        QCOMPARE(tools::backupDue(tt.dir.path(), now), due);
        const QStringList warnings = futureBackupWarnings(tt.dir.path(), now);
        QCOMPARE(warnings.size(), warned.size());
        for (int i = 0; i < warned.size(); ++i)
            QVERIFY2(warnings[i].contains(warned[i]), qPrintable(warnings[i]));
    }

    void restoreRefusesWhatIsNotABackup_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("unknown name") << "";
        QTest::newRow("damaged customers") << "Veri.db";
        QTest::newRow("settings missing") << "Ayar.db";
        QTest::newRow("the folder above") << "..";
        QTest::newRow("the backup's path") << "path";
        QTest::newRow("a symlink named like a backup") << "symlink";
    }
    void restoreRefusesWhatIsNotABackup() {
        QFETCH(QString, damage);
        TempTables tt;
        tt.addCustomers({"Ali"});
        const BackupInfo b = makeBackup(tt.dir.path(), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        QString name = b.name;
        // Each row has exactly one fault: an unknown name, '..', a full path, a symlink under a
        // backup's name, or a sound name whose backup is damaged or lacks Ayar.db.
        if (damage.isEmpty()) {
            name = "2020-01-01_000000";
        } else if (damage == "..") {
            name = damage;
        } else if (damage == "path") {
            name = b.path;
        } else if (damage == "symlink") {
            name = "2020-01-01_000000";
            // The link points at the real, sound backup, so the link alone must be enough to
            // refuse.
            QVERIFY(QFile::link(b.path, tt.path("Yedekler/" + name)));
        } else if (damage == "Ayar.db") {
            QVERIFY(QFile::remove(b.path + "/Ayar.db"));
        } else {
            QFile f(b.path + "/" + damage);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Writes 4096 bytes of 'x' over the middle of the backed-up table.
            f.seek(f.size() / 2);
            f.write(QByteArray(4096, 'x'));
        }
        // A change made after the backup, so a restore that went through would show in the
        // snapshot.
        tt.addCustomers({"Veli"});
        const QStringList before = snapshot(tt.dir.path());
        // The restore must throw Error and leave every file under the tables' folder, backups
        // included, as it was.
        QVERIFY_THROWS_EXCEPTION(Error,
                                 restoreBackup(tt.dir.path(), name, QDateTime::currentDateTime()));
        QCOMPARE(snapshot(tt.dir.path()), before);
    }

    void csvReadsBack() {
        TempTables tt;
        fillCustomers(tt);
        const QByteArray bytes = customersCsv(tt.dir.path());
        // The file starts with the UTF-8 byte order mark, which is cut off before parsing.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> rows = readCsv(QString::fromUtf8(bytes.mid(3)));
        // The heading, then one row per customer.
        QCOMPARE(rows.size(), 3);
        const QStringList heading{"Id",        "Isim",        "Adres", "IsAdres", "Tel1",   "Tel2",
                                  "DogumGunu", "IslemTarihi", "Detay", "Ucret",   "Alinan", "Kalan",
                                  "Not1",      "Not2",        "Not3",  "Not4",    "Not5",   "Bag1"};
        QCOMPARE(rows[0], heading);
        // Amounts are in Turkish form (1234.5 as 1.234,50, balance 1.034,50) and the date is
        // 28.02.2026. An apostrophe goes before '+90 (532) ...', '=HYPERLINK' and '-kısa', but not
        // before '0232 111 22 33' or ' 1. 4.1980'.
        QCOMPARE(rows[1], QStringList({"1", "Ayşe Şahin Yılmaz", "Çarşı Sk. 3; Kat 2\r\nİzmir",
                                       "Terzi \"Usta\", Konak", "'+90 (532) 123-45-67",
                                       "0232 111 22 33", " 1. 4.1980", "28.02.2026",
                                       "Ceket daraltma\nPaça", "1.234,50", "200,00", "1.034,50",
                                       "'=HYPERLINK(\"x\")", "'-kısa", "", "", "sonuncu", "B"}));
        // Customer 2 has no fee and 50 paid, giving -50,00. Empty fields are empty cells, 18 cells
        // in all.
        QCOMPARE(rows[2], QStringList({"2", "Ömer", "", "", "", "", "yok", "", "", "", "50,00",
                                       "-50,00", "", "", "", "", "", ""}));
        // A spreadsheet's import that also splits at commas and tabs finds the same cells.
        QCOMPARE(readCsv(QString::fromUtf8(bytes.mid(3)), ";,\t"), rows);
    }

    // Marked rows begin with '=', '@', a tab, or a sign followed by a word, a spaced number or
    // arithmetic. Unmarked rows are plain text, a sign before a single number, a lone sign, '='
    // after the first character, or empty.
    void spreadsheetSafe_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("marked");
        QTest::newRow("name") << "Ayşe" << false;
        QTest::newRow("formula") << "=HYPERLINK(\"x\")" << true;
        QTest::newRow("function") << "@SUM(A1)" << true;
        QTest::newRow("sum after minus") << "-1+1" << true;
        QTest::newRow("difference after plus") << "+1-1" << true;
        QTest::newRow("division") << "-(1)/2" << true;
        QTest::newRow("word after minus") << "-kısa" << true;
        QTest::newRow("spaced telephone") << "+90 (532) 123-45-67" << true;
        QTest::newRow("tab first") << "\tx" << true;
        QTest::newRow("telephone") << "+905321112233" << false;
        QTest::newRow("negative amount") << "-1.234,50" << false;
        QTest::newRow("leading zeros") << "0012" << false;
        QTest::newRow("sign alone") << "-" << false;
        QTest::newRow("equals inside") << "a=1+1" << false;
        QTest::newRow("empty") << "" << false;
    }
    void spreadsheetSafe() {
        QFETCH(QString, text);
        QFETCH(bool, marked);
        // A marked text gains exactly one apostrophe in front. Other texts come back unchanged.
        QCOMPARE(tools::spreadsheetSafe(text), marked ? "'" + text : text);
    }

    // Nothing is cut: the export fails and writes nothing.
    void xlsxRefusesTextLongerThanACell() {
        TempTables tt;
        fillCustomers(tt);
        // hex(zeroblob(20000)) is 40,000 '0' characters, all turned to 'x', giving customer 2 a
        // Detay of 40,000 characters.
        tt.sql("Veri.db",
               {"UPDATE Veri SET Detay = replace(hex(zeroblob(20000)), '0', 'x') WHERE Id = 2"});
        const QString file = tt.path("liste.xlsx");
        QProcess p;
        p.start(qEnvironmentVariable("RAVIK_BIN_DIR") + "/ravikpro-tables",
                {"export", "--xlsx", file, tt.dir.path()});
        QVERIFY(p.waitForFinished(30000));
        // Expects status 1, a message naming the field and the customer, and no file at all.
        QCOMPARE(p.exitCode(), 1);
        const QString said = p.readAllStandardError();
        QVERIFY2(said.contains("Detay of customer 2"), qPrintable(said));
        QVERIFY(!QFileInfo::exists(file));
    }

    // Both versions: 4.0, and 3.0 for the phones that refuse 4.0.
    void vcardReadsBack_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QStringList>("birthdays");
        QTest::addColumn<QString>("photo");
        // vCard 4.0 writes birthdays in basic form, such as 19800401, and --0229 when there is no
        // year. 3.0 uses the dashed forms.
        QTest::newRow("4.0") << 4 << QStringList{"19800401", "--0229"}
                             << "data:image/png;base64:PNG";
        // For 3.0, vobject decodes the picture into bytes, read as 'b:' plus bytes 1 to 3. For
        // 4.0, the script's own reading of PHOTO lines gives the data URI's kind and 'PNG'.
        QTest::newRow("3.0") << 3 << QStringList{"1980-04-01", "--02-29"} << "b:PNG";
    }
    void vcardReadsBack() {
        QFETCH(int, version);
        QFETCH(QStringList, birthdays);
        TempTables tt;
        fillCustomers(tt);
        // A birthday told without a year, as the birthday box stores it.
        tt.sql("Veri.db", {"UPDATE Veri SET DogumGunu = '29.02.    ' WHERE Id = 2"});
        const QString file = tt.path("kartlar.vcf");
        // The card file must be readable by its owner only.
        writePrivateFile(file, customersVCard(tt.dir.path(), version), false);
        QCOMPARE(modeOf(file), 0600);
        // Debian's vCard parser (python3-vobject) reads the cards back.
        QProcess py;
        // The script reads each card's fields with vobject, then reads the file again raw. It
        // joins folded lines, splits at END:VCARD and decodes the base64 after the comma of each
        // 'PHOTO:' line. Cards and raw texts are paired in order, and the result is printed as
        // JSON.
        py.start("/usr/bin/python3", {"-c", R"(
import base64, json, sys, vobject
cards = []
for c in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):
    get = lambda n: c.contents.get(n, [])
    cards.append({'version': c.version.value, 'fn': c.fn.value,
                  'n': [c.n.value.family, c.n.value.given],
                  'tel': [t.value for t in get('tel')],
                  'adr': [a.value.street for a in get('adr')],
                  'bday': [b.value for b in get('bday')],
                  'note': [n.value for n in get('note')],
                  'photo': ['b:' + p.value[1:4].decode() for p in get('photo')
                            if isinstance(p.value, bytes)]})
# vobject reads PHOTO by vCard 3.0 and cuts a data URI at its comma: unfolded and read here.
raw = open(sys.argv[1], encoding='utf-8', newline='').read().replace('\r\n ', '').split('END:VCARD')
for card, text in zip(cards, raw):
    for line in text.split('\r\n'):
        if line.startswith('PHOTO:'):
            kind, data = line[6:].split(',', 1)
            card['photo'].append(kind + ':' + base64.b64decode(data)[1:4].decode())
print(json.dumps(cards))
)",
                                      file});
        QVERIFY(py.waitForFinished(30000));
        const QByteArray errors = py.readAllStandardError();
        // Only a missing vobject module skips the test. Any other failure of the script fails it.
        if (py.exitCode() != 0 && errors.contains("No module named 'vobject'"))
            QSKIP("python3-vobject is not installed");
        QVERIFY2(py.exitCode() == 0, errors.constData());
        const QJsonArray cards = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
        QCOMPARE(cards.size(), 2);
        const QJsonObject a = cards[0].toObject();
        QCOMPARE(a["version"].toString(), QString("%1.0").arg(version));
        QCOMPARE(a["fn"].toString(), QString("Ayşe Şahin Yılmaz"));
        // The last word of the name is the family name, so 'Ayşe Şahin Yılmaz' gives family
        // 'Yılmaz' and given 'Ayşe Şahin'.
        QCOMPARE(a["n"].toArray().toVariantList(), QVariantList({"Yılmaz", "Ayşe Şahin"}));
        // Both telephones come in order, without the apostrophe the CSV puts before '+90 ...'.
        QCOMPARE(a["tel"].toArray().toVariantList(),
                 QVariantList({"+90 (532) 123-45-67", "0232 111 22 33"}));
        // Adres and IsAdres each become an address. The CRLF in Adres comes back as one line end.
        QCOMPARE(a["adr"].toArray().toVariantList(),
                 QVariantList({"Çarşı Sk. 3; Kat 2\nİzmir", "Terzi \"Usta\", Konak"}));
        QCOMPARE(a["bday"].toArray().toVariantList(), QVariantList({birthdays[0]}));
        // Two notes. The first is Not1 to Not5 joined by line ends. The second is a summary of the
        // work date, fee, amount paid and balance in Turkish number form, followed by Detay.
        QCOMPARE(a["note"].toArray().toVariantList(),
                 // An empty note between two keeps its line: each comes back to its box.
                 QVariantList({"=HYPERLINK(\"x\")\n-kısa\n\n\nsonuncu",
                               "İşlem tarihi: 28.02.2026\nÜcret: 1.234,50\nAlınan: 200,00\n"
                               "Kalan: 1.034,50\nCeket daraltma\nPaça"}));
        // Compared with the row's photo column.
        QTEST(a["photo"].toArray().first().toString(), "photo");
        const QJsonObject b = cards[1].toObject();
        QCOMPARE(b["fn"].toString(), QString("Ömer"));
        QCOMPARE(b["bday"].toArray().toVariantList(), QVariantList({birthdays[1]}));
        // The second customer has no picture, so there is no PHOTO.
        QCOMPARE(b["photo"].toArray().size(), 0);
    }

    void check_data() {
        QTest::addColumn<QString>("damage");
        // customers, pictures, birthdays, pictures unread, icons
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("warning");
        // Sound tables give 2 customers, 1 picture and 1 unreadable birthday ('yok'), with no
        // unreadable picture or icon and neither a problem nor a warning.
        QTest::newRow("sound") << "" << QList<int>{2, 1, 1, 0, 0} << ""
                               << "";
        QTest::newRow("settings missing")
            << "no Ayar.db" << QList<int>{2, 1, 1, 0, 0} << "Ayar.db does not exist"
            << "";
        // A table that cannot be read reports zero counts and a problem naming Veri.db.
        QTest::newRow("damaged") << "damaged" << QList<int>{0, 0, 0, 0, 0} << "Veri.db"
                                 << "";
        QTest::newRow("other layout")
            << "other layout" << QList<int>{0, 0, 0, 0, 0} << "Field 'Bag1' not found"
            << "";
        // Customer 2's picture becomes text that is not a picture, giving 2 pictures, 1 of them
        // unreadable.
        QTest::newRow("picture not a bitmap")
            << "bad picture" << QList<int>{2, 2, 1, 1, 0} << "The picture of customer 2 (Ömer)"
            << "";
        // Shown like a photo now; one that does not read is no fault, as the old program stored
        // such files.
        QTest::newRow("an icon") << "icon" << QList<int>{2, 2, 1, 0, 0} << ""
                                 << "";
        QTest::newRow("an icon that does not read")
            << "broken icon" << QList<int>{2, 2, 1, 0, 1} << ""
            << "";
        // A backup dated 40 days ahead is a warning, not a problem.
        QTest::newRow("a backup dated in the future")
            << "future backup" << QList<int>{2, 1, 1, 0, 0} << ""
            << "in the future";
        QTest::newRow("a table made before the list index")
            << "no list index" << QList<int>{2, 1, 1, 0, 0} << ""
            << "has no list index";
    }
    void check() {
        QFETCH(QString, damage);
        QFETCH(QList<int>, counts);
        QFETCH(QString, problem);
        QFETCH(QString, warning);
        TempTables tt;
        fillCustomers(tt);
        if (damage == "no Ayar.db") {
            QVERIFY(QFile::remove(tt.path("Ayar.db")));
        } else if (damage == "damaged") {
            QFile f(tt.path("Veri.db"));
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(1024);
            // From byte 1024 on, the file is overwritten with as many 'x' as it has bytes.
            f.write(QByteArray(f.size(), 'x'));
        } else if (damage == "other layout") {
            tt.sql("Veri.db", {"ALTER TABLE Veri DROP COLUMN Bag1"});
        } else if (damage == "bad picture") {
            // Bound as a parameter: text that starts like a GIF header but is not a picture.
            tt.sql("Veri.db", {"UPDATE Veri SET Resim = ? WHERE Id = 2"}, "GIF89a not a bitmap");
        } else if (damage == "icon") {
            QBuffer ico;
            QVERIFY(ico.open(QIODevice::WriteOnly));
            QImage image(16, 16, QImage::Format_ARGB32);
            image.fill(Qt::blue);
            // A real 16×16 icon written through Qt's ICO format. The save must succeed for the row
            // to mean anything.
            QVERIFY(image.save(&ico, "ICO"));
            tt.sql("Veri.db", {"UPDATE Veri SET Resim = ? WHERE Id = 2"}, ico.data());
        } else if (damage == "broken icon") {
            // The length is given because the literal holds zero bytes, which would end a C
            // string.
            tt.sql("Veri.db", {"UPDATE Veri SET Resim = ? WHERE Id = 2"},
                   QByteArray("\0\0\1\0\1\0\20\20\0\0 an icon cut short", 27));
        } else if (damage == "future backup") {
            // A backup dated 40 days ahead of now.
            makeBackup(tt.dir.path(), QDateTime::currentDateTime().addDays(40));
        } else if (damage == "no list index") {
            tt.sql("Veri.db", {"DROP INDEX Veri_list"});
        }
        const CheckReport r = checkTables(tt.dir.path());
        QCOMPARE((QList<int>{r.customers, r.pictures, r.unreadableBirthdays, r.unreadablePictures,
                             r.icons}),
                 counts);
        // At most one warning, and it must name the expected case.
        QCOMPARE(r.warnings.size(), warning.isEmpty() ? 0 : 1);
        if (!warning.isEmpty())
            QVERIFY2(r.warnings[0].contains(warning), qPrintable(r.warnings[0]));
        // There must be no problems, or their joined text must contain the expected one.
        if (problem.isEmpty())
            QCOMPARE(r.problems, QStringList());
        else
            QVERIFY2(r.problems.join('\n').contains(problem), qPrintable(r.problems.join('\n')));
    }

    // The program itself: status, and nothing written on a wrong call.
    void commandLine_data() {
        QTest::addColumn<QStringList>("args"); // "DIR" stands for the tables' folder
        // Status is 2 for a wrong call, 1 for a call that fails while running, and 0 for help.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        for (const char* verb : {"init", "backup", "restore", "backups", "export", "check"})
            QTest::addRow("%s --help", verb) << QStringList{verb, "--help"} << 0 << "usage:";
        QTest::newRow("no verb") << QStringList{} << 2 << "usage:";
        // A folder that does not exist gives status 1 and a message naming it.
        QTest::newRow("backup of no folder") << QStringList{"backup", "DIR/yok"} << 1 << "yok";
        QTest::newRow("backup, unknown option")
            << QStringList{"backup", "--hourly", "DIR"} << 2 << "'--hourly'";
        QTest::newRow("restore without backup")
            << QStringList{"restore", "DIR"} << 2 << "takes a folder and a backup";
        QTest::newRow("restore, no such backup")
            << QStringList{"restore", "DIR", "2020-01-01_000000"} << 1 << "no backup";
        QTest::newRow("restore onto itself")
            << QStringList{"restore", "DIR", ".."} << 1 << "no backup";
        QTest::newRow("restore from a path")
            << QStringList{"restore", "DIR", "DIR/Yedekler/2026-03-02_090000"} << 1 << "no backup";
        QTest::newRow("export into a missing folder")
            << QStringList{"export", "--csv", "DIR/yok/liste.csv", "DIR"} << 1
            << "yok/liste.csv: No such file";
        QTest::newRow("export over a FIFO")
            << QStringList{"export", "--csv", "DIR/boru", "--force", "DIR"} << 1
            << "boru is not a plain file";
        QTest::newRow("export over a symlink")
            << QStringList{"export", "--csv", "DIR/bag", "--force", "DIR"} << 1
            << "bag is not a plain file";
        QTest::newRow("export without format") << QStringList{"export", "DIR/a.csv", "DIR"} << 2
                                               << "one of --xlsx, --csv, --vcard and --vcard3";
        QTest::newRow("export over a file it did not make")
            << QStringList{"export", "--csv", "DIR/mine.txt", "DIR"} << 1 << "--force";
        QTest::newRow("check of other tables")
            << QStringList{"check", "DIR/Yedekler"} << 1 << "does not exist";
        // The newline in the path is printed as \n, so the message stays on one line.
        QTest::newRow("a newline in a name")
            << QStringList{"check", "DIR/iki\nsatır"} << 1 << "/iki\\nsatır' does not exist";
    }
    void commandLine() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, says);
        TempTables tt;
        tt.addCustomers({"Ali"});
        // A real backup, so the restore rows have one to refuse to use.
        makeBackup(tt.dir.path(), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        QFile mine(tt.path("mine.txt"));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
        mine.close();
        // A FIFO, and below it a symlink to mine.txt, for the export rows that must refuse to
        // write over them.
        QVERIFY(::mkfifo(QFile::encodeName(tt.path("boru")).constData(), 0600) == 0);
        QVERIFY(QFile::link(tt.path("mine.txt"), tt.path("bag")));
        // Taken after setup. Every row, help included, must leave the folder as it is.
        const QStringList before = snapshot(tt.dir.path());
        // Each 'DIR' in an argument, including as part of a path, becomes the tables' folder.
        args.replaceInStrings("DIR", tt.dir.path());
        QProcess p;
        p.start(qEnvironmentVariable("RAVIK_BIN_DIR") + "/ravikpro-tables", args);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), status);
        const QString said = p.readAllStandardOutput() + p.readAllStandardError();
        QVERIFY2(said.contains(says), qPrintable(said));
        QCOMPARE(snapshot(tt.dir.path()), before);
    }

    // What users of command-line tools expect: help on standard output with status 0, a wrong
    // call named in one line with status 2, the version.
    void conventions_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // what standard output starts with; "" for nothing
        QTest::addColumn<QString>("err"); // what standard error's one line holds; "" for nothing
        // RAVIK_VERSION is pasted into the literal at compile time.
        const QString version = QStringLiteral("ravikpro-tables " RAVIK_VERSION);
        // Every verb gets the same five rows. --help and -h print its usage with status 0, and
        // --help still wins after an operand. An unknown option or a missing operand gives status
        // 2 and one line on standard error.
        for (const char* verb : {"init", "import", "dump", "backup", "backups", "restore", "export",
                                 "check", "index", "second-place"}) {
            const QString usage = QStringLiteral("usage: ravikpro-tables %1 ").arg(verb);
            QTest::addRow("%s --help", verb) << QStringList{verb, "--help"} << 0 << usage << "";
            QTest::addRow("%s -h", verb) << QStringList{verb, "-h"} << 0 << usage << "";
            QTest::addRow("%s, help after an operand", verb)
                << QStringList{verb, "x", "--help"} << 0 << usage << "";
            QTest::addRow("%s --bogus", verb)
                << QStringList{verb, "--bogus", "x"} << 2 << ""
                << QStringLiteral("ravikpro-tables: %1: unknown option '--bogus'").arg(verb);
            QTest::addRow("%s, no operand", verb)
                << QStringList{verb} << 2 << ""
                << QStringLiteral("ravikpro-tables: %1 takes").arg(verb);
        }
        QTest::newRow("--help") << QStringList{"--help"} << 0 << version + ": "
                                << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << version + ": "
                            << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << version + "\n"
                                   << "";
        QTest::newRow("a verb's --version")
            << QStringList{"backup", "--version"} << 0 << version + "\n"
            << "";
        QTest::newRow("unknown verb") << QStringList{"frob", "x"} << 2 << ""
                                      << "ravikpro-tables: unknown verb 'frob'";
        QTest::newRow("unknown option") << QStringList{"--frob"} << 2 << ""
                                        << "ravikpro-tables: unknown option '--frob'";
        QTest::newRow("export, both formats")
            << QStringList{"export", "--csv", "--vcard", "a", "b"} << 2 << ""
            << "ravikpro-tables: export takes one of --xlsx, --csv, --vcard and --vcard3";
        // '--' ends the options, so '-h' is a file name. No such file exists in the empty working
        // folder, so the result is status 1 with one error line.
        QTest::newRow("dump of a file called -h") << QStringList{"dump", "--", "-h"} << 1 << ""
                                                  << "ravikpro-tables: ";
    }
    void conventions() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir cwd; // where "dump -- -h" looks for its file
        QProcess p;
        p.setWorkingDirectory(cwd.path());
        p.start(qEnvironmentVariable("RAVIK_BIN_DIR") + "/ravikpro-tables", args);
        QVERIFY(p.waitForFinished(30000));
        const QString said = QString::fromUtf8(p.readAllStandardOutput());
        const QString complained = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), status);
        // An empty out means nothing at all on standard output.
        if (out.isEmpty())
            QCOMPARE(said, QString());
        else
            QVERIFY2(said.startsWith(out), qPrintable(said));
        if (err.isEmpty()) {
            QCOMPARE(complained, QString());
        } else {
            QVERIFY2(complained.startsWith(err), qPrintable(complained));
            // Exactly one line on standard error.
            QCOMPARE(complained.count('\n'), 1);
        }
    }

    // A table made before the list index gets it once; one of that name that lists other
    // columns is not replaced.
    void indexAdded_data() {
        QTest::addColumn<QString>("before"); // SQL run first
        QTest::addColumn<QStringList>("says");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("after"); // what check warns of afterwards, "" for nothing
        // Each message in says is one more run of the index verb. In the second row, the first run
        // adds the index and the second finds it there.
        QTest::newRow("made with it") << "" << QStringList{"already has its list index"} << 0 << "";
        QTest::newRow("made before it")
            << "DROP INDEX Veri_list" << QStringList{"Added the list index", "already has"} << 0
            << "";
        // An index of that name over Isim is reported with status 1 and kept, so check still warns
        // afterwards.
        QTest::newRow("another index of that name")
            << "DROP INDEX Veri_list; CREATE INDEX Veri_list ON Veri (Isim)"
            << QStringList{"has an index named Veri_list that lists other columns"} << 1
            << "has no list index";
    }
    void indexAdded() {
        QFETCH(QString, before);
        QFETCH(QStringList, says);
        QFETCH(int, status);
        QFETCH(QString, after);
        TempTables tt;
        fillCustomers(tt);
        // The statements are split at '; ' and run in order.
        if (!before.isEmpty())
            tt.sql("Veri.db", before.split("; "));
        // Whatever storedNames gives must be the same after the runs.
        const QStringList stored = tt.storedNames();
        for (const QString& said : says) {
            const Run r = tool({"index", tt.dir.path()});
            QCOMPARE(r.status, status);
            QVERIFY2(r.said.contains(said), qPrintable(r.said));
        }
        const CheckReport r = checkTables(tt.dir.path());
        QCOMPARE(r.warnings.join('\n').contains("has no list index"), !after.isEmpty());
        // The index verb must cause no problem in any row.
        QCOMPARE(r.problems, QStringList());
        QCOMPARE(tt.storedNames(), stored);
    }

    // The top-level help must mention each verb and each of these options.
    void topUsageNamesEveryOption() {
        QProcess p;
        p.start(qEnvironmentVariable("RAVIK_BIN_DIR") + "/ravikpro-tables", {"--help"});
        QVERIFY(p.waitForFinished(30000));
        const QString said = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* part : {"init", "import", "dump", "backup", "backups", "restore", "export",
                                 "check", "--daily", "--csv", "--vcard", "--force", "--version"})
            QVERIFY2(said.contains(part), part);
    }

    // A table that cannot be read gets its problem named, not counts that look like an empty one.
    void checkOfADamagedTable() {
        TempTables tt;
        fillCustomers(tt);
        QFile f(tt.path("Veri.db"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The same damage as check's 'damaged' row: everything from byte 1024 on is overwritten.
        f.seek(1024);
        f.write(QByteArray(f.size(), 'x'));
        f.close();
        QProcess p;
        p.start(qEnvironmentVariable("RAVIK_BIN_DIR") + "/ravikpro-tables",
                {"check", tt.dir.path()});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1);
        const QString said = QString::fromUtf8(p.readAllStandardOutput());
        // No counts are printed for a table that cannot be read.
        QVERIFY2(!said.contains("Customers:"), qPrintable(said));
        // The summary goes to standard output. Each problem goes to standard error as a line
        // starting with the program's name, and the first names Veri.db.
        QVERIFY2(said.contains("Problems found: 1"), qPrintable(said));
        const QStringList problems =
            QString::fromUtf8(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(!problems.isEmpty());
        for (const QString& line : problems)
            QVERIFY2(line.startsWith("ravikpro-tables: "), qPrintable(line));
        QVERIFY2(problems[0].contains("Veri.db"), qPrintable(problems[0]));
    }

    void exportReplacesOnlyWhenAsked() {
        TempTables tt;
        tt.addCustomers({"Ali"});
        const QString file = tt.path("liste.csv");
        const QString bin = qEnvironmentVariable("RAVIK_BIN_DIR") + "/ravikpro-tables";
        // The same export twice, the second with --force over the file the first made. Both must
        // succeed, and the file must be private each time.
        for (const QStringList& args :
             {QStringList{"export", "--csv", file, tt.dir.path()},
              QStringList{"export", "--csv", file, "--force", tt.dir.path()}}) {
            QProcess p;
            p.start(bin, args);
            QVERIFY(p.waitForFinished(30000));
            QCOMPARE(p.exitCode(), 0);
            QCOMPARE(modeOf(file), 0600);
        }
        // Nothing else is left in the folder, such as a temporary file.
        QCOMPARE(QDir(tt.dir.path()).entryList(QDir::Files),
                 QStringList({"Ayar.db", "liste.csv", "Veri.db"}));
    }
    // A double click on the desktop entry starts two backups at once.
    void twoBackupsAtOnce_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("made");
        // Started by hand, both runs make a backup. With --daily only one backup is made a day, so
        // the second run makes none.
        QTest::newRow("by hand") << QStringList{"backup", "DIR"} << 2;
        QTest::newRow("daily") << QStringList{"backup", "--daily", "DIR"} << 1;
    }
    void twoBackupsAtOnce() {
        QFETCH(QStringList, args);
        QFETCH(int, made);
        TempTables tt;
        fillManyCustomers(tt);
        args.replaceInStrings("DIR", tt.dir.path());
        QProcess first, second;
        // Started back to back. Copying 40 MB makes the two runs overlap.
        first.start(toolPath(), args);
        second.start(toolPath(), args);
        for (QProcess* p : {&first, &second}) {
            QVERIFY(p->waitForFinished(120000));
            // Both must end normally with status 0.
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                     p->readAllStandardError().constData());
        }
        const QList<BackupInfo> all = listBackups(tt.dir.path());
        QCOMPARE(all.size(), made);
        for (const BackupInfo& b : all) {
            QCOMPARE(integrityOf(b.path + "/Veri.db"), QString("ok"));
            // Every backup passes the integrity check and holds all 2002 customers.
            QCOMPARE(namesIn(b.path).size(), 2002);
        }
        QCOMPARE(partialBackups(tt.dir.path()), QStringList());
    }

    // The day a restore is needed, SQLite may not read the current table at all.
    void restoreOverADamagedTable() {
        TempTables tt;
        fillCustomers(tt);
        const BackupInfo b = makeBackup(tt.dir.path(), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        const QStringList backedUp = namesIn(tt.dir.path());
        tt.addCustomers({"sonradan"});
        {
            QFile f(tt.path("Veri.db"));
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Overwrites the first 100 bytes of Veri.db, the SQLite file header, so SQLite cannot
            // read it.
            f.write(QByteArray(100, 'x'));
            // A journal beside the damaged table.
            QFile journal(tt.path("Veri.db-journal"));
            QVERIFY(journal.open(QIODevice::WriteOnly));
            journal.write(QByteArray(512, 'j'));
        }
        // Kept to show that the damaged table is set aside byte for byte, not repaired.
        const QByteArray damaged = bytesOf(tt.path("Veri.db"));
        const Run r = tool({"restore", tt.dir.path(), b.name});
        QVERIFY2(r.status == 0, qPrintable(r.said));
        QCOMPARE(namesIn(tt.dir.path()), backedUp);
        // An old journal beside the restored table would be played back into it.
        QVERIFY(!QFileInfo::exists(tt.path("Veri.db-journal")));
        // Exactly one folder is set aside.
        const QStringList aside = entriesIn(tt.path("Kenara"));
        QCOMPARE(aside.size(), 1);
        const QString asidePath = tt.path("Kenara/" + aside[0]);
        QCOMPARE(bytesOf(asidePath + "/Veri.db"), damaged);
        QCOMPARE(modeOf(asidePath + "/Veri.db"), 0600);
        QCOMPARE(integrityOf(asidePath + "/Ayar.db"), QString("ok"));
        // The output names the unreadable table and where it was put.
        QVERIFY2(r.said.contains("could not read Veri.db") && r.said.contains(asidePath),
                 qPrintable(r.said));
    }

    // One table put back, the other left as it is.
    void restoreOnly_data() {
        QTest::addColumn<QString>("only");
        QTest::addColumn<int>("status");
        QTest::newRow("customers") << "Veri.db" << 0;
        QTest::newRow("settings") << "Ayar.db" << 0;
        // Any name other than the two tables is a wrong call, giving status 2.
        QTest::newRow("another file") << "Veri.db-journal" << 2;
    }
    void restoreOnly() {
        QFETCH(QString, only);
        QFETCH(int, status);
        TempTables tt;
        fillCustomers(tt);
        const BackupInfo b = makeBackup(tt.dir.path(), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        const QStringList backedUp = namesIn(tt.dir.path());
        tt.addCustomers({"sonradan"});
        // Both tables change after the backup: Veri.db gets a customer and Ayar.db a new Gun.
        tt.sql("Ayar.db", {"UPDATE Ayar SET Gun = 5"});
        const QByteArray customers = bytesOf(tt.path("Veri.db"));
        const QByteArray settings = bytesOf(tt.path("Ayar.db"));
        const Run r = tool({"restore", "--only", only, tt.dir.path(), b.name});
        QVERIFY2(r.status == status, qPrintable(r.said));
        if (status != 0)
            return;
        const QString other = only == "Veri.db" ? "Ayar.db" : "Veri.db";
        // The table that was not named keeps its bytes.
        QCOMPARE(bytesOf(tt.path(other)), other == "Veri.db" ? customers : settings);
        QCOMPARE(bytesOf(tt.path(only)), bytesOf(b.path + "/" + only));
        const QString aside = tt.path("Kenara/" + entriesIn(tt.path("Kenara")).value(0));
        // The folder set aside holds only the table that was replaced.
        QCOMPARE(entriesIn(aside), QStringList{only});
        // Restoring Veri.db leaves the 2 backed-up customers. Restoring Ayar.db keeps all 3.
        QCOMPARE(namesIn(tt.dir.path()).size(), only == "Veri.db" ? backedUp.size() : 3);
    }

    // A damaged Ayar.db (the reminder's settings only) costs the customers no backup; the
    // backup says which one holds it whole, and that table alone comes back from there.
    void damagedSettings() {
        TempTables tt;
        fillCustomers(tt);
        const BackupInfo sound =
            makeBackup(tt.dir.path(), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        tt.addCustomers({"sonradan"});
        {
            QFile f(tt.path("Ayar.db"));
            // Ayar.db is truncated and replaced with 4096 bytes of 'x'.
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(4096, 'x'));
        }
        const Run made = tool({"backup", tt.dir.path()});
        // The backup still succeeds. It warns that Ayar.db was left out and gives the restore
        // command for the last backup that holds it.
        QVERIFY2(made.status == 0, qPrintable(made.said));
        QVERIFY2(
            made.said.contains("warning: Ayar.db was left out") &&
                made.said.contains("restore --only Ayar.db " + tt.dir.path() + " " + sound.name),
            qPrintable(made.said));
        const QList<BackupInfo> all = listBackups(tt.dir.path());
        QCOMPARE(all.size(), 2);
        const BackupInfo& latest = all.last();
        // The new backup has no settings and holds all 3 customers.
        QCOMPARE(latest.withSettings, false);
        QCOMPARE(namesIn(latest.path).size(), 3);
        // The listing shows the name followed by two blanks, and marks the last backup as 'Veri.db
        // only'.
        QVERIFY(tool({"backups", tt.dir.path()}).out.contains(latest.name.toUtf8() + "  "));
        QVERIFY(tool({"backups", tt.dir.path()}).out.trimmed().endsWith("  Veri.db only"));

        const Run whole = tool({"restore", tt.dir.path(), latest.name});
        // A whole restore from that backup is refused with status 1, and the message points to
        // --only Veri.db.
        QCOMPARE(whole.status, 1);
        QVERIFY2(whole.said.contains("restore --only Veri.db"), qPrintable(whole.said));
        // Uses --only=Ayar.db, the form with '=', with the sound backup.
        const Run settings = tool({"restore", "--only=Ayar.db", tt.dir.path(), sound.name});
        QVERIFY2(settings.status == 0, qPrintable(settings.said));
        const Run check = tool({"check", tt.dir.path()});
        // Check then passes, and the 3 customers are untouched.
        QVERIFY2(check.status == 0, qPrintable(check.said));
        QCOMPARE(namesIn(tt.dir.path()).size(), 3);
    }

    // A table in WAL mode in a backup (copied from one in that mode) stays in it while a check
    // or a restore looks into it; what is restored is one file, as the program keeps them.
    void walBackupLeftAsItIs_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("check") << QStringList{"check", "BACKUP"};
        QTest::newRow("restore") << QStringList{"restore", "DIR", "NAME"};
    }
    void walBackupLeftAsItIs() {
        QFETCH(QStringList, args);
        TempTables tt;
        fillCustomers(tt);
        const BackupInfo b = makeBackup(tt.dir.path(), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        const QStringList backedUp = namesIn(tt.dir.path());
        {
            // A connection with its own name, so the default one is untouched.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "wal");
            db.setDatabaseName(b.path + "/Veri.db");
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec("PRAGMA journal_mode=WAL"));
            db.close();
        }
        // Removed only after the block has destroyed db, as QSqlDatabase requires of the last
        // handle.
        QSqlDatabase::removeDatabase("wal");
        // The file format bytes: 2 for WAL, 1 for a rollback journal.
        const auto walMode = [](const QString& path) { return bytesOf(path).mid(18, 2); };
        // The backup's table is now in WAL mode.
        QCOMPARE(walMode(b.path + "/Veri.db"), QByteArray("\x02\x02"));
        tt.addCustomers({"sonradan"});
        // BACKUP and DIR become the backup's path and the tables' path.
        args.replaceInStrings("BACKUP", b.path).replaceInStrings("DIR", tt.dir.path());
        // replaceInStrings changes args itself, so args[0] below still reads the verb.
        const Run r = tool(args.replaceInStrings("NAME", b.name));
        QVERIFY2(r.status == 0, qPrintable(r.said));
        // The backup's table is still in WAL mode after the run.
        QCOMPARE(walMode(b.path + "/Veri.db"), QByteArray("\x02\x02"));
        if (args[0] == "restore") {
            // The restored table is in rollback journal mode and holds the backed-up customers.
            QCOMPARE(walMode(tt.path("Veri.db")), QByteArray("\x01\x01"));
            QCOMPARE(namesIn(tt.dir.path()), backedUp);
        }
    }

    // A second place on another disk gets each backup, kept by the same rotation; while it is
    // away the backups are made all the same, and it gets what it lacks once back.
    void secondPlace() {
        TempTables tt;
        fillCustomers(tt);
        QTemporaryDir usb;
        // A RavikPro folder inside a temporary folder of its own serves as the second place.
        const QString place = usb.filePath("RavikPro");
        QVERIFY(QDir().mkdir(place));
        const Run set = tool({"second-place", "--set", place, tt.dir.path()});
        // Setting the place prints it.
        QVERIFY2(set.status == 0 && set.out.trimmed() == place.toUtf8(), qPrintable(set.said));
        const QDateTime first(QDate(2026, 3, 1), QTime(12, 0));
        const auto names = [](const QList<BackupInfo>& all) {
            QStringList n;
            for (const BackupInfo& b : all)
                n << b.name;
            return n;
        };
        for (int day = 0; day < 10; ++day)
            makeBackup(tt.dir.path(), first.addDays(day));
        QCOMPARE(names(listBackupsIn(place)), names(listBackups(tt.dir.path())));
        // Ten daily backups leave 8 in both places, with the same names, rotated alike.
        QCOMPARE(listBackupsIn(place).size(), 8);
        QCOMPARE(namesIn(place + "/2026-03-10_120000"), namesIn(tt.dir.path()));

        // With the place renamed away, makeBackup still makes the backup, warns that the place is
        // not there, and does not create it.
        QVERIFY(QDir().rename(place, place + "-away"));
        const BackupInfo away = makeBackup(tt.dir.path(), first.addDays(10));
        QVERIFY2(away.warnings.join("\n").contains(place + " is not there"),
                 qPrintable(away.warnings.join("\n")));
        QVERIFY(!QFileInfo::exists(place));
        QVERIFY(QDir().rename(place + "-away", place));
        // Today's backup is made already: the place gets it at the next start.
        QStringList warnings;
        // makeDailyBackup returns false because 11 March already has its backup. The missing copy
        // goes to the place without a warning.
        QVERIFY(!makeDailyBackup(tt.dir.path(), first.addDays(10).addSecs(60), &warnings));
        QCOMPARE(warnings, QStringList());
        QCOMPARE(names(listBackupsIn(place)), names(listBackups(tt.dir.path())));
        QCOMPARE(names(listBackupsIn(place)).last(), away.name);
        // --none removes the second place.
        QCOMPARE(tool({"second-place", "--none", tt.dir.path()}).out.trimmed(),
                 QByteArray("No second place"));
    }

    // A customer erased on request does not come back with a backup made before: the restore
    // erases them again from the erasure log, read from the table or, when the table is lost,
    // from the backups; erase-pending names the backups that still hold them, and until when.
    void erasureSurvivesARestore() {
        TempTables tt;
        fillCustomers(tt);
        tt.addCustomers({"Zeki Demir"});
        // Customers 1 to 3. The two backups, made two days and one day ago, both hold all three.
        const BackupInfo older =
            makeBackup(tt.dir.path(), QDateTime::currentDateTime().addDays(-2));
        makeBackup(tt.dir.path(), QDateTime::currentDateTime().addDays(-1));
        {
            const CardFolder folder = CardFolder::of(tt.dir.path());
            auto store = folder.store(customerTableDef());
            store->open(folder.location(customerTableDef()));
            // Customer 1 is erased with the stamp read for editing.
            store->erase(1, "Müşterinin isteği", store->readForEdit(1)->stamp);
            // Customer 3 is deleted first, then erased with no stamp.
            QVERIFY(store->deleteRow(3, store->readForEdit(3)->stamp));
            store->erase(3, "Müşterinin isteği", std::nullopt);
        }
        const QDate today = QDate::currentDate();
        const Run pending = tool({"erase-pending", tt.dir.path()});
        QVERIFY2(pending.status == 0, qPrintable(pending.said));
        // One line per backup that still holds erased customers. Each of the two backups holds 2,
        // dropped by a date after today and within 35 days.
        const QStringList lines = QString(pending.out).trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        for (const QString& line : lines) {
            QVERIFY2(line.contains("2 erased customer(s), dropped by "), qPrintable(line));
            const QDate by = QDate::fromString(line.section(' ', -1), Qt::ISODate);
            QVERIFY2(by > today && by <= today.addDays(35), qPrintable(line));
        }
        // A backup made after the erasure does not hold them, so there are still two lines.
        makeBackup(tt.dir.path(), QDateTime::currentDateTime());
        QCOMPARE(QString(tool({"erase-pending", tt.dir.path()}).out).count('\n'), 2);

        // Restoring the older backup brings customers 1 and 3 back, and the erasure log removes
        // them again. Only customer 2, with no fee, remains.
        const Run restored = tool({"restore", tt.dir.path(), older.name});
        QVERIFY2(restored.status == 0 && restored.said.contains("Erased again: 2 customer(s)"),
                 qPrintable(restored.said));
        QCOMPARE(namesIn(tt.dir.path()), QStringList{"Ömer="});

        // The table damaged beyond reading: the backups' logs still hold.
        {
            // The header is overwritten, so the erasure log must now come from the backups.
            QFile f(tt.path("Veri.db"));
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(100, 'x'));
        }
        const Run again = tool({"restore", tt.dir.path(), older.name});
        QVERIFY2(again.status == 0 && again.said.contains("Erased again: 2 customer(s)"),
                 qPrintable(again.said));
        QCOMPARE(namesIn(tt.dir.path()), QStringList{"Ömer="});
        const CardFolder folder = CardFolder::of(tt.dir.path());
        auto store = folder.store(customerTableDef());
        store->open(folder.location(customerTableDef()));
        // Two erasures are in the log, and no history is kept for customer 1.
        QCOMPARE(store->erasures().size(), size_t(2));
        QVERIFY(store->history(1).empty());
    }

    // Pruning and listing never go through a symlink into another data folder.
    void symlinksInBackups() {
        TempTables tt;
        fillCustomers(tt);
        TempTables other;
        other.addCustomers({"Başka"});
        const QDateTime now = QDateTime::currentDateTime();
        // Backups spread over four weeks, so the next backup prunes some of them.
        for (int daysAgo : {28, 21, 14, 7, 6, 5, 4, 3, 2, 1})
            makeBackup(tt.dir.path(), now.addDays(-daysAgo));
        // Two links into the other data folder, one named like a backup and one like a hidden
        // partial backup.
        const QStringList links{"2020-01-01_000000", ".2020-01-02_000000"};
        for (const QString& link : links)
            QVERIFY(QFile::link(other.dir.path(), tt.path("Yedekler/" + link)));
        const QStringList before = snapshot(other.dir.path());

        const Run made = tool({"backup", tt.dir.path()});
        QVERIFY2(made.status == 0, qPrintable(made.said));
        // The other folder is untouched, and both links are still links.
        QCOMPARE(snapshot(other.dir.path()), before);
        for (const QString& link : links)
            QVERIFY(QFileInfo(tt.path("Yedekler/" + link)).isSymLink());
        const Run listed = tool({"backups", tt.dir.path()});
        QCOMPARE(listed.status, 0);
        // The listing leaves the link out.
        QVERIFY2(!listed.said.contains("2020-01-01"), qPrintable(listed.said));
    }

    // A backup held up (the program is saving) and then stopped.
    void backupInterrupted_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("Ctrl+C") << int(SIGINT);
        QTest::newRow("shutdown") << int(SIGTERM);
        QTest::newRow("killed") << int(SIGKILL);
    }
    void backupInterrupted() {
        QFETCH(int, signal);
        TempTables tt;
        fillCustomers(tt);
        {
            // The other program's exclusive transaction holds the backup up. waitFor returns once
            // a hidden partial folder holding Veri.db exists.
            const OtherProgram saving(tt.path("Veri.db"));
            QVERIFY(saving.query().exec("BEGIN EXCLUSIVE"));
            QProcess p;
            p.start(toolPath(), {"backup", tt.dir.path()});
            QVERIFY(waitFor([&] {
                const QStringList partial = partialBackups(tt.dir.path());
                return !partial.isEmpty() && QFileInfo::exists(backupFolder(tt.dir.path()) + "/" +
                                                               partial[0] + "/Veri.db");
            }));
            ::kill(pid_t(p.processId()), signal);
            QVERIFY(p.waitForFinished(30000));
            // Each of the three signals ends the backup as a crash exit.
            QCOMPARE(p.exitStatus(), QProcess::CrashExit);
            // After SIGINT or SIGTERM no hidden folder is left. SIGKILL leaves one.
            QCOMPARE(partialBackups(tt.dir.path()).size(), signal == SIGKILL ? 1 : 0);
            // Committing ends the wait for everything else.
            QVERIFY(saving.query().exec("COMMIT"));
        }
        // No backup is listed after any of the signals.
        QCOMPARE(listBackups(tt.dir.path()).size(), 0);
        // What a killed backup left, the next one clears.
        const Run r = tool({"backup", tt.dir.path()});
        QVERIFY2(r.status == 0, qPrintable(r.said));
        QCOMPARE(listBackups(tt.dir.path()).size(), 1);
        // The next backup succeeds and leaves only itself in the backup folder.
        QCOMPARE(entriesIn(backupFolder(tt.dir.path())).size(), 1);
    }

    // A removal of an old backup cut short leaves it hidden, Veri.db gone: never listed with a
    // table missing, cleared by the next backup, and a file of the user's in it kept in sight.
    void pruneInterrupted_data() {
        QTest::addColumn<bool>("usersFile");
        QTest::newRow("ours only") << false;
        QTest::newRow("a file of the user's") << true;
    }
    void pruneInterrupted() {
        QFETCH(bool, usersFile);
        TempTables tt;
        fillCustomers(tt);
        // A hidden backup folder holding Ayar.db but no Veri.db, as a removal cut short leaves it.
        const QString hidden = backupFolder(tt.dir.path()) + "/.2026-03-04_120000";
        QVERIFY(QDir().mkpath(hidden));
        QVERIFY(QFile::copy(tt.path("Ayar.db"), hidden + "/Ayar.db"));
        if (usersFile)
            QVERIFY(QFile(hidden + "/benim.txt").open(QIODevice::WriteOnly));
        // It is not listed as a backup.
        QCOMPARE(listBackups(tt.dir.path()).size(), 0);
        const Run r = tool({"backup", tt.dir.path()});
        QVERIFY2(r.status == 0, qPrintable(r.said));
        QCOMPARE(listBackups(tt.dir.path()).size(), 1);
        QVERIFY(!QFileInfo::exists(hidden));
        // With a user's file, a visible folder of the same name keeps only that file.
        QCOMPARE(entriesIn(backupFolder(tt.dir.path()) + "/2026-03-04_120000"),
                 usersFile ? QStringList{"benim.txt"} : QStringList());
    }

    // Ctrl+C while a restore waits for another program to finish saving: nothing changes. A kill
    // leaves what it was making, hidden, and the next backup clears it.
    void restoreInterrupted_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("Ctrl+C") << int(SIGINT);
        QTest::newRow("killed") << int(SIGKILL);
    }
    void restoreInterrupted() {
        QFETCH(int, signal);
        TempTables tt;
        fillCustomers(tt);
        const BackupInfo b = makeBackup(tt.dir.path(), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        tt.addCustomers({"sonradan"});
        // Snapshot taken before the restore, with the customer added after the backup in place.
        const QStringList before = snapshot(tt.dir.path());
        {
            const OtherProgram saving(tt.path("Veri.db"));
            QVERIFY(saving.query().exec("BEGIN EXCLUSIVE"));
            QProcess p;
            p.start(toolPath(), {"restore", tt.dir.path(), b.name});
            // Waits until the restore has begun putting the tables aside under Kenara.
            QVERIFY(waitFor([&] {
                const QStringList aside = entriesIn(tt.path("Kenara"));
                return !aside.isEmpty() &&
                       QFileInfo::exists(tt.path("Kenara/" + aside[0] + "/Veri.db"));
            }));
            // Nothing looks like tables set aside until they are whole.
            QVERIFY(entriesIn(tt.path("Kenara"))[0].startsWith("."));
            ::kill(pid_t(p.processId()), signal);
            QVERIFY(p.waitForFinished(30000));
            QCOMPARE(p.exitStatus(), QProcess::CrashExit);
            QVERIFY(saving.query().exec("COMMIT"));
        }
        if (signal == SIGKILL) {
            // A kill leaves files ending in .geliyor in the tables' folder.
            QVERIFY(!QDir(tt.dir.path()).entryList({"*.geliyor"}, QDir::Files).isEmpty());
            const QStringList names = namesIn(tt.dir.path());
            // The next backup clears those files and the hidden folder under Kenara, and leaves
            // the customers as they were.
            const Run r = tool({"backup", tt.dir.path()});
            QVERIFY2(r.status == 0, qPrintable(r.said));
            QCOMPARE(entriesIn(tt.path("Kenara")), QStringList());
            QCOMPARE(QDir(tt.dir.path()).entryList({"*.geliyor*"}, QDir::Files), QStringList());
            QCOMPARE(namesIn(tt.dir.path()), names);
            return;
        }
        // After Ctrl+C, every file is as it was before.
        QCOMPARE(snapshot(tt.dir.path()), before);
    }

    void restoreWhileTheProgramRuns() {
        TempTables tt;
        fillCustomers(tt);
        const BackupInfo b = makeBackup(tt.dir.path(), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        const QStringList backedUp = namesIn(tt.dir.path());
        tt.addCustomers({"sonradan"});
        QProcess app;
        app.setWorkingDirectory(tt.dir.path());
        // The program is started with the tables' folder as its working directory.
        app.start(qEnvironmentVariable("RAVIK_BIN_DIR") + "/ravikpro", QStringList{});
        QVERIFY(app.waitForStarted());
        // Waits until the program holds the folder's lock, seen when an exclusive lock with no
        // wait fails, or until it has ended.
        QVERIFY(waitFor([&] {
            return app.state() != QProcess::Running ||
                   !FolderLock(tt.dir.path(), FolderLock::Mode::Exclusive, 0).locked();
        }));
        // It must still be running, or the refusal below would prove nothing.
        QCOMPARE(app.state(), QProcess::Running);
        const QStringList before = snapshot(tt.dir.path());
        const Run refused = tool({"restore", tt.dir.path(), b.name});
        // The restore is refused with status 1, the message names the running program, and nothing
        // changes.
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.said.contains("RavikPro is running"), qPrintable(refused.said));
        QCOMPARE(snapshot(tt.dir.path()), before);

        // Once the program has ended, the same restore succeeds.
        app.terminate();
        QVERIFY(app.waitForFinished(30000));
        const Run restored = tool({"restore", tt.dir.path(), b.name});
        QVERIFY2(restored.status == 0, qPrintable(restored.said));
        QCOMPARE(namesIn(tt.dir.path()), backedUp);
    }

    // Output that could not be written is no success.
    void fullStandardOutput_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("backups") << QStringList{"backups", "DIR"};
        QTest::newRow("--help") << QStringList{"--help"};
        QTest::newRow("export to standard output") << QStringList{"export", "--csv", "-", "DIR"};
        QTest::newRow("dump") << QStringList{
            "dump", qEnvironmentVariable("RAVIK_TEST_DATA") +
                        "/paradox/paradoxdriver/src/test/resources/db/CUSTOMER.DB"};
    }
    void fullStandardOutput() {
        QFETCH(QStringList, args);
        TempTables tt;
        fillCustomers(tt);
        makeBackup(tt.dir.path(), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        args.replaceInStrings("DIR", tt.dir.path());
        // The same call succeeds first with a normal standard output, so the failure below comes
        // from the output alone.
        QVERIFY(tool(args).status == 0);
        // /dev/full fails every write with no space left. The tool must give status 1 and mention
        // standard output.
        const Run r = tool(args, "/dev/full");
        QCOMPARE(r.status, 1);
        QVERIFY2(r.said.contains("standard output"), qPrintable(r.said));
    }

    void exportToStandardOutput() {
        TempTables tt;
        fillCustomers(tt);
        const QStringList before = snapshot(tt.dir.path());
        // '-' sends the cards to standard output. The bytes must equal customersVCard's, and
        // nothing in the folder changes.
        const Run r = tool({"export", "--vcard", "-", tt.dir.path()});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, customersVCard(tt.dir.path()));
        QCOMPARE(snapshot(tt.dir.path()), before);
    }

    // An export cut short by an older version left its temporary file under a fixed name.
    void exportBesideALeftover() {
        TempTables tt;
        tt.addCustomers({"Ali"});
        QFile leftover(tt.path("liste.csv.yaziliyor"));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        // The export succeeds and leaves liste.csv.yaziliyor where it was.
        const Run r = tool({"export", "--csv", tt.path("liste.csv"), tt.dir.path()});
        QVERIFY2(r.status == 0, qPrintable(r.said));
        QCOMPARE(QDir(tt.dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"Ayar.db", "liste.csv", "liste.csv.yaziliyor", "Veri.db"}));
    }

    // Values a card must carry in a form address books accept.
    void vcardValues_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("line");   // the content line expected, unfolded
        QTest::addColumn<QString>("absent"); // text the card must not hold
        // A lone carriage return in Adres becomes the escaped line end \n in the street part.
        QTest::newRow("a lone carriage return") << "Adres"
                                                << "Kat 2\rDaire 3"
                                                << "ADR;TYPE=home:;;Kat 2\\nDaire 3;;;;"
                                                << "";
        // Splitting the literals stops each hex escape after its two digits; 'a\x01b' as one
        // literal would read \x01b as a single escape. \x01 and \x7f each become a blank, and the
        // tab stays.
        QTest::newRow("control characters") << "Not1"
                                            << QString("a\x01"
                                                       "b\x7f"
                                                       "c\td")
                                            << "NOTE:a b c\td"
                                            << "\x01";
        // An empty name gives 'Müşteri' followed by the Id as the card's name.
        QTest::newRow("no name") << "Isim"
                                 << ""
                                 << "FN:Müşteri 1"
                                 << "";
        // Tel1 '0532' must appear as a text value marked as first preference. With no fee or
        // payment, the card holds no 'Kalan'.
        QTest::newRow("no work done") << "Tel1"
                                      << "0532"
                                      << "TEL;VALUE=text;PREF=1:0532"
                                      << "Kalan";
    }
    void vcardValues() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, line);
        QFETCH(QString, absent);
        TempTables tt;
        {
            auto t = tt.customers();
            t->append();
            t->fieldByName("Isim")->setAsString("Ali Veli");
            // Every row has a name and a second telephone. The row's field is set afterwards, so
            // an empty Isim replaces 'Ali Veli'.
            t->fieldByName("Tel2")->setAsString("0");
            t->fieldByName(field)->setAsString(value);
            t->post();
        }
        // Folded lines are joined before the card is split into lines. The expected line must
        // match one of them whole.
        const QString card = QString::fromUtf8(customersVCard(tt.dir.path())).replace("\r\n ", "");
        QVERIFY2(card.split("\r\n").contains(line), qPrintable(card));
        if (!absent.isEmpty())
            QVERIFY2(!card.contains(absent), qPrintable(card));
    }
};

// A core application is enough, since the GUI program runs only as a child process.
QTEST_GUILESS_MAIN(TestTools)
#include "tst_tools.moc"
