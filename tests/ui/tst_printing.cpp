// The three prints (a customer's card, the list of balances, the coming birthdays) made to a
// PDF file through the print commands, and read back with poppler's tools.
#include "UiFixture.h"

#include "text/ActiveSettings.h"
#include "text/Clock.h"
#include "ui/ComingBirthdaysWindow.h"
#include "ui/DebtorsWindow.h"
#include "ui/MainWindow.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace ravik;

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qWarning() << program << "failed:" << p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of each page, in reading order.
QStringList pagesOf(const QString& pdf) {
    QStringList pages = run("pdftotext", {"-layout", pdf, "-"}).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The words printed past the right edge of their page.
QStringList wordsOffThePage(const QString& pdf) {
    static const QRegularExpression page(R"re(<page width="([\d.]+)")re");
    static const QRegularExpression word(
        R"re(<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)"[^>]*>([^<]*)</word>)re");
    QStringList off;
    double width = 0;
    const QString boxes = run("pdftotext", {"-bbox", pdf, "-"});
    for (const QString& line : boxes.split('\n')) {
        if (const auto m = page.match(line); m.hasMatch())
            width = m.captured(1).toDouble();
        if (const auto m = word.match(line); m.hasMatch() && m.captured(1).toDouble() > width)
            off << m.captured(2);
    }
    return off;
}

int imagesIn(const QString& pdf) {
    // A heading of two lines, then one line per image.
    return int(run("pdfimages", {"-list", pdf}).trimmed().split('\n').size()) - 2;
}

// The document name the last print dialog offered.
QString offeredName;

// Print dialogs are answered with a PDF file at `pdf` (or cancelled when it is empty); other
// modal windows are shown without a loop.
void answerPrintDialogs(const QString& pdf) {
    Prompts::instance().modalRunner = [pdf](QDialog* d) {
        if (auto* dialog = qobject_cast<QPrintDialog*>(d)) {
            offeredName = dialog->printer()->docName();
            if (pdf.isEmpty())
                return int(QDialog::Rejected);
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        }
        d->show();
        return 0;
    };
}

const QString kWorkLine =
    QStringLiteral("%1. gün: paça kısaltıldı, astar değişti, düğmeler dikildi");

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(out_.isValid()); }
    void init() {
        setActiveFormat(FormatSettings::turkish());
        Clock::setToday(QDate(2026, 12, 13));
    }
    void cleanup() {
        Prompts::instance().modalRunner = nullptr;
        Clock::setToday(QDate());
    }

    // Every field of the four pages, Turkish letters as typed, the picture when the box shows
    // one; a long work log runs on to a second page.
    void card_data() {
        QTest::addColumn<QString>("picture"); // "bitmap", "undecodable" or "none"
        QTest::addColumn<int>("workLines");
        QTest::addColumn<int>("pageCount");
        QTest::newRow("with a picture") << "bitmap" << 3 << 1;
        QTest::newRow("a picture the box cannot show") << "undecodable" << 3 << 1;
        QTest::newRow("a long work log, no picture") << "none" << 90 << 2;
    }

    void card() {
        QFETCH(QString, picture);
        QFETCH(int, workLines);
        UiTables tt;
        QStringList work;
        for (int i = 1; i <= workLines; ++i)
            work << kWorkLine.arg(i);
        QByteArray bytes;
        if (picture == "bitmap")
            bytes = bitmapBytes({60, 40});
        else if (picture == "undecodable")
            bytes = QByteArray("BM\x10\x00 not a bitmap", 18);
        tt.sql("Veri.db",
               {"INSERT INTO Veri (Isim, Tel1) VALUES ('Ali Veli', '0212 000 00 01')",
                QString("INSERT INTO Veri (Isim, Adres, IsAdres, Tel1, Tel2, DogumGunu, "
                        "IslemTarihi, Detay, Ucret, Alinan, Not1, Not2, Not3, Not4, Not5, Resim) "
                        "VALUES ('Çağrı Işıközoğlu', 'Bağdat Cad. 12' || char(10) || 'Kadıköy', "
                        "'İğneci Sok. 3 Üsküdar', '0216 444 55 66', '+90 532 111 22 33', "
                        "'29.02.1984', '2026-12-01', '%1', 1234.5, 1000, 'ceket 52 beden', "
                        "'pantolon boyu 104', 'omuz dar', 'acele değil', 'ŞĞÜÖÇİ şğüöçı', %2)")
                    .arg(work.join("' || char(10) || '"),
                         bytes.isEmpty() ? QString("NULL") : QString("?"))},
               bytes);
        MainWindow mainWindow(tt.dir.path());
        mainWindow.show();
        mainWindow.customers()->moveTo(1); // Çağrı, after Ali
        QCOMPARE(mainWindow.customers()->fieldByName("Isim")->asString(),
                 QString("Çağrı Işıközoğlu"));
        shownErrors();
        const QString pdf = out_.filePath(QString("kart-%1.pdf").arg(QTest::currentDataTag()));
        answerPrintDialogs(pdf);
        mainWindow.printCard();

        const QStringList pages = pagesOf(pdf);
        QFETCH(int, pageCount);
        QCOMPARE(pages.size(), pageCount);
        const QString all = pages.join('\n');
        for (const char* shown :
             {"Müşteri Kartı", "Çağrı Işıközoğlu", "Bağdat Cad. 12", "Kadıköy",
              "İğneci Sok. 3 Üsküdar", "0216 444 55 66", "+90 532 111 22 33", "29.02.1984",
              "01.12.2026", "₺1.234,50", "₺1.000,00", "₺234,50", "ceket 52 beden",
              "pantolon boyu 104", "omuz dar", "acele değil", "ŞĞÜÖÇİ şğüöçı", "Yapılan İşlemler",
              "Yazdırma tarihi: 13.12.2026"})
            QVERIFY2(all.contains(QString::fromUtf8(shown)),
                     qPrintable(QString::fromUtf8(shown) + " missing from:\n" + all));
        for (int i = 1; i <= workLines; ++i)
            QVERIFY2(all.contains(kWorkLine.arg(i)), qPrintable(kWorkLine.arg(i)));
        for (int p = 0; p < pages.size(); ++p)
            QVERIFY(pages[p].contains(QString("Sayfa %1 / %2").arg(p + 1).arg(pages.size())));
        QCOMPARE(imagesIn(pdf), picture == "bitmap" ? 1 : 0);
        QCOMPARE(shownErrors(), QStringList{});
    }

    // Printed with the focus still in a box being typed into: the card shows what is typed,
    // which is not yet stored.
    void cardShowsTheBoxBeingTyped() {
        UiTables tt;
        tt.sql("Veri.db", {"INSERT INTO Veri (Isim, Tel1) VALUES ('Ali Veli', '0212 000 00 01')"});
        MainWindow mainWindow(tt.dir.path());
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        auto* tel = mainWindow.findChild<QLineEdit*>("DBEdit2");
        tel->setFocus();
        tel->selectAll();
        QTest::keyClicks(tel, "0532 999 88 77");
        const QString pdf = out_.filePath("yazilan.pdf");
        answerPrintDialogs(pdf);
        mainWindow.printCard();
        const QString all = pagesOf(pdf).join('\n');
        QVERIFY2(all.contains("0532 999 88 77") && !all.contains("0212 000 00 01"),
                 qPrintable(all));
        QVERIFY(tel->hasFocus());
        QCOMPARE(shownErrors(), QStringList{});
    }

    // Qt's own dialog, run for real and answered as a user would: the PDF file named in its
    // file box, then its OK button. What it sets on the printer on accepting must not undo the
    // page the card is laid out on.
    void realDialog() {
        UiTables tt;
        tt.sql("Veri.db",
               {"INSERT INTO Veri (Isim, Tel1) VALUES ('Gülşen Öztürk', '0532 111 22 33')"});
        MainWindow mainWindow(tt.dir.path());
        mainWindow.show();
        const QString pdf = out_.filePath("gercek-pencere.pdf");
        QString seen, offered;
        QTimer driver;
        driver.setInterval(20);
        connect(&driver, &QTimer::timeout, &driver, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            driver.stop();
            seen = dialog->windowTitle();
            auto* file = dialog->findChild<QLineEdit*>("filename");
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            if (!file || !file->isEnabled() || !buttons) {
                dialog->reject();
                return;
            }
            offered = file->text();
            file->setText(pdf);
            buttons->button(QDialogButtonBox::Ok)->click();
        });
        driver.start();
        // Should the dialog never close, the test fails instead of waiting for ever.
        QTimer::singleShot(10000, &mainWindow, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        Prompts::instance().setScripted(false);
        mainWindow.printCard();
        Prompts::instance().setScripted(true);
        QVERIFY2(!seen.isEmpty(), "no print dialog came");
        // The PDF file is offered in Documents (the home folder without one), not beside the
        // tables.
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(documents).isDir())
            documents = QDir::homePath();
        QVERIFY2(offered.startsWith(documents + "/") && offered.endsWith(".pdf") &&
                     !offered.startsWith(tt.dir.path()),
                 qPrintable(offered));
        const QStringList pages = pagesOf(pdf);
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages[0].contains("Gülşen Öztürk"));
        QVERIFY(pages[0].contains("Sayfa 1 / 1"));
        // A4, as laid out.
        QVERIFY2(run("pdfinfo", {pdf}).contains("pts (A4)"), qPrintable(run("pdfinfo", {pdf})));
    }

    // The dialog offers the card's title as the file's name: a customer's name cannot make
    // it a path.
    void documentName() {
        UiTables tt;
        tt.sql("Veri.db", {"INSERT INTO Veri (Isim) VALUES ('Yıldız/Ay: Ltd. *1*')"});
        MainWindow mainWindow(tt.dir.path());
        answerPrintDialogs({});
        mainWindow.printCard();
        QCOMPARE(offeredName, QString("Müşteri Kartı - Yıldız-Ay - Ltd. -1-"));
    }

    // A list longer than a page: the heading row on every page, page numbers, every customer
    // once, the totals at the end.
    void debtsOverPages() {
        UiTables tt;
        QStringList sql;
        for (int i = 1; i <= 130; ++i)
            sql << QString("INSERT INTO Veri (Isim, Tel1, Ucret, Alinan) VALUES "
                           "('Müşteri Şükrü %1', '0532 000 %1', %2, 0)")
                       .arg(i, 3, 10, QChar('0'))
                       .arg(1000 + i);
        tt.sql("Veri.db", sql);
        MainWindow mainWindow(tt.dir.path());
        DebtorsWindow list(&mainWindow);
        const QString pdf = out_.filePath("alacaklar.pdf");
        answerPrintDialogs(pdf);
        mainWindow.showDebtors();
        list.printList();
        list.hide();

        const QStringList pages = pagesOf(pdf);
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        for (int p = 0; p < pages.size(); ++p) {
            for (const char* heading :
                 {"Alacaklar", "İsim", "Telefon", "Ücret", "Alınan", "Kalan", "Son İşlem"})
                QVERIFY2(pages[p].contains(QString::fromUtf8(heading)),
                         qPrintable(QString("page %1 lacks %2").arg(p + 1).arg(heading)));
            QVERIFY(pages[p].contains(QString("Sayfa %1 / %2").arg(p + 1).arg(pages.size())));
        }
        const QString all = pages.join('\n');
        for (int i = 1; i <= 130; ++i)
            QCOMPARE(all.count(QString("Müşteri Şükrü %1").arg(i, 3, 10, QChar('0'))), 1);
        // The largest debt first.
        QVERIFY(pages.first().indexOf("Müşteri Şükrü 130") <
                pages.first().indexOf("Müşteri Şükrü 129"));
        QVERIFY(pages.last().contains("130 müşteri; toplam alacak ₺138.515,00."));
    }

    // Another counter deletes the first debtor while the list is open, and the main window's
    // view takes that in (a server's notification does so at once): the printed list still
    // pairs every name with its own amounts.
    void debtsPrintedAfterTheViewChanged() {
        UiTables tt;
        tt.sql("Veri.db", {"INSERT INTO Veri (Isim, Ucret, Alinan) VALUES ('Ali', 100, 0), "
                           "('Banu', 10, 0), ('Cem', 50, 0), ('Deniz', 30, 0)"});
        MainWindow mainWindow(tt.dir.path());
        DebtorsWindow list(&mainWindow);
        const QString pdf = out_.filePath("alacaklar-degisti.pdf");
        answerPrintDialogs(pdf);
        mainWindow.customers()->moveTo(2);
        mainWindow.showDebtors();
        tt.sql("Veri.db", {"DELETE FROM Veri WHERE Isim = 'Ali'"});
        mainWindow.customers()->refresh();
        QCOMPARE(mainWindow.customers()->recordCount(), 3);
        list.printList();
        list.hide();
        QStringList printed;
        for (const QString& line : pagesOf(pdf).join('\n').split('\n')) {
            const QStringList cells = line.simplified().split(' ');
            if (cells.size() >= 2 && QStringList{"Ali", "Banu", "Cem", "Deniz"}.contains(cells[0]))
                printed << cells[0] + " " + cells.last();
        }
        QCOMPARE(printed,
                 (QStringList{"Ali ₺100,00", "Cem ₺50,00", "Deniz ₺30,00", "Banu ₺10,00"}));
    }

    void comingBirthdays() {
        UiTables tt;
        tt.sql("Veri.db", {"INSERT INTO Veri (Isim, DogumGunu, Tel1) VALUES "
                           "('Gülşen Öztürk', '13.12.1980', '0532 111 22 33'), "
                           "('İbrahim Çelik', '14.12.1990', NULL), ('Uzak', '01.06.1990', NULL)"});
        MainWindow mainWindow(tt.dir.path());
        ComingBirthdaysWindow list(&mainWindow);
        const QString pdf = out_.filePath("dogum-gunleri.pdf");
        answerPrintDialogs(pdf);
        mainWindow.showComingBirthdays();
        list.printList();
        // A printer gives no sign on screen; a cancelled print says nothing.
        const auto* said = list.findChild<QLabel*>("Message");
        QCOMPARE(said->text(), QString("Liste yazdırıldı."));
        answerPrintDialogs({});
        list.printList();
        QCOMPARE(said->text(), QString());
        list.hide();
        const QStringList pages = pagesOf(pdf);
        QCOMPARE(pages.size(), 1);
        for (const char* shown : {"Yaklaşan Doğum Günleri: önümüzdeki 30 gün", "Tarih", "Ne Zaman",
                                  "13.12.2026", "bugün", "Gülşen Öztürk", "0532 111 22 33", "46",
                                  "yarın", "İbrahim Çelik", "2 müşteri.", "Sayfa 1 / 1"})
            QVERIFY2(pages[0].contains(QString::fromUtf8(shown)),
                     qPrintable(QString::fromUtf8(shown) + " missing from:\n" + pages[0]));
        QVERIFY(!pages[0].contains("Uzak"));
    }

    // Nothing breaks inside an amount or a telephone number, and a long name in the title
    // stays on the page.
    void nothingBreaksOrRunsOff_data() {
        QTest::addColumn<QString>("print"); // "debts" or "card"
        QTest::addColumn<QStringList>("whole");
        QTest::newRow("ten million and a telephone in the list")
            << "debts" << QStringList{"₺12.345.678,00", "+90 532 111 22 33"};
        QTest::newRow("a long name in the card's title")
            << "card" << QStringList{"MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM SONU"};
    }
    void nothingBreaksOrRunsOff() {
        QFETCH(QString, print);
        QFETCH(QStringList, whole);
        UiTables tt;
        tt.sql("Veri.db", {"INSERT INTO Veri (Isim, Tel1, Ucret, Alinan) VALUES "
                           "('Ali', '0212 000 00 01', 10, 0), "
                           "('MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM SONU', "
                           "'+90 532 111 22 33', 12345678, 0)"});
        MainWindow mainWindow(tt.dir.path());
        DebtorsWindow list(&mainWindow);
        const QString pdf = out_.filePath(print + ".pdf");
        answerPrintDialogs(pdf);
        mainWindow.customers()->moveTo(1);
        if (print == "debts") {
            mainWindow.showDebtors();
            list.printList();
            list.hide();
        } else {
            mainWindow.printCard();
        }
        // Read as laid out, each printed line on its own: a broken value would be split.
        const QString text = run("pdftotext", {"-layout", "-nopgbrk", pdf, "-"});
        for (const QString& w : whole)
            QVERIFY2(text.contains(w), qPrintable(w + " broken in:\n" + text));
        QCOMPARE(wordsOffThePage(pdf), QStringList{});
    }

private:
    QTemporaryDir out_;
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
