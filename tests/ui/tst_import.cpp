// "İçe Aktar…" from the main window: the file, the preview that says what becomes of each
// contact, and nothing written until it is confirmed; the customer on screen stays on screen.
// "Birleştir…": a customer entered twice made one card, nothing typed lost.
#include "UiFixture.h"
#include "data/CardFolder.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/Store.h"
#include "ui/ImportPreview.h"
#include "ui/LikelyPairsWindow.h"
#include "ui/MainWindow.h"
#include "ui/MergeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace ravik;

namespace {

// The preview's answer: confirmed (with the look-alikes when `withKnown`) or cancelled; what it
// showed is kept in `shown`, a line per row after the summary.
void answerPreview(bool confirm, bool withKnown, QStringList* shown) {
    // The runner takes the flags and the pointer by value, so the caller's `shown` list must
    // outlive every dialog opened until cleanup resets the runner.
    Prompts::instance().modalRunner = [=](QDialog* d) {
        auto* preview = qobject_cast<ImportPreview*>(d);
        // Any other dialog is rejected at once, so an unexpected window cancels instead of waiting
        // for a hand that never comes.
        if (!preview)
            return int(QDialog::Rejected);
        // Cleared on each preview, so after a second import `shown` holds only that import's
        // summary and rows.
        shown->clear();
        *shown << preview->findChild<QLabel*>("Label1")->text();
        const auto* list = preview->findChild<QTableWidget*>("ListView1");
        // Cells are joined with " | ", so an empty cell leaves a trailing separator, as in "Yeni |
        // kart 1 | Banu Şen | ".
        for (int r = 0; r < list->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->item(r, c)->text();
            *shown << cells.join(" | ");
        }
        // The look-alikes box is set after the rows are read; in importFromTheWindow, turning it
        // on makes the third import add five customers where the second stopped at three.
        preview->findChild<QCheckBox*>("CheckBox1")->setChecked(withKnown);
        return int(confirm ? QDialog::Accepted : QDialog::Rejected);
    };
}

// A failed open or a short write ends the whole run through qFatal rather than failing one test.
// The full path is returned because queueFile takes that as the file dialog's answer.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(f.fileName()));
    return f.fileName();
}

// Every customer as "Isim|Tel1|Tel2|Ucret|Detay|picture bytes", in storage order.
QStringList customersIn(const UiTables& tt) {
    QStringList rows;
    auto t = tt.customers();
    for (t->first(); !t->eof(); t->next()) {
        QStringList row;
        for (const char* f : {"Isim", "Tel1", "Tel2", "Ucret", "Detay"})
            row << t->fieldByName(f)->asString();
        row << QString::number(t->fieldByName("Resim")->bytes().size());
        rows << row.join("|");
    }
    return rows;
}

// The name under the main window's cursor, used to check that an import or merge leaves the
// expected customer on screen.
QString current(MainWindow& w) {
    return w.customers()->fieldByName("Isim")->asString();
}

} // namespace

class TestImport : public QObject {
    Q_OBJECT
private slots:
    // Resetting the runner keeps a lambda that captured a finished test's locals from being called
    // by the next test.
    void cleanup() { Prompts::instance().modalRunner = nullptr; }

