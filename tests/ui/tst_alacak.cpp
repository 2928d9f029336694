// The list of who owes the shop.
#include "UiFixture.h"

#include "text/ActiveSettings.h"
#include "ui/Alacak.h"
#include "ui/Menu.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace ravik;

namespace {

// Customers as "Name|Ucret|Alinan|IslemTarihi|Tel1|Tel2", the amounts and the date as SQL
// values (NULL, a number, or a quoted text another program stored); a missing part is NULL.
void addCustomers(const UiTables& tt, const QStringList& rows) {
    // Builds one INSERT per row and puts the parts into the SQL as written, so a quoted part is
    // stored as text and a bare one as a number.
    QStringList sql;
    for (const QString& r : rows) {
        QStringList v = r.split('|');
        // Pads to six parts, so "Cem|10|10" becomes Cem, 10, 10 and three empty parts, each of
        // which turns into NULL below.
        while (v.size() < 6)
            v << QString();
        for (QString& part : v)
            if (part.isEmpty())
                part = "NULL";
        sql << QString("INSERT INTO Veri (Isim, Ucret, Alinan, IslemTarihi, Tel1, Tel2) "
                       "VALUES ('%1', %2, %3, %4, %5, %6)")
                   .arg(v[0], v[1], v[2], v[3], v[4], v[5]);
    }
    tt.sql("Veri.db", sql);
}

// The main window and the list over it, shown without a modal loop.
struct Open {
    // menu is declared first, so it exists when list takes it as parent, and list is destroyed
    // before it.
    TMenu1 menu;
    TAlacak1 list;
    QTableView* view;

    explicit Open(const UiTables& tt) : menu(tt.dir.path()), list(&menu) {
        // Shows the dialog and returns 0 without a loop, so Alacaklar1Click returns with the list
        // still open.
        Prompts::instance().modalRunner = [](QDialog* d) {
            d->show();
            return 0;
        };
        view = list.findChild<QTableView*>("ListView1");
        menu.show();
    }
    ~Open() {
        Prompts::instance().modalRunner = nullptr;
        list.hide();
        menu.hide();
    }
    // The rows as shown, cells joined by '|'.
    QStringList rows() const {
        QStringList out;
        const QAbstractItemModel* m = view->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            out << cells.join('|');
        }
        return out;
    }
    QString foot() const { return list.findChild<QLabel*>("Label2")->text(); }
    QString current() const { return menu.Table1->fieldByName("Isim")->asString(); }
};

} // namespace

