// "Geçmiş…": who changed the customer on screen and what, newest first, and an old value put
// back as a new save; a picture, kept by its digest only, cannot come back. "Silinenler…": a
// deleted customer brought back whole; "Kalıcı Sil…": one erased on request.
#include "UiFixture.h"
#include "data/CardFolder.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/Store.h"
#include "ui/HistoryWindow.h"
#include "ui/MainWindow.h"
#include "ui/ProgramSettings.h"
#include "ui/TrashWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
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

    // Each kind of line is said in words; only a field's value a save or a merge replaced can
    // be put back.
    void linesOfEachKind() {
        UiTables tt;
        tt.addCustomers({"Ayşe"});
        MainWindow w(tt.dir.path());
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const struct {
            const char* what;
            QString field, said;
            bool putBack;
        } kinds[] = {
            {History::kImported, "Aktarma", "içe aktarıldı|İçe aktarılan dosya", false},
            {History::kMerged, "Tel1", "birleştirildi|Telefon 1", true},
            {History::kMerged, "Birlesen", "birleştirildi|Birleşen kartın numarası", false},
            {History::kImportUndone, "Isim", "aktarma geri alındı|İsim", false},
            {History::kRestored, "Isim", "geri alındı|İsim", false},
            {History::kSaved, "Resim", "kaydedildi|Resim", false},
        };
        std::vector<History::Line> lines;
        for (const auto& k : kinds)
            lines.push_back({now, "ön kasa", QString::fromUtf8(k.what), k.field, "1", "2"});
        HistoryWindow window(&w, "Ayşe", lines);
        // The counter's name, kept for the next start.
        window.findChild<QLineEdit*>("Edit1")->setText("  arka   kasa ");
        window.counterNamed();
        QCOMPARE(counterSetting(), QString("arka kasa"));
        History::setCounterName(counterSetting());
        qunsetenv("RAVIKPRO_KASA");
        QCOMPARE(History::counterName(), QString("arka kasa"));
        History::setCounterName({});
        setCounterSetting({});
        auto* list = window.findChild<QTableWidget*>("ListView1");
        auto* putBack = window.findChild<QPushButton*>("Button1");
        for (int r = 0; r < int(std::size(kinds)); ++r) {
            list->selectRow(r);
            QCOMPARE(list->item(r, 2)->text() + "|" + list->item(r, 3)->text(), kinds[r].said);
            QCOMPARE(putBack->isEnabled(), kinds[r].putBack);
        }
    }
};

// The card file a shop has: several customers, one with a picture and a work log, one with
// a birthday on 29 February.
struct Shop : UiTables {
    Shop() {
        addCustomers({"Ayşe Yılmaz", "Mehmet Öz", "Zeynep Kaya"});
        auto t = customers();
        t->first();
        t->next();
        t->edit();
        t->fieldByName("Resim")->setBytes(bitmapBytes());
        t->fieldByName("Detay")->setAsString("02.03.2026 paça kısaltma");
        t->post();
        t->next();
        t->edit();
        t->fieldByName("DogumGunu")->setAsString("29.02.1984");
        t->post();
    }
    std::unique_ptr<Store> store() const {
        const CardFolder folder = CardFolder::of(dir.path());
        auto s = folder.store(customerTableDef());
        s->open(folder.location(customerTableDef()));
        return s;
    }
};

void moveToName(Dataset* t, const QString& name) {
    for (t->first(); !t->eof(); t->next())
        if (t->fieldByName("Isim")->asString() == name)
            return;
    QFAIL(qPrintable(name + " is not in the list"));
}

QString messageShown() {
    for (const auto& a : Prompts::instance().takeAsked())
        if (a.kind == "message")
            return a.text;
    return {};
}