    // The vCard holds one new contact, one whose number "+90 532 111 2233" is Ayşe's "0532 111 22
    // 33" written another way, and one with neither name nor telephone.
    void importFromTheWindow() {
        UiTables tt;
        tt.addCustomers({"Ayşe", "Mehmet"});
        tt.sql("Veri.db", {"UPDATE Veri SET Tel1 = '0532 111 22 33' WHERE Isim = 'Ayşe'"});
        QTemporaryDir files;
        const QString vcf =
            writeFile(files, "rehber.vcf",
                      "BEGIN:VCARD\nVERSION:3.0\nFN:Banu Şen\nTEL:0555 000 00 01\nEND:VCARD\n"
                      "BEGIN:VCARD\nVERSION:3.0\nFN:Ayşe Yılmaz\nTEL:+90 532 111 2233\nEND:VCARD\n"
                      "BEGIN:VCARD\nVERSION:3.0\nNOTE:kimsesiz\nEND:VCARD\n");
        MainWindow w(tt.dir.path());
        // Mehmet is put on screen so that, after a confirmed import, the cursor can be shown not
        // to have moved.
        w.customers()->moveTo(1);
        QCOMPARE(current(w), QString("Mehmet"));
        QStringList shown;

        // Cancelled: nothing written.
        answerPreview(false, false, &shown);
        Prompts::instance().queueFile(vcf);
        w.importCustomers();
        QCOMPARE(shown, QStringList({
                            "vCard dosyasında 3 kişi var: 1 yeni, 1 kayıtlı bir müşteriye "
                            "benziyor, 1 alınamıyor.",
                            "Yeni | kart 1 | Banu Şen | ",
                            "Benziyor | kart 2 | Ayşe Yılmaz | telefonu Ayşe ile aynı",
                            "Alınmayacak | kart 3 |  | ne isim ne telefon var",
                        }));
        // Still two records: a cancelled preview writes nothing.
        QCOMPARE(w.customers()->recordCount(), 2);

        // Confirmed: the new one only, and the same customer on screen.
        answerPreview(true, false, &shown);
        Prompts::instance().queueFile(vcf);
        w.importCustomers();
        QCOMPARE(shownErrors(), QStringList{});
        // 2 + 1: only Banu is added; the look-alike is left out because the box was off, and the
        // third card is never taken.
        QCOMPARE(w.customers()->recordCount(), 3);
        QCOMPARE(current(w), QString("Mehmet"));
        QCOMPARE(w.findChild<QLabel*>("Message")->text(), QString("1 müşteri içe aktarıldı."));

        // Again, with the look-alikes: Banu is known now too, and both are added as asked.
        answerPreview(true, true, &shown);
        Prompts::instance().queueFile(vcf);
        w.importCustomers();
        // 3 + 2: Banu, now known, and Ayşe Yılmaz are both added because the box is on; the card
        // with no name or telephone still is not.
        QCOMPARE(w.customers()->recordCount(), 5);
    }

    // A column the headings do not tell is given its meaning in the preview; the plan follows.
    // Taking every name and telephone away leaves nothing to import, and says why.
    void columnsMended() {
        // The headings "Müşteri Adı;Numara" are not read as a telephone column at first, since
        // both rows come out new although "5321112233" is Ayşe's number.
        UiTables tt;
        tt.addCustomers({"Ayşe"});
        tt.sql("Veri.db", {"UPDATE Veri SET Tel1 = '0532 111 22 33'"});
        QTemporaryDir files;
        const QString csv =
            writeFile(files, "liste.csv", "Müşteri Adı;Numara\nAyşe Y.;5321112233\nBanu;\n");
        MainWindow w(tt.dir.path());
        QStringList before, after;
        bool refused = false;
        Prompts::instance().modalRunner = [&](QDialog* d) {
            // Reads column 0 (what becomes of the row) and column 2 (the name) of every preview
            // row.
            const auto rows = [d] {
                QStringList shown;
                const auto* list = d->findChild<QTableWidget*>("ListView1");
                for (int r = 0; r < list->rowCount(); ++r)
                    shown << list->item(r, 0)->text() + " " + list->item(r, 2)->text();
                return shown;
            };
            auto* columns = d->findChild<QTableWidget*>("ListView2");
            // Row 0 of the column table is the file's first column (the name) and row 1 its second
            // (the number); column 1 holds each one's meaning.
            auto* number = static_cast<QComboBox*>(columns->cellWidget(1, 1));
            auto* name = static_cast<QComboBox*>(columns->cellWidget(0, 1));
            before = rows();
            name->setCurrentText("(alınmaz)");
            // Counted as refused only if the message appears and "Button1" is disabled while no
            // column is read as a name or a telephone.
            refused = d->findChild<QLabel*>("Label2")->text().startsWith(
                          "Bu sütunlarla okunamıyor: başlık satırında isim ya da telefon "
                          "sütunu yok") &&
                      !d->findChild<QPushButton*>("Button1")->isEnabled();
            // With the name and the number given their meanings, Ayşe Y. now resembles Ayşe
            // through the telephone, and the plan changes to match.
            name->setCurrentText("İsim");
            number->setCurrentText("Telefon");
            after = rows();
            return int(QDialog::Accepted);
        };
        Prompts::instance().queueFile(csv);
        w.importCustomers();
        QCOMPARE(before, QStringList({"Yeni Ayşe Y.", "Yeni Banu"}));
        QVERIFY(refused);
        QCOMPARE(after, QStringList({"Benziyor Ayşe Y.", "Yeni Banu"}));
        // 1 + 1: Banu is added; Ayşe Y. is not, because the look-alikes box keeps its default.
        QCOMPARE(w.customers()->recordCount(), 2);
    }