class TestAlacak : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test row; the expected amounts are written in the Turkish format, as in
    // ₺1.234,50.
    void init() { setActiveFormat(FormatSettings::turkish()); }

    void list_data() {
        QTest::addColumn<QStringList>("customers");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("foot");
        // Balances are Ucret minus Alinan, from largest down: Dan 1234.5, Ali 60, Gül 0.2, Kaan
        // -5, Hak -20 (its NULL Ucret counts as 0), Berk -30. The positives sum to 1294.70 and the
        // negatives to 55.00. Cem and Eda net zero and Jale's tiny remainder is left out. 'abc'
        // and '12,5' are the two non-numeric amounts, while the text '0.1' counts. Berk shows Tel2
        // because Tel1 is NULL.
        QTest::newRow("debts first, largest first; credits last; zero, empty and texts out")
            << QStringList{"Ali|100|40|'2026-11-02'|'0532 111 22 33'",
                           "Berk|50|80||NULL|'0216 444 55 66'",
                           "Cem|10|10",
                           "Dan|1234.5|0|'2026-12-01'",
                           "Eda",
                           "Fil|'abc'|0",
                           "Gül|0.3|'0.1'",
                           "Hak|NULL|20",
                           "Ilk|100|'12,5'",
                           "Jale|0.1|0.1000000001",
                           "Kaan|-5|0|'yarın'"}
            << QStringList{"Dan||₺1.234,50|₺0,00|₺1.234,50|01.12.2026",
                           "Ali|0532 111 22 33|₺100,00|₺40,00|₺60,00|02.11.2026",
                           "Gül||₺0,30|₺0,10|₺0,20|",
                           "Kaan||-₺5,00|₺0,00|-₺5,00|",
                           "Hak||₺0,00|₺20,00|-₺20,00|",
                           "Berk|0216 444 55 66|₺50,00|₺80,00|-₺30,00|"}
            << "6 müşteri; toplam alacak ₺1.294,70; müşterilere borç (fazla alınan) ₺55,00; "
               "tutarı sayı olmayan 2 müşteri listede yok.";
        // Inserted as Zeki, Ayşe, Bora but expected in name order, so ties follow the order the
        // list is walked, not the insertion order.
        QTest::newRow("equal debts keep the list's order")
            << QStringList{"Zeki|10|0", "Ayşe|10|0", "Bora|10|0"}
            << QStringList{"Ayşe||₺10,00|₺0,00|₺10,00|", "Bora||₺10,00|₺0,00|₺10,00|",
                           "Zeki||₺10,00|₺0,00|₺10,00|"}
            << "3 müşteri; toplam alacak ₺30,00.";
        // Ali nets zero and Berk has no amounts, so the footer has neither the credit part nor the
        // non-numeric part.
        QTest::newRow("nobody owes") << QStringList{"Ali|5|5", "Berk"} << QStringList{}
                                     << "0 müşteri; toplam alacak ₺0,00.";
    }

    void list() {
        QFETCH(QStringList, customers);
        UiTables tt;
        addCustomers(tt, customers);
        Open w(tt);
        w.menu.Alacaklar1Click();
        QVERIFY(w.list.isVisible());
        QFETCH(QStringList, rows);
        QCOMPARE(w.rows(), rows);
        QFETCH(QString, foot);
        QCOMPARE(w.foot(), foot);
        QCOMPARE(shownErrors(), QStringList{});
    }

    // A customer being typed is stored first and counted; the search box narrows the list as
    // it narrows every walk.
    void pendingEditAndSearch() {
        UiTables tt;
        addCustomers(tt, {"Ali|100|0", "Berk|20|0"});
        Open w(tt);
        // Leaves a typed record pending; opening the list must post it, which the Browse check
        // confirms.
        w.menu.SpeedButton1Click();
        w.menu.Table1->fieldByName("Isim")->setAsString("Bora");
        w.menu.Table1->fieldByName("Ucret")->setAsString("75");
        w.menu.Alacaklar1Click();
        QCOMPARE(w.menu.Table1->state(), Dataset::State::Browse);
        QCOMPARE(w.rows().value(0), QString("Ali||₺100,00|₺0,00|₺100,00|"));
        QCOMPARE(w.rows().value(1), QString("Bora||₺75,00|₺0,00|₺75,00|"));
        w.list.hide();
        // The lowercase b is expected to match Bora and Berk but not Ali.
        w.menu.findChild<QLineEdit*>("Edit1")->setText("b");
        w.menu.Alacaklar1Click();
        QCOMPARE(w.rows(), (QStringList{"Bora||₺75,00|₺0,00|₺75,00|", "Berk||₺20,00|₺0,00|₺20,00|"}));
    }

    // Enter or a double-click in the real modal window makes the customer current in the main
    // window.
    void goToCustomer_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter") << "enter";
        QTest::newRow("double-click") << "double";
    }

    void goToCustomer() {
        QFETCH(QString, how);
        UiTables tt;
        // By balance the list is Cem 300, Dan 40, Ali 5, with Berk's zero left out, so row 1 is
        // Dan.
        addCustomers(tt, {"Ali|5|0", "Berk|0|0", "Cem|300|0", "Dan|40|0"});
        Open w(tt);
        // Restores a real modal loop, so Alacaklar1Click now blocks until the list closes, and the
        // driver acts from inside that loop.
        Prompts::instance().modalRunner = nullptr;
        QTimer driver;
        driver.setInterval(10);
        connect(&driver, &QTimer::timeout, &driver, [&] {
            // Polls every 10 ms until the list is the active modal widget, that is, until its loop
            // is running.
            if (QApplication::activeModalWidget() != &w.list)
                return;
            driver.stop();
            // The second row: Dan.
            w.view->setCurrentIndex(w.view->model()->index(1, 0));
            if (how == "double") {
                const QPoint at = w.view->visualRect(w.view->currentIndex()).center();
                QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(w.view->viewport(), Qt::LeftButton, {}, at);
            } else {
                QTest::keyClick(w.view, Qt::Key_Return);
            }
            // Closes the list after 3 s if the action did not, so the test fails on current()
            // instead of hanging.
            QTimer::singleShot(3000, &w.list, [&w] { w.list.reject(); });
        });
        driver.start();
        w.menu.Alacaklar1Click();
        QVERIFY(!w.list.isVisible());
        QCOMPARE(w.current(), QString("Dan"));
        QCOMPARE(shownErrors(), QStringList{});
    }
};

// Creates the application object the widgets need and runs every private slot, with init before
// each.
QTEST_MAIN(TestAlacak)
#include "tst_alacak.moc"
