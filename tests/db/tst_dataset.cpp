// The customer table's editing model, balance, text forms, filter and durability.
#include "Fixture.h"
#include "PgCluster.h"

#include "data/DataSource.h"
#include "data/TableError.h"
#include "text/Conversions.h"
#include "text/Errors.h"

#include <QFile>
#include <QProcess>

#include <csignal>

using namespace ravik;

// One PostgreSQL cluster serves the whole run. initTestCase makes it and cleanupTestCase drops it;
// the "server" row's databases and schemas are created in it.
static std::unique_ptr<PgCluster> cluster;

// For a case about the table files themselves.
#define FILES_ONLY(why)                                                                            \
    do {                                                                                           \
        QFETCH_GLOBAL(bool, server);                                                               \
        if (server)                                                                                \
            QSKIP(why);                                                                            \
    } while (false)

// The names the view shows after the search box's filter for `typed`, walked in order.
static QStringList searched(Dataset& t, const QString& typed) {
    // quotedStr quotes the typed text with "*" appended, so typing "ay" gives [Isim]='ay*'. As the
    // filter cases expect, this matches names by prefix in any case, and by digits against the
    // telephone numbers.
    t.setFilterText("[Isim]=" + quotedStr(typed + "*"));
    t.setFiltered(true);
    QStringList names;
    // Walks from the first matching record to eof. The filter stays on and the cursor ends past
    // the last record, so callers that check recNo move first again.
    for (t.first(); !t.eof(); t.next())
        names << t.fieldByName("Isim")->asString();
    return names;
}

// Runs each editing, balance, text, filter, search and concurrency case against a Dataset opened
// over TempTables. EventLog records the events raised and storedNames shows what a fresh read
// finds.
class TestDataset : public QObject {
    Q_OBJECT

private:
    // Runs a script of operations: "append", "edit", "insert", "post", "cancel", "delete",
    // "browse", "flush", "first", "next", "set Field=Value". Returns the first error, if any.
    static QString run(Dataset& t, const QString& script) {
        // Maps each script word to a Dataset member taking no arguments. "set" is handled apart
        // because it carries a field name and a value.
        const QHash<QString, void (Dataset::*)()> steps{
            {"append", &Dataset::append},
            {"edit", &Dataset::edit},
            {"insert", &Dataset::insert},
            {"post", &Dataset::post},
            {"cancel", &Dataset::cancel},
            {"delete", &Dataset::deleteRecord},
            {"browse", &Dataset::checkBrowseMode},
            {"flush", &Dataset::flushBuffers},
            {"first", &Dataset::first},
            {"next", &Dataset::next},
        };
        // Steps are split on ';' with empty pieces dropped and each trimmed. "set Isim=Cem" takes
        // the field from after "set " up to the first '=' and the value from everything after that
        // '='.
        for (const QString& op : script.split(';', Qt::SkipEmptyParts)) {
            const QString o = op.trimmed();
            // Only Error is caught: the first one stops the script, so later steps never run, and
            // its message is returned for comparison with the case's expected error.
            try {
                if (o.startsWith("set "))
                    t.fieldByName(o.mid(4).section('=', 0, 0))->setAsString(o.section('=', 1));
                else if (auto step = steps.value(o))
                    (t.*step)();
                else
                    qFatal("unknown step %s", qPrintable(o));
            } catch (const Error& e) {
                return e.message();
            }
        }
        // An empty string means every step ran without an Error.
        return {};
    }

private slots:
    // Every case runs on table files and on a PostgreSQL server; the few that are about the
    // files themselves say so and skip the server.
    void initTestCase_data() {
        // This is the global data column: every test function runs once per row, and FILES_ONLY
        // and init read the same "server" value.
        QTest::addColumn<bool>("server");
        QTest::newRow("files") << false;
        QTest::newRow("server") << true;
    }
    void initTestCase() {
        // The cluster is made once for all rows. If it is not up, the whole run fails with the
        // cluster's own error text.
        cluster = std::make_unique<PgCluster>();
        QVERIFY2(cluster->isUp(), qPrintable(cluster->error()));
        // TempTables runs server-side SQL through this static function.
        TempTables::serverSql = &PgCluster::exec;
    }
    void init() {
        // The hook is reset before each function, so a "files" row never inherits the previous
        // "server" row's database maker.
        QFETCH_GLOBAL(bool, server);
        TempTables::serverDatabase = nullptr;
        if (server)
            TempTables::serverDatabase = [] {
                // A schema each, in one database: quicker to make than a database each.
                static const QString database = cluster->newDatabase();
                static int made = 0;
                const QString schema = QString("kart%1").arg(++made);
                PgCluster::exec(database, "CREATE SCHEMA " + schema);
                return database + " options='-c search_path=" + schema + "'";
            };
    }
    void cleanupTestCase() {
        // The hook is cleared before the cluster is destroyed, so nothing can reach for a database
        // of a cluster that is gone.
        TempTables::serverDatabase = nullptr;
        cluster.reset();
    }

    // Columns: names stored before opening, the script, events logged, final state name, recNo (-1
    // when no stored record is current), the expected error message, and the names a fresh read
    // finds after close drops anything unposted.
    void editingModel_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("recNo");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("after"); // stored names after closing

