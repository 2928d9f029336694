#include "../db/Fixture.h"

#include "Backup.h"
#include "Check.h"
#include "Export.h"
#include "ToolFiles.h"
#include "data/Picture.h"
#include "text/Errors.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <csignal>
#include <sys/stat.h>

using namespace ravik;
using namespace ravik::tools;

namespace {

int modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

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
    QStringList all;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        all << path + (f.open(QIODevice::ReadOnly) ? QString::number(qHash(f.readAll())) : "");
    }
    all.sort();
    return all;
}

// Reads a file of ';'-separated fields with "quoted" ones, rows ending in CRLF.
QList<QStringList> readCsv(const QString& text) {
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
        } else if (c == ';') {
            row << cell, cell.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row << cell, cell.clear();
            rows << row, row.clear();
            ++i;
        } else {
            cell += c;
        }
    }
    return rows;
}

// Two customers that use every field, the first with a picture.
void fillCustomers(const TempTables& tt) {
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
    t->fieldByName("Ucret")->setAsFloat(1234.5);
    t->fieldByName("Alinan")->setAsFloat(200);
    t->fieldByName("Not1")->setAsString("=HYPERLINK(\"x\")");
    t->fieldByName("Not2")->setAsString("-kısa");
    t->fieldByName("Not5")->setAsString("sonuncu");
    t->fieldByName("Bag1")->setAsString("B");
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

} // namespace

