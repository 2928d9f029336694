// The birthday scan and the reminder window: real modal reminders, closed by a timer.
#include "UiFixture.h"

#include "text/ActiveSettings.h"
#include "text/Clock.h"
#include "ui/Application.h"
#include "ui/ReminderWindow.h"

#include "ui/MainWindow.h"
#include "ui/controls/DBEdit.h"
#include "ui/controls/DBImage.h"
#include "ui/controls/DBText.h"
#include <functional>
#include <utility>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace ravik;

namespace {

// What one reminder showed, read while it was open.
struct Seen {
    // Filled by the closer from the reminder's labels Label2, Label3, Label4 and DBText3, in that
    // order; scan() joins the first three as "name|birthday|days" to compare with its expected
    // rows.
    QString name, birthday, days, tel;
    QSize picture;
    // The customers dataset's controlsDisabled() while the reminder was open; scan() requires it
    // true for every reminder, and false once the scan ends.
    bool frozen = false;
    QString mainShows; // the main window's name box
    // Read while the reminder is open; firstShowingRemindsBeforeTheMainWindow expects false
    // because the reminders come before the main window first shows.
    bool mainVisible = false;
};

// The main window and its reminder window; each reminder is read and closed with OK.
struct Scan {
    // Declared before reminder so it is constructed first and its address can be handed to the
    // reminder; destruction runs in reverse, so the reminder goes before the main window.
    MainWindow mainWindow;
    ReminderWindow reminder;
    // One entry per reminder closed, in the order the reminders appeared.
    QList<Seen> seen;
    // Polls every 5 ms; since each reminder runs a real modal loop, this timer is what reads and
    // closes it from inside that loop, or the scan would wait forever.
    QTimer closer;
    // Runs while the first reminder is open, before it is read.
    std::function<void()> duringFirst;

    explicit Scan(const UiTables& tt) : mainWindow(tt.dir.path()), reminder(&mainWindow) {
        // Cleared so reminders run their real modal loop; cleanup() clears it again after each
        // test.
        Prompts::instance().modalRunner = nullptr; // a real modal loop
        closer.setInterval(5);
        // The timer is the connection's context, so the handler goes with the timer, which is
        // destroyed before the windows.
        QObject::connect(&closer, &QTimer::timeout, &closer, [this] {
            // Any tick while the reminder is not the active modal widget, such as before the click
            // or between two reminders, returns without touching anything.
            if (QApplication::activeModalWidget() != &reminder)
                return;
            // std::exchange empties duringFirst before the old function runs, so the hook runs
            // once, on the first reminder, while it is still open and not yet read.
            if (duringFirst)
                std::exchange(duringFirst, nullptr)();
            // Looks the label up by object name each time, so the text is what that reminder shows
            // right now.
            const auto text = [this](const char* name) {
                return reminder.findChild<QLabel*>(name)->text();
            };
            // The initializer follows Seen's field order: name, birthday, days, tel, picture size,
            // frozen, the main window's DBEdit1 text, main window visibility.
            seen.append({text("Label2"), text("Label3"), text("Label4"), text("DBText3"),
                         reminder.findChild<DBImage*>("DBImage1")->picture().size(),
                         mainWindow.customers()->controlsDisabled(),
                         mainWindow.findChild<DBEdit*>("DBEdit1")->text(), mainWindow.isVisible()});
            // Clicking OK closes the reminder and hands control back to the scan, which may open
            // the next one on a later tick.
            QTest::mouseClick(reminder.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        });
        // Started here and runs for the whole life of the Scan, so reminders opened by
        // showFirstTime are caught too.
        closer.start();
    }
    ~Scan() {
        // Both windows are hidden before the members are destroyed, so no open window outlives the
        // test body.
        reminder.hide();
        mainWindow.hide();
    }
    // "Kimin Doğum Günü?", as a click: an error reaches the error display.
    void click() {
        // A real click rather than a direct call, so an error raised by the scan goes to the
        // window's error display where shownErrors() finds it.
        QTest::mouseClick(mainWindow.findChild<QToolButton*>("SpeedButton8"), Qt::LeftButton);
    }
    QStringList names() const {
        QStringList n;
        for (const Seen& s : seen)
            n << s.name;
        return n;
    }
    // The name on the dataset's current record: after a full walk the last row, after an
    // unreadable text the first such row.
    QString current() const { return mainWindow.customers()->fieldByName("Isim")->asString(); }
};

// Customers as "Name|birthday text" (a text "-" is none), Tel1 "tel <Name>".
void addCustomers(const UiTables& tt, const QStringList& rows) {
    QStringList sql;
    for (const QString& r : rows) {
        // section('|', 1) keeps everything after the first '|' untouched, blanks included;
        // "Ali|15.06.1980" gives "Ali" and "15.06.1980".
        const QString name = r.section('|', 0, 0), born = r.section('|', 1);
        // arg(name, born) fills both %1 slots with the name, so "Ali|15.06.1980" becomes VALUES
        // ('Ali', 'tel Ali', '15.06.1980'), and "Cem|-" puts NULL in DogumGunu.
        sql << QString("INSERT INTO Veri (Isim, Tel1, DogumGunu) VALUES ('%1', 'tel %1', %2)")
                   .arg(name, born == "-" ? "NULL" : "'" + born + "'");
    }
    // All inserts go in one call, in row order, which is the table order the scan walks.
    tt.sql("Veri.db", sql);
}

// Sets Gun and Aktif on every row of Ayar; the file's rows stay in place, only those two columns
// change.
void setReminders(const UiTables& tt, const QVariant& gun, const QVariant& aktif) {
    // A null QVariant becomes SQL NULL, any other its text: 2.5 gives "2.5" and 1 gives "1".
    const auto value = [](const QVariant& v) { return v.isNull() ? "NULL" : v.toString(); };
    tt.sql("Ayar.db",
           {QString("UPDATE Ayar SET Gun = %1, Aktif = %2").arg(value(gun), value(aktif))});
}

} // namespace

class TestBirthday : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function: a fixed day, 15 June 2026, and the Turkish format, so day
    // counts print with a comma, as in "2,5".
    void init() {
        setActiveFormat(FormatSettings::turkish());
        Clock::setToday(QDate(2026, 6, 15));
    }
    void cleanup() {
        // An invalid QDate lifts the fixed day, so nothing leaks into later tests.
        Clock::setToday(QDate());
        Prompts::instance().modalRunner = nullptr;
    }

