// The list of who owes the shop.
#include "ListFixture.h"

#include "text/ActiveSettings.h"
#include "ui/DebtorsWindow.h"

#include <QLineEdit>

using namespace ravik;

namespace {

// Customers as "Name|Ucret|Alinan|IslemTarihi|Tel1|Tel2", the amounts and the date as SQL
// values (NULL, a number, or a quoted text another program stored); a missing part is NULL.
void addCustomers(const UiTables& tt, const QStringList& rows) {
    QStringList sql;
    for (const QString& r : rows) {
        QStringList v = r.split('|');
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

using Open = OpenList<DebtorsWindow>;

} // namespace

class TestDebtorsWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { setActiveFormat(FormatSettings::turkish()); }

    void list_data() {
        QTest::addColumn<QStringList>("customers");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("foot");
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
        QTest::newRow("equal debts keep the list's order")
            << QStringList{"Zeki|10|0", "Ayşe|10|0", "Bora|10|0"}
            << QStringList{"Zeki||₺10,00|₺0,00|₺10,00|", "Ayşe||₺10,00|₺0,00|₺10,00|",
                           "Bora||₺10,00|₺0,00|₺10,00|"}
            << "3 müşteri; toplam alacak ₺30,00.";
        QTest::newRow("nobody owes")
            << QStringList{"Ali|5|5", "Berk"} << QStringList{} << "0 müşteri; toplam alacak ₺0,00.";
    }

    void list() {
        QFETCH(QStringList, customers);
        UiTables tt;
        addCustomers(tt, customers);
        Open w(tt);
        w.mainWindow.showDebtors();
        QVERIFY(w.list.isVisible());
        QFETCH(QStringList, rows);
        QCOMPARE(w.rows(), rows);
        QFETCH(QString, foot);
        QCOMPARE(w.foot(), foot);
        QCOMPARE(shownErrors(), QStringList{});
    }

    // Another counter deletes a debtor while the list is open and the main window's view takes
    // that in (a server's notification does so at once): every row keeps its own name and
    // amount; Enter on the one gone says so, marks it and leaves the main window where it was;
    // Enter on another goes to that customer.
    void customerDeletedWhileTheListIsOpen() {
        UiTables tt;
        addCustomers(tt, {"Ali|100|0", "Banu|10|0", "Cem|50|0", "Deniz|30|0"});
        Open w(tt);
        w.mainWindow.customers()->moveTo(2);
        w.mainWindow.showDebtors();
        const QStringList rows{"Ali||₺100,00|₺0,00|₺100,00|", "Cem||₺50,00|₺0,00|₺50,00|",
                               "Deniz||₺30,00|₺0,00|₺30,00|", "Banu||₺10,00|₺0,00|₺10,00|"};
        QCOMPARE(w.rows(), rows);
        tt.sql("Veri.db", {"DELETE FROM Veri WHERE Isim = 'Ali'"});
        w.mainWindow.customers()->refresh();
        QCOMPARE(w.mainWindow.customers()->recordCount(), 3);
        QCOMPARE(w.rows(), rows);
        try {
            w.list.goToCustomer();
            QFAIL("went to a customer deleted meanwhile");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QString("'Ali' artık müşteriler arasında yok: başka bir kasada "
                                          "ya da başka bir programda silinmiş"));
        }
        QVERIFY(w.list.isVisible());
        QCOMPARE(w.rows().value(0), QString("Ali (silinmiş)||₺100,00|₺0,00|₺100,00|"));
        QCOMPARE(w.current(), QString("Cem"));
        w.view->setCurrentIndex(w.view->model()->index(2, 0));
        w.list.goToCustomer();
        QCOMPARE(w.current(), QString("Deniz"));
    }

    // A customer being typed is stored first and counted; the search box narrows the list as
    // it narrows every walk.
    void pendingEditAndSearch() {
        UiTables tt;
        addCustomers(tt, {"Ali|100|0", "Berk|20|0"});
        Open w(tt);
        w.mainWindow.addCustomer();
        w.mainWindow.customers()->fieldByName("Isim")->setAsString("Bora");
        w.mainWindow.customers()->fieldByName("Ucret")->setAsString("75");
        w.mainWindow.showDebtors();
        QCOMPARE(w.mainWindow.customers()->state(), Dataset::State::Browse);
        QCOMPARE(w.rows().value(0), QString("Ali||₺100,00|₺0,00|₺100,00|"));
        QCOMPARE(w.rows().value(1), QString("Bora||₺75,00|₺0,00|₺75,00|"));
        w.list.hide();
        w.mainWindow.findChild<QLineEdit*>("Edit1")->setText("b");
        w.mainWindow.showDebtors();
        QCOMPARE(w.rows(),
                 (QStringList{"Bora||₺75,00|₺0,00|₺75,00|", "Berk||₺20,00|₺0,00|₺20,00|"}));
    }
};

QTEST_MAIN(TestDebtorsWindow)
#include "tst_debtors.moc"