class TestTools : public QObject {
    Q_OBJECT
private slots:
    void backupWhilePostingThenRestore() {
        TempTables tt;
        QProcess child;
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
        for (int i = 0; i < backedUp.size(); ++i)
            QCOMPARE(backedUp[i], QString("Müşteri %1=%1").arg(i + 1));
        QCOMPARE(b.name, QString("2026-03-02_090000"));
        QCOMPARE(modeOf(b.path), 0700);
        QCOMPARE(modeOf(b.path + "/Veri.db"), 0600);
        QCOMPARE(modeOf(b.path + "/Ayar.db"), 0600);

        tt.addCustomers({"sonradan"});
        const QStringList before = namesIn(tt.dir.path());
        const QString aside =
            restoreBackup(tt.dir.path(), b.name, QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        QCOMPARE(namesIn(tt.dir.path()), backedUp);
        QCOMPARE(namesIn(aside), before);
        QCOMPARE(aside, tt.path("Kenara/2026-03-02_100000"));
        QCOMPARE(modeOf(aside + "/Veri.db"), 0600);
        QCOMPARE(tt.settings()->fieldByName("Aktif")->isNull(), true);
    }

    void backupsKept_data() {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("stepHours");
        QTest::addColumn<QList<int>>("kept");
        // 1 March 2026 is a Sunday.
        QTest::newRow("ten days, one a day") << QDateTime(QDate(2026, 3, 1), QTime(12, 0)) << 10
                                             << 24 << QList<int>{0, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("twice on one day")
            << QDateTime(QDate(2026, 3, 2), QTime(9, 0)) << 2 << 9 << QList<int>{1};
        // Monday 5 January on, every third day: the last 7, and the newest of week 4.
        QTest::newRow("every third day") << QDateTime(QDate(2026, 1, 5), QTime(8, 0)) << 14 << 72
                                         << QList<int>{6, 7, 8, 9, 10, 11, 12, 13};
        QTest::newRow("once a fortnight") << QDateTime(QDate(2026, 1, 5), QTime(8, 0)) << 9
                                          << 14 * 24 << QList<int>{2, 3, 4, 5, 6, 7, 8};
    }
    void backupsKept() {
        QFETCH(QDateTime, first);
        QFETCH(int, count);
        QFETCH(int, stepHours);
        QFETCH(QList<int>, kept);
        QList<QDateTime> taken;
        for (int i = 0; i < count; ++i)
            taken << first.addSecs(qint64(i) * stepHours * 3600);
        const QList<bool> flags = tools::backupsKept(taken);
        QList<int> keptIndexes;
        for (int i = 0; i < flags.size(); ++i)
            if (flags[i])
                keptIndexes << i;
        QCOMPARE(keptIndexes, kept);
    }

    void dailyBackupsPruned() {
        TempTables tt;
        const QDateTime first(QDate(2026, 3, 1), QTime(12, 0));
        QVERIFY(backupDue(tt.dir.path(), first));
        for (int day = 0; day < 10; ++day)
            makeBackup(tt.dir.path(), first.addDays(day));
        // Something of the user's in a backup dropped now keeps that folder.
        QFile mine(tt.path("Yedekler/2026-03-04_120000/benim.txt"));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.close();
        makeBackup(tt.dir.path(), first.addDays(10));
        QStringList names;
        for (const BackupInfo& b : listBackups(tt.dir.path()))
            names << b.name;
        QCOMPARE(names, QStringList({"2026-03-01_120000", "2026-03-05_120000", "2026-03-06_120000",
                                     "2026-03-07_120000", "2026-03-08_120000", "2026-03-09_120000",
                                     "2026-03-10_120000", "2026-03-11_120000"}));
        QVERIFY(mine.exists());
        QVERIFY(!backupDue(tt.dir.path(), first.addDays(11).addSecs(-1)));
        QVERIFY(backupDue(tt.dir.path(), first.addDays(11)));
    }

    void restoreRefusesWhatIsNotABackup_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("unknown name") << "";
        QTest::newRow("damaged customers") << "Veri.db";
        QTest::newRow("settings missing") << "Ayar.db";
    }
    void restoreRefusesWhatIsNotABackup() {
        QFETCH(QString, damage);
        TempTables tt;
        tt.addCustomers({"Ali"});
        const BackupInfo b = makeBackup(tt.dir.path(), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        QString name = b.name;
        if (damage.isEmpty()) {
            name = "2020-01-01_000000";
        } else if (damage == "Ayar.db") {
            QVERIFY(QFile::remove(b.path + "/Ayar.db"));
        } else {
            QFile f(b.path + "/" + damage);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(f.size() / 2);
            f.write(QByteArray(4096, 'x'));
        }
        tt.addCustomers({"Veli"});
        const QStringList before = snapshot(tt.dir.path());
        QVERIFY_THROWS_EXCEPTION(Error,
                                 restoreBackup(tt.dir.path(), name, QDateTime::currentDateTime()));
        QCOMPARE(snapshot(tt.dir.path()), before);
    }

    void csvReadsBack() {
        TempTables tt;
        fillCustomers(tt);
        const QByteArray bytes = customersCsv(tt.dir.path());
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> rows = readCsv(QString::fromUtf8(bytes.mid(3)));
        QCOMPARE(rows.size(), 3);
        const QStringList heading{"Id",        "Isim",        "Adres", "IsAdres", "Tel1",   "Tel2",
                                  "DogumGunu", "IslemTarihi", "Detay", "Ucret",   "Alinan", "Kalan",
                                  "Not1",      "Not2",        "Not3",  "Not4",    "Not5",   "Bag1"};
        QCOMPARE(rows[0], heading);
        QCOMPARE(rows[1], QStringList({"1", "Ayşe Şahin Yılmaz", "Çarşı Sk. 3; Kat 2\r\nİzmir",
                                       "Terzi \"Usta\", Konak", "+90 (532) 123-45-67",
                                       "0232 111 22 33", " 1. 4.1980", "28.02.2026",
                                       "Ceket daraltma\nPaça", "1.234,50", "200,00", "1.034,50",
                                       "'=HYPERLINK(\"x\")", "'-kısa", "", "", "sonuncu", "B"}));
        QCOMPARE(rows[2], QStringList({"2", "Ömer", "", "", "", "", "yok", "", "", "", "50,00",
                                       "-50,00", "", "", "", "", "", ""}));
    }

    void vcardReadsBack() {
        TempTables tt;
        fillCustomers(tt);
        const QString file = tt.path("kartlar.vcf");
        writePrivateFile(file, customersVCard(tt.dir.path()), false);
        QCOMPARE(modeOf(file), 0600);
        // Debian's vCard parser (python3-vobject) reads the cards back.
        QProcess py;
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
                  'photo': []})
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
        if (py.exitCode() != 0 && errors.contains("No module named 'vobject'"))
            QSKIP("python3-vobject is not installed");
        QVERIFY2(py.exitCode() == 0, errors.constData());
        const QJsonArray cards = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
        QCOMPARE(cards.size(), 2);
        const QJsonObject a = cards[0].toObject();
        QCOMPARE(a["version"].toString(), QString("4.0"));
        QCOMPARE(a["fn"].toString(), QString("Ayşe Şahin Yılmaz"));
        QCOMPARE(a["n"].toArray().toVariantList(), QVariantList({"Yılmaz", "Ayşe Şahin"}));
        QCOMPARE(a["tel"].toArray().toVariantList(),
                 QVariantList({"+90 (532) 123-45-67", "0232 111 22 33"}));
        QCOMPARE(a["adr"].toArray().toVariantList(),
                 QVariantList({"Çarşı Sk. 3; Kat 2\nİzmir", "Terzi \"Usta\", Konak"}));
        QCOMPARE(a["bday"].toArray().toVariantList(), QVariantList({"19800401"}));
        QCOMPARE(a["note"].toArray().toVariantList(),
                 QVariantList({"=HYPERLINK(\"x\")\n-kısa\nsonuncu",
                               "İşlem tarihi: 28.02.2026\nÜcret: 1.234,50\nAlınan: 200,00\n"
                               "Kalan: 1.034,50\nCeket daraltma\nPaça"}));
        QCOMPARE(a["photo"].toArray().toVariantList(), QVariantList({"data:image/png;base64:PNG"}));
        const QJsonObject b = cards[1].toObject();
        QCOMPARE(b["fn"].toString(), QString("Ömer"));
        QCOMPARE(b["bday"].toArray().size(), 0);
        QCOMPARE(b["photo"].toArray().size(), 0);
    }

