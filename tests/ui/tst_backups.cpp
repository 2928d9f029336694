// Backups, restoring one and exporting, from the main window's "…" menu, through the real
// ravikpro-tables beside the tests.
#include "UiFixture.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/FolderLock.h"
#include "ui/MainWindow.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace ravik;

namespace {

QStringList backupsIn(const QString& dir) {
    return QDir(dir + "/Yedekler").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

QString sqlValue(const QString& file, const QString& query) {
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "probe");
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(query, db);
            if (q.next())
                value = q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase("probe");
    return value;
}

QString shownName(MainWindow& w) {
    return w.customers()->fieldByName("Isim")->asString();
}

} // namespace

class TestBackups : public QObject {
    Q_OBJECT
private slots:
    // What is being typed goes into the backup; the window says when it is made.
    void backupFromTheWindow() {
        UiTables tt;
        tt.addCustomers({"Ayşe", "Mehmet"});
        MainWindow w(tt.dir.path());
        w.customers()->edit();
        w.customers()->fieldByName("Tel1")->setAsString("0532 111 22 33");
        w.backUpTables();
        QCOMPARE(shownErrors(), QStringList{});
        const QStringList made = backupsIn(tt.dir.path());
        QCOMPARE(made.size(), 1);
        QCOMPARE(w.customers()->state(), Dataset::State::Browse);
        QCOMPARE(sqlValue(tt.dir.path() + "/Yedekler/" + made[0] + "/Veri.db",
                          "SELECT Tel1 FROM Veri WHERE Isim = 'Ayşe'"),
                 QString("0532 111 22 33"));
    }

