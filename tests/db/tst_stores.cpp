// The two stores behind the table layer, table files and a PostgreSQL server, from one table of
// cases: what is stored reads back, and two seats on one card file refuse each other's stale
// writes and see each other's changes.
#include "Fixture.h"
#include "PgCluster.h"

#include "data/CardFolder.h"
#include "data/PgStore.h"
#include "text/ActiveSettings.h"
#include "text/Errors.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>

#include <memory>

using namespace ravik;

namespace {

PgCluster* cluster = nullptr;

// A data folder whose tables are its files, or whose connection file names a server database.
struct Card : TempTables {
    explicit Card(bool onServer) : TempTables(onServer ? cluster->newDatabase() : QString()) {}
    std::unique_ptr<Dataset> seat() const { return customerTable(dir.path()); }
    // Statements of another program, straight to the storage; quoted names suit both.
    QString sql(const QStringList& statements) const {
        for (const QString& s : statements) {
            if (server.isEmpty()) {
                const OtherProgram other(dir.filePath("Veri.db"));
                QSqlQuery q = other.query();
                if (!q.exec(s))
                    return q.lastError().text();
            } else if (const QString error = PgCluster::exec(server, s); !error.isEmpty()) {
                return error;
            }
        }
        return {};
    }
};

QString errorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

QStringList names(Dataset& t) {
    QStringList n;
    for (t.first(); !t.eof(); t.next())
        n << t.fieldByName("Isim")->asString();
    return n;
}

// Runs the real ravikpro-tables; what it said, on either output.
QString runTables(QProcess& p, const QStringList& args) {
    p.start(qEnvironmentVariable("RAVIK_BIN_DIR") + "/ravikpro-tables", args);
    p.waitForFinished(60000);
    return QString(p.readAllStandardOutput() + p.readAllStandardError());
}

void add(Dataset& t, const QString& name, const QString& tel = {}) {
    t.append();
    t.fieldByName("Isim")->setAsString(name);
    if (!tel.isEmpty())
        t.fieldByName("Tel1")->setAsString(tel);
    t.post();
}

} // namespace