    // Each row lists the table, the expected reminders, the one error box expected (empty for
    // none) and where the cursor ends.
    void scan_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QVariant>("gun");
        QTest::addColumn<QStringList>("customers");
        QTest::addColumn<QStringList>("reminders"); // name|birthday text|days ahead
        QTest::addColumn<QString>("error");
        // After a clean walk the last row; after an unreadable birthday the first one unreadable;
        // when no walk is made the first row.
        QTest::addColumn<QString>("current"); // after the scan
        const QDate june15(2026, 6, 15);
        const QVariant none;
        // Only the exact day Gun ahead is reminded: 16.06 is one day off and skipped, and the NULL
        // birthday is passed over without any error.
        QTest::newRow("Gun 0: today, any year")
            << june15 << QVariant(0.0)
            << QStringList{"Ali|15.06.1980", "Berk|16.06.1980", "Cem|-", "Dan|15.06.2001"}
            << QStringList{"Ali|15.06.1980|0 Gün sonra!", "Dan|15.06.2001|0 Gün sonra!"} << ""
            << "Dan";
        // A NULL Gun behaves like 0, so only 15.06 is reminded.
        QTest::newRow("Gun empty reads as 0")
            << june15 << none << QStringList{"Ali|15.06.1980", "Berk|-"}
            << QStringList{"Ali|15.06.1980|0 Gün sonra!"} << ""
            << "Berk";
        // 30.12.2026 plus 3 days is 02.01.2027: the year rolls over, and 31.12, only one day
        // ahead, is not reminded.
        QTest::newRow("Gun 3 on 30 December: next year")
            << QDate(2026, 12, 30) << QVariant(3.0)
            << QStringList{"Ali|02.01.1980", "Berk|02.12.1980", "Cem|31.12.1980"}
            << QStringList{"Ali|02.01.1980|3 Gün sonra!"} << ""
            << "Cem";
        // 2.5 days lands on 17.06, not 18.06, while the label keeps the value as "2,5".
        QTest::newRow("Gun 2.5: the day after tomorrow")
            << june15 << QVariant(2.5) << QStringList{"Ali|17.06.1980", "Berk|18.06.1980"}
            << QStringList{"Ali|17.06.1980|2,5 Gün sonra!"} << ""
            << "Berk";
        // A negative Gun looks back: -1 from 15.06 gives 14.06.
        QTest::newRow("Gun -1: yesterday")
            << june15 << QVariant(-1.0) << QStringList{"Ali|14.06.1980", "Berk|13.06.1980"}
            << QStringList{"Ali|14.06.1980|-1 Gün sonra!"} << ""
            << "Berk";
        // -1.5 gives 13.06, not 14.06, so the fraction goes down: 2.5 to 2 and -1.5 to -2.
        QTest::newRow("Gun -1.5: the day before yesterday")
            << june15 << QVariant(-1.5) << QStringList{"Ali|14.06.1980", "Berk|13.06.1980"}
            << QStringList{"Berk|13.06.1980|-1,5 Gün sonra!"} << ""
            << "Berk";
        // 28.02.2028 plus 1 is 29.02.2028, a real day in this leap year, so 01.03 waits.
        QTest::newRow("29 February in a leap year")
            << QDate(2028, 2, 28) << QVariant(1.0)
            << QStringList{"Ali|29.02.1980", "Berk|01.03.1980"}
            << QStringList{"Ali|29.02.1980|1 Gün sonra!"} << ""
            << "Berk";
        // 28.02.2027 plus 1 is 01.03.2027; a 29.02 birthday is not moved onto 1 March.
        QTest::newRow("29 February in a common year")
            << QDate(2027, 2, 28) << QVariant(1.0)
            << QStringList{"Ali|29.02.1980", "Berk|01.03.1980"}
            << QStringList{"Berk|01.03.1980|1 Gün sonra!"} << ""
            << "Berk";
        // 27.02.2027 plus 1 is 28.02.2027, and in a common year the 29.02 birthday is kept on
        // 28.02, next to the real 28.02 one.
        QTest::newRow("29 February kept on 28 February in a common year")
            << QDate(2027, 2, 27) << QVariant(1.0)
            << QStringList{"Ali|29.02.1980", "Berk|28.02.1990", "Cem|01.03.1980"}
            << QStringList{"Ali|29.02.1980|1 Gün sonra!", "Berk|28.02.1990|1 Gün sonra!"} << ""
            << "Cem";
        // 27.02.2028 plus 1 is 28.02.2028; in a leap year 29.02 keeps its own day, so only 28.02
        // is reminded.
        QTest::newRow("28 February of a leap year: 29 February still to come")
            << QDate(2028, 2, 27) << QVariant(1.0)
            << QStringList{"Ali|29.02.1980", "Berk|28.02.1990", "Cem|01.03.1980"}
            << QStringList{"Berk|28.02.1990|1 Gün sonra!"} << ""
            << "Cem";
        // As the birthday box stores a day and month told without a year.
        QTest::newRow("no year told, 29 February in a common year")
            << QDate(2027, 2, 27) << QVariant(1.0)
            << QStringList{"Ali|29.02.    ", "Berk|28.02.    ", "Cem|01.03.    "}
            << QStringList{"Ali|29.02.    |1 Gün sonra!", "Berk|28.02.    |1 Gün sonra!"} << ""
            << "Cem";
        // Each of these texts reads as 2 January, and each reminder shows the text exactly as
        // stored.
        QTest::newRow("one-digit and blank-padded texts shown as stored")
            << QDate(2026, 1, 2) << QVariant(0.0)
            << QStringList{"Ali|2.1.1980", "Berk| 2. 1.1980", "Cem|02.01.80", "Dan|2.1"}
            << QStringList{"Ali|2.1.1980|0 Gün sonra!", "Berk| 2. 1.1980|0 Gün sonra!",
                           "Cem|02.01.80|0 Gün sonra!", "Dan|2.1|0 Gün sonra!"}
            << ""
            << "Dan";
        // Only day and month count, so birth years far back or ahead are matched like any other.
        QTest::newRow("years before 1900 and in the future")
            << june15 << QVariant(0.0)
            << QStringList{"Ali|15.06.1850", "Berk|15.06.0001", "Cem|15.06.2090"}
            << QStringList{"Ali|15.06.1850|0 Gün sonra!", "Berk|15.06.0001|0 Gün sonra!",
                           "Cem|15.06.2090|0 Gün sonra!"}
            << ""
            << "Cem";
        // Equal birthdays come in table order, not by name or year.
        QTest::newRow("same birthday: table order")
            << june15 << QVariant(0.0) << QStringList{"Zeki|15.06.1970", "Ali|15.06.1990"}
            << QStringList{"Zeki|15.06.1970|0 Gün sonra!", "Ali|15.06.1990|0 Gün sonra!"} << ""
            << "Ali";
        // Three unreadable texts, counting the blank-slot one: the box names the first and counts
        // the other two, the readable matches are all reminded, and the cursor stops on the first
        // unreadable row.
        QTest::newRow("unreadable texts between matches: all reminded, one box")
            << june15 << QVariant(0.0)
            << QStringList{"Ali|15.06.1980", "Bad|31.02.1980", "Cem|15.06.1970",
                           "Yil|1980",       "Bos|  .  .    ", "Eda|15.06.2000"}
            << QStringList{"Ali|15.06.1980|0 Gün sonra!", "Cem|15.06.1970|0 Gün sonra!",
                           "Eda|15.06.2000|0 Gün sonra!"}
            << "'31.02.1980' is not a valid date\nTarih olarak okunamayan 2 doğum günü daha var."
            << "Bad";
        // With just one unreadable text the message ends in a full stop and has no count line.
        QTest::newRow("one unreadable text")
            << june15 << QVariant(0.0) << QStringList{"Ali|1980", "Cem|15.06.1970"}
            << QStringList{"Cem|15.06.1970|0 Gün sonra!"} << "'1980' is not a valid date."
            << "Ali";
        // "x" and "32.01.1970" are both unreadable; the NULL birthday is not counted as one.
        QTest::newRow("two unreadable texts")
            << june15 << QVariant(0.0) << QStringList{"Ali|x", "Cem|32.01.1970", "Dan|-"}
            << QStringList{}
            << "'x' is not a valid date\nTarih olarak okunamayan 1 doğum günü daha var."
            << "Ali";
        // No rows: nothing shown, and the name reads empty because there is no record.
        QTest::newRow("empty table")
            << june15 << QVariant(0.0) << QStringList{} << QStringList{} << ""
            << "";
        // 3e6 days ahead falls past the year 9999, so the scan stops before any row; the message
        // prints the value as "3000000".
        QTest::newRow("beyond the year 9999: no walk")
            << june15 << QVariant(3e6) << QStringList{"Ali|15.06.1980", "Berk|15.06.1980"}
            << QStringList{} << "Bugünden 3000000 gün sonrası 1 ile 9999 yılları arasında değil."
            << "Ali";
        // The same check below the year 1; the message prints the fraction with a comma.
        QTest::newRow("before the year 1: no walk")
            << june15 << QVariant(-740000.5) << QStringList{"Ali|15.06.1980", "Berk|-"}
            << QStringList{} << "Bugünden -740000,5 gün sonrası 1 ile 9999 yılları arasında değil."
            << "Ali";
    }

    void scan() {
        QFETCH(QDate, today);
        QFETCH(QVariant, gun);
        QFETCH(QStringList, customers);
        // Overrides init()'s day with the row's own, before the tables and window exist.
        Clock::setToday(today);
        UiTables tt;
        // Aktif 1 turns the reminders on with the row's Gun.
        setReminders(tt, gun, 1);
        addCustomers(tt, customers);
        // Built after the rows are written, so the window opens on them.
        Scan s(tt);
        s.mainWindow.show();
        s.click();

        QFETCH(QStringList, reminders);
        QStringList shown;
        for (const Seen& r : s.seen) {
            shown << r.name + "|" + r.birthday + "|" + r.days;
            // The tel label must match the reminded name, which shows the dataset stood on that
            // customer while the reminder was open.
            QCOMPARE(r.tel, "tel " + r.name); // the customer the walk stands on
            QVERIFY(r.frozen);
        }
        QCOMPARE(shown, reminders);
        QFETCH(QString, error);
        // Expects one error box with the row's text, or none when the text is empty.
        QCOMPARE(shownErrors(), error.isEmpty() ? QStringList{} : QStringList{error});
        QFETCH(QString, current);
        QCOMPARE(s.current(), current);
        // Once the scan ends the controls work again and the name box shows the current record.
        QVERIFY(!s.mainWindow.customers()->controlsDisabled());
        QCOMPARE(s.mainWindow.findChild<DBEdit*>("DBEdit1")->text(),
                 current); // released, refreshed
    }

    // The scan judges the texts the view gathered: edits made in the program, another program's
    // changes and a text too long to keep in the view are all seen, in table order.
    void scanSeesChangesSinceOpening() {
        UiTables tt;
        // The last text pads each part with blanks; it is still read as 15 June.
        addCustomers(tt, {"Ali|01.01.1980", "Berk|15.06.1980", "Cem|01.01.1980", "Dan|15.06.1990",
                          "Uzun|   15.   06.   1980"});
        Scan s(tt);
        s.mainWindow.show();
        Dataset* t = s.mainWindow.customers();
        // The first row gets today's birthday inside the program, so it is now reminded.
        t->first();
        t->edit();
        t->fieldByName("DogumGunu")->setAsString("15.06.1985");
        t->post();
        // A new last row with today's birthday, reminded last in table order.
        t->append();
        t->fieldByName("Isim")->setAsString("Yeni");
        t->fieldByName("Tel1")->setAsString("tel Yeni");
        t->fieldByName("DogumGunu")->setAsString("15.06.2000");
        t->post();
        // Done behind the view: the second row moves to tomorrow, the third to today, and the
        // fourth is deleted.
        tt.sql("Veri.db", {"UPDATE Veri SET DogumGunu = '16.06.1980' WHERE Isim = 'Berk'",
                           "UPDATE Veri SET DogumGunu = '15.06.1970' WHERE Isim = 'Cem'",
                           "DELETE FROM Veri WHERE Isim = 'Dan'"});
        s.click();
        // The second and the deleted fourth are not reminded; the changed third is.
        QCOMPARE(s.names(), (QStringList{"Ali", "Cem", "Uzun", "Yeni"}));
        for (const Seen& r : std::as_const(s.seen))
            QCOMPARE(r.tel, "tel " + r.name);
        QCOMPARE(shownErrors(), QStringList{});
        // The walk ends on the appended row, the last in the table.
        QCOMPARE(s.current(), QString("Yeni"));
    }

    // Another program's changes taken in while a reminder is open (the main window activated
    // meanwhile): the scan goes on over the table as it is now, after the customer reminded.
    void scanFollowsChangesWhileAReminderIsOpen() {
        UiTables tt;
        addCustomers(tt, {"Ali|15.06.1980", "Berk|01.01.1980", "Cem|15.06.1990"});
        Scan s(tt);
        s.mainWindow.show();
        // While the first reminder is open: the second row moves to today, the third away, a new
        // row with today's birthday is added, and the first row moves away.
        s.duringFirst = [&] {
            tt.sql("Veri.db",
                   {"UPDATE Veri SET DogumGunu = '15.06.1999' WHERE Isim = 'Berk'",
                    "UPDATE Veri SET DogumGunu = '01.01.1990' WHERE Isim = 'Cem'",
                    "INSERT INTO Veri (Isim, Tel1, DogumGunu) VALUES ('Dan', 'tel Dan', "
                    "'15.06.2001')",
                    "UPDATE Veri SET DogumGunu = '01.01.1980', Isim = 'Ali' WHERE Isim = 'Ali'"});
            // Stands in for the main window being activated, which makes the view read the table
            // again.
            s.mainWindow.customers()->refresh();
        };
        s.click();
        // The scan goes on after the first row over the table as now stored: the second and the
        // new row are reminded, the third is not.
        QCOMPARE(s.names(), (QStringList{"Ali", "Berk", "Dan"}));
        QCOMPARE(shownErrors(), QStringList{});
    }

    // Customers deleted by another program while a reminder is open, before the view looked
    // again: one far down the list and one read ahead with the first. Neither is reminded.
    void scanSkipsCustomersDeletedMeanwhile() {
        UiTables tt;
        QStringList customers{"Ali|15.06.1980", "Yakın|15.06.1985"};
        // 200 rows with a birthday that never matches put the next match far down the list.
        for (int i = 0; i < 200; ++i)
            customers << QString("Müşteri %1|01.01.1980").arg(i);
        customers << "Uzak|15.06.1990"
                  << "Son|15.06.2000";
        addCustomers(tt, customers);
        Scan s(tt);
        s.mainWindow.show();
        s.duringFirst = [&] {
            // Both deleted while the first reminder is open, with no refresh of the view.
            tt.sql("Veri.db", {"DELETE FROM Veri WHERE Isim IN ('Yakın', 'Uzak')"});
        };
        s.click();
        // Neither deleted row is reminded, whether read ahead with the first row or far down the
        // list.
        QCOMPARE(s.names(), (QStringList{"Ali", "Son"}));
        QCOMPARE(shownErrors(), QStringList{});
    }

    void frozenMainWindowAndLiveReminder() {
        UiTables tt;
        // The "?" in the second insert takes the bytes of a 30 by 40 picture; the last row has no
        // birthday, which is no error.
        tt.sql("Veri.db",
               {"INSERT INTO Veri (Isim, Tel1, DogumGunu) VALUES ('Ali', '0555', '01.01.1980')",
                "INSERT INTO Veri (Isim, Tel1, DogumGunu, Resim) VALUES ('Berk', '0216', "
                "'15.06.1980', ?)",
                "INSERT INTO Veri (Isim, Tel1, DogumGunu) VALUES ('Cem', '0312', '15.06.1990')",
                "INSERT INTO Veri (Isim) VALUES ('Dan')"},
               bitmapBytes({30, 40}));
        Scan s(tt);
        s.mainWindow.show();
        s.click();
        // The second and third rows are reminded; each reminder's picture follows its own
        // customer.
        QCOMPARE(s.seen.size(), 2);
        QCOMPARE(s.seen[0].tel, QString("0216"));
        QCOMPARE(s.seen[0].picture, QSize(30, 40));
        QCOMPARE(s.seen[1].tel, QString("0312"));
        QVERIFY(s.seen[1].picture.isNull());
        // The main window kept showing the customer it showed before the scan.
        QCOMPARE(s.seen[0].mainShows, QString("Ali"));
        QCOMPARE(s.seen[1].mainShows, QString("Ali"));
        // After the walk the window shows the last of the four rows, recNo 4, counting from 1.
        QCOMPARE(s.mainWindow.findChild<DBEdit*>("DBEdit1")->text(), QString("Dan"));
        QCOMPARE(s.mainWindow.customers()->recNo(), 4);
        QCOMPARE(shownErrors(), QStringList{});
    }

    void remindersOffLeaveNoTrace_data() {
        // Each row turns the reminders off another way: Aktif 0, Aktif NULL, or no settings row at
        // all.
        QTest::addColumn<QString>("settings");
        QTest::newRow("Aktif false") << "UPDATE Ayar SET Aktif = 0";
        QTest::newRow("Aktif empty") << "UPDATE Ayar SET Aktif = NULL";
        QTest::newRow("no settings row") << "DELETE FROM Ayar";
    }

    void remindersOffLeaveNoTrace() {
        QFETCH(QString, settings);
        UiTables tt;
        tt.sql("Ayar.db", {settings});
        addCustomers(tt, {"Ali|15.06.1980", "Berk|15.06.1980", "Cem|x"});
        Scan s(tt);
        s.mainWindow.show();
        // On the second row, one letter typed into the name box puts the dataset in Edit.
        s.mainWindow.customers()->next();
        auto* name = s.mainWindow.findChild<DBEdit*>("DBEdit1");
        name->setFocus();
        QTest::keyClicks(name, "x");
        QCOMPARE(s.mainWindow.customers()->state(), Dataset::State::Edit);
        // With reminders off nothing must happen, not even the error for the unreadable third row.
        s.click();
        QCOMPARE(s.seen.size(), 0);
        QCOMPARE(Prompts::instance().takeAsked().size(), 0);
        QCOMPARE(s.mainWindow.customers()->state(), Dataset::State::Edit);
        QCOMPARE(s.mainWindow.customers()->recNo(), 2);
        // The typed letter is still pending in the box, on the same record.
        QCOMPARE(name->text(), QString("Berkx"));
        s.mainWindow.customers()->cancel();
        // Cancelled, the names stored on disk are as first written.
        QCOMPARE(tt.storedNames(), (QStringList{"Ali", "Berk", "Cem"}));
    }

    void pendingEditEndsFirst_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("reminded");
        // Each row: what is done before the click, the names stored afterwards, and the customers
        // reminded.
        QTest::newRow("new customer with a typed name stored")
            << "append" << QStringList{"Ali", "Cem", "Zeynep"} << QStringList{"Ali"};
        QTest::newRow("untouched new customer dropped")
            << "append untouched" << QStringList{"Ali", "Cem"} << QStringList{"Ali"};
        QTest::newRow("changed customer stored")
            << "edit" << QStringList{"AliZeynep", "Cem"} << QStringList{"AliZeynep"};
    }

    void pendingEditEndsFirst() {
        QFETCH(QString, action);
        UiTables tt;
        addCustomers(tt, {"Ali|15.06.1980", "Cem|01.01.1980"});
        Scan s(tt);
        s.mainWindow.show();
        // Waits until the window is exposed so focus and typed keys reach the name box.
        QVERIFY(QTest::qWaitForWindowExposed(&s.mainWindow));
        // The name box has the focus, as after a click into it.
        auto* name = s.mainWindow.findChild<DBEdit*>("DBEdit1");
        name->setFocus();
        if (action.startsWith("append"))
            s.mainWindow.addCustomer();
        if (action != "append untouched") {
            // Puts the cursor after any text, so the letters are added to the end: "Ali" becomes
            // "AliZeynep".
            name->end(false);
            QTest::keyClicks(name, "Zeynep"); // still in the box, not handed to the field
        }
        // The click must first store what is still in the box; an untouched new record is dropped,
        // not stored.
        s.click();
        QFETCH(QStringList, reminded);
        // The new customer has no birthday and is not reminded; the edited first row keeps 15.06
        // and is.
        QCOMPARE(s.names(), reminded);
        QCOMPARE(s.mainWindow.customers()->state(), Dataset::State::Browse);
        // The scan leaves the dataset browsing, and this button is then hidden.
        QCOMPARE(s.mainWindow.findChild<QToolButton*>("SpeedButton3")->isHidden(), true);
        QCOMPARE(shownErrors(), QStringList{});
        QFETCH(QStringList, stored);
        // The walk ends on the last stored row.
        QCOMPARE(s.current(), stored.last());
        // Closed before the names are read from the file.
        s.mainWindow.customers()->close();
        QCOMPARE(tt.storedNames(), stored);
    }

    void refusedStoreEndsTheScanBeforeTheWalk() {
        UiTables tt;
        addCustomers(tt, {"Ali|15.06.1980", "Berk|15.06.1980"});
        // The trigger aborts every UPDATE with "locked", so storing the pending edit fails.
        tt.sql("Veri.db", {"CREATE TRIGGER no BEFORE UPDATE ON Veri BEGIN SELECT "
                           "RAISE(ABORT, 'locked'); END"});
        Scan s(tt);
        s.mainWindow.show();
        s.mainWindow.customers()->next();
        s.mainWindow.customers()->edit();
        s.mainWindow.customers()->fieldByName("Isim")->setAsString("Berkay");
        // The failed store ends the scan before any reminder.
        s.click();
        const QStringList errors = shownErrors();
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].contains("locked"));
        QCOMPARE(s.seen.size(), 0);
        QVERIFY(!s.mainWindow.customers()->controlsDisabled());
        // Still in Edit, so what was typed is not lost.
        QCOMPARE(s.mainWindow.customers()->state(), Dataset::State::Edit);
    }

    void errorInTheWalkReleasesTheDisplay() {
        // A short date format whose slices are not two digits: the scan cannot compare.
        FormatSettings fs;
        // With this format "15.6.1980" yields the slice "6.", which is not a whole number; the
        // first row, 20.10.1980, is read without error.
        fs.shortDateFormat = "d.M.yyyy";
        setActiveFormat(fs);
        UiTables tt;
        addCustomers(tt, {"Ali|20.10.1980", "Berk|15.6.1980", "Cem|15.6.1990"});
        Scan s(tt);
        s.mainWindow.show();
        s.click();
        // The walk stops on the second row with this error, and no reminder is shown.
        QCOMPARE(shownErrors(), QStringList{"'6.' is not a valid integer value."});
        QCOMPARE(s.seen.size(), 0);
        // Even after an error in the walk the controls are enabled again and the display shows
        // where it stopped.
        QVERIFY(!s.mainWindow.customers()->controlsDisabled());
        QCOMPARE(s.current(), QString("Berk")); // where it stopped
        QCOMPARE(s.mainWindow.findChild<DBEdit*>("DBEdit1")->text(), QString("Berk"));
    }

    void filterHonoured() {
        UiTables tt;
        addCustomers(tt, {"Ali|15.06.1980", "Berk|15.06.1980", "ayşe|15.06.1990", "Can|-"});
        Scan s(tt);
        s.mainWindow.show();
        s.mainWindow.toggleSearchBox();
        // "A" keeps the names beginning with a or A: "Can" contains an "a" yet is left out, and so
        // is "Berk".
        s.mainWindow.findChild<QLineEdit*>("Edit1")->setText("A");
        s.click();
        // Only the filtered rows are walked; the cursor ends on the last of them.
        QCOMPARE(s.names(), (QStringList{"Ali", "ayşe"}));
        QCOMPARE(s.current(), QString("ayşe"));
        QCOMPARE(s.mainWindow.customers()->recordCount(), 2);
    }

    void firstShowingRemindsBeforeTheMainWindow() {
        UiTables tt;
        addCustomers(tt, {"Ali|15.06.1980", "Berk|-", "Cem|x"});
        Scan s(tt);
        // The first showing runs the scan before the main window appears, then shows it.
        s.mainWindow.showFirstTime();
        QCOMPARE(s.names(), QStringList{"Ali"});
        QVERIFY(!s.seen[0].mainVisible);
        QVERIFY(s.mainWindow.isVisible());
        // The error box came after the reminders; the customer to correct is on screen.
        QCOMPARE(shownErrors(), QStringList{"'x' is not a valid date."});
        QCOMPARE(s.current(), QString("Cem"));
    }

    // A picture the box cannot show is reported once per load: the hidden reminder window's box
    // reads nothing, and reports once when a reminder shows that customer.
    void undecodablePictureReportedOnce_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("reports");
        // Moving the main window onto the customer: its picture box reports once.
        QTest::newRow("moving to the customer") << "move" << 1;
        // Said once a run: the box itself goes on saying it.
        QTest::newRow("Resim Sil, then Vazgeç") << "delete and cancel" << 0;
        // The reminder, then not again by the main window's box when the walk ends on him.
        QTest::newRow("a reminder for the customer") << "remind" << 1;
    }
    void undecodablePictureReportedOnce() {
        QFETCH(QString, action);
        UiTables tt;
        // The first row has no picture so the window opens on it; the second gets bytes the
        // picture box cannot show.
        tt.sql("Veri.db",
               {"INSERT INTO Veri (Isim) VALUES ('Ali')",
                "INSERT INTO Veri (Isim, DogumGunu, Resim) VALUES ('Can', '15.06.1980', ?)"},
               QByteArray("\0\0\1\0\1\0\20\20\0\0 an icon, long enough to be read", 42));
        // Gun 0 with reminders on, and the second row's birthday is today.
        setReminders(tt, 0, 1);
        Scan scan(tt);
        // Opening reports nothing, not even from the hidden reminder window's box.
        QCOMPARE(shownErrors(), QStringList{});
        if (action == "move") {
            scan.mainWindow.customers()->next();
        } else if (action == "delete and cancel") {
            scan.mainWindow.customers()->next();
            // Drains the report from moving, so only what removing and cancelling add is counted.
            shownErrors();
            scan.mainWindow.removePicture();
            scan.mainWindow.cancelEditing();
        } else {
            scan.click();
            QCOMPARE(scan.names(), QStringList{"Can"});
        }
        // Compares the number of reports with the row's "reports" column.
        QTEST(int(shownErrors().size()), "reports");
        // In every case the main window's box is left with this description.
        QCOMPARE(scan.mainWindow.findChild<DBImage*>("DBImage1")->accessibleDescription(),
                 QString("Bu resim gösterilemiyor"));
    }

    void reminderWindow() {
        UiTables tt;
        MainWindow mainWindow(tt.dir.path());
        ReminderWindow reminder(&mainWindow);
        // A long negative text, so the label has to grow.
        reminder.daysLabel->setText("-1,5 Gün sonra!");
        reminder.show();
        QVERIFY(QTest::qWaitForWindowActive(&reminder));
        auto* ok = reminder.findChild<QPushButton*>("BitBtn1");
        QCOMPARE(reminder.focusWidget(), ok);
        QVERIFY(ok->isDefault());
        // The label grows to its size hint while its right edge stays at x 232.
        QCOMPARE(reminder.daysLabel->geometry().right() + 1, 233); // the right edge stays
        QCOMPARE(reminder.daysLabel->width(), reminder.daysLabel->sizeHint().width());
        // The reminder opens centred on its screen, within 10 pixels across and 20 down.
        const QRect screen = reminder.screen()->geometry();
        QVERIFY(qAbs(reminder.geometry().center().x() - screen.center().x()) <= 10);
        QVERIFY(qAbs(reminder.geometry().center().y() - screen.center().y()) <= 20);

        // Escape does not close it.
        QTest::keyClick(&reminder, Qt::Key_Escape);
        QVERIFY(reminder.isVisible());
        reminder.findChild<DBImage*>("DBImage1")->setFocus();
        // Return from the picture box presses the default OK button and closes it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!reminder.isVisible());

        // Later it comes back where it last stood; the close box closes it like OK.
        reminder.move(40, 30);
        reminder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reminder));
        QCOMPARE(reminder.pos(), QPoint(40, 30));
        // close() succeeds and hides it just as OK does.
        QVERIFY(reminder.close());
        QVERIFY(!reminder.isVisible());
        reminder.show();
        QCOMPARE(reminder.pos(), QPoint(40, 30));
        reminder.hide();
    }
};

int main(int argc, char** argv) {
    // A ravik::Application is built in place of QTEST_MAIN's application, then qExec runs every
    // slot.
    ravik::Application app;
    TestBirthday test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_birthday.moc"