    // The same customer entered twice, once with the mobile number written another way: the
    // merged card keeps both work logs, adds the fees, takes the picture the first lacked; the
    // other card goes. A change made elsewhere while the choices are made stops it whole.
    void mergeTwice_data() {
        QTest::addColumn<bool>("changedMeanwhile");
        QTest::newRow("merged") << false;
        QTest::newRow("the other card changed meanwhile") << true;
    }
    void mergeTwice() {
        QFETCH(bool, changedMeanwhile);
        UiTables tt;
        // The test relies on the inserts getting Ids 1, 2 and 3 in this order; the second
        // statement binds the picture bytes to `?` for card 3, AYŞE YILMAZ.
        tt.sql("Veri.db",
               {"INSERT INTO Veri (Isim, Tel1, Ucret, Detay) VALUES "
                "('Ayşe Yılmaz', '0532 111 22 33', 100, 'paça'), ('Mehmet', NULL, NULL, NULL), "
                "('AYŞE YILMAZ', NULL, 50, 'ceket')",
                "UPDATE Veri SET Tel2 = '+90 532 111 2233', Resim = ? WHERE Id = 3"},
               bitmapBytes());
        // Taken before the window opens, so a refused merge can be checked against it row for row.
        const QStringList before = customersIn(tt);
        MainWindow w(tt.dir.path());
        QStringList offered;
        bool unchosenRefused = false, workLogWhole = false;
        QString balance;
        Prompts::instance().modalRunner = [&](QDialog* d) {
            // Records each choice as objectName=currentText, in the order findChildren returns
            // them, before anything is changed.
            for (auto* choice : d->findChildren<QComboBox*>())
                offered << choice->objectName() + "=" + choice->currentText();
            // Two fees are never added up unasked: "Birleştir" waits for a choice.
            auto* go = d->findChild<QPushButton*>("Button1");
            unchosenRefused = !go->isEnabled();
            workLogWhole = d->findChild<QComboBox*>("Detay")->count() == 1;
            d->findChild<QComboBox*>("Ucret")->setCurrentText("Toplam: ₺150,00");
            // Stays true only if "Birleştir" was disabled before the fee was chosen and enabled
            // after.
            unchosenRefused = unchosenRefused && go->isEnabled();
            balance = d->findChild<QLabel*>("Label2")->text();
            // The change lands after the choices are made and before the button is pressed, so the
            // merge must notice card 3 has moved on.
            if (changedMeanwhile)
                tt.sql("Veri.db", {"UPDATE Veri SET Detay = 'ceket, yelek' WHERE Id = 3"});
            go->click();
            return d->result();
        };
        // Answers the question of which look-alike to merge with; with one candidate, index 0 is
        // AYŞE YILMAZ.
        Prompts::instance().queueChoice(0);
        try {
            w.mergeCustomers();
            QVERIFY(!changedMeanwhile);
        } catch (const Error& e) {
            QVERIFY(changedMeanwhile);
            QCOMPARE(e.message(), QString("Birleştirilemedi: 'AYŞE YILMAZ' bu arada başka bir "
                                          "kasada ya da başka bir programda değişti; hiçbir şey "
                                          "değişmedi"));
            // Only card 3's work log differs from the snapshot: the merge changed nothing, and the
            // outside edit stays.
            QStringList expected = before;
            expected[2].replace("ceket", "ceket, yelek");
            QCOMPARE(customersIn(tt), expected);
            return;
        }
        QCOMPARE(offered, QStringList({"Isim=Bu kart: Ayşe Yılmaz", "Tel2=Öteki: +90 532 111 2233",
                                       "Detay=İkisi birden", "Ucret=Seçin: hangisi kalsın?",
                                       "Resim=Öteki: resim (1 kB)"}));
        QVERIFY(unchosenRefused);
        QVERIFY(workLogWhole);
        QCOMPARE(balance, QString("Birleşen kartta kalan: ₺150,00"));
        // The fees 100 + 50 give 150, both work logs are kept one per line, the picture comes from
        // card 3, and Mehmet is untouched.
        QCOMPARE(customersIn(tt),
                 QStringList({"Ayşe Yılmaz|0532 111 22 33|+90 532 111 2233|150|paça\nceket|" +
                                  QString::number(bitmapBytes().size()),
                              "Mehmet|||||0"}));
        QCOMPARE(current(w), QString("Ayşe Yılmaz"));
        QCOMPARE(w.customers()->recordCount(), 2);
        // One transaction, in both cards' history; the other card waits in the trash, so the
        // merge can be undone.
        const CardFolder folder = CardFolder::of(tt.dir.path());
        auto store = folder.store(customerTableDef());
        store->open(folder.location(customerTableDef()));
        QCOMPARE(store->trash().size(), size_t(1));
        QCOMPARE(store->trash().front().id, 3);
        // Each card's newest history line points at the other: card 1 gets 3 and card 3 gets 1,
        // which is 4 - id.
        for (const qint64 id : {1, 3}) {
            const History::Line last = store->history(id).front();
            QCOMPARE(last.what, QString(History::kMerged));
            QCOMPARE(last.field, QString("Birlesen"));
            QCOMPARE(last.after.toLongLong(), 4 - id);
        }
    }

