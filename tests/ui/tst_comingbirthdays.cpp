// The coming birthdays window.
#include "ListFixture.h"

#include "text/ActiveSettings.h"
#include "text/Clock.h"
#include "ui/ComingBirthdaysWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace ravik;

namespace {

// Customers as "Name|birthday|Tel1|Tel2"; "-" or a missing part is none, except that Tel1
// defaults to "tel <Name>".
void addCustomers(const UiTables& tt, const QStringList& rows) {
    // Builds one INSERT into Veri per row and passes all of them to Veri.db in a single tt.sql
    // call after the loop.
    QStringList sql;
    // Only the exact text "-" becomes SQL NULL; any other part, empty included, is wrapped in
    // single quotes as it stands. So "Hak|1980" stores the birthday '1980' and "Cem|21.12" stores
    // '21.12'.
    const auto value = [](const QString& v) { return v == "-" ? QString("NULL") : "'" + v + "'"; };
    for (const QString& r : rows) {
        // QString::section gives an empty string for a part past the end. For "Gül|-", the Tel1
        // part is empty, so Tel1 becomes 'tel Gül', and the missing Tel2 is turned into "-" and
        // stored as NULL.
        const QString name = r.section('|', 0, 0);
        const QString tel1 = r.section('|', 2, 2);
        sql << QString("INSERT INTO Veri (Isim, DogumGunu, Tel1, Tel2) VALUES (%1, %2, %3, %4)")
                   .arg(value(name), value(r.section('|', 1, 1)),
                        value(tel1.isEmpty() ? "tel " + name : tel1),
                        value(r.section('|', 3, 3).isEmpty() ? "-" : r.section('|', 3, 3)));
    }
    tt.sql("Veri.db", sql);
}

// The list with its number of days.
struct Open : OpenList<ComingBirthdaysWindow> {
    // Looked up by object name in the list window. findChild returns nullptr if no spin box of
    // that name exists.
    QSpinBox* days;
    explicit Open(const UiTables& tt)
        : OpenList(tt), days(list.findChild<QSpinBox*>("SpinEdit1")) {}
};

} // namespace