class TestTrash : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Prompts::instance().modalRunner = nullptr; }

    // "Sil" keeps the customer: "Geri Al" brings Mehmet back with his Id, picture and work
    // log, and shows him; the list names him with the counter that deleted him.
    void deletedAndBroughtBack() {
        Shop shop;
        MainWindow w(shop.dir.path());
        Dataset* t = w.customers();
        moveToName(t, "Mehmet Öz");
        const qint64 id = t->fieldByName("Id")->value().toLongLong();
        qputenv("RAVIKPRO_KASA", "ön kasa");
        Prompts::instance().queueAnswer(QMessageBox::Yes);
        w.deleteCustomer();
        qunsetenv("RAVIKPRO_KASA");
        QCOMPARE(shop.storedNames(), QStringList({"Ayşe Yılmaz", "Zeynep Kaya"}));
        moveToName(t, "Zeynep Kaya");

        QStringList listed;
        Prompts::instance().modalRunner = [&](QDialog* d) {
            auto* list = d->findChild<QTableWidget*>("ListView1");
            for (int c = 1; c < list->columnCount(); ++c)
                listed << list->item(0, c)->text();
            list->selectRow(0);
            qobject_cast<TrashWindow*>(d)->restoreChosen();
            return d->result();
        };
        w.showTrash();
        QCOMPARE(shownErrors(), QStringList{});
        QCOMPARE(listed, (QStringList{"ön kasa", QString::number(id), "Mehmet Öz"}));
        QCOMPARE(t->fieldByName("Isim")->asString(), QString("Mehmet Öz"));
        QCOMPARE(t->fieldByName("Id")->value().toLongLong(), id);
        QCOMPARE(t->fieldByName("Resim")->bytes(), bitmapBytes());
        QCOMPARE(t->fieldByName("Detay")->asString(), QString("02.03.2026 paça kısaltma"));
        QCOMPARE(w.findChild<QLabel*>("Message")->text(), QString("“Mehmet Öz” geri alındı."));
        QVERIFY(shop.store()->trash().empty());
    }

    // Another counter brought the customer back (or erased them) while the list was open:
    // "Geri Al" says so, and the list shows what is left.
    void broughtBackElsewhereMeanwhile() {
        Shop shop;
        MainWindow w(shop.dir.path());
        Dataset* t = w.customers();
        Prompts::instance().queueAnswer(QMessageBox::Yes);
        w.deleteCustomer(); // Ayşe, the first
        QString refused;
        int left = -1;
        Prompts::instance().modalRunner = [&](QDialog* d) {
            auto* list = d->findChild<QTableWidget*>("ListView1");
            list->selectRow(0);
            shop.store()->restoreFromTrash(shop.store()->trash().front().id);
            try {
                qobject_cast<TrashWindow*>(d)->restoreChosen();
            } catch (const Error& e) {
                refused = e.message();
            }
            left = list->rowCount();
            return int(QDialog::Rejected);
        };
        w.showTrash();
        QVERIFY2(refused.contains("artık Silinenler'de değil"), qPrintable(refused));
        QCOMPARE(left, 0);
        t->refresh();
        QCOMPARE(t->recordCount(), 3);
    }

    // "Kalıcı Sil…" names the customer; once confirmed with a reason, the customer is gone
    // from the list, the trash and the history, and the window says until when the backups
    // still hold them. Refused while another counter's change is unseen.
    void erasedOnRequest() {
        Shop shop;
        MainWindow w(shop.dir.path());
        Dataset* t = w.customers();
        moveToName(t, "Mehmet Öz");
        const qint64 id = t->fieldByName("Id")->value().toLongLong();
        shop.sql("Veri.db", {QString("UPDATE Veri SET Not1 = 'başka kasa' WHERE Id = %1").arg(id)});
        QString question;
        Prompts::instance().modalRunner = [&](QDialog* d) {
            question = d->findChild<QLabel*>("Label1")->text();
            d->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(0);
            d->findChild<QPushButton*>("Button1")->click();
            return d->result();
        };
        QString refused;
        try {
            w.eraseCustomer();
        } catch (const Error& e) {
            refused = e.message();
        }
        QVERIFY2(refused.contains("değiştirdi"), qPrintable(refused));
        QVERIFY(question.contains("“Mehmet Öz”"));
        QCOMPARE(t->fieldByName("Not1")->asString(), QString("başka kasa"));

        w.eraseCustomer();
        QCOMPARE(shop.storedNames(), QStringList({"Ayşe Yılmaz", "Zeynep Kaya"}));
        const QString told = messageShown();
        QVERIFY2(told.contains("kalıcı olarak silindi") &&
                     told.contains(QDate::currentDate().addDays(35).toString("dd.MM.yyyy")),
                 qPrintable(told));
        const auto store = shop.store();
        QVERIFY(store->trash().empty());
        QVERIFY(store->history(id).empty());
        QCOMPARE(store->erasures().size(), size_t(1));
        QCOMPARE(store->erasures().front().reason, QString("Müşterinin isteği"));
    }

    // The question is a real window: Enter alone presses "Vazgeç", and nothing is erased.
    void enterDrawsBack() {
        Shop shop;
        MainWindow w(shop.dir.path());
        QTimer::singleShot(100, [] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box && box->objectName() == "KaliciSil1");
            QTest::keyClick(box, Qt::Key_Return);
        });
        w.eraseCustomer();
        QCOMPARE(shop.storedNames(), QStringList({"Ayşe Yılmaz", "Mehmet Öz", "Zeynep Kaya"}));
        QVERIFY(shop.store()->erasures().empty());
    }

    // The trash forgets, at the start, those deleted longer ago than this counter keeps them.
    void oldDeletionsForgotten() {
        Shop shop;
        {
            MainWindow w(shop.dir.path());
            Prompts::instance().queueAnswer(QMessageBox::Yes);
            w.deleteCustomer(); // Ayşe
            moveToName(w.customers(), "Zeynep Kaya");
            Prompts::instance().queueAnswer(QMessageBox::Yes);
            w.deleteCustomer();
        }
        const QString old = QDateTime::currentDateTimeUtc().addDays(-8).toString(Qt::ISODate);
        shop.sql("Veri.db", {QString("UPDATE Silinenler SET SilinmeZamani = '%1' WHERE "
                                     "Isim = 'Ayşe Yılmaz'")
                                 .arg(old)});
        setTrashKeepDays(7);
        MainWindow w(shop.dir.path());
        QTRY_COMPARE(shop.store()->trash().size(), size_t(1));
        QCOMPARE(shop.store()->trash().front().name, QString("Zeynep Kaya"));
        setTrashKeepDays(90);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestHistory history;
    TestTrash trash;
    return QTest::qExec(&history, argc, argv) | QTest::qExec(&trash, argc, argv);
}
#include "tst_history.moc"