    // An import taken back: the customers it made go into the trash; one changed since at
    // another counter stays, and the window says so.
    void importUndone() {
        UiTables tt;
        tt.addCustomers({"Ayşe"});
        QTemporaryDir files;
        const QString csv = writeFile(files, "liste.csv",
                                      "İsim;Telefon\nBanu;0532 000 00 01\nCem;0532 000 00 02\n");
        MainWindow w(tt.dir.path());
        // Every dialog is accepted, so the preview is confirmed with its default settings.
        Prompts::instance().modalRunner = [](QDialog*) { return int(QDialog::Accepted); };
        Prompts::instance().queueFile(csv);
        w.importCustomers();
        QCOMPARE(tt.storedNames(), QStringList({"Ayşe", "Banu", "Cem"}));
        {
            auto t = tt.customers();
            t->last();
            t->edit();
            t->fieldByName("Not1")->setAsString("kapora verdi");
            t->post();
        }
        // Earlier prompts are dropped so that `asked` counts only those the undo raises.
        Prompts::instance().takeAsked();
        // Choice 0 picks the import, which the question then names by its file; Yes confirms it.
        Prompts::instance().queueChoice(0);
        Prompts::instance().queueAnswer(QMessageBox::Yes);
        w.undoImport();
        QCOMPARE(tt.storedNames(), QStringList({"Ayşe", "Cem"}));
        QCOMPARE(w.customers()->recordCount(), 2);
        QStringList asked;
        for (const auto& a : Prompts::instance().takeAsked())
            asked << a.kind + ": " + a.text.left(40);
        QCOMPARE(asked.size(), 3);
        QVERIFY2(asked[1].startsWith("question: liste.csv, "), qPrintable(asked.join("\n")));
        QCOMPARE(w.findChild<QLabel*>("Message")->text(),
                 QString("1 müşteri Silinenler'e kondu. 1 müşteri o zamandan beri "
                         "değiştirildiği için bırakıldı."));
        const CardFolder folder = CardFolder::of(tt.dir.path());
        auto store = folder.store(customerTableDef());
        store->open(folder.location(customerTableDef()));
        QCOMPARE(store->trash().size(), size_t(1));
        QCOMPARE(store->trash().front().name, QString("Banu"));
    }

