// "Geçmiş…": who changed the customer on screen and what, newest first, and an old value put
// back as a new save; a picture, kept by its digest only, cannot come back.
#include "UiFixture.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "ui/HistoryWindow.h"
#include "ui/MainWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace ravik;

class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Prompts::instance().modalRunner = nullptr; }

    void putBackAnOldValue() {
        UiTables tt;
        tt.addCustomers({"Ayşe", "Mehmet"});
        MainWindow w(tt.dir.path());
        Dataset* t = w.customers();
        qputenv("RAVIKPRO_KASA", "arka kasa");
        for (const char* tel : {"0532 111 22 33", "0533 000 00 00"}) {
            t->edit();
            t->fieldByName("Tel1")->setAsString(tel);
            t->post();
        }
        t->edit();
        t->fieldByName("Resim")->setBytes(bitmapBytes());
        t->post();
        qunsetenv("RAVIKPRO_KASA");

        QStringList shown;
        bool pictureLocked = false;
        Prompts::instance().modalRunner = [&](QDialog* d) {
            auto* window = qobject_cast<HistoryWindow*>(d);
            auto* list = d->findChild<QTableWidget*>("ListView1");
            auto* putBack = d->findChild<QPushButton*>("Button1");
            for (int r = 0; r < list->rowCount(); ++r)
                shown << QStringList{list->item(r, 1)->text(), list->item(r, 2)->text(),
                                     list->item(r, 3)->text(), list->item(r, 4)->text(),
                                     list->item(r, 5)->text()}
                             .join("|");
            list->selectRow(0); // the picture
            pictureLocked = !putBack->isEnabled();
            list->selectRow(1); // the second number
            window->putBack();
            return d->result();
        };
        w.showHistory();
        QCOMPARE(shownErrors(), QStringList{});
        QCOMPARE(shown.size(), 4);
        QVERIFY2(shown[0].startsWith("arka kasa|kaydedildi|Resim|(boş)|resim: "),
                 qPrintable(shown[0]));
        QCOMPARE(shown.mid(1, 2),
                 QStringList({"arka kasa|kaydedildi|Telefon 1|0532 111 22 33|0533 000 00 00",
                              "arka kasa|kaydedildi|Telefon 1|(boş)|0532 111 22 33"}));
        QVERIFY2(shown[3].endsWith("|eklendi|İsim|(boş)|Ayşe"), qPrintable(shown[3]));
        QVERIFY(pictureLocked);
        QCOMPARE(t->fieldByName("Tel1")->asString(), QString("0532 111 22 33"));
        QCOMPARE(tt.customers()->fieldByName("Tel1")->asString(), QString("0532 111 22 33"));
        QCOMPARE(w.findChild<QLabel*>("Message")->text(),
                 QString("Eski değer geri kondu ve kaydedildi."));

        // The putting back is a save of its own, in the history too.
        shown.clear();
        Prompts::instance().modalRunner = [&](QDialog* d) {
            auto* list = d->findChild<QTableWidget*>("ListView1");
            shown << list->item(0, 3)->text() + "|" + list->item(0, 4)->text() + "|" +
                         list->item(0, 5)->text();
            return int(QDialog::Rejected);
        };
        w.showHistory();
        QCOMPARE(shown, QStringList{"Telefon 1|0533 000 00 00|0532 111 22 33"});
    }
};

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