// Each test fills its own UiTables, sets a fixed today through Clock and opens the birthday list
// through the main window. The expected rows read "date|when|name|phone|age".
class TestComingBirthdaysWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(config_.isValid());
        // Points user-scope INI settings at the temporary directory, so the remembered day count
        // is written there. settingsFile() builds its path from this directory.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config_.path());
    }
    void init() {
        setActiveFormat(FormatSettings::turkish());
        // Removing the file before every test makes each window start from the default day count.
        // daysRemembered relies on this to see 30.
        QFile::remove(settingsFile());
    }
    // An invalid date is handed back to Clock so that no fixed today carries over into the next
    // test.
    void cleanup() { Clock::setToday(QDate()); }

    void list_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("customers");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("foot");
        // Today is 20.12.2026 and the window is 30 days, so 18.01.2027 (29 days on) is shown and
        // Fil's 19.01 (30 days on) is not. Dan's 19.12 is already past. Ages follow the birth
        // year: Ali 2026−1980=46, Jale "85" gives 2027−1985=42. Cem has no year and gets no age.
        // Gül, Hak, Ilk and Kaan are left out, and the footer counts three of them as unreadable.
        QTest::newRow("across the year end, unreadable texts counted")
            << QDate(2026, 12, 20) << 30
            << QStringList{"Ali|20.12.1980|0555 111 22 33",
                           "Berk|02.01.1990|-|0216 444 55 66",
                           "Cem|21.12",
                           "Dan|19.12.1980",
                           "Eda|18.01.2001",
                           "Fil|19.01.2001",
                           "Gül|-",
                           "Hak|1980",
                           "Ilk|31.02.1980",
                           "Jale|2.1.85",
                           "Kaan|  .  .    "}
            << QStringList{"20.12.2026|bugün|Ali|0555 111 22 33|46",
                           "21.12.2026|yarın|Cem|tel Cem|",
                           "02.01.2027|13 gün sonra|Berk|0216 444 55 66|37",
                           "02.01.2027|13 gün sonra|Jale|tel Jale|42",
                           "18.01.2027|29 gün sonra|Eda|tel Eda|26"}
            << "5 müşteri; tarih olarak okunamayan 3 doğum günü listede yok.";
        // Shared by the next two rows, so the same birthdays are seen in a common year and in a
        // leap year.
        const QStringList february{"Ali|29.02.1980", "Berk|28.02.1990", "Cem|01.03.1970"};
        // 2027 has no 29 February, so Ali's birthday falls on 28.02, 8 days after 20.02, beside
        // Berk. Age 2027−1980=47.
        QTest::newRow("29 February in a common year: on the 28th")
            << QDate(2027, 2, 20) << 30 << february
            << QStringList{"28.02.2027|8 gün sonra|Ali|tel Ali|47",
                           "28.02.2027|8 gün sonra|Berk|tel Berk|37",
                           "01.03.2027|9 gün sonra|Cem|tel Cem|57"}
            << "3 müşteri.";
        // In 2028, 28.02 is 8 days away, 29.02 is 9 and 01.03 is 10, so Ali now sorts between Berk
        // and Cem.
        QTest::newRow("29 February in a leap year")
            << QDate(2028, 2, 20) << 30 << february
            << QStringList{"28.02.2028|8 gün sonra|Berk|tel Berk|38",
                           "29.02.2028|9 gün sonra|Ali|tel Ali|48",
                           "01.03.2028|10 gün sonra|Cem|tel Cem|58"}
            << "3 müşteri.";
        // As the birthday box stores a day and month told without a year: no age.
        QTest::newRow("no year told, 29 February in a common year")
            << QDate(2027, 2, 20) << 30 << QStringList{"Ali|29.02.    ", "Berk|03.03.    "}
            << QStringList{"28.02.2027|8 gün sonra|Ali|tel Ali|",
                           "03.03.2027|11 gün sonra|Berk|tel Berk|"}
            << "2 müşteri.";
        // A day count of 1 covers only offset 0: Ali's today is listed, Berk's tomorrow is not.
        QTest::newRow("one day: today only")
            << QDate(2026, 6, 15) << 1 << QStringList{"Ali|15.06.1980", "Berk|16.06.1980"}
            << QStringList{"15.06.2026|bugün|Ali|tel Ali|46"} << "1 müşteri.";
        // A birth year after today still gives a date this year, 20.06.2026, 5 days on, but the
        // age is left blank rather than made negative.
        QTest::newRow("a future year turns no age")
            << QDate(2026, 6, 15) << 30 << QStringList{"Ali|20.06.2030"}
            << QStringList{"20.06.2026|5 gün sonra|Ali|tel Ali|"} << "1 müşteri.";
        // An empty table gives no rows and the footer "0 müşteri." with nothing unreadable.
        QTest::newRow("empty table")
            << QDate(2026, 6, 15) << 30 << QStringList{} << QStringList{} << "0 müşteri.";
    }

    void list() {
        QFETCH(QDate, today);
        QFETCH(int, days);
        QFETCH(QStringList, customers);
        Clock::setToday(today);
        UiTables tt;
        addCustomers(tt, customers);
        Open w(tt);
        // The day count is set before the list is opened, so the listing uses the row's value
        // rather than the remembered one.
        w.days->setValue(days);
        w.mainWindow.showComingBirthdays();
        QVERIFY(w.list.isVisible());
        QFETCH(QStringList, rows);
        QCOMPARE(w.rows(), rows);
        QFETCH(QString, foot);
        QCOMPARE(w.foot(), foot);
        // Only the first data row holds unreadable birthdays: its footer names 3 and the window's
        // own count must agree. All other rows expect 0.
        QCOMPARE(w.list.unreadable(), foot.contains("okunamayan 3") ? 3 : 0);
        // No error dialog may have been shown while the list was built.
        QCOMPARE(shownErrors(), QStringList{});
    }

    // Only the customers the search box lets through, as in every walk.
    void followsTheSearch() {
        // The search box "Edit1" filters the list by more than the name.
        Clock::setToday(QDate(2026, 6, 15));
        UiTables tt;
        // Only Bora gets an explicit Tel1; the others get "tel <Name>" numbers, which do not
        // contain "532".
        addCustomers(tt, {"Ali|16.06.1980", "Berk|17.06.1980", "Bora|18.06.1980|0532 111"});
        Open w(tt);
        w.mainWindow.findChild<QLineEdit*>("Edit1")->setText("b");
        w.mainWindow.showComingBirthdays();
        QCOMPARE(w.rows().size(), 2);
        // The window is hidden so the next call opens it again under the new search text.
        w.list.hide();
        w.mainWindow.findChild<QLineEdit*>("Edit1")->setText("532");
        w.mainWindow.showComingBirthdays();
        // "532" matches only Bora's Tel1 "0532 111". 18.06 is 3 days after 15.06, and 2026−1980
        // gives age 46.
        QCOMPARE(w.rows(), QStringList{"18.06.2026|3 gün sonra|Bora|0532 111|46"});
    }

    // A customer being added is stored first and listed.
    void pendingEditIsStoredFirst() {
        Clock::setToday(QDate(2026, 6, 15));
        UiTables tt;
        addCustomers(tt, {"Ali|16.06.1980"});
        Open w(tt);
        // A new customer is begun and filled in but not saved before the list is asked for.
        w.mainWindow.addCustomer();
        w.mainWindow.customers()->fieldByName("Isim")->setAsString("Yeni");
        w.mainWindow.customers()->fieldByName("DogumGunu")->setAsString("15.06.2000");
        w.mainWindow.showComingBirthdays();
        // Showing the list posts the pending record: the dataset is back in Browse. The new
        // customer heads the list with birthday today, an empty Tel1 and age 2026−2000=26.
        QCOMPARE(w.mainWindow.customers()->state(), Dataset::State::Browse);
        QCOMPARE(w.rows().value(0), QString("15.06.2026|bugün|Yeni||26"));
    }

    // Enter, a double-click or "Git" in the real modal window: the customer becomes current in
    // the main window and the window closes. Return in the number box only takes the number.
    void goToCustomer_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter") << "enter";
        QTest::newRow("double-click") << "double";
        QTest::newRow("Git") << "button";
    }

    void goToCustomer() {
        QFETCH(QString, how);
        Clock::setToday(QDate(2026, 6, 15));
        UiTables tt;
        addCustomers(
            tt, {"Ali|20.06.1980", "Berk|16.06.1980", "Cem|-", "Dan|17.06.1980", "Eda|01.01.1980"});
        Open w(tt);
        // With no modal runner set, the list runs as a real modal dialog and blocks
        // showComingBirthdays, so the test acts from a timer inside that dialog's event loop.
        Prompts::instance().modalRunner = nullptr;
        QStringList seen;
        // Polls every 10 ms until the list has become the active modal widget.
        QTimer driver;
        driver.setInterval(10);
        connect(&driver, &QTimer::timeout, &driver, [&] {
            if (QApplication::activeModalWidget() != &w.list)
                return;
            // Stopping at once makes the steps below run only once.
            driver.stop();
            // Return in the number box: a new number, the window stays.
            w.days->setFocus();
            w.days->selectAll();
            // "4" replaces the selected 30. With four days (offsets 0 to 3), Berk 16.06 and Dan
            // 17.06 stay, Ali 20.06 (5 days) drops out, and Cem and Eda are out of range. Hence
            // the expected "1","2".
            QTest::keyClicks(w.days, "4");
            QTest::keyClick(w.days, Qt::Key_Return);
            seen << QString::number(w.list.isVisible()) << QString::number(w.rows().size());
            // The second row, Dan.
            w.view->setFocus();
            // Row 1 is Dan, after Berk's earlier date. Column 2 is the name column.
            w.view->setCurrentIndex(w.view->model()->index(1, 2));
            if (how == "enter") {
                QTest::keyClick(w.view, Qt::Key_Return);
            } else if (how == "double") {
                const QPoint at = w.view->visualRect(w.view->currentIndex()).center();
                // A single click on the cell comes before the double-click, as a real user's
                // would.
                QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(w.view->viewport(), Qt::LeftButton, {}, at);
            } else {
                QTest::mouseClick(w.list.findChild<QPushButton*>("Button1"), Qt::LeftButton);
            }
            // Should the window stay open, the test fails instead of waiting for ever.
            QTimer::singleShot(3000, &w.list, [&w] { w.list.reject(); });
        });
        driver.start();
        // Returns only when the dialog has closed, whether by the chosen action or by the 3-second
        // reject.
        w.mainWindow.showComingBirthdays();
        // Return in the spin box left the window visible with two rows.
        QCOMPARE(seen, (QStringList{"1", "2"}));
        QVERIFY(!w.list.isVisible());
        QCOMPARE(w.current(), QString("Dan"));
        // Customers were inserted as Ali, Berk, Cem, Dan, Eda, so Dan is record number 4.
        QCOMPARE(w.mainWindow.customers()->recNo(), 4);
        QCOMPARE(shownErrors(), QStringList{});
    }

    // The day count is kept in the INI file under "YaklasanDogumGunleri/Gun" and read back when
    // the next window opens.
    void daysRemembered() {
        Clock::setToday(QDate(2026, 6, 15));
        UiTables tt;
        {
            Open w(tt);
            // With no settings file (removed in init), the box starts at 30.
            QCOMPARE(w.days->value(), 30);
            w.days->setValue(45);
        }
        // The window built in the block above is gone by now, and the file holds the 45 it was
        // given.
        QCOMPARE(QSettings(settingsFile(), QSettings::IniFormat)
                     .value("YaklasanDogumGunleri/Gun")
                     .toInt(),
                 45);
        {
            Open w(tt);
            QCOMPARE(w.days->value(), 45);
        }
        // A value the box cannot take falls back to 30.
        QSettings(settingsFile(), QSettings::IniFormat).setValue("YaklasanDogumGunleri/Gun", "x");
        Open w(tt);
        QCOMPARE(w.days->value(), 30);
    }

private:
    // QSettings with INI format and user scope places the file at
    // <path>/<organisation>/<application>.ini under the directory set in initTestCase.
    QString settingsFile() const { return config_.filePath("RavikPro/RavikPro.ini"); }
    // Created with the test object; initTestCase checks it before anything uses it.
    QTemporaryDir config_;
};

QTEST_MAIN(TestComingBirthdaysWindow)
#include "tst_comingbirthdays.moc"