    // "Benzer Kayıtlar…" over a shop's card file: the pairs most certain first, a shared shop
    // telephone no sign; "Aynı Kişi Değil" sets a pair aside for good, "Birleştir…" merges one.
    void likelyPairs() {
        // The recursive query adds nine workers, x from 1 to 9, sharing one shop number in Tel2;
        // none of them may come out as a pair.
        UiTables tt;
        tt.sql("Veri.db",
               {"INSERT INTO Veri (Isim, Tel1, DogumGunu) VALUES "
                "('Ayşe Yılmaz', '0532 111 22 33', NULL), ('Mehmet Öz', '0533 000 00 01', NULL), "
                "('Can Demir', NULL, '01.01.1980'), ('AYŞE YILMAZ', '+90 532 111 2233', NULL), "
                "('Fatma Öz', '0533 000 00 01', NULL), ('CAN DEMİR', '0555 5', '01.01.1980')",
                "INSERT INTO Veri (Isim, Tel2) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT "
                "x + 1 FROM n WHERE x < 9) SELECT 'Çalışan ' || x, '0212 999 99 99' FROM n"});
        MainWindow w(tt.dir.path());
        QList<QStringList> shown;
        Prompts::instance().modalRunner = [&](QDialog* d) {
            // A merge dialog opened from the list is confirmed as it stands.
            if (auto* merge = qobject_cast<MergeDialog*>(d)) {
                merge->findChild<QPushButton*>("Button1")->click();
                return merge->result();
            }
            auto* list = d->findChild<QTableWidget*>("ListView1");
            QStringList rows;
            for (int r = 0; r < list->rowCount(); ++r)
                rows << list->item(r, 0)->text() + " + " + list->item(r, 1)->text() + ": " +
                            list->item(r, 2)->text();
            shown << rows;
            auto* window = qobject_cast<LikelyPairsWindow*>(d);
            // On the first opening, row 1 (Mehmet and Fatma) is set aside; on the second, row 0
            // (the two Ayşes) is merged.
            if (shown.size() == 1) {
                list->selectRow(1);
                window->notSameChosen();
            } else {
                list->selectRow(0);
                window->mergeChosen();
            }
            // After each action, the rows still listed are noted, showing that the pair acted on
            // has left the list.
            for (int r = 0; r < list->rowCount(); ++r)
                shown.last() << "left: " + list->item(r, 0)->text();
            return int(QDialog::Rejected);
        };
        // Opened twice, so the second list shows that the pair set aside stays out.
        w.showLikelyPairs();
        w.showLikelyPairs();
        QCOMPARE(shownErrors(), QStringList{});
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0],
                 QStringList({"Ayşe Yılmaz (1) + AYŞE YILMAZ (4): aynı telefon, benzer isim",
                              "Mehmet Öz (2) + Fatma Öz (5): aynı telefon",
                              "Can Demir (3) + CAN DEMİR (6): aynı isim ve doğum günü",
                              "left: Ayşe Yılmaz (1)", "left: Can Demir (3)"}));
        QCOMPARE(shown[1],
                 QStringList({"Ayşe Yılmaz (1) + AYŞE YILMAZ (4): aynı telefon, benzer isim",
                              "Can Demir (3) + CAN DEMİR (6): aynı isim ve doğum günü",
                              "left: Can Demir (3)"}));
        QVERIFY(!tt.storedNames().contains("AYŞE YILMAZ"));
        QCOMPARE(current(w), QString("Ayşe Yılmaz"));
    }

    // With no customer alike, only a message is shown and no question is asked at all.
    void mergeWithNobodyAlike() {
        UiTables tt;
        tt.addCustomers({"Ayşe", "Mehmet"});
        MainWindow w(tt.dir.path());
        w.mergeCustomers();
        QCOMPARE(w.findChild<QLabel*>("Message")->text(),
                 QString("'Ayşe' müşterisine benzeyen başka bir müşteri yok (aynı telefon ya da "
                         "aynı isim)."));
        QCOMPARE(Prompts::instance().takeAsked().size(), 0);
    }

    // A file that is no address book or table says why, and writes nothing.
    void unreadableFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("a card not closed")
            << QByteArray("BEGIN:VCARD\nFN:A\n")
            << "İçe aktarılamadı: dosya: 1. satırda başlayan kart kapanmıyor (END:VCARD yok)";
        // A zip header with nothing after it, read as a workbook whose zip directory is missing.
        QTest::newRow("a workbook cut short")
            << QByteArray("PK\x03\x04...")
            << "İçe aktarılamadı: dosya: çalışma kitabı okunamadı: zip dizini yok";
    }
    void unreadableFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        UiTables tt;
        tt.addCustomers({"Ayşe"});
        QTemporaryDir files;
        MainWindow w(tt.dir.path());
        // The file has no extension, so the two errors can differ only by what the bytes hold; the
        // message quotes the name "dosya".
        Prompts::instance().queueFile(writeFile(files, "dosya", bytes));
        try {
            w.importCustomers();
            QFAIL("imported");
        } catch (const Error& e) {
            QCOMPARE(e.message(), error);
        }
        // Still one customer: a refused file writes nothing.
        QCOMPARE(w.customers()->recordCount(), 1);
    }
};

QTEST_MAIN(TestImport)
#include "tst_import.moc"
