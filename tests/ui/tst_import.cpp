// "İçe Aktar…" from the main window: the file, the preview that says what becomes of each
// contact, and nothing written until it is confirmed; the customer on screen stays on screen.
#include "UiFixture.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "ui/ImportPreview.h"
#include "ui/MainWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

using namespace ravik;

namespace {

// The preview's answer: confirmed (with the look-alikes when `withKnown`) or cancelled; what it
// showed is kept in `shown`, a line per row after the summary.
void answerPreview(bool confirm, bool withKnown, QStringList* shown) {
    Prompts::instance().modalRunner = [=](QDialog* d) {
        auto* preview = qobject_cast<ImportPreview*>(d);
        if (!preview)
            return int(QDialog::Rejected);
        shown->clear();
        *shown << preview->findChild<QLabel*>("Label1")->text();
        const auto* list = preview->findChild<QTableWidget*>("ListView1");
        for (int r = 0; r < list->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->item(r, c)->text();
            *shown << cells.join(" | ");
        }
        preview->findChild<QCheckBox*>("CheckBox1")->setChecked(withKnown);
        return int(confirm ? QDialog::Accepted : QDialog::Rejected);
    };
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(f.fileName()));
    return f.fileName();
}

QString current(MainWindow& w) {
    return w.customers()->fieldByName("Isim")->asString();
}

} // namespace

class TestImport : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Prompts::instance().modalRunner = nullptr; }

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
        QCOMPARE(w.customers()->recordCount(), 2);

        // Confirmed: the new one only, and the same customer on screen.
        answerPreview(true, false, &shown);
        Prompts::instance().queueFile(vcf);
        w.importCustomers();
        QCOMPARE(shownErrors(), QStringList{});
        QCOMPARE(w.customers()->recordCount(), 3);
        QCOMPARE(current(w), QString("Mehmet"));
        QCOMPARE(w.findChild<QLabel*>("Message")->text(), QString("1 müşteri içe aktarıldı."));

        // Again, with the look-alikes: Banu is known now too, and both are added as asked.
        answerPreview(true, true, &shown);
        Prompts::instance().queueFile(vcf);
        w.importCustomers();
        QCOMPARE(w.customers()->recordCount(), 5);
    }

    // A file that is no address book or table says why, and writes nothing.
    void unreadableFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("a card not closed")
            << QByteArray("BEGIN:VCARD\nFN:A\n")
            << "İçe aktarılamadı: dosya: 1. satırda başlayan kart kapanmıyor (END:VCARD yok)";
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
        Prompts::instance().queueFile(writeFile(files, "dosya", bytes));
        try {
            w.importCustomers();
            QFAIL("imported");
        } catch (const Error& e) {
            QCOMPARE(e.message(), error);
        }
        QCOMPARE(w.customers()->recordCount(), 1);
    }
};

QTEST_MAIN(TestImport)
#include "tst_import.moc"