    // The chosen backup replaces the tables while the window closes and opens them again; the
    // tables replaced are kept aside. Cancelling at either question changes nothing.
    void restoreFromTheWindow() {
        UiTables tt;
        tt.addCustomers({"Ayşe", "Mehmet"});
        MainWindow w(tt.dir.path());
        w.backUpTables();
        w.customers()->edit();
        w.customers()->fieldByName("Isim")->setAsString("Ayşe Yılmaz");
        w.customers()->post();
        Prompts& prompts = Prompts::instance();

        w.restoreFromBackup(); // the list cancelled
        prompts.queueChoice(0);
        prompts.queueAnswer(QMessageBox::No);
        w.restoreFromBackup(); // the question answered No
        QCOMPARE(tt.storedNames(), (QStringList{"Ayşe Yılmaz", "Mehmet"}));

        prompts.takeAsked();
        prompts.queueChoice(0);
        prompts.queueAnswer(QMessageBox::Yes);
        w.restoreFromBackup();
        QCOMPARE(shownErrors(), QStringList{});
        QCOMPARE(tt.storedNames(), (QStringList{"Ayşe", "Mehmet"}));
        QVERIFY(w.customers()->isActive());
        QCOMPARE(shownName(w), QString("Ayşe"));
        QCOMPARE(w.customers()->recordCount(), 2);
        QVERIFY(w.reminderSettings()->isActive());
        QCOMPARE(
            QDir(tt.dir.path() + "/Kenara").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
        // The window works on the tables put back.
        w.addCustomer();
        w.customers()->fieldByName("Isim")->setAsString("Can");
        w.saveCustomer();
        QCOMPARE(tt.storedNames(), (QStringList{"Ayşe", "Mehmet", "Can"}));
    }

    // Another counter runs on the folder: the tool refuses, the window says why and goes on with
    // its tables as they were.
    void restoreRefusedWhileAnotherProgramRuns() {
        UiTables tt;
        tt.addCustomers({"Ayşe", "Mehmet"});
        MainWindow w(tt.dir.path());
        w.backUpTables();
        FolderLock another(tt.dir.path(), FolderLock::Mode::Shared);
        QVERIFY(another.locked());
        Prompts::instance().queueChoice(0);
        Prompts::instance().queueAnswer(QMessageBox::Yes);
        try {
            w.restoreFromBackup();
            QFAIL("the restore went ahead under another program");
        } catch (const Error& e) {
            QVERIFY2(
                e.message().startsWith("Yedek geri yüklenmedi: bu veri klasörü başka bir kasada"),
                qPrintable(e.message()));
        }
        QVERIFY(w.customers()->isActive());
        QCOMPARE(w.customers()->recordCount(), 2);
        QVERIFY(!QDir(tt.dir.path() + "/Kenara").exists());
    }

    // "Yedeklerin İkinci Yeri…" shows the place named and says why it matters; a folder chosen
    // or none goes to the tool, and the next backup is copied there. A wrong folder is refused
    // and the place named before stays.
    void secondPlaceFromTheWindow_data() {
        QTest::addColumn<QString>("before"); // "usb", or none
        QTest::addColumn<int>("choice");     // 0 a folder, 1 none, -1 cancelled
        QTest::addColumn<QString>("folder"); // chosen: "usb", "other", "tables", "missing"
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("refused"); // how the error box begins
        const QString refused = "Yedeklerin ikinci yeri kaydedilemedi: ";
        QTest::newRow("named") << "" << 0 << "usb"
                               << "usb"
                               << "";
        QTest::newRow("another named") << "usb" << 0 << "other"
                                       << "other"
                                       << "";
        QTest::newRow("none") << "usb" << 1 << ""
                              << ""
                              << "";
        QTest::newRow("list cancelled") << "usb" << -1 << ""
                                        << "usb"
                                        << "";
        QTest::newRow("folder cancelled") << "usb" << 0 << ""
                                          << "usb"
                                          << "";
        QTest::newRow("the tables' own folder") << "usb" << 0 << "tables"
                                                << "usb" << refused;
        QTest::newRow("a missing folder") << "" << 0 << "missing"
                                          << "" << refused;
    }
    void secondPlaceFromTheWindow() {
        QFETCH(QString, before);
        QFETCH(int, choice);
        QFETCH(QString, folder);
        QFETCH(QString, after);
        QFETCH(QString, refused);
        UiTables tt;
        tt.addCustomers({"Ayşe", "Mehmet"});
        QTemporaryDir disk;
        QVERIFY(QDir().mkdir(disk.filePath("usb")) && QDir().mkdir(disk.filePath("other")));
        const auto path = [&](const QString& tag) {
            return tag.isEmpty() ? QString() : tag == "tables" ? tt.dir.path() : disk.filePath(tag);
        };
        MainWindow w(tt.dir.path());
        Prompts& prompts = Prompts::instance();
        // What the window says the place is, read from its list, then cancelled.
        const auto shown = [&] {
            prompts.takeAsked();
            w.chooseSecondPlace();
            const auto asked = prompts.takeAsked();
            return asked.isEmpty() ? QString("(nothing asked)") : asked.last().text;
        };
        const auto saying = [&](const QString& tag) {
            return "Şu anki ikinci yer: " + (tag.isEmpty() ? QString("yok") : path(tag));
        };
        if (!before.isEmpty()) {
            prompts.queueChoice(0);
            prompts.queueFile(path(before));
            w.chooseSecondPlace();
            QCOMPARE(shownErrors(), QStringList{});
        }
        prompts.queueChoice(choice);
        if (choice == 0)
            prompts.queueFile(path(folder));
        try {
            w.chooseSecondPlace();
            QVERIFY2(refused.isEmpty(), "a wrong folder was taken");
        } catch (const Error& e) {
            QVERIFY2(!refused.isEmpty() && e.message().startsWith(refused),
                     qPrintable(e.message()));
        }
        const auto asked = prompts.takeAsked();
        QVERIFY(!asked.isEmpty());
        QCOMPARE(asked[0].kind, QString("choice"));
        QCOMPARE(asked[0].caption, QString("Yedeklerin İkinci Yeri"));
        QVERIFY2(asked[0].text.contains("disk bozulduğu gün yedekler de") &&
                     asked[0].text.endsWith(saying(before)),
                 qPrintable(asked[0].text));
        if (choice == 0)
            QCOMPARE(asked.value(1).kind, QString("folder"));
        // The test's folders share the tables' disk: said as soon as one is named.
        const bool named = choice == 0 && refused.isEmpty() && !folder.isEmpty();
        QCOMPARE(asked.last().kind == "message" &&
                     asked.last().text.contains("is on the disk of the tables"),
                 named);
        QVERIFY2(shown().endsWith(saying(after)), qPrintable(saying(after)));

        w.backUpTables();
        const QStringList made = backupsIn(tt.dir.path());
        QCOMPARE(made.size(), 1);
        for (const QString& tag : {QString("usb"), QString("other")})
            QCOMPARE(QFileInfo::exists(disk.filePath(tag + "/" + made[0] + "/Veri.db")),
                     tag == after);
    }

    // What the tool warns of on the way is shown, not dropped: here an amount that is a text.
    void exportWarningShown() {
        UiTables tt;
        tt.addCustomers({"Ayşe"});
        tt.sql("Veri.db", {"UPDATE Veri SET Ucret = 'on lira' WHERE Id = 1"});
        MainWindow w(tt.dir.path());
        QTemporaryDir out;
        Prompts::instance().queueFile(out.filePath("liste.csv"));
        w.exportCustomers();
        const auto asked = Prompts::instance().takeAsked();
        QStringList messages;
        for (const auto& a : asked)
            if (a.kind == "message" || a.kind == "error")
                messages << a.kind + ": " + a.text;
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith("message: İş bitti; şunlara dikkat edin:\n") &&
                     messages[0].contains("'on lira'"),
                 qPrintable(messages[0]));
        QVERIFY(QFileInfo::exists(out.filePath("liste.csv")));
    }

    void restoreWithoutBackups() {
        UiTables tt;
        tt.addCustomers({"Ayşe"});
        MainWindow w(tt.dir.path());
        w.restoreFromBackup();
        const auto asked = Prompts::instance().takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, QString("message"));
        QVERIFY(asked[0].text.contains("Yedekle"));
    }

    // The file's ending chooses the kind; without one the filter does (the first: xlsx).
    void exportFromTheWindow_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("starts");
        QTest::newRow("no ending") << "liste"
                                   << "liste.xlsx" << QByteArray("PK");
        QTest::newRow("csv") << "liste.csv"
                             << "liste.csv" << QByteArray("\xef\xbb\xbfId;");
        QTest::newRow("vcard") << "kartlar.VCF"
                               << "kartlar.VCF" << QByteArray("BEGIN:VCARD");
    }
    void exportFromTheWindow() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QByteArray, starts);
        UiTables tt;
        tt.addCustomers({"Ayşe", "Mehmet"});
        MainWindow w(tt.dir.path());
        QTemporaryDir out;
        Prompts::instance().queueFile(out.filePath(typed));
        w.exportCustomers();
        QCOMPARE(shownErrors(), QStringList{});
        QFile file(out.filePath(written));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray head = file.read(starts.size());
        QCOMPARE(head, starts);
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 1);
        w.exportCustomers(); // cancelled: nothing more
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 1);
    }
};

QTEST_MAIN(TestBackups)
#include "tst_backups.moc"