        const QStringList ab{"Ali", "Berk"};
        using L = QStringList;
        // An appended record is not stored yet, so recNo is -1 until it posts.
        QTest::newRow("append") << ab << "append" << L{"insert"} << "insert" << -1 << "" << ab;
        QTest::newRow("append, type, post")
            << ab << "append; set Isim=Cem; post" << L{"insert", "post"} << "browse" << 3 << ""
            << L{"Ali", "Berk", "Cem"};
        QTest::newRow("append, cancel") << ab << "append; set Isim=Cem; cancel"
                                        << L{"insert", "cancel"} << "browse" << 2 << "" << ab;
        // A browse request cancels a new record nobody typed into. In the next row, typing into
        // Tel1 alone is enough to post it, which stores a customer with an empty Isim.
        QTest::newRow("untouched new record dropped on browse")
            << ab << "append; browse" << L{"insert", "cancel"} << "browse" << 2 << "" << ab;
        QTest::newRow("changed new record posted on browse")
            << ab << "append; set Tel1=555; browse" << L{"insert", "post"} << "browse" << 3 << ""
            << L{"Ali", "Berk", ""};
        // A second append first cancels the untouched new record, which gives the events insert,
        // cancel, insert.
        QTest::newRow("append twice drops the untouched first")
            << ab << "append; append" << L{"insert", "cancel", "insert"} << "insert" << -1 << ""
            << ab;
        // flushBuffers behaves like browse here: a changed new record is posted.
        QTest::newRow("flush posts") << ab << "append; set Isim=Cem; flush" << L{"insert", "post"}
                                     << "browse" << 3 << "" << L{"Ali", "Berk", "Cem"};
        QTest::newRow("edit") << ab << "edit" << L{"edit"} << "edit" << 1 << "" << ab;
        // Calling edit while already editing raises no second edit event.
        QTest::newRow("edit twice raises once")
            << ab << "edit; edit" << L{"edit"} << "edit" << 1 << "" << ab;
        // Moving off an edited record posts it if a field was set, and cancels the edit if none
        // was (next row).
        QTest::newRow("move posts a changed record")
            << ab << "edit; set Isim=Can; next" << L{"edit", "post"} << "browse" << 2 << ""
            << L{"Can", "Berk"};
        QTest::newRow("move cancels an untouched edit")
            << ab << "edit; next" << L{"edit", "cancel"} << "browse" << 2 << "" << ab;
        // Setting a field to the value it already holds still marks the record changed, so moving
        // posts it.
        QTest::newRow("same value still counts as a change")
            << ab << "edit; set Isim=Ali; first" << L{"edit", "post"} << "browse" << 1 << "" << ab;
        // On an empty table edit falls through to insert, and recNo stays -1 until the post makes
        // it 1.
        QTest::newRow("edit on an empty table inserts")
            << L{} << "edit" << L{"insert"} << "insert" << -1 << "" << L{};
        QTest::newRow("edit on an empty table, post")
            << L{} << "edit; set Isim=Cem; post" << L{"insert", "post"} << "browse" << 1 << ""
            << L{"Cem"};
        // Deleting a record being inserted only cancels it; nothing is deleted and the two stored
        // names remain.
        QTest::newRow("delete while inserting cancels")
            << ab << "append; set Isim=Cem; delete" << L{"insert", "cancel"} << "browse" << 2 << ""
            << ab;
        // Deleting during an edit discards the typed "Can" without a post or cancel event and
        // deletes the stored Ali, leaving Berk current at recNo 1.
        QTest::newRow("delete while editing raises no post or cancel")
            << ab << "edit; set Isim=Can; delete" << L{"edit", "delete"} << "browse" << 1 << ""
            << L{"Berk"};
        // After deleting the last record the cursor falls back to the one before: Berk deleted,
        // Ali current at 1.
        QTest::newRow("delete the last record moves to the one before")
            << ab << "next; delete" << L{"delete"} << "browse" << 1 << "" << L{"Ali"};
        // Errors carry the dataset's objectName ("Table1") as a prefix.
        QTest::newRow("post in browse") << ab << "post" << L{} << "browse" << 1
                                        << "Table1: Dataset not in edit or insert mode" << ab;
        QTest::newRow("set in browse") << ab << "set Isim=X" << L{} << "browse" << 1
                                       << "Table1: Dataset not in edit or insert mode" << ab;
        QTest::newRow("cancel in browse does nothing")
            << ab << "cancel" << L{} << "browse" << 1 << "" << ab;
        // Deleting on an empty table raises, and recNo stays -1.
        QTest::newRow("delete on an empty table")
            << L{} << "delete" << L{} << "browse" << -1
            << "Table1: Cannot perform this operation on an empty dataset" << L{};
        // The new record takes the current view position, recNo 2 between Ali and Berk, while
        // storedNames lists it last.
        QTest::newRow("insert at the current position")
            << ab << "next; insert; set Isim=Cem; post" << L{"insert", "post"} << "browse" << 2
            << "" << L{"Ali", "Berk", "Cem"};
        // The conversion error comes from the set step itself, so post never runs and the record
        // stays in edit.
        QTest::newRow("a refused money text keeps the edit")
            << ab << "edit; set Ucret=12a; post" << L{"edit"} << "edit" << 1
            << "'12a' is not a valid floating point value for field 'Ucret'" << ab;
        // Kalan is calculated; setting it raises even though the record is in edit.
        QTest::newRow("the calculated field cannot be typed into")
            << ab << "edit; set Kalan=5" << L{"edit"} << "edit" << 1
            << "Field 'Kalan' cannot be modified" << ab;
    }

    // The EventLog is attached before the script runs, so it sees only the script's events. The
    // checks follow in this order: error, events, state, recNo, then storage after close.
    void editingModel() {
        QFETCH(QStringList, stored);
        QFETCH(QString, script);
        TempTables tt;
        tt.addCustomers(stored);
        auto t = tt.customers();
        EventLog log(t.get());
        QFETCH(QString, error);
        QCOMPARE(run(*t, script), error);
        QFETCH(QStringList, events);
        QCOMPARE(log.events, events);
        QFETCH(QString, state);
        QCOMPARE(stateName(t->state()), state);
        QFETCH(int, recNo);
        QCOMPARE(t->recNo(), recNo);
        t->close(); // closing never saves
        QFETCH(QStringList, after);
        QCOMPARE(tt.storedNames(), after);
    }

    // The bound control must get DataEvent::StateChanged before the dataset's afterEdit and
    // afterPost signals fire, so a control reacting to afterEdit already sees the new state.
    void stateChangesReachBoundControlsBeforeTheEvent() {
        TempTables tt;
        tt.addCustomers({"Ali"});
        auto t = tt.customers();
        // This link stands for a bound control that only records state change notices into the
        // shared list.
        struct Link : DataLink {
            QStringList* seen;
            void dataEvent(DataEvent e, Field*) override {
                if (e == DataEvent::StateChanged)
                    *seen << "state";
            }
        } link;
        QStringList seen;
        link.seen = &seen;
        DataSource source;
        source.setDataSet(t.get());
        source.addLink(&link);
        connect(t.get(), &Dataset::afterEdit, this, [&] { seen << "afterEdit"; });
        connect(t.get(), &Dataset::afterPost, this, [&] { seen << "afterPost"; });
        // DataSource::edit moves the dataset into edit the way a control's first keystroke does.
        // It returns true here because the table has a record and is not read-only.
        QVERIFY(source.edit()); // a control's first change
        t->fieldByName("Tel1")->setAsString("1");
        t->post();
        QCOMPARE(seen, (QStringList{"state", "afterEdit", "state", "afterPost"}));
    }

    void pendingTextIsHandedOverBeforePosting() {
        TempTables tt;
        tt.addCustomers({"Ali"});
        auto t = tt.customers();
        // The Box holds typed text not yet written to its field. On UpdateRecord it writes the
        // text once; std::exchange empties pending so a second UpdateRecord writes nothing.
        struct Box : DataLink {
            QString pending;
            Field* field = nullptr;
            void dataEvent(DataEvent e, Field*) override {
                if (e == DataEvent::UpdateRecord && !pending.isEmpty())
                    field->setAsString(std::exchange(pending, {}));
            }
        } box;
        // The field pointer is fetched before the link is added, so it is set before any dataEvent
        // can use it.
        box.field = t->fieldByName("Isim");
        DataSource source;
        source.setDataSet(t.get());
        source.addLink(&box);
        source.edit();
        box.pending = "Ayşe";
        // Leaving the record sends UpdateRecord before deciding whether the edit changed anything.
        // The Box's write therefore counts as a change, the edit posts, and Ali is stored as Ayşe.
        t->next(); // a move brings the table to browse: the typed text is a change
        QCOMPARE(t->state(), Dataset::State::Browse);
        t->close();
        QCOMPARE(tt.storedNames(), QStringList{"Ayşe"});
    }

    // Kalan is worked out from Ucret and Alinan, with an empty amount counted as zero. Its display
    // uses the ₺ sign and a comma decimal.
    void balance() {
        TempTables tt;
        tt.addCustomers({"Ali"});
        auto t = tt.customers();
        Field* fee = t->fieldByName("Ucret");
        Field* got = t->fieldByName("Alinan");
        Field* rest = t->fieldByName("Kalan");
        // A stored record with both amounts empty gives Kalan 0, not null, and displays "₺0,00".
        QVERIFY(!rest->isNull()); // a stored record with both amounts empty
        QCOMPARE(rest->asFloat(), 0.0);
        QCOMPARE(rest->displayText(), QString("₺0,00"));

        t->append();
        // On a new record Kalan stays null only until some stored field, even Isim, gets a value.
        // Then Ucret 100 minus Alinan 30,5 gives 69.5, and emptying Ucret gives 0 − 30.5 = −30.5.
        QVERIFY(rest->isNull()); // until a stored field receives a value
        t->fieldByName("Isim")->setAsString("Cem");
        QCOMPARE(rest->asFloat(), 0.0);
        fee->setAsString("100");
        QCOMPARE(rest->asFloat(), 100.0);
        got->setAsString("30,5");
        QCOMPARE(rest->asFloat(), 69.5);
        fee->setAsString("");
        QCOMPARE(rest->asFloat(), -30.5);
        t->post();
        // Moving away and back rereads the posted record from storage, so the −30.5 is recomputed
        // from stored amounts rather than kept from the edit.
        t->first();
        t->last();
        QCOMPARE(rest->asFloat(), -30.5); // worked out again when read back
        QCOMPARE(rest->displayText(), QString("-₺30,50"));
        // editText of a money field shows two decimals with a comma, so the typed "30,5" comes
        // back as "30,50".
        QCOMPARE(got->editText(), QString("30,50"));
    }

    // Columns: field, text typed with setAsString, text read back after close and reopen, and the
    // ConvertError message expected (empty for none).
    void textForms_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("error");
        // Two long texts are used: x60 of 60 'x' and x300 of 300 'y', longer than the limits being
        // checked.
        const QString x60(60, 'x'), x300(300, 'y');
        // Too-long text is cut without an error: Isim to 50 characters, Not1 to 255, DogumGunu to
        // 10. Adres is kept in full, line break included.
        QTest::newRow("name cut at 50") << "Isim" << x60 << x60.left(50) << "";
        QTest::newRow("note cut at 255") << "Not1" << x300 << x300.left(255) << "";
        QTest::newRow("birthday cut at 10") << "DogumGunu"
                                            << "28.04.2005 and more"
                                            << "28.04.2005"
                                            << "";
        QTest::newRow("memo keeps everything") << "Adres" << x300 + "\nline" << x300 + "\nline"
                                               << "";
        QTest::newRow("money") << "Ucret"
                               << "1234,5"
                               << "1234,5"
                               << "";
        // Exponent notation is accepted: "1E3" reads back as 1000. The decimal mark is a comma, so
        // a point, letters or a thousands separator are refused with the field's name in the
        // message.
        QTest::newRow("money exponent") << "Ucret"
                                        << "1E3"
                                        << "1000"
                                        << "";
        // An empty text on a money field clears it and reads back as empty.
        QTest::newRow("money empty") << "Ucret"
                                     << ""
                                     << ""
                                     << "";
        QTest::newRow("money with a point")
            << "Ucret"
            << "12.5"
            << ""
            << "'12.5' is not a valid floating point value for field 'Ucret'";
        QTest::newRow("money with letters")
            << "Alinan"
            << "on"
            << ""
            << "'on' is not a valid floating point value for field 'Alinan'";
        QTest::newRow("money with thousands")
            << "Ucret"
            << "1.000,00"
            << ""
            << "'1.000,00' is not a valid floating point value for field 'Ucret'";
    }

    // Each row starts from an empty table, so after close and open the single posted record is the
    // current one.
    void textForms() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        TempTables tt;
        auto t = tt.customers();
        t->append();
        QFETCH(QString, error);
        QString raised;
        // Only ConvertError is caught, so any other Error fails the test instead of passing as a
        // refusal.
        try {
            t->fieldByName(field)->setAsString(typed);
        } catch (const ConvertError& e) {
            raised = e.message();
        }
        QCOMPARE(raised, error);
        // Tel1 is set so the record always has a change and posts, even when the field under test
        // refused its text.
        t->fieldByName("Tel1")->setAsString("1");
        t->post();
        t->close();
        t->open();
        QFETCH(QString, stored);
        QCOMPARE(t->fieldByName(field)->asString(), stored);
    }

    // Every field kind is written once, read back through a second table object, and compared,
    // including a picture with a zero byte and a date field set through setValue.
    void everyKindSurvivesCloseAndReopen() {
        TempTables tt;
        // The length is passed explicitly so the bytes after the embedded zero stay part of the
        // picture.
        const QByteArray picture("\x01\x02\x00\x03 any bytes", 15);
        {
            auto t = tt.customers();
            t->append();
            t->fieldByName("Isim")->setAsString("Şükrü Çağlayan");
            t->fieldByName("Adres")->setAsString("Atatürk Cad. 5\r\nİzmir");
            t->fieldByName("Tel1")->setAsString("0532 111 22 33");
            t->fieldByName("DogumGunu")->setAsString("28.04.2005");
            t->fieldByName("IslemTarihi")->setValue(QDate(2026, 2, 28));
            t->fieldByName("Ucret")->setAsFloat(0.1 + 0.2);
            t->fieldByName("Resim")->setBytes(picture);
            t->fieldByName("Bag1")->setAsString("b");
            t->post();
            // The first customer in an empty table gets Id 1, assigned by the storage during post.
            QCOMPARE(t->fieldByName("Id")->value().toLongLong(), 1LL);
        }
        auto t = tt.customers();
        QCOMPARE(t->recordCount(), 1);
        QCOMPARE(t->fieldByName("Isim")->asString(), QString("Şükrü Çağlayan"));
        QCOMPARE(t->fieldByName("Adres")->asString(), QString("Atatürk Cad. 5\r\nİzmir"));
        QCOMPARE(t->fieldByName("Tel1")->asString(), QString("0532 111 22 33"));
        QCOMPARE(t->fieldByName("DogumGunu")->asString(), QString("28.04.2005"));
        QCOMPARE(t->fieldByName("IslemTarihi")->value().toDate(), QDate(2026, 2, 28));
        QCOMPARE(t->fieldByName("Ucret")->asFloat(), 0.1 + 0.2); // a double, not rounded
        QCOMPARE(t->fieldByName("Resim")->blobSize(), qint64(picture.size()));
        QCOMPARE(t->fieldByName("Resim")->bytes(), picture);
        // Fields never set read back as null, not as empty strings or zero.
        QVERIFY(t->fieldByName("Tel2")->isNull());
        QVERIFY(t->fieldByName("Alinan")->isNull());
    }

    // A picture is loaded from a 5000-byte file, then cleared and cancelled. Loading a file that
    // does not exist must leave the picture and the edit as they were.
    void pictureFieldLoadsAndClears() {
        TempTables tt;
        tt.addCustomers({"Ali"});
        QFile file(tt.path("pic.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, 'z'));
        file.close();
        auto t = tt.customers();
        Field* pic = t->fieldByName("Resim");
        t->edit();
        pic->loadFromFile(file.fileName());
        // blobSize reflects the load at once, before any post.
        QCOMPARE(pic->blobSize(), 5000);
        t->post();
        t->edit();
        pic->clear();
        QCOMPARE(pic->blobSize(), 0);
        t->cancel();
        QCOMPARE(pic->blobSize(), 5000); // read again from the file
        t->edit();
        try {
            // The failing load raises an Error whose message names the path.
            pic->loadFromFile(tt.path("missing.bmp"));
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.message(), "Cannot open file " + tt.path("missing.bmp"));
        }
        // The failed load changed nothing: the stored 5000 bytes and the edit state remain.
        QCOMPARE(pic->blobSize(), 5000);
        QCOMPARE(t->state(), Dataset::State::Edit);
    }

    // fifty is "Ayşegül " plus 42 'a', 50 characters in all, exactly the Isim limit, so the row
    // typing one more character finds nothing.
    void filter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        const QString fifty = "Ayşegül " + QString(42, 'a');
        QTest::newRow("prefix any case")
            << "ay"
            << QStringList{"Ayşe Yılmaz", "ayhan Demir", "AYTEN Kaya", "aYdın Şahin", fifty};
        QTest::newRow("upper typed")
            << "AY"
            << QStringList{"Ayşe Yılmaz", "ayhan Demir", "AYTEN Kaya", "aYdın Şahin", fifty};
        QTest::newRow("longer prefix") << "ayş" << QStringList{"Ayşe Yılmaz", fifty};
        QTest::newRow("dotless i") << "ı" << QStringList{"Işık Ünal", "ılgaz Tan"};
        QTest::newRow("capital I") << "I" << QStringList{"Işık Ünal", "ılgaz Tan"};
        QTest::newRow("dotted i") << "i" << QStringList{"İsmail Öztürk", "ismet Çelik"};
        QTest::newRow("capital dotted I") << "İS" << QStringList{"İsmail Öztürk", "ismet Çelik"};
        // No name begins with Çe: ismet Çelik begins with i.
        QTest::newRow("other Turkish letters") << "ÇE" << QStringList{};
        // A typed quote, asterisk, percent sign or bracket is matched as a plain character, not as
        // filter syntax.
        QTest::newRow("a quote is a character") << "O'b" << QStringList{"O'Brien"};
        QTest::newRow("an asterisk is a character") << "Star*" << QStringList{"Star*Man"};
        QTest::newRow("percent and bracket") << "%[" << QStringList{"%[x]"};
        QTest::newRow("the whole name") << fifty << QStringList{fifty};
        QTest::newRow("longer than the field") << fifty + "a" << QStringList{};
        QTest::newRow("no match") << "zz" << QStringList{};
    }

    // The 14 names include an empty one and names starting with quote and wildcard characters, so
    // each row's expected list can only come from literal prefix matching.
    void filter() {
        QFETCH(QString, typed);
        const QString fifty = "Ayşegül " + QString(42, 'a');
        TempTables tt;
        tt.addCustomers({"Ayşe Yılmaz", "ayhan Demir", "Işık Ünal", "AYTEN Kaya", "İsmail Öztürk",
                         "ismet Çelik", "ılgaz Tan", "aYdın Şahin", "O'Brien", "Star*Man", "%[x]",
                         "", fifty, "Zeki"});
        auto t = tt.customers();
        // What the search box does on each change.
        QFETCH(QStringList, shown);
        QCOMPARE(searched(*t, typed), shown);
        // recordCount must agree with the walk, so the counted filter and the walked view are the
        // same set.
        QCOMPARE(t->recordCount(), shown.size());
        t->first();
        // First on an empty filtered view leaves recNo at -1.
        QCOMPARE(t->recNo(), shown.isEmpty() ? -1 : 1);
        // Whichever rows the filter showed, turning it off restores all 14, with the first stored
        // customer, Ayşe Yılmaz, current.
        t->setFiltered(false);
        QCOMPARE(t->recordCount(), 14);
        QCOMPARE(t->fieldByName("Isim")->asString(), QString("Ayşe Yılmaz"));
    }

    // The filter is typed one letter at a time and back, each step from the previous view. Counts:
    // "a" 3 (Ayşe, Ayla, Aydan), "ayl" 1, "b" 1, and empty turns it off with all 5, the empty name
    // included.
    void filterTypedLetterByLetterAndBack() {
        TempTables tt;
        tt.addCustomers({"Ayşe", "Ayla", "Berk", "Aydan", ""});
        auto t = tt.customers();
        const auto type = [&](const QString& text) {
            t->setFilterText("[Isim]=" + quotedStr(text + "*"));
            t->setFiltered(true);
            // Clearing the box leaves the filter text at '*' but switches filtering off.
            if (text.isEmpty())
                t->setFiltered(false);
            return t->recordCount();
        };
        QCOMPARE(type("a"), 3);
        QCOMPARE(type("ay"), 3);
        QCOMPARE(type("ayl"), 1);
        QCOMPARE(type("ay"), 3);
        QCOMPARE(type("b"), 1);
        QCOMPARE(type(""), 5);
        // The emptied text leaves the filter at "[Isim]='*'" rather than clearing it.
        QCOMPARE(t->filterText(), QString("[Isim]='*'"));
        // A filter that is on and only "*": compared as a whole name, nobody is called "*".
        t->setFiltered(true);
        // With only "*", no name matches, so the view is empty and recNo -1.
        QCOMPARE(t->recordCount(), 0);
        QCOMPARE(t->recNo(), -1);
        t->edit(); // nothing in view: a new record
        QCOMPARE(t->state(), Dataset::State::Insert);
    }

    // Changing the filter during an edit posts the edit first, and the filter then applies to the
    // saved value: renamed to Bora, Ali passes 'B*' beside Berk.
    void filterChangePostsPendingEdit() {
        TempTables tt;
        tt.addCustomers({"Ali", "Berk"});
        auto t = tt.customers();
        EventLog log(t.get());
        t->edit();
        t->fieldByName("Isim")->setAsString("Bora");
        t->setFilterText("[Isim]='B*'");
        t->setFiltered(true);
        // The post happens inside the filter change, before the filter is applied.
        QCOMPARE(log.events, (QStringList{"edit", "post"}));
        QCOMPARE(t->recordCount(), 2); // the renamed record passes too
        // Editing a passing record keeps it in view.
        t->edit();
        t->fieldByName("Isim")->setAsString("Ali");
        t->post();
        // A record renamed so it no longer passes the filter stays in view after its post: still 2
        // even though Ali fails 'B*'.
        QCOMPARE(t->recordCount(), 2);
    }

    // Customers as name, Tel1, Tel2.
    static void addPhoneCustomers(const TempTables& tt) {
        // The rows are inserted in this order, so they also list in this order. One has no Isim
        // (expected as ""), one only Tel2, one both numbers, and one name starts with digits.
        tt.sql("Veri.db",
               {"INSERT INTO Veri (Isim, Tel1) VALUES ('Ayşe', '0216 444 55 66')",
                "INSERT INTO Veri (Isim, Tel1) VALUES ('Berk', '+90 (532) 111-22-33')",
                "INSERT INTO Veri (Isim, Tel2) VALUES ('Cem', '0312/555.12.34')",
                "INSERT INTO Veri (Isim, Tel1) VALUES ('Dan', '216 444 5566')",
                "INSERT INTO Veri (Isim, Tel1) VALUES ('444 Oto Servis', '0222 000 00 00')",
                "INSERT INTO Veri (Isim, Tel1) VALUES ('Eda', '0090 532 999 88 77')",
                "INSERT INTO Veri (Tel1) VALUES ('0505 444 55 66')",
                "INSERT INTO Veri (Isim, Tel1, Tel2) VALUES ('Fikret', '0533 111 11 11', "
                "'0212 777 77 77')"});
    }

    // As these rows expect, digits are matched as one unbroken run inside a single number,
    // ignoring spaces and punctuation; a leading 0, +90 or 0090 counts as the same prefix. Fewer
    // than three digits, or any letter or other punctuation, searches names only.
    void telephoneSearch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        const QStringList ayseDan{"Ayşe", "Dan"};
        QTest::newRow("spaced") << "444 55 66" << QStringList{"Ayşe", "Dan", ""};
        QTest::newRow("run together") << "4445566" << QStringList{"Ayşe", "Dan", ""};
        QTest::newRow("with the trunk 0") << "0216 444 5566" << ayseDan;
        QTest::newRow("with +90") << "+90 216 444 55 66" << ayseDan;
        QTest::newRow("+90 typed, 0 stored") << "+902164445566" << ayseDan;
        QTest::newRow("0 typed, +90 stored") << "(0532) 111 22 33" << QStringList{"Berk"};
        QTest::newRow("0 typed, 0090 stored") << "05329998877" << QStringList{"Eda"};
        QTest::newRow("slashes and dots") << "555/12.34" << QStringList{"Cem"};
        QTest::newRow("Tel2 only") << "0312 555" << QStringList{"Cem"};
        QTest::newRow("second number") << "777 77" << QStringList{"Fikret"};
        // 1111212 would need Fikret's Tel1 ending and Tel2 beginning joined, so it matches
        // nothing.
        QTest::newRow("not across two numbers") << "1111212" << QStringList{};
        QTest::newRow("three digits: names and numbers")
            << "444" << QStringList{"Ayşe", "Dan", "444 Oto Servis", ""};
        QTest::newRow("two digits: names only") << "44" << QStringList{"444 Oto Servis"};
        QTest::newRow("a letter: names only") << "444 O" << QStringList{"444 Oto Servis"};
        QTest::newRow("starting with a letter") << "a444" << QStringList{};
        QTest::newRow("other punctuation: names only") << "444,55" << QStringList{};
        // Digit groups must stay in their order; the same groups rearranged find nothing.
        QTest::newRow("digits in another order") << "66 55 444" << QStringList{};
    }

    // The view is walked through searched, then the filtered count is checked against the same
    // list.
    void telephoneSearch() {
        QFETCH(QString, typed);
        TempTables tt;
        addPhoneCustomers(tt);
        auto t = tt.customers();
        QFETCH(QStringList, shown);
        QCOMPARE(searched(*t, typed), shown);
        QCOMPARE(t->recordCount(), shown.size());
    }

    // The view read through the list index or through the table: the same customers in the same
    // order, the same matches, the same birthdays; an index that is not ours is not used.
    void sameViewWithOrWithoutListIndex_data() {
        QTest::addColumn<QStringList>("change");
        QTest::addColumn<bool>("indexed");
        // The definition is left without its closing parenthesis so rows can append ")" or a WHERE
        // clause to it.
        const QString ours = "CREATE INDEX Veri_list ON Veri (Id, Isim, Tel1, Tel2, DogumGunu";
        QTest::newRow("made with it") << QStringList{} << true;
        QTest::newRow("dropped") << QStringList{"DROP INDEX Veri_list"} << false;
        QTest::newRow("another index of its name")
            << QStringList{"DROP INDEX Veri_list", "CREATE INDEX Veri_list ON Veri (Isim)"}
            << false;
        // The same columns with Id descending, or with a WHERE clause, must not count as the list
        // index.
        QTest::newRow("descending")
            << QStringList{"DROP INDEX Veri_list", QString(ours).replace("Id,", "Id DESC,") + ")"}
            << false;
        QTest::newRow("partial") << QStringList{"DROP INDEX Veri_list",
                                                ours + ") WHERE Isim IS NOT NULL"}
                                 << false;
        // INT PRIMARY KEY is a column of its own beside the row number: another order.
        QStringList columns;
        // The table is rebuilt from customerTableDef, skipping calculated fields, so its columns
        // match the definition in order and the SELECT * copy lines up.
        for (const FieldDef& f : customerTableDef().fields)
            if (!f.calculated)
                columns << f.name + " " +
                               (f.kind == FieldKind::AutoInc ? "INT PRIMARY KEY"
                                                             : sqlDeclaredType(f));
        // Copied ORDER BY Isim DESC, the rowid order differs from Id order. Even with the exact
        // index recreated, it must not be used.
        QTest::newRow("Id not the row number")
            << QStringList{"ALTER TABLE Veri RENAME TO Eski",
                           "CREATE TABLE Veri (" + columns.join(", ") + ")",
                           "INSERT INTO Veri SELECT * FROM Eski ORDER BY Isim DESC",
                           "DROP TABLE Eski", ours + ")"}
            << false;
    }
    void sameViewWithOrWithoutListIndex() {
        // Skipped on the server row: the list index exists only in the SQLite files.
        FILES_ONLY("the list index of the files");
        QFETCH(QStringList, change);
        QFETCH(bool, indexed);
        TempTables tt;
        addPhoneCustomers(tt);
        // Ids beyond four bytes and below zero; birthdays, one too long to keep in the view.
        tt.sql("Veri.db",
               {"INSERT INTO Veri (Id, Isim, Tel1, DogumGunu) VALUES (5000000000, 'Ümit', "
                "'0216 444 00 00', '15.06.1980')",
                "INSERT INTO Veri (Id, Isim, DogumGunu) VALUES (-7, 'Zafer', '15.06.1980')",
                "UPDATE Veri SET DogumGunu = '  01.  02.  1990' WHERE Isim = 'Berk'",
                "UPDATE Veri SET DogumGunu = '01.02.1990' WHERE Isim = 'Cem'"});
        // The change runs after all data is in, so dropping or replacing the index happens on a
        // filled table.
        tt.sql("Veri.db", change);
        {
            // The store is opened on its own in a scope and closed again before the other reads.
            SqliteStore store(customerTableDef());
            store.open(tt.path("Veri.db"));
            QCOMPARE(store.hasListIndex(), indexed);
        }
        QStringList stored, born;
        {
            // Names and birthdays in rowid order are what the view must show, indexed or not.
            const OtherProgram other(tt.path("Veri.db"));
            QSqlQuery q = other.query();
            QVERIFY(q.exec("SELECT Isim, DogumGunu FROM Veri ORDER BY rowid"));
            while (q.next()) {
                stored << q.value(0).toString();
                born << q.value(1).toString();
            }
        }
        auto t = tt.customers();
        QStringList shown, tagged;
        // Per position, viewName gives the listed name and scanText with viewScanTag gives the
        // birthday text; both must equal the stored texts position by position.
        for (int pos = 0; pos < t->recordCount(); ++pos) {
            shown << t->viewName(pos);
            tagged << t->scanText(pos, t->viewScanTag(pos));
        }
        QCOMPARE(shown, stored);
        QCOMPARE(tagged, born);
        // Berk's birthday, with its padding spaces, is too long for the view and is untagged.
        // Zafer and Ümit share a birthday, so they share a tag.
        QCOMPARE(t->viewScanTag(int(stored.indexOf("Berk"))), TextTags::kUntagged);
        QCOMPARE(t->viewScanTag(int(stored.indexOf("Zafer"))),
                 t->viewScanTag(int(stored.indexOf("Ümit"))));
        // Keeps the expected names in stored order, since the rebuilt table lists rows in a
        // different order.
        const auto in = [&](const QStringList& names) {
            QStringList ordered;
            for (const QString& n : stored)
                if (names.contains(n))
                    ordered << n;
            return ordered;
        };
        QCOMPARE(searched(*t, "ü"), QStringList{"Ümit"});
        QCOMPARE(searched(*t, "z"), QStringList{"Zafer"});
        // "444" also reaches Ümit through Tel1 0216 444 00 00, added only in this test.
        QCOMPARE(searched(*t, "444"), in({"Ayşe", "Dan", "444 Oto Servis", "", "Ümit"}));
        QCOMPARE(searched(*t, "532 111"), QStringList{"Berk"});
        // Ids of every size lead back to their records.
        QCOMPARE(searched(*t, "Ümit"), QStringList{"Ümit"});
        // The "Ümit" filter is still on, so first lands on Ümit, whose Id 5000000000 needs more
        // than four bytes.
        t->first();
        QCOMPARE(t->fieldByName("Id")->asString(), "5000000000");
    }

    // A view kept for deleting back must not bring back a record deleted meanwhile.
    void keptViewsForgetDeletedRecords() {
        // A search narrowed from "ay" to "ayl" keeps the wider view for going back. Deleting Ayla
        // from the narrow view must remove her from the kept one too.
        TempTables tt;
        tt.addCustomers({"Ayşe", "Ayla", "Berk"});
        auto t = tt.customers();
        QCOMPARE(searched(*t, "ay"), (QStringList{"Ayşe", "Ayla"}));
        QCOMPARE(searched(*t, "ayl"), QStringList{"Ayla"});
        t->first();
        t->deleteRecord();
        QCOMPARE(searched(*t, "ay"), QStringList{"Ayşe"});
    }

    // Each keystroke narrows or widens from the last: the view must equal a fresh search's.
    void telephoneSearchTypedDigitByDigitAndBack() {
        TempTables tt;
        addPhoneCustomers(tt);
        auto t = tt.customers();
        // The same steps as filterTypedLetterByLetterAndBack. An empty text turns filtering off,
        // so the count is the whole table.
        const auto count = [](Dataset& d, const QString& text) {
            d.setFilterText("[Isim]=" + quotedStr(text + "*"));
            d.setFiltered(true);
            if (text.isEmpty())
                d.setFiltered(false);
            return d.recordCount();
        };
        // The number ends in 'x', so the last steps contain a letter and switch to a names-only
        // search. The steps grow one character at a time, then shrink back to empty.
        const QString number = "+90 216 444 55 66x";
        QStringList steps;
        for (qsizetype n = 1; n <= number.size(); ++n)
            steps << number.left(n);
        for (qsizetype n = number.size() - 1; n >= 0; --n)
            steps << number.left(n);
        for (const QString& text : steps) {
            // Each step is compared with a table that has searched only once, so a narrowing or
            // widening shortcut must agree with a full search.
            auto fresh = tt.customers();
            QCOMPARE(count(*t, text), count(*fresh, text));
        }
    }

    // Moves Berk's number from Tel1 to Tel2 in a new form. After the post, the search must use the
    // new digits only, and a newly appended customer joins the same search.
    void telephoneSearchFollowsEdits() {
        TempTables tt;
        addPhoneCustomers(tt);
        auto t = tt.customers();
        QCOMPARE(searched(*t, "532 111"), QStringList{"Berk"});
        t->edit();
        t->fieldByName("Tel2")->setAsString("0 (532) 111 00 00");
        t->fieldByName("Tel1")->clear();
        t->post();
        // Berk's Tel1 is now empty and Tel2 reads 532 111 00 00, so "532 111 22" matches nothing.
        QCOMPARE(searched(*t, "532 111 22"), QStringList{});
        QCOMPARE(searched(*t, "111 22 33"), QStringList{}); // the old number, searched afresh
        QCOMPARE(searched(*t, "532 111 00"), QStringList{"Berk"});
        t->setFiltered(false);
        t->append();
        t->fieldByName("Isim")->setAsString("Gül");
        t->fieldByName("Tel1")->setAsString("0532 111 00 99");
        t->post();
        // Both numbers begin 0532 111, so Berk and the new Gül match, listed in stored order.
        QCOMPARE(searched(*t, "532 111"), (QStringList{"Berk", "Gül"}));
    }

    // The tables are shared: a write must notice the row another program deleted meanwhile.
    void writesToARowDeletedElsewhere_data() {
        // Columns: the table file, and the field set before the post (empty for none). The
        // settings row uses the Ayar table, so the check is not specific to customers.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("field"); // "" = post without a change
        QTest::newRow("customer edit") << "Veri.db"
                                       << "Tel1";
        QTest::newRow("customer post without a change") << "Veri.db"
                                                        << "";
        QTest::newRow("settings row") << "Ayar.db"
                                      << "Gun";
    }

    void writesToARowDeletedElsewhere() {
        QFETCH(QString, file);
        QFETCH(QString, field);
        TempTables tt;
        tt.addCustomers({"Ali"});
        // One settings row is inserted so tt.settings() has a record to edit.
        tt.sql("Ayar.db", {"INSERT INTO Ayar (Gun, Aktif) VALUES (1, true)"});
        auto t = file == "Veri.db" ? tt.customers() : tt.settings();
        EventLog log(t.get());
        t->edit();
        if (!field.isEmpty())
            t->fieldByName(field)->setAsString("5");
        // chopped(3) strips ".db", so the table name follows the file: "Veri.db" deletes from
        // Veri. Every row goes, including the one being edited.
        tt.sql(file, {QString("DELETE FROM %1").arg(file.chopped(3))});
        try {
            t->post();
            // A post that returns is a failure here; only a TableError naming the table and
            // tt.where(file) passes.
            QFAIL("the post was reported as stored");
        } catch (const TableError& e) {
            QCOMPARE(e.message(), QString("%1: Yazılamadı (%2): bu kayıt artık tabloda yok (başka "
                                          "bir kasada ya da başka bir programda silinmiş)")
                                      .arg(t->objectName(), tt.where(file)));
        }
        // Still in edit with what was typed, ready to be copied or cancelled.
        QCOMPARE(t->state(), Dataset::State::Edit);
        // What was typed is kept, and no post event was raised, so the user can copy it or cancel.
        if (!field.isEmpty())
            QCOMPARE(t->fieldByName(field)->asString(), QString("5"));
        QCOMPARE(log.events, QStringList{"edit"});
    }

    // Two programs on the same files: each post of either survives; a post that meets the
    // other's open transaction waits a moment, then fails clearly with the record still in edit.
    void twoProgramsAtOnce() {
        // Skipped on the server: the busy error comes from SQLite's file lock.
        FILES_ONLY("SQLite's lock on the file");
        TempTables tt;
        tt.addCustomers({"Ali", "Berk"});
        auto mine = tt.customers();
        auto theirs = tt.customers();
        mine->edit();
        mine->fieldByName("Tel1")->setAsString("111");
        // Each table object edits a different record, Ali and Berk, and both posts must land.
        theirs->moveTo(1);
        theirs->edit();
        theirs->fieldByName("Tel1")->setAsString("222");
        theirs->post();
        mine->post();

        mine->edit();
        mine->fieldByName("Tel2")->setAsString("333");
        {
            const OtherProgram other(tt.path("Veri.db"));
            QSqlQuery q = other.query();
            // BEGIN IMMEDIATE takes the write lock, so mine->post meets a file already being
            // written.
            QVERIFY(q.exec("BEGIN IMMEDIATE"));
            QVERIFY(q.exec("UPDATE Veri SET Not1 = 'theirs' WHERE Isim = 'Berk'"));
            try {
                mine->post();
                QFAIL("the post was reported as stored");
            } catch (const TableError& e) {
                // This error names the file path rather than the tt.where form the other refusals
                // use.
                QCOMPARE(e.message(), QString("Table1: %1 dosyasına yazılamadı: tablo başka bir "
                                              "programca kullanılıyor")
                                          .arg(tt.path("Veri.db")));
            }
            // The refused post leaves mine in edit with Tel2 still set, so the later post stores
            // it.
            QCOMPARE(mine->state(), Dataset::State::Edit);
            QVERIFY(q.exec("COMMIT"));
        }
        mine->post(); // once the other program is done

        // A fresh table checks that both programs' writes survive side by side: Ali's Tel1 and
        // Tel2, and Berk's Tel1 and Not1.
        auto check = tt.customers();
        QCOMPARE(check->fieldByName("Tel1")->asString(), QString("111"));
        QCOMPARE(check->fieldByName("Tel2")->asString(), QString("333"));
        check->next();
        QCOMPARE(check->fieldByName("Tel1")->asString(), QString("222"));
        QCOMPARE(check->fieldByName("Not1")->asString(), QString("theirs"));
    }

    // Ali is deleted outside, and then the view deletes it too. The delete raises TableError, yet
    // the row leaves the view.
    void deleteOfARowDeletedElsewhere() {
        TempTables tt;
        tt.addCustomers({"Ali", "Berk"});
        auto t = tt.customers();
        tt.sql("Veri.db", {"DELETE FROM Veri WHERE Isim = 'Ali'"});
        QVERIFY_THROWS_EXCEPTION(TableError, t->deleteRecord());
        // The row leaves the view all the same; the other customer is untouched.
        QCOMPARE(t->recordCount(), 1);
        QCOMPARE(t->fieldByName("Isim")->asString(), QString("Berk"));
        // Berk, the neighbour, is untouched in storage.
        QCOMPARE(tt.storedNames(), QStringList{"Berk"});
    }

    // A walk peeking at one field sees what a full read sees: along a filter, past a record
    // inserted mid-view (its id out of order), after a change and a delete ahead of it.
    void peekedTextsMatchTheRecords() {
        // 300 rows are added. Every third i (i % 3 == 0) is named "Can i", the rest "Ali i". Every
        // seventh has no birthday; the others get day i % 28 + 1 of January 1980. Row 0 is "Can 0"
        // with none.
        TempTables tt;
        QStringList sql;
        for (int i = 0; i < 300; ++i)
            sql << QString("INSERT INTO Veri (Isim, DogumGunu) VALUES ('%1 %2', %3)")
                       .arg(i % 3 ? "Ali" : "Can")
                       .arg(i)
                       .arg(i % 7 ? QString("'%1.01.1980'").arg(i % 28 + 1) : "NULL");
        tt.sql("Veri.db", sql);
        auto t = tt.customers();
        Field* born = t->fieldByName("DogumGunu");
        // The records walked, or the first whose peeked text differs.
        const auto walk = [&] {
            int n = 0;
            for (t->first(); !t->eof(); t->next(), ++n) {
                const QString peeked = born->peekString();
                if (peeked != born->asString())
                    return QString("%1: peeked '%2'").arg(n).arg(peeked);
            }
            return QString::number(n);
        };
        QCOMPARE(walk(), QString("300"));
        // The insert takes position 10, so the walk meets an id out of order among the ids around
        // it.
        t->moveTo(10);
        t->insert();
        t->fieldByName("Isim")->setAsString("Ali yeni");
        t->fieldByName("DogumGunu")->setAsString("09.09.1999");
        t->post();
        QCOMPARE(walk(), QString("301"));
        t->first();
        QCOMPARE(born->peekString(), QString()); // row 0 has none
        t->moveTo(200);
        t->edit();
        t->fieldByName("DogumGunu")->setAsString("05.05.2005");
        t->post();
        // After the insert, position 250 holds i = 249. That row is a Can, so the Can filter later
        // counts 100 − 1 = 99.
        t->moveTo(250);
        t->deleteRecord();
        QCOMPARE(walk(), QString("300"));
        t->setFilterText("[Isim]='Can*'");
        t->setFiltered(true);
        QCOMPARE(walk(), QString("99")); // one of them deleted
    }

    // Another program changes the customer while this one edits it: the save is refused, nothing
    // written, what was typed kept; cancel then shows the stored version.
    void saveRefusedWhenChangedElsewhere_data() {
        // Columns: the other program's SQL, and whether the save must be refused. "same" is unused
        // by the rows; the picture value comes from the test's binding.
        QTest::addColumn<QStringList>("theirs");
        QTest::addColumn<bool>("refused");
        const QByteArray same(64, 'b');
        QTest::newRow("the same field")
            << QStringList{"UPDATE Veri SET Adres = 'ilk theirs' WHERE Id = 1"} << true;
        QTest::newRow("another field")
            << QStringList{"UPDATE Veri SET Tel2 = '0212' WHERE Id = 1"} << true;
        // The picture is replaced by different bytes of the same 64-byte length, and the save is
        // still refused, so the comparison goes beyond size.
        QTest::newRow("a picture of the same size")
            << QStringList{"UPDATE Veri SET Resim = ? WHERE Id = 1"} << true;
        // The row is replaced by a new one with the same Id, Isim and Adres, and the save is still
        // refused.
        QTest::newRow("its id given to a new customer")
            << QStringList{"DELETE FROM Veri WHERE Id = 1",
                           "INSERT INTO Veri (Id, Isim, Adres) VALUES (1, 'Ali', 'ilk')"}
            << true;
        QTest::newRow("another customer only")
            << QStringList{"UPDATE Veri SET Adres = 'theirs' WHERE Id = 2"} << false;
    }

    void saveRefusedWhenChangedElsewhere() {
        QFETCH(QStringList, theirs);
        QFETCH(bool, refused);
        TempTables tt;
        tt.addCustomers({"Ali", "Berk"});
        // The 64-byte 'a' array binds to the "?" so row 1 starts with a known picture.
        tt.sql("Veri.db", {"UPDATE Veri SET Adres = 'ilk', Resim = ? WHERE Id = 1"},
               QByteArray(64, 'a'));
        auto t = tt.customers();
        QCOMPARE(t->fieldByName("Adres")->asString(), QString("ilk"));
        t->edit();
        t->fieldByName("Adres")->setAsString("ilk mine");
        // The 64 'b' bytes bind to any "?" in the other program's SQL.
        tt.sql("Veri.db", theirs, QByteArray(64, 'b'));
        // Opens a new table each time and reads the first customer's Adres as stored.
        const auto stored = [&] {
            auto check = tt.customers();
            return check->fieldByName("Adres")->asString();
        };
        if (!refused) {
            t->post();
            QCOMPARE(stored(), QString("ilk mine"));
            return;
        }
        // Taken before the refused post, so the check below proves the refusal wrote nothing.
        const QString before = stored();
        try {
            t->post();
            QFAIL("the save went through");
        } catch (const TableError& e) {
            QCOMPARE(e.message(),
                     QString("Table1: Yazılamadı (%1): bu kaydı siz düzenlemeye başladıktan sonra "
                             "(kayıtlı hâlini görmek için Vazgeç) başka bir kasa ya da başka bir "
                             "program değiştirdi; hiçbir şey yazılmadı")
                         .arg(tt.where("Veri.db")));
        }
        QCOMPARE(t->state(), Dataset::State::Edit);
        QCOMPARE(t->fieldByName("Adres")->asString(), QString("ilk mine"));
        QCOMPARE(stored(), before);
        // Cancel shows what is stored now, the other program's version, not the Adres read when
        // the edit began.
        t->cancel();
        QCOMPARE(t->fieldByName("Adres")->asString(), before);
        // Begun again from what is stored now, the save goes through.
        t->edit();
        t->fieldByName("Adres")->setAsString(before + " mine");
        t->post();
        QCOMPARE(stored(), before + " mine");
    }

    // An edit begins from what is stored now, not from what was read earlier.
    void editBeginsFromTheStoredRecord() {
        // Tel1 is read as empty, then changed outside. edit rereads the record, so the change
        // shows in the field and in the list name, and the post of Tel2 does not wipe Tel1.
        TempTables tt;
        tt.addCustomers({"Ali", "Berk"});
        auto t = tt.customers();
        QCOMPARE(t->fieldByName("Tel1")->asString(), QString());
        tt.sql("Veri.db", {"UPDATE Veri SET Tel1 = '0532', Isim = 'Ali Veli' WHERE Id = 1"});
        t->edit();
        QCOMPARE(t->fieldByName("Tel1")->asString(), QString("0532"));
        QCOMPARE(t->viewName(0), QString("Ali Veli"));
        t->fieldByName("Tel2")->setAsString("0212");
        t->post();
        auto check = tt.customers();
        QCOMPARE(check->fieldByName("Tel1")->asString(), QString("0532"));
        QCOMPARE(check->fieldByName("Tel2")->asString(), QString("0212"));
    }

    // Other programs' additions, changes and deletions reach the view when it looks again; the
    // current customer stays current while it is there.
    void viewTakesInOtherProgramsChanges() {
        // Berk is current at position 1 (recNo 2) when Dilek is added, Ali deleted and Berk
        // updated outside.
        TempTables tt;
        tt.addCustomers({"Ali", "Berk", "Can"});
        auto t = tt.customers();
        t->moveTo(1);
        QCOMPARE(t->fieldByName("Tel1")->asString(), QString());
        // With nothing changed outside, refresh leaves the cursor where it is.
        t->refresh(); // nothing changed: nothing moves
        QCOMPARE(t->recNo(), 2);
        tt.sql("Veri.db",
               {"INSERT INTO Veri (Isim) VALUES ('Dilek')", "DELETE FROM Veri WHERE Isim = 'Ali'",
                "UPDATE Veri SET Tel1 = '9' WHERE Isim = 'Berk'"});
        // A server's notification may take a moment to arrive.
        QTRY_COMPARE((t->refresh(), t->viewName(2)), QString("Dilek"));
        // Ali is gone and Dilek added, so there are 3 rows. Berk is still current but now at recNo
        // 1, with its new Tel1.
        QCOMPARE(t->recordCount(), 3);
        QCOMPARE(t->recNo(), 1);
        QCOMPARE(t->fieldByName("Tel1")->asString(), QString("9"));
        // The filter stays on.
        t->setFilterText("[Isim]='D*'");
        t->setFiltered(true);
        tt.sql("Veri.db", {"INSERT INTO Veri (Isim) VALUES ('Deniz'), ('Ece')"});
        // Deniz joins Dilek under 'D*' while Ece stays out, and the filter stays on across the
        // refresh.
        QTRY_COMPARE((t->refresh(), t->recordCount()), 2);
        QCOMPARE(t->viewName(1), QString("Deniz"));
    }

    // A customer moved onto after another program removed it (the view had not looked yet)
    // reads as empty and raises nothing; once the program is idle its card is kept as a lost
    // one, never its neighbour's.
    void vanishedCustomerLeavesTheView() {
        // Berk is deleted before the view looks again. Moving onto it reads empty fields and a
        // zero-size picture without raising. The test then waits until the view marks it lost,
        // after which Berk's card shows again.
        TempTables tt;
        tt.addCustomers({"Ali", "Berk", "Can"});
        auto t = tt.customers();
        tt.sql("Veri.db", {"DELETE FROM Veri WHERE Isim = 'Berk'"});
        t->moveTo(1);
        QCOMPARE(t->fieldByName("Isim")->asString(), QString());
        QCOMPARE(t->fieldByName("Resim")->blobSize(), 0);
        QTRY_VERIFY(t->isCurrentLost());
        QCOMPARE(t->fieldByName("Isim")->asString(), QString("Berk"));
        // Moving on drops the lost card, leaving 2 rows with Can current.
        t->next();
        QCOMPARE(t->recordCount(), 2);
        QCOMPARE(t->fieldByName("Isim")->asString(), QString("Can"));
        // Typing meant for a customer deleted meanwhile never lands in its neighbour.
        tt.sql("Veri.db", {"DELETE FROM Veri WHERE Isim = 'Can'"});
        QVERIFY_THROWS_EXCEPTION(TableError, t->edit());
        QCOMPARE(t->state(), Dataset::State::Browse);
        QVERIFY(t->isCurrentLost());
        QCOMPARE(t->fieldByName("Isim")->asString(), QString("Can"));
        QCOMPARE(tt.storedNames(), QStringList{"Ali"});
    }

    // The customer on screen deleted by another counter: its card stays, marked, until the
    // user moves; every command on it is refused and nothing lands on a neighbour. Moving on
    // takes the list to where the user meant.
    void cardDeletedElsewhereStays_data() {
        // Columns: the move made after the refused commands, the Isim then current, and its recNo.
        // A search for C leaves a one-row view, so Can is recNo 1.
        QTest::addColumn<QString>("move"); // after the refused commands
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("recNo");
        QTest::newRow("next") << "next"
                              << "Can" << 2;
        QTest::newRow("the row below it") << "row 2"
                                          << "Can" << 2;
        QTest::newRow("the row above it") << "row 0"
                                          << "Ali" << 1;
        QTest::newRow("first") << "first"
                               << "Ali" << 1;
        QTest::newRow("a search") << "search C"
                                  << "Can" << 1;
        // Append leaves no stored record current, so Isim is empty and recNo -1.
        QTest::newRow("a new customer") << "append"
                                        << "" << -1;
    }
    void cardDeletedElsewhereStays() {
        QFETCH(QString, move);
        QFETCH(QString, current);
        QFETCH(int, recNo);
        TempTables tt;
        tt.addCustomers({"Ali", "Berk", "Can"});
        // Tel1 and Ucret are set so the kept card has values to show. Kalan reads 400 from Ucret
        // 400 with Alinan empty.
        tt.sql("Veri.db", {"UPDATE Veri SET Tel1 = '0532', Ucret = 400 WHERE Isim = 'Berk'"});
        auto t = tt.customers();
        EventLog log(t.get());
        t->moveTo(1);
        QCOMPARE(t->fieldByName("Tel1")->asString(), QString("0532"));
        tt.sql("Veri.db", {"DELETE FROM Veri WHERE Isim = 'Berk'"});
        // refresh runs inside the wait, since a server's notice may arrive later.
        QTRY_VERIFY((t->refresh(), t->isCurrentLost()));
        // As it was, at its place, not counted.
        QCOMPARE(t->fieldByName("Isim")->asString(), QString("Berk"));
        QCOMPARE(t->fieldByName("Tel1")->asString(), QString("0532"));
        QCOMPARE(t->fieldByName("Kalan")->asFloat(), 400.0);
        QCOMPARE(t->viewName(1), QString("Berk"));
        // The lost card keeps its place in the list by viewName but is not counted, so recNo is -1
        // and canModify is false.
        QCOMPARE(t->recNo(), -1);
        QVERIFY(!t->canModify());
        const QString refused = "Table1: 'Berk' başka bir kasada ya da başka bir programda "
                                "silinmiş. Bu kart yalnızca gösteriliyor: değiştirilemez, "
                                "silinemez, resmi ve yazdırılması da yapılamaz. Listeden bir "
                                "müşteri seçin.";
        // edit and delete both raise the same refusal. post fails as not in edit mode, because
        // edit never started.
        QCOMPARE(run(*t, "edit"), refused);
        QCOMPARE(run(*t, "delete"), refused);
        QCOMPARE(run(*t, "post"), QString("Table1: Dataset not in edit or insert mode"));
        // Neither a refresh nor a click on its own row leaves the lost card.
        t->refresh(); // looked at again: still the same card
        QVERIFY(t->isCurrentLost());
        t->moveTo(1); // a click on its own row
        QVERIFY(t->isCurrentLost());
        QCOMPARE(tt.storedNames(), (QStringList{"Ali", "Can"}));
        // Nothing was raised and storage holds the other two, so no refused command touched a
        // neighbour.
        QCOMPARE(log.events, QStringList{});

        if (move == "next")
            t->next();
        else if (move.startsWith("row "))
            t->moveTo(move.mid(4).toInt());
        else if (move == "first")
            t->first();
        else if (move.startsWith("search "))
            searched(*t, move.mid(7));
        else if (move == "append")
            t->append();
        QVERIFY(!t->isCurrentLost());
        if (move.startsWith("search "))
            t->first();
        QCOMPARE(t->fieldByName("Isim")->asString(), current);
        QCOMPARE(t->recNo(), recNo);
        // Only a search narrows the view to one row; otherwise the two remaining customers are
        // counted.
        QCOMPARE(t->recordCount(), move.startsWith("search ") ? 1 : 2);
        // The card moved onto takes typing again, stored on that customer.
        t->edit();
        t->fieldByName("Not1")->setAsString("yazılan");
        t->post();
        auto check = tt.customers();
        QStringList notes;
        // Each stored customer is read back as name=note, so the test can see which record took
        // the typing.
        for (check->first(); !check->eof(); check->next())
            notes << check->fieldByName("Isim")->asString() + "=" +
                         check->fieldByName("Not1")->asString();
        QVERIFY2(notes.contains(current + "=yazılan"), qPrintable(notes.join(", ")));
        // Append adds a third stored customer; every other move edits one of the two left.
        QCOMPARE(notes.size(), move == "append" ? 3 : 2);
    }

    // Renamed by another counter so that it no longer passes the search: the customer stays
    // current, editable, until the user moves; the save goes to it.
    void currentRenamedPastTheFilterStays() {
        // Ali is renamed Veli outside while current under the "Al" filter. The list keeps "Ali" at
        // position 0, the record reads Veli, and editing it still stores on that customer.
        TempTables tt;
        tt.addCustomers({"Ali", "Alp", "Can"});
        auto t = tt.customers();
        QCOMPARE(searched(*t, "Al"), (QStringList{"Ali", "Alp"}));
        t->first();
        tt.sql("Veri.db", {"UPDATE Veri SET Isim = 'Veli' WHERE Isim = 'Ali'"});
        // refresh runs inside the wait, since a server's notice may arrive later.
        QTRY_COMPARE((t->refresh(), t->viewName(0)), QString("Ali"));
        QVERIFY(!t->isCurrentLost());
        QCOMPARE(t->fieldByName("Isim")->asString(), QString("Veli"));
        t->edit();
        t->fieldByName("Tel1")->setAsString("0212");
        t->post();
        // Moving on lets the renamed record fall out of the filter, so only Alp remains.
        t->next();
        QCOMPARE(t->fieldByName("Isim")->asString(), QString("Alp"));
        QCOMPARE(t->recordCount(), 1);
        auto check = tt.customers();
        QCOMPARE(check->fieldByName("Tel1")->asString(), QString("0212"));
    }

    // A re-read that fails leaves the view as it was, never an empty one; the same failure is
    // raised once, not at every look; the view catches up once the table reads again. An index
    // dropped by another program while this one runs is no failure at all.
    void failedRereadKeepsTheView() {
        // Skipped on the server: the failure comes from SQLite's exclusive lock and its list
        // index.
        FILES_ONLY("SQLite's lock on the file and its list index");
        TempTables tt;
        tt.addCustomers({"Ali", "Berk"});
        auto t = tt.customers();
        t->moveTo(1);
        QCOMPARE(t->fieldByName("Isim")->asString(), QString("Berk"));
        {
            const OtherProgram other(tt.path("Veri.db"));
            QSqlQuery q = other.query();
            // The first exclusive transaction commits Can. The second holds the lock open, so the
            // refresh that would take in Can fails.
            QVERIFY(q.exec("BEGIN EXCLUSIVE"));
            QVERIFY(q.exec("INSERT INTO Veri (Isim) VALUES ('Can')"));
            QVERIFY(q.exec("COMMIT"));
            QVERIFY(q.exec("BEGIN EXCLUSIVE"));
            QVERIFY(q.exec("UPDATE Veri SET Tel1 = '1'"));
            // The first failed refresh raises TableError. The second, with the same cause, is
            // silent, and the view stays at 2 rows with Berk current.
            QVERIFY_THROWS_EXCEPTION(TableError, t->refresh());
            t->refresh(); // the same cause: said once
            QCOMPARE(t->recordCount(), 2);
            QCOMPARE(t->fieldByName("Isim")->asString(), QString("Berk"));
            QVERIFY(q.exec("COMMIT"));
        }
        // Once the lock is released, refresh takes in Can, and Berk stays current.
        t->refresh();
        QCOMPARE(t->recordCount(), 3);
        QCOMPARE(t->fieldByName("Isim")->asString(), QString("Berk"));
        // Dropping the list index under the open table is not a failure: the next refresh still
        // takes in Dan.
        tt.sql("Veri.db", {"DROP INDEX Veri_list", "INSERT INTO Veri (Isim) VALUES ('Dan')"});
        t->refresh();
        QCOMPARE(t->recordCount(), 4);
        QCOMPARE(t->viewName(3), QString("Dan"));
        QCOMPARE(t->fieldByName("Isim")->asString(), QString("Berk"));
    }

    // Row 1 is replaced outside by another row with Id 1 named Veli. The delete must not remove it
    // even though the id matches.
    void deleteOfARowChangedElsewhere() {
        TempTables tt;
        tt.addCustomers({"Ali", "Berk"});
        auto t = tt.customers();
        QCOMPARE(t->fieldByName("Isim")->asString(), QString("Ali"));
        tt.sql("Veri.db",
               {"DELETE FROM Veri WHERE Id = 1", "INSERT INTO Veri (Id, Isim) VALUES (1, 'Veli')"});
        // The refusal leaves both stored rows and shows the new version on the card.
        QVERIFY_THROWS_EXCEPTION(TableError, t->deleteRecord());
        QCOMPARE(tt.storedNames(), (QStringList{"Veli", "Berk"}));
        // What is stored now shows, for the user to decide again.
        QCOMPARE(t->fieldByName("Isim")->asString(), QString("Veli"));
    }

    // A foreign-made table whose trigger drops inserts: the new customer is not reported stored.
    void insertThatStorageDropped() {
        // The trigger discards every insert without an error. On the server a plpgsql BEFORE
        // trigger returns NULL; in the file, RAISE(IGNORE) does the same.
        TempTables tt;
        if (tt.onServer())
            tt.sql("Veri.db", {"CREATE FUNCTION drop_all() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$ BEGIN RETURN NULL; END $$",
                               "CREATE TRIGGER drop_all BEFORE INSERT ON Veri FOR EACH ROW "
                               "EXECUTE FUNCTION drop_all()"});
        else
            tt.sql("Veri.db", {"CREATE TRIGGER drop_all BEFORE INSERT ON Veri "
                               "BEGIN SELECT RAISE(IGNORE); END"});
        auto t = tt.customers();
        t->append();
        t->fieldByName("Isim")->setAsString("Kerem");
        // The post must notice that no row was stored, raise TableError, and leave the record in
        // insert.
        QVERIFY_THROWS_EXCEPTION(TableError, t->post());
        QCOMPARE(t->state(), Dataset::State::Insert);
        QCOMPARE(tt.storedNames(), QStringList());
    }

    // A restore or a deleted folder while the program runs: the save says so.
    void tableFileReplaced() {
        // Skipped on the server: this is about the file being swapped out.
        FILES_ONLY("the table file replaced");
        TempTables tt;
        tt.addCustomers({"Ali"});
        auto t = tt.customers();
        // Rename then copy puts a different file at the same path while the table still holds the
        // old one open.
        QVERIFY(QFile::rename(tt.path("Veri.db"), tt.path("Eski.db")));
        QVERIFY(QFile::copy(tt.path("Eski.db"), tt.path("Veri.db")));
        t->edit();
        t->fieldByName("Tel1")->setAsString("1");
        try {
            t->post();
            QFAIL("the save went through");
        } catch (const TableError& e) {
            // Only part of the message is checked, since the rest is built from the table name and
            // path.
            QVERIFY2(e.message().contains("tablo dosyası program açıkken değiştirildi ya da "
                                          "silindi; programı yeniden başlatın"),
                     qPrintable(e.message()));
        }
    }

    // Skipped on the server: this relies on the file's journal. The child posts, then starts an
    // unposted edit and is killed with SIGKILL mid-edit; the test checks only the posted record's
    // count, Isim and Ucret.
    void postSurvivesKill() {
        FILES_ONLY("the file's journal");
        TempTables tt;
        QProcess child;
        child.start(qEnvironmentVariable("RAVIK_BIN_DIR") + "/post_and_wait",
                    {tt.dir.path(), "Kerem Güneş"});
        QVERIFY(child.waitForStarted());
        // The child prints "posted" only after post returned, so the kill always comes after the
        // post.
        QVERIFY(child.waitForReadyRead(20000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("posted"));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());
        auto t = tt.customers();
        QCOMPARE(t->recordCount(), 1);
        QCOMPARE(t->fieldByName("Isim")->asString(), QString("Kerem Güneş"));
        QCOMPARE(t->fieldByName("Ucret")->asFloat(), 75.0);
    }
};

// No GUI is needed; QTEST_GUILESS_MAIN builds a QCoreApplication, which the table's timers and
// events run on.
QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