    void check_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QList<int>>("counts"); // customers, pictures, birthdays, pictures unread
        QTest::addColumn<QString>("problem");
        QTest::newRow("sound") << "" << QList<int>{2, 1, 1, 0} << "";
        QTest::newRow("settings missing")
            << "no Ayar.db" << QList<int>{2, 1, 1, 0} << "Ayar.db does not exist";
        QTest::newRow("damaged") << "damaged" << QList<int>{0, 0, 0, 0} << "Veri.db";
        QTest::newRow("other layout")
            << "other layout" << QList<int>{0, 0, 0, 0} << "Field 'Bag1' not found";
        QTest::newRow("picture not a bitmap")
            << "bad picture" << QList<int>{2, 2, 1, 1} << "The picture of customer 2 (Ömer)";
    }
    void check() {
        QFETCH(QString, damage);
        QFETCH(QList<int>, counts);
        QFETCH(QString, problem);
        TempTables tt;
        fillCustomers(tt);
        if (damage == "no Ayar.db") {
            QVERIFY(QFile::remove(tt.path("Ayar.db")));
        } else if (damage == "damaged") {
            QFile f(tt.path("Veri.db"));
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(1024);
            f.write(QByteArray(f.size(), 'x'));
        } else if (damage == "other layout") {
            tt.sql("Veri.db", {"ALTER TABLE Veri DROP COLUMN Bag1"});
        } else if (damage == "bad picture") {
            tt.sql("Veri.db", {"UPDATE Veri SET Resim = ? WHERE Id = 2"}, "GIF89a not a bitmap");
        }
        const CheckReport r = checkTables(tt.dir.path());
        QCOMPARE((QList<int>{r.customers, r.pictures, r.unreadableBirthdays, r.unreadablePictures}),
                 counts);
        if (problem.isEmpty())
            QCOMPARE(r.problems, QStringList());
        else
            QVERIFY2(r.problems.join('\n').contains(problem), qPrintable(r.problems.join('\n')));
    }

    // The program itself: status, and nothing written on a wrong call.
    void commandLine_data() {
        QTest::addColumn<QStringList>("args"); // "DIR" stands for the tables' folder
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        for (const char* verb : {"init", "backup", "restore", "backups", "export", "check"})
            QTest::addRow("%s --help", verb) << QStringList{verb, "--help"} << 0 << "usage:";
        QTest::newRow("no verb") << QStringList{} << 2 << "usage:";
        QTest::newRow("backup of no folder") << QStringList{"backup", "DIR/yok"} << 1 << "yok";
        QTest::newRow("backup, unknown option")
            << QStringList{"backup", "--hourly", "DIR"} << 2 << "'--hourly'";
        QTest::newRow("restore without backup")
            << QStringList{"restore", "DIR"} << 2 << "takes a folder and a backup";
        QTest::newRow("restore, no such backup")
            << QStringList{"restore", "DIR", "2020-01-01_000000"} << 1 << "no backup";
        QTest::newRow("export without format")
            << QStringList{"export", "DIR/a.csv", "DIR"} << 2 << "one of --csv and --vcard";
        QTest::newRow("export over a file it did not make")
            << QStringList{"export", "--csv", "DIR/mine.txt", "DIR"} << 1 << "--force";
        QTest::newRow("check of other tables")
            << QStringList{"check", "DIR/Yedekler"} << 1 << "does not exist";
    }
    void commandLine() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, says);
        TempTables tt;
        tt.addCustomers({"Ali"});
        makeBackup(tt.dir.path(), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        QFile mine(tt.path("mine.txt"));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
        mine.close();
        const QStringList before = snapshot(tt.dir.path());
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
        const QString version = QStringLiteral("ravikpro-tables " RAVIK_VERSION);
        for (const char* verb :
             {"init", "import", "dump", "backup", "backups", "restore", "export", "check"}) {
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
        QTest::newRow("unknown verb") << QStringList{"frob", "x"} << 2 << ""
                                      << "ravikpro-tables: unknown verb 'frob'";
        QTest::newRow("unknown option") << QStringList{"--frob"} << 2 << ""
                                        << "ravikpro-tables: unknown option '--frob'";
        QTest::newRow("export, both formats")
            << QStringList{"export", "--csv", "--vcard", "a", "b"} << 2 << ""
            << "ravikpro-tables: export takes one of --csv and --vcard";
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
        if (out.isEmpty())
            QCOMPARE(said, QString());
        else
            QVERIFY2(said.startsWith(out), qPrintable(said));
        if (err.isEmpty()) {
            QCOMPARE(complained, QString());
        } else {
            QVERIFY2(complained.startsWith(err), qPrintable(complained));
            QCOMPARE(complained.count('\n'), 1);
        }
    }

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
        f.seek(1024);
        f.write(QByteArray(f.size(), 'x'));
        f.close();
        QProcess p;
        p.start(qEnvironmentVariable("RAVIK_BIN_DIR") + "/ravikpro-tables",
                {"check", tt.dir.path()});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1);
        const QString said = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(!said.contains("Customers:"), qPrintable(said));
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
        for (const QStringList& args :
             {QStringList{"export", "--csv", file, tt.dir.path()},
              QStringList{"export", "--csv", file, "--force", tt.dir.path()}}) {
            QProcess p;
            p.start(bin, args);
            QVERIFY(p.waitForFinished(30000));
            QCOMPARE(p.exitCode(), 0);
            QCOMPARE(modeOf(file), 0600);
        }
        QCOMPARE(QDir(tt.dir.path()).entryList(QDir::Files),
                 QStringList({"Ayar.db", "liste.csv", "Veri.db"}));
    }
};

QTEST_GUILESS_MAIN(TestTools)
#include "tst_tools.moc"