class TestStores : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        cluster = new PgCluster;
        QVERIFY2(cluster->isUp(), qPrintable(cluster->error()));
    }
    void cleanupTestCase() { delete std::exchange(cluster, nullptr); }

    void init() { setActiveFormat(FormatSettings::turkish()); }

    void roundTrip_data() { stores(); }
    // Every kind of field reads back as stored, empty fields stay empty, and the list shows the
    // customers in the order they were added.
    void roundTrip() {
        QFETCH(bool, server);
        const Card card(server);
        const QByteArray picture = QByteArray(3000, 'p') + QByteArray(1, '\0') + "son";
        {
            auto t = card.seat();
            add(*t, "Şükrü Işık", "0532 111 22 33");
            t->append();
            t->fieldByName("Isim")->setAsString("Ayşe");
            t->fieldByName("Adres")->setAsString("Gül Sk. 3\nKadıköy");
            t->fieldByName("DogumGunu")->setAsString("29.02.1980");
            t->fieldByName("IslemTarihi")->setAsString("01.12.2026");
            t->fieldByName("Ucret")->setAsFloat(1234.5);
            t->fieldByName("Alinan")->setAsFloat(0.1);
            t->fieldByName("Resim")->setBytes(picture);
            t->post();
            add(*t, "Zeki");
        }
        auto t = card.seat();
        QCOMPARE(names(*t), (QStringList{"Şükrü Işık", "Ayşe", "Zeki"}));
        t->moveTo(1);
        QCOMPARE(t->fieldByName("Adres")->asString(), "Gül Sk. 3\nKadıköy");
        QCOMPARE(t->fieldByName("DogumGunu")->asString(), "29.02.1980");
        QCOMPARE(t->fieldByName("IslemTarihi")->asString(), "01.12.2026");
        QCOMPARE(t->fieldByName("Ucret")->asFloat(), 1234.5);
        QCOMPARE(t->fieldByName("Alinan")->asFloat(), 0.1);
        QCOMPARE(t->fieldByName("Kalan")->asFloat(), 1234.4);
        QCOMPARE(t->fieldByName("Resim")->bytes(), picture);
        QVERIFY(t->fieldByName("Tel1")->isNull());
        QVERIFY(t->fieldByName("Not1")->isNull());
        t->setFilterText("[Isim]='ş*'");
        t->setFiltered(true);
        QCOMPARE(names(*t), QStringList{"Şükrü Işık"});
        t->setFilterText("[Isim]='532 111*'");
        QCOMPARE(names(*t), QStringList{"Şükrü Işık"});
    }

    void staleWritesRefused_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("other"); // what the other seat does meanwhile
        QTest::addColumn<QString>("refusal");
        for (const bool server : {false, true}) {
            const char* where = server ? "server" : "files";
            QTest::addRow("%s: the same field", where)
                << server << "edit Isim"
                << "başka bir kasa ya da başka bir program değiştirdi";
            QTest::addRow("%s: another field", where)
                << server << "edit Tel1"
                << "başka bir kasa ya da başka bir program değiştirdi";
            QTest::addRow("%s: the picture", where)
                << server << "picture"
                << "başka bir kasa ya da başka bir program değiştirdi";
            QTest::addRow("%s: deleted", where) << server << "delete"
                                                << "artık tabloda yok";
        }
    }
    // Two seats on one customer: the second save never replaces the first; it is refused
    // aloud, nothing is written, and what was typed stays in the boxes.
    void staleWritesRefused() {
        QFETCH(bool, server);
        QFETCH(QString, other);
        QFETCH(QString, refusal);
        const Card card(server);
        {
            auto t = card.seat();
            add(*t, "Ali", "0216");
            add(*t, "Berk", "0312");
        }
        auto a = card.seat(), b = card.seat();
        a->edit();
        a->fieldByName("Isim")->setAsString("Ali Can");
        b->edit();
        if (other == "edit Isim")
            b->fieldByName("Isim")->setAsString("Ali Veli");
        else if (other == "edit Tel1")
            b->fieldByName("Tel1")->setAsString("0555");
        else if (other == "picture")
            b->fieldByName("Resim")->setBytes("BM picture");
        if (other == "delete")
            b->deleteRecord();
        else
            b->post();
        const QString error = errorOf([&] { a->post(); });
        QVERIFY2(error.contains(refusal), qPrintable(error));
        QCOMPARE(a->state(), Dataset::State::Edit);
        QCOMPARE(a->fieldByName("Isim")->asString(), "Ali Can");
        auto fresh = card.seat();
        QVERIFY(!names(*fresh).contains("Ali Can"));
        // Cancelled, the seat shows what is stored now.
        a->cancel();
        a->refresh();
        QCOMPARE(names(*a), names(*fresh));
    }

    void otherSeatsChangesSeen_data() { stores(); }
    // Another seat's add, change and delete show when the program is used again.
    void otherSeatsChangesSeen() {
        QFETCH(bool, server);
        const Card card(server);
        {
            auto t = card.seat();
            add(*t, "Ali");
            add(*t, "Berk");
        }
        auto a = card.seat();
        QCOMPARE(names(*a), (QStringList{"Ali", "Berk"}));
        a->first(); // on a customer that stays
        QCOMPARE(card.sql({"INSERT INTO \"Veri\" (\"Isim\") VALUES ('Cem')",
                           "UPDATE \"Veri\" SET \"Isim\" = 'Ali Can' WHERE \"Isim\" = 'Ali'",
                           "DELETE FROM \"Veri\" WHERE \"Isim\" = 'Berk'"}),
                 QString());
        // The server's notification may take a moment to arrive.
        QTRY_COMPARE_WITH_TIMEOUT((a->refresh(), a->recordCount()), 2, 5000);
        QCOMPARE(names(*a), (QStringList{"Ali Can", "Cem"}));
        // The seat's own saves are no news to itself.
        add(*a, "Dan");
        const qint64 generation = a->viewGeneration();
        QTest::qWait(100);
        a->refresh();
        QCOMPARE(a->viewGeneration(), generation);
    }

    // On a server, another seat's add shows in the list at once, without a key or a click.
    void serverSeatsUpdatePromptly() {
        const Card card(true);
        auto a = card.seat(), b = card.seat();
        add(*b, "Ali");
        QTRY_COMPARE_WITH_TIMEOUT(a->recordCount(), 1, 5000);
        // While a seat edits, its list waits; the edit ends on what it began from.
        a->first();
        a->edit();
        a->fieldByName("Tel1")->setAsString("0216");
        add(*b, "Berk");
        QTest::qWait(200);
        QCOMPARE(a->recordCount(), 1);
        a->post();
        // Taken in once the edit ends, without a key, a click or more news; saved or cancelled.
        QTRY_COMPARE_WITH_TIMEOUT(a->recordCount(), 2, 5000);
        QCOMPARE(a->fieldByName("Isim")->asString(), "Ali");
        a->append();
        a->fieldByName("Isim")->setAsString("Yarım");
        add(*b, "Cem");
        QTest::qWait(200);
        a->cancel();
        QTRY_COMPARE_WITH_TIMEOUT(a->recordCount(), 3, 5000);
        QCOMPARE(names(*a), (QStringList{"Ali", "Berk", "Cem"}));
    }

    // The connection of an idle seat lost (the server restarted, or ended the session): the
    // seat notices by itself, says so, reads no record and raises nothing while the server is
    // away, connects anew by itself, takes in what changed meanwhile and listens again.
    void liveUpdatesSurviveALostConnection_data() {
        QTest::addColumn<bool>("restart");
        QTest::newRow("server restarted") << true;
        QTest::newRow("session ended by the server") << false;
    }
    void liveUpdatesSurviveALostConnection() {
        QFETCH(bool, restart);
        const Card card(true);
        auto a = card.seat(), b = card.seat();
        add(*b, "Ali", "0216");
        add(*b, "Berk", "0312");
        QTRY_COMPARE_WITH_TIMEOUT(a->recordCount(), 2, 5000);
        QCOMPARE(a->fieldByName("Tel1")->asString(), "0216");
        if (restart) {
            QVERIFY(cluster->stop());
            QTRY_VERIFY_WITH_TIMEOUT(!a->isReachable(), 5000);
            a->moveTo(1);
            QCOMPARE(a->fieldByName("Isim")->asString(), "Berk");
            QCOMPARE(a->fieldByName("Tel1")->asString(), "");
            a->refresh();
            QVERIFY2(cluster->start(), qPrintable(cluster->error()));
        } else {
            QCOMPARE(PgCluster::exec(card.server,
                                     "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                     "WHERE pid <> pg_backend_pid() AND datname = "
                                     "current_database()"),
                     QString());
        }
        add(*b, "Cem");
        QTRY_COMPARE_WITH_TIMEOUT(a->recordCount(), 3, 20000);
        QVERIFY(a->isReachable());
        QCOMPARE(a->fieldByName("Tel1")->asString(), restart ? "0312" : "0216");
        add(*b, "Dan");
        QTRY_COMPARE_WITH_TIMEOUT(a->recordCount(), 4, 5000);
    }

    // The server stopped while a customer is typed: the save says so, the typing stays, and the
    // save goes through once the server is back, with no restart.
    void serverRestartedWhileTyping() {
        const Card card(true);
        {
            auto t = card.seat();
            add(*t, "Ali");
        }
        auto t = card.seat();
        t->append();
        t->fieldByName("Isim")->setAsString("Yeni Müşteri");
        QVERIFY(cluster->stop());
        const QString error = errorOf([&] { t->post(); });
        QVERIFY2(error.contains("server"), qPrintable(error));
        QCOMPARE(t->state(), Dataset::State::Insert);
        QCOMPARE(t->fieldByName("Isim")->asString(), "Yeni Müşteri");
        QVERIFY2(cluster->start(), qPrintable(cluster->error()));
        t->post();
        QCOMPARE(t->state(), Dataset::State::Browse);
        auto fresh = card.seat();
        QCOMPARE(names(*fresh), (QStringList{"Ali", "Yeni Müşteri"}));
    }

    // A shop's card file to a server and back: every row and picture, the ids kept, new ids
    // above them; a target that holds a card file already is refused.
    void copyThereAndBack() {
        const Card files(false), back(false);
        const QByteArray picture = "BM" + QByteArray(5000, 'x');
        files.sql({"INSERT INTO \"Veri\" (\"Id\", \"Isim\", \"Tel1\", \"DogumGunu\", \"Ucret\") "
                   "VALUES (3, 'Ayşe Işık', '0532 111', '29.02.1980', 150.5)",
                   "INSERT INTO \"Veri\" (\"Id\", \"Isim\", \"Adres\") VALUES (40, 'Berk', "
                   "'Çarşı\nİzmir')",
                   "INSERT INTO \"Veri\" (\"Id\", \"Isim\", \"Resim\") VALUES (5, 'Silinen', "
                   "x'424d00ff')"});
        {
            auto t = files.seat();
            t->last();
            t->edit();
            t->fieldByName("Resim")->setBytes(picture);
            t->post();
        }
        // What is kept beside the customers travels with them: the history, the trash, the
        // erasure log, the consents.
        const auto sides = [](const QString& dir) {
            const CardFolder folder = CardFolder::of(dir);
            auto store = folder.store(customerTableDef());
            store->open(folder.location(customerTableDef()));
            QStringList told;
            for (const History::Line& l : store->history(40))
                told << l.what + "|" + l.field + "|" + l.after.toString();
            for (const Trash::Entry& e : store->trash())
                told << QString::number(e.id) + "|" + e.name + "|" + e.counter;
            for (const Trash::Erasure& e : store->erasures())
                told << QString::number(e.id) + "|" + e.reason;
            if (const auto c = store->consent(3))
                told << c->how;
            return told;
        };
        {
            const CardFolder folder = CardFolder::of(files.dir.path());
            auto store = folder.store(customerTableDef());
            store->open(folder.location(customerTableDef()));
            QVERIFY(store->deleteRow(5, store->readForEdit(5)->stamp));
            store->erase(7, "Müşterinin isteği", std::nullopt);
            store->setConsent(3, {true, QDateTime::currentDateTimeUtc(), "yazılı"});
        }
        const QStringList kept = sides(files.dir.path());
        QCOMPARE(kept.size(), 4);
        // The server's folder: an empty database named.
        QTemporaryDir serverDir;
        QVERIFY(linkToServer(serverDir.path(), cluster->newDatabase()));
        QProcess p;
        const auto tables = [&p](const QStringList& args) { return runTables(p, args); };
        const QString there = tables({"copy", files.dir.path(), serverDir.path()});
        QVERIFY2(there.contains("Copied 2 customers"), qPrintable(there));
        QCOMPARE(p.exitCode(), 0);
        QFile::remove(back.dir.filePath("Veri.db"));
        QFile::remove(back.dir.filePath("Ayar.db"));
        const QString back2 = tables({"copy", serverDir.path(), back.dir.path()});
        QVERIFY2(back2.contains("Copied 2 customers"), qPrintable(back2));
        QCOMPARE(p.exitCode(), 0);
        for (const QString& dir : {serverDir.path(), back.dir.path()}) {
            QCOMPARE(sides(dir), kept);
            auto t = customerTable(dir);
            QCOMPARE(names(*t), (QStringList{"Ayşe Işık", "Berk"}));
            t->first();
            QCOMPARE(t->fieldByName("Id")->asString(), "3");
            QCOMPARE(t->fieldByName("DogumGunu")->asString(), "29.02.1980");
            QCOMPARE(t->fieldByName("Ucret")->asFloat(), 150.5);
            t->last();
            QCOMPARE(t->fieldByName("Id")->asString(), "40");
            QCOMPARE(t->fieldByName("Adres")->asString(), "Çarşı\nİzmir");
            QCOMPARE(t->fieldByName("Resim")->bytes(), picture);
            add(*t, "Cem");
            QCOMPARE(t->fieldByName("Id")->asString(), "41");
        }
        const QString said = tables({"copy", files.dir.path(), serverDir.path()});
        QVERIFY2(said.contains("already holds tables"), qPrintable(said));
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(names(*customerTable(serverDir.path())),
                 (QStringList{"Ayşe Işık", "Berk", "Cem"}));
        // init makes empty tables on a server, with the reminders on, once.
        QTemporaryDir fresh;
        QVERIFY(linkToServer(fresh.path(), cluster->newDatabase()));
        QVERIFY(tables({"init", fresh.path()}).contains("on the server"));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(tables({"init", fresh.path()}).contains("already holds Veri"));
        QCOMPARE(p.exitCode(), 1);
        Dataset settings(settingsTableDef());
        settings.setDirectory(fresh.path());
        settings.open();
        QCOMPARE(settings.recordCount(), 1);
        QVERIFY(settings.fieldByName("Aktif")->asBoolean());
        QCOMPARE(names(*customerTable(fresh.path())), QStringList{});
        // A folder that holds the shop's own table files beside its Sunucu.conf: init refuses
        // and names copy, making nothing; check warns that the files are ignored.
        QTemporaryDir shop;
        QVERIFY(QFile::copy(files.dir.filePath("Veri.db"), shop.filePath("Veri.db")));
        QVERIFY(linkToServer(shop.path(), cluster->newDatabase()));
        const QString refused = tables({"init", shop.path()});
        QVERIFY2(refused.contains("holds Veri.db beside Sunucu.conf") &&
                     refused.contains("'ravikpro-tables copy'"),
                 qPrintable(refused));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(!CardFolder::of(shop.path()).holds(customerTableDef()));
        QVERIFY(QFile::copy(files.dir.filePath("Ayar.db"), fresh.filePath("Ayar.db")));
        const QString checked = tables({"check", fresh.path()});
        QVERIFY2(checked.contains("holds Ayar.db beside Sunucu.conf: the program uses the "
                                  "server's tables and ignores these files"),
                 qPrintable(checked));
        // The deleted customer's picture came through the server whole.
        for (const QString& dir : {serverDir.path(), back.dir.path()}) {
            const CardFolder folder = CardFolder::of(dir);
            auto store = folder.store(customerTableDef());
            store->open(folder.location(customerTableDef()));
            QVERIFY(store->restoreFromTrash(5));
            QCOMPARE((*store->readForEdit(5))[customerTableDef().indexOf("Resim")].value,
                     QVariant(QByteArray("BM\0\xff", 4)));
        }
    }

    // A text with a NUL character, which the server would cut there: refused alike by both
    // stores, nothing written, the typing kept; a copy of a card file holding one (stored by
    // another program) names the customer and leaves the target without tables; so does one
    // holding a name longer than the server's column, naming the field too, and one holding a
    // fee stored as a text, which a copy into files keeps.
    void nulCharacterRefused_data() { stores(); }
    void nulCharacterRefused() {
        QFETCH(bool, server);
        const Card card(server);
        auto t = card.seat();
        add(*t, "Ali");
        const QString typed = QString("Ali") + QChar(0) + "Veli";
        for (const bool existing : {false, true}) {
            if (existing)
                t->edit();
            else
                t->append();
            t->fieldByName("Adres")->setAsString(typed);
            const QString error = errorOf([&] { t->post(); });
            QVERIFY2(error.contains("Field 'Adres' holds a NUL character"), qPrintable(error));
            QVERIFY(t->isEditing());
            QCOMPARE(t->fieldByName("Adres")->asString(), typed);
            t->cancel();
        }
        auto fresh = card.seat();
        QCOMPARE(names(*fresh), QStringList{"Ali"});
        QCOMPARE(fresh->fieldByName("Adres")->asString(), QString());
        if (server)
            return;
        QCOMPARE(card.sql({"INSERT INTO Veri (Isim) VALUES ('Berk' || char(0) || 'Can')"}),
                 QString());
        QTemporaryDir serverDir;
        QVERIFY(linkToServer(serverDir.path(), cluster->newDatabase()));
        QProcess p;
        const QString said = runTables(p, {"copy", card.dir.path(), serverDir.path()});
        QVERIFY2(said.contains("customer 2 (Berk\\0Can): Table1: Field 'Isim' holds a NUL "
                               "character"),
                 qPrintable(said));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(!CardFolder::of(serverDir.path()).holds(customerTableDef()));
        // A name longer than its 50 characters, which only another program stores in a file.
        QCOMPARE(card.sql({"DELETE FROM Veri WHERE Id = 2",
                           "INSERT INTO Veri (Isim) VALUES ('" + QString(51, QChar(u'ş')) + "')"}),
                 QString());
        const QString tooLong = runTables(p, {"copy", card.dir.path(), serverDir.path()});
        QVERIFY2(tooLong.contains("customer 3 (" + QString(51, QChar(u'ş')) +
                                  "): Table1: 'Isim' alanında 51 karakter var, alabileceği 50 "
                                  "karakterden fazla"),
                 qPrintable(tooLong));
        QCOMPARE(p.exitCode(), 1);
        // A fee stored as a text: the server keeps amounts only, and 0 would lose it.
        QCOMPARE(card.sql({"DELETE FROM Veri WHERE Id = 3",
                           "INSERT INTO Veri (Isim, Ucret) VALUES ('Deniz', 'on lira')"}),
                 QString());
        const QString text = runTables(p, {"copy", card.dir.path(), serverDir.path()});
        QVERIFY2(text.contains("customer 4 (Deniz): Table1: 'Ucret' alanında tutar değil 'on "
                               "lira' yazısı var"),
                 qPrintable(text));
        QCOMPARE(p.exitCode(), 1);
        // Into table files the text goes as it is.
        QTemporaryDir filesDir;
        QVERIFY(runTables(p, {"copy", card.dir.path(), filesDir.path()}).contains("Copied"));
        auto copied = customerTable(filesDir.path());
        copied->last();
        QCOMPARE(copied->fieldByName("Ucret")->asString(), QString("on lira"));
    }

    // Read whole for a copy or a backup, a server's table is one state of it, however many
    // slices the rows come in and whatever other seats do meanwhile.
    void readAllSeesOneState() {
        const Card card(true);
        QCOMPARE(card.sql({"INSERT INTO \"Veri\" (\"Isim\", \"Resim\") SELECT 'Müşteri ' || n, "
                           "CASE WHEN n = 1500 THEN decode('424d00ff', 'hex') END FROM "
                           "generate_series(1, 2000) AS n"}),
                 QString());
        PgStore store(customerTableDef());
        store.open(card.server);
        const int name = customerTableDef().indexOf("Isim"),
                  picture = customerTableDef().indexOf("Resim");
        QStringList seen;
        QByteArray pictureSeen;
        store.readAll([&](RowValues& row) {
            if (seen.isEmpty())
                QCOMPARE(card.sql({"DELETE FROM \"Veri\" WHERE \"Id\" IN (1500, 1999)",
                                   "UPDATE \"Veri\" SET \"Isim\" = 'Yeni' WHERE \"Id\" = 1800",
                                   "INSERT INTO \"Veri\" (\"Isim\") VALUES ('Sonra')"}),
                         QString());
            seen << row[name].value.toString();
            if (!row[picture].value.isNull())
                pictureSeen = row[picture].value.toByteArray();
        });
        QCOMPARE(seen.size(), 2000);
        QCOMPARE(seen[1499], "Müşteri 1500");
        QCOMPARE(seen[1799], "Müşteri 1800");
        QCOMPARE(seen.last(), "Müşteri 2000");
        QCOMPARE(pictureSeen, QByteArray::fromHex("424d00ff"));
    }

    // A server's card file backed up into table files at the counter, which the other verbs
    // take as they are; the server's tables are never replaced by a restore.
    void serverBackedUp() {
        const Card card(true);
        // A bitmap larger than one slice of the read, so check finds it readable.
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray picture;
        QBuffer buffer(&picture);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "BMP"));
        {
            auto t = card.seat();
            add(*t, "Ayşe Işık", "0532 111");
            t->append();
            t->fieldByName("Isim")->setAsString("Çetin");
            t->fieldByName("DogumGunu")->setAsString("31.02.1990");
            t->fieldByName("Resim")->setBytes(picture);
            t->post();
        }
        QProcess p;
        const QString dir = card.dir.path();
        const QString made = runTables(p, {"backup", dir});
        QCOMPARE(p.exitCode(), 0);
        const QString backup = made.section("Backup made: ", 1).trimmed();
        QVERIFY2(QFile::exists(QDir(backup).filePath("Veri.db")), qPrintable(made));
        QVERIFY(!QFile::exists(QDir(backup).filePath(kServerFile)));
        {
            auto b = customerTable(backup);
            QCOMPARE(names(*b), (QStringList{"Ayşe Işık", "Çetin"}));
            b->last();
            QCOMPARE(b->fieldByName("Id")->asString(), "2");
            QCOMPARE(b->fieldByName("DogumGunu")->asString(), "31.02.1990");
            QCOMPARE(b->fieldByName("Resim")->bytes(), picture);
        }
        const QString name = QFileInfo(backup).fileName();
        QVERIFY(runTables(p, {"backups", dir}).startsWith(name));
        // The day after a mistake, the backup becomes a card file of its own.
        const QString refused = runTables(p, {"restore", dir, name});
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(refused.contains("copy " + backup), qPrintable(refused));
        QCOMPARE(names(*card.seat()), (QStringList{"Ayşe Işık", "Çetin"}));
        // Into a folder not there yet, as the README's example does; one that fails leaves
        // no folder behind.
        QTemporaryDir parent;
        const QString restored = parent.filePath("Kurtarilan");
        QVERIFY(runTables(p, {"copy", backup, restored}).contains("Copied 2 customers"));
        QCOMPARE(names(*customerTable(restored)), (QStringList{"Ayşe Işık", "Çetin"}));
        QVERIFY(!(QFileInfo(restored).permissions() &
                  (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther)));
        runTables(p, {"copy", parent.path(), parent.filePath("Bos")});
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(!QFileInfo::exists(parent.filePath("Bos")));
        // Or, among the backups of a folder of files, restore puts it in place there.
        QTemporaryDir local;
        const QDir moved(local.filePath("Yedekler/" + name));
        QVERIFY(moved.mkpath("."));
        for (const char* table : {"Veri.db", "Ayar.db"})
            QVERIFY(QFile::copy(QDir(backup).filePath(table), moved.filePath(table)));
        const QString put = runTables(p, {"restore", local.path(), name});
        QVERIFY2(p.exitCode() == 0, qPrintable(put));
        QCOMPARE(names(*customerTable(local.path())), (QStringList{"Ayşe Işık", "Çetin"}));

        const QString checked = runTables(p, {"check", dir});
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(checked.contains("Customers: 2") && checked.contains("Unreadable birthdays: 1") &&
                     checked.contains("All is well"),
                 qPrintable(checked));
        const QString exported = runTables(p, {"export", "--csv", "-", dir});
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(exported.contains("Ayşe Işık") && exported.contains("0532 111"),
                 qPrintable(exported));
        QVERIFY(runTables(p, {"index", dir}).contains("already has its list index"));
        QCOMPARE(p.exitCode(), 0);
    }

    // A new customer whose connection is lost while it is stored is never sent again on a new
    // connection, where it might go in twice: the save says so, and the next one stores it once.
    void insertSentOnce() {
        const Card card(true);
        QCOMPARE(
            card.sql({"CREATE SEQUENCE tries",
                      "CREATE FUNCTION cut() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF "
                      "nextval('tries') = 1 THEN PERFORM pg_terminate_backend(pg_backend_pid()); "
                      "END IF; RETURN NEW; END $$",
                      "CREATE TRIGGER cut BEFORE INSERT ON \"Veri\" FOR EACH ROW EXECUTE "
                      "FUNCTION cut()"}),
            QString());
        auto t = card.seat();
        t->append();
        t->fieldByName("Isim")->setAsString("Kerem");
        const QString error = errorOf([&] { t->post(); });
        QVERIFY2(error.contains("Sunucuyla bağlantı koptu"), qPrintable(error));
        QCOMPARE(t->state(), Dataset::State::Insert);
        t->post();
        QCOMPARE(names(*card.seat()), QStringList{"Kerem"});
    }

    // A server table made before its key held the list's columns: check says so, and index
    // mends it with every customer and the numbering kept.
    void olderServerTableIndexed() {
        const Card card(true);
        QCOMPARE(card.sql({"INSERT INTO \"Veri\" (\"Isim\", \"Tel1\") VALUES ('Ayşe', '0532'), "
                           "('Berk', NULL)",
                           "ALTER TABLE \"Veri\" DROP CONSTRAINT \"Veri_pkey\", ADD PRIMARY KEY "
                           "(\"Id\")"}),
                 QString());
        QProcess p;
        const QString dir = card.dir.path();
        QVERIFY(runTables(p, {"check", dir}).contains("Veri has no list index"));
        QVERIFY(
            runTables(p, {"index", dir}).contains("Added the list index to Veri on the server"));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(runTables(p, {"index", dir}).contains("nothing was changed"));
        const QString checked = runTables(p, {"check", dir});
        QVERIFY2(!checked.contains("list index") && checked.contains("All is well"),
                 qPrintable(checked));
        auto t = card.seat();
        QCOMPARE(names(*t), (QStringList{"Ayşe", "Berk"}));
        t->setFilterText("[Isim]='0532*'");
        t->setFiltered(true);
        QCOMPARE(names(*t), QStringList{"Ayşe"});
        t->setFiltered(false);
        add(*t, "Cem");
        QCOMPARE(t->fieldByName("Id")->asString(), "3");
    }

    // A server that cannot be reached, refuses the login, or holds no card file: backup and
    // check fail aloud naming the cause (and what to run, for no tables), no Yedekler is made,
    // and the daily backup leaves it to the program with a status of its own.
    void serverAwayOnBackup() {
        QVERIFY2(cluster->requirePassword("parolali", "dogru"), qPrintable(cluster->error()));
        const QString empty = cluster->newDatabase();
        const struct {
            QString connection, said;
        } cases[] = {
            {empty, "Sunucudaki veritabanında Veri tablosu yok. Yeni bir dükkânın tablolarını "
                    "\"ravikpro-tables init <veri klasörü>\" yapar"},
            {cluster->connection("yok"), "Sunucuya bağlanılamadı: "},
            {empty + " user=parolali password=yanlis", "Sunucu kullanıcı adını ya da parolayı "
                                                       "kabul etmedi; ~/.pgpass"},
            {empty + " user=parolali", "Sunucu bir parola istiyor, ama bu bağlantı için ~/.pgpass"},
        };
        // No password of the tester's own may answer for the role.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGPASSFILE", "/nonexistent/pgpass");
        for (const auto& c : cases) {
            QTemporaryDir dir;
            QVERIFY(linkToServer(dir.path(), c.connection));
            QProcess p;
            p.setProcessEnvironment(env);
            for (const QStringList& args :
                 {QStringList{"backup", dir.path()}, QStringList{"check", dir.path()},
                  QStringList{"backup", "--daily", dir.path()}}) {
                const QString said = runTables(p, args);
                QCOMPARE(p.exitCode(), args.contains("--daily") ? 3 : 1);
                QVERIFY2(said.contains(c.said), qPrintable(said));
            }
            QVERIFY(!QFileInfo::exists(dir.filePath("Yedekler")));
        }
    }

    // A counter whose role may only read sees the customers and is told it cannot change
    // them before anything is typed; a service name from libpq's service file is a connection.
    void readOnlyRoleThroughAService() {
        const Card card(true);
        add(*card.seat(), "Ali");
        QCOMPARE(card.sql({"CREATE ROLE okur LOGIN", "GRANT SELECT ON \"Veri\", \"Ayar\" TO okur"}),
                 QString());
        QTemporaryDir counter;
        QFile services(counter.filePath("pg_service.conf"));
        QVERIFY(services.open(QIODevice::WriteOnly));
        services.write(
            "[dukkan]\n" +
            QString(card.server).replace("user=postgres", "user=okur").replace(' ', '\n').toUtf8() +
            "\n");
        services.close();
        qputenv("PGSERVICEFILE", QFile::encodeName(services.fileName()));
        QVERIFY(linkToServer(counter.path(), "service=dukkan"));
        auto t = customerTable(counter.path());
        QCOMPARE(names(*t), QStringList{"Ali"});
        QVERIFY(!t->canModify());
        QVERIFY(errorOf([&] { t->edit(); }).contains("read-only"));
        QCOMPARE(t->state(), Dataset::State::Browse);
        qunsetenv("PGSERVICEFILE");
    }

    // TLS as the connection asks: sslmode=require is refused by a server without TLS, and works
    // with one that has it. After the other server cases: the server then listens on 127.0.0.1
    // too.
    void tlsAsTheConnectionAsks() {
        const QString database = cluster->newDatabase().section("dbname=", 1).section(' ', 0, 0);
        QVERIFY2(cluster->listenOnTcp(false), qPrintable(cluster->error()));
        QTemporaryDir plain;
        QVERIFY(linkToServer(plain.path(), cluster->tcpConnection(database, "require")));
        const QString refused = errorOf([&] { customerTable(plain.path()); });
        QVERIFY2(refused.contains("SSL"), qPrintable(refused));
        QVERIFY2(cluster->listenOnTcp(true), qPrintable(cluster->error()));
        QTemporaryDir secure;
        QVERIFY(linkToServer(secure.path(), cluster->tcpConnection(database, "require")));
        PgStore::createTable(cluster->tcpConnection(database, "require"), customerTableDef());
        add(*customerTable(secure.path()), "Ayşe");
        QCOMPARE(names(*customerTable(secure.path())), QStringList{"Ayşe"});
    }

    // A connection file others can read is refused before any connection is tried.
    void connectionFileKeptPrivate() {
        const Card card(true);
        QFile(card.dir.filePath(kServerFile))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ReadGroup | QFileDevice::ReadOther);
        auto t = customerTable(card.dir.path(), false);
        const QString error = errorOf([&] { t->open(); });
        QVERIFY2(error.contains("chmod 600"), qPrintable(error));
        QVERIFY(!t->isActive());
    }

    // Who changed what: an addition, each save and a deletion leave their lines, newest first,
    // with the counter and each changed field before and after (a picture by its digest); a
    // save refused because another program changed the customer leaves none.
    void historyOfEachChange_data() { stores(); }
    void historyOfEachChange() {
        QFETCH(bool, server);
        Card card(server);
        qputenv("RAVIKPRO_KASA", "ön kasa");
        auto t = card.seat();
        add(*t, "Ayşe", "0532 111 22 33");
        t->edit();
        t->fieldByName("Tel1")->setAsString("0533 111 22 33");
        t->fieldByName("Ucret")->setAsFloat(12.5);
        t->fieldByName("Resim")->setBytes("BM not read here");
        t->post();
        t->edit();
        t->fieldByName("Isim")->setAsString("Ayşe Yılmaz");
        QCOMPARE(card.sql({"UPDATE \"Veri\" SET \"Not1\" = 'başkası'"}), QString());
        QVERIFY(!errorOf([&] { t->post(); }).isEmpty());
        t->cancel();
        t->refresh();
        t->first();
        const qint64 id = t->fieldByName("Id")->value().toLongLong();
        t->deleteRecord();
        qunsetenv("RAVIKPRO_KASA");

        const CardFolder folder = CardFolder::of(card.dir.path());
        auto store = folder.store(customerTableDef());
        store->open(folder.location(customerTableDef()));
        QStringList lines;
        for (const History::Line& l : store->history(id)) {
            QVERIFY(l.when.isValid() && l.when.secsTo(QDateTime::currentDateTimeUtc()) < 600);
            lines << QStringList{l.counter,
                                 l.what,
                                 l.field,
                                 l.before.toString(),
                                 l.before.isNull() ? "-" : "",
                                 l.after.toString()}
                         .join("|");
        }
        const QString picture =
            "resim: 16 bayt, sha256 " +
            QCryptographicHash::hash("BM not read here", QCryptographicHash::Sha256)
                .toHex()
                .left(16);
        QCOMPARE(lines, QStringList({
                            "ön kasa|silme|Resim|" + picture + "||",
                            "ön kasa|silme|Not1|başkası||",
                            "ön kasa|silme|Ucret|12.5||",
                            "ön kasa|silme|Tel1|0533 111 22 33||",
                            "ön kasa|silme|Isim|Ayşe||",
                            "ön kasa|kaydetme|Resim||-|" + picture,
                            "ön kasa|kaydetme|Ucret||-|12.5",
                            "ön kasa|kaydetme|Tel1|0532 111 22 33||0533 111 22 33",
                            "ön kasa|ekleme|Tel1||-|0532 111 22 33",
                            "ön kasa|ekleme|Isim||-|Ayşe",
                        }));
    }

    // A card file made before the history, or before the trash, gets the tables it lacks the
    // first time a seat that may write opens it; the customers stay as they were.
    void sideTablesAddedToAnOlderCardFile_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QStringList>("dropped");
        const QStringList all{"Gecmis", "Silinenler", "Silmeler"};
        for (const bool server : {false, true}) {
            const char* where = server ? "server" : "files";
            QTest::addRow("%s, before the history", where) << server << all;
            QTest::addRow("%s, before the trash", where) << server << all.mid(1);
        }
    }
    void sideTablesAddedToAnOlderCardFile() {
        QFETCH(bool, server);
        QFETCH(QStringList, dropped);
        Card card(server);
        add(*card.seat(), "Ayşe");
        add(*card.seat(), "Zeki");
        for (const QString& table : dropped)
            QCOMPARE(card.sql({"DROP TABLE \"" + table + "\""}), QString());
        auto t = card.seat();
        QCOMPARE(names(*t), (QStringList{"Ayşe", "Zeki"}));
        t->first();
        const qint64 id = t->fieldByName("Id")->value().toLongLong();
        t->edit();
        t->fieldByName("Isim")->setAsString("Ayşe Y");
        t->post();
        t->deleteRecord();
        const CardFolder folder = CardFolder::of(card.dir.path());
        auto store = folder.store(customerTableDef());
        store->open(folder.location(customerTableDef()));
        QCOMPARE(store->trash().size(), size_t(1));
        QVERIFY(store->history(id).size() >= 2);
    }

    // "Sil" keeps the customer whole in the trash; brought back, it has its Id, picture and
    // work log again, and once only; the trash forgets, with their history, those deleted
    // longer ago than it keeps them.
    void trashKeepsAndGivesBack_data() { stores(); }
    void trashKeepsAndGivesBack() {
        QFETCH(bool, server);
        Card card(server);
        qputenv("RAVIKPRO_KASA", "arka kasa");
        const QByteArray picture = QByteArray(5000, 'r') + QByteArray(1, '\0') + "son";
        auto t = card.seat();
        add(*t, "Ayşe Yılmaz", "0532 111 22 33");
        add(*t, "Zeki Demir");
        t->first();
        t->edit();
        t->fieldByName("Detay")->setAsString("12.03.2025 paça\n01.04.2025 fermuar");
        t->fieldByName("Resim")->setBytes(picture);
        t->post();
        const qint64 ayse = t->fieldByName("Id")->value().toLongLong();
        t->deleteRecord();
        t->first();
        const qint64 zeki = t->fieldByName("Id")->value().toLongLong();
        t->deleteRecord();
        qunsetenv("RAVIKPRO_KASA");
        QCOMPARE(names(*t), QStringList());

        const CardFolder folder = CardFolder::of(card.dir.path());
        auto store = folder.store(customerTableDef());
        store->open(folder.location(customerTableDef()));
        const std::vector<Trash::Entry> trash = store->trash();
        QCOMPARE(trash.size(), size_t(2));
        QCOMPARE(trash[0].id, zeki);
        QCOMPARE(trash[1].name, "Ayşe Yılmaz");
        QCOMPARE(trash[1].counter, "arka kasa");
        QVERIFY(trash[1].when.secsTo(QDateTime::currentDateTimeUtc()) < 600);

        QVERIFY(store->restoreFromTrash(ayse));
        QVERIFY(!store->restoreFromTrash(ayse));
        QTRY_COMPARE((t->refresh(), names(*t)), QStringList{"Ayşe Yılmaz"});
        t->first();
        QCOMPARE(t->fieldByName("Id")->value().toLongLong(), ayse);
        QCOMPARE(t->fieldByName("Resim")->bytes(), picture);
        QCOMPARE(t->fieldByName("Detay")->asString(), "12.03.2025 paça\n01.04.2025 fermuar");
        QCOMPARE(store->history(ayse).front().what, QString(History::kRestored));

        // Zeki was deleted long ago, as far as the trash knows.
        QCOMPARE(card.sql({"UPDATE \"Silinenler\" SET \"SilinmeZamani\" = "
                           "'2026-01-01T00:00:00Z'"}),
                 QString());
        QCOMPARE(store->emptyTrash(QDateTime(QDate(2025, 12, 1), QTime(0, 0), Qt::UTC)), 0);
        QCOMPARE(store->emptyTrash(QDateTime::currentDateTimeUtc().addDays(-90)), 1);
        QVERIFY(store->trash().empty());
        QVERIFY(store->history(zeki).empty());
        QVERIFY(!store->history(ayse).empty());
        QVERIFY(!store->restoreFromTrash(zeki));
    }

    // An erasure on request removes the customer from the table, the trash and the history,
    // and logs no more than the Id, the time, the counter and the reason; it is refused while
    // another program's change is unseen. An older copy of the card file obeys the log once.
    void erasureEverywhereAndLogged_data() { stores(); }
    void erasureEverywhereAndLogged() {
        QFETCH(bool, server);
        Card card(server), older(server);
        for (const Card* c : {&card, &older}) {
            auto t = c->seat();
            add(*t, "Ayşe Yılmaz", "0532 111 22 33");
            add(*t, "Zeki Demir", "0212 444 55 66");
            add(*t, "Can Öz");
        }
        auto t = card.seat();
        t->first();
        t->next();
        t->deleteRecord(); // Zeki, into the trash
        const CardFolder folder = CardFolder::of(card.dir.path());
        auto store = folder.store(customerTableDef());
        store->open(folder.location(customerTableDef()));
        const qint64 ayse = 1, zeki = 2;
        const QByteArray stamp = store->readForEdit(ayse)->stamp;
        QCOMPARE(card.sql({"UPDATE \"Veri\" SET \"Not1\" = 'başkası' WHERE \"Id\" = 1"}),
                 QString());
        QVERIFY(errorOf([&] {
                    store->erase(ayse, "Müşterinin isteği", stamp);
                }).contains("değiştirdi"));
        QVERIFY(!store->history(ayse).empty());
        store->erase(ayse, "Müşterinin isteği", store->readForEdit(ayse)->stamp);
        store->erase(zeki, "Yanlışlıkla girilmiş kayıt", std::nullopt);
        QTRY_COMPARE((t->refresh(), names(*t)), QStringList{"Can Öz"});
        QVERIFY(store->trash().empty());
        QVERIFY(store->history(ayse).empty() && store->history(zeki).empty());
        const std::vector<Trash::Erasure> log = store->erasures();
        QCOMPARE(log.size(), size_t(2));
        QCOMPARE(log[0].id, ayse);
        QCOMPARE(log[0].reason, "Müşterinin isteği");
        QCOMPARE(log[1].reason, "Yanlışlıkla girilmiş kayıt");
        QVERIFY(!log[1].counter.isEmpty());

        const CardFolder olderFolder = CardFolder::of(older.dir.path());
        auto copy = olderFolder.store(customerTableDef());
        copy->open(olderFolder.location(customerTableDef()));
        QCOMPARE(copy->applyErasures(log), 2);
        QCOMPARE(copy->applyErasures(log), 0);
        QCOMPARE(copy->erasures().size(), size_t(2));
        QCOMPARE(names(*older.seat()), QStringList{"Can Öz"});
    }

    // Consent to messages is kept per customer in a table of its own, added to an older card
    // file at the first writing open; each change of it and each message leaves a history line;
    // the customers, the picture included, stay as they were.
    void consentAndMessagesBesideTheCustomers_data() { stores(); }
    void consentAndMessagesBesideTheCustomers() {
        QFETCH(bool, server);
        Card card(server);
        {
            auto t = card.seat();
            add(*t, "Ayşe", "0532 111 22 33");
            add(*t, "Berk", "0212 444 55 66");
            t->append();
            t->fieldByName("Isim")->setAsString("Cem");
            t->fieldByName("Resim")->setBytes("BM picture bytes");
            t->post();
        }
        QCOMPARE(card.sql({"DROP TABLE \"Izinler\""}), QString());
        auto t = card.seat();
        QCOMPARE(names(*t), QStringList({"Ayşe", "Berk", "Cem"}));
        t->first();
        const qint64 ayse = t->fieldByName("Id")->value().toLongLong();
        t->last();
        const qint64 cem = t->fieldByName("Id")->value().toLongLong();

        const CardFolder folder = CardFolder::of(card.dir.path());
        auto store = folder.store(customerTableDef());
        store->open(folder.location(customerTableDef()));
        QVERIFY(!store->consent(ayse));
        const QDateTime when = QDateTime(QDate(2026, 3, 12), QTime(10, 30), Qt::UTC);
        store->setConsent(cem, {true, when, "yazılı form"});
        store->setConsent(cem, {false, when.addDays(1), "telefonla"});
        store->noteMessage(cem, "WhatsApp", "İyi ki doğdun Cem!");
        QVERIFY(!store->consent(ayse));
        const std::optional<Outreach::Consent> kept = store->consent(cem);
        QVERIFY(kept);
        QCOMPARE(kept->given, false);
        QCOMPARE(kept->when, when.addDays(1));
        QCOMPARE(kept->how, QString("telefonla"));
        QStringList lines;
        for (const History::Line& l : store->history(cem))
            lines << QStringList{l.what, l.field, l.before.toString(), l.after.toString()}.join(
                "|");
        QCOMPARE(
            lines,
            QStringList(
                {"mesaj|WhatsApp||İyi ki doğdun Cem!",
                 "izin|Izin|var (yazılı form)|yok (telefonla)", "izin|Izin||var (yazılı form)",
                 "ekleme|Resim||" +
                     History::kept(customerTableDef().fields[customerTableDef().indexOf("Resim")],
                                   QByteArray("BM picture bytes"))
                         .toString(),
                 "ekleme|Isim||Cem"}));
        QVERIFY(store->history(ayse).size() == 2);

        // A second seat reads what the first kept.
        auto other = folder.store(customerTableDef());
        other->open(folder.location(customerTableDef()));
        QCOMPARE(other->consent(cem)->how, QString("telefonla"));
        t->refresh();
        t->last();
        QCOMPARE(t->fieldByName("Resim")->bytes(), QByteArray("BM picture bytes"));
        QCOMPARE(names(*t), QStringList({"Ayşe", "Berk", "Cem"}));
    }

    // A merge is one transaction on either store: refused whole when the card to go changed
    // unseen, else the kept card saved and the other in the trash.
    void mergeInOneGo_data() { stores(); }
    void mergeInOneGo() {
        QFETCH(bool, server);
        Card card(server);
        add(*card.seat(), "Ayşe", "0532 111 22 33");
        add(*card.seat(), "AYŞE", "0532 111 22 33");
        const CardFolder folder = CardFolder::of(card.dir.path());
        auto store = folder.store(customerTableDef());
        store->open(folder.location(customerTableDef()));
        const TableDef& def = customerTableDef();
        const RowValues kept = *store->readForEdit(1);
        const QByteArray otherStamp = store->readForEdit(2)->stamp;
        RowValues merged = kept;
        merged[def.indexOf("Not1")].value = QString("birleşti");
        merged[def.indexOf("Not1")].rawAt = -1;
        QList<bool> changed(def.fields.size(), false);
        changed[def.indexOf("Not1")] = true;
        QCOMPARE(card.sql({"UPDATE \"Veri\" SET \"Not2\" = 'başka kasa' WHERE \"Id\" = 2"}),
                 QString());
        QVERIFY(
            !errorOf([&] { store->mergeRows(1, merged, changed, kept, 2, otherStamp); }).isEmpty());
        QVERIFY(store->trash().empty());
        QVERIFY(store->readForEdit(1)->stamp == kept.stamp);
        store->mergeRows(1, merged, changed, kept, 2, store->readForEdit(2)->stamp);
        QCOMPARE(names(*card.seat()), QStringList{"Ayşe"});
        QCOMPARE(store->trash().front().id, 2);
    }

    // An import run taken back in one go: the customers it made go into the trash, except one
    // changed since; the run is listed by its name with its count.
    void importRunUndone_data() { stores(); }
    void importRunUndone() {
        QFETCH(bool, server);
        Card card(server);
        add(*card.seat(), "Ayşe");
        const CardFolder folder = CardFolder::of(card.dir.path());
        auto store = folder.store(customerTableDef());
        store->open(folder.location(customerTableDef()));
        const TableDef& def = customerTableDef();
        store->setBatchHistory(History::kImported, "liste.csv, 14.12.2026 10:00:00");
        store->beginBatch();
        for (const char* name : {"Banu", "Cem"}) {
            RowValues row(def.fields.size());
            row[def.indexOf("Isim")].value = QString(name);
            store->appendBatchRow(row);
        }
        store->commitBatch();
        store->setBatchHistory(nullptr);
        auto t = card.seat();
        t->last();
        t->edit();
        t->fieldByName("Not1")->setAsString("kapora");
        t->post();
        const std::vector<History::ImportRun> runs = store->importRuns();
        QCOMPARE(runs.size(), size_t(1));
        QCOMPARE(runs[0].name, QString("liste.csv, 14.12.2026 10:00:00"));
        QCOMPARE(runs[0].customers, 2);
        const History::ImportUndone done = store->undoImport(runs[0].name);
        QCOMPARE(done.removed, 1);
        QCOMPARE(done.changed, 1);
        // The server tells the seat of another's change a moment later.
        QTRY_COMPARE((t->refresh(), names(*t)), (QStringList{"Ayşe", "Cem"}));
        QCOMPARE(store->trash().front().name, QString("Banu"));
    }

private:
    static void stores() {
        QTest::addColumn<bool>("server");
        QTest::newRow("files") << false;
        QTest::newRow("server") << true;
    }
};

QTEST_GUILESS_MAIN(TestStores)
#include "tst_stores.moc"
