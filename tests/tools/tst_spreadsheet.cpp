// The exports as a shop owner opens them: LibreOffice Calc reads each file with a Turkish
// profile and writes what it understood as a flat OpenDocument sheet, read back cell by cell.
#include "../db/Fixture.h"

#include "data/Picture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>

using namespace ravik;

namespace {

using Sheet = QList<QStringList>;

// Four customers as a shop has them: Turkish letters, multi-line texts, telephones with a
// leading zero or "+", odd birthdays, amounts over 1.000, texts that look like formulas or
// numbers, a picture.
void fillShop(const TempTables& tt) {
    // Five customers are appended in order, so they get the Ids 1 to 5 that both expected sheets
    // show in their first column and that the export's warning gives for the fifth.
    auto t = tt.customers();
    // Shorthand for the text fields. Dates and amounts go through setValue and setAsFloat instead,
    // which is why the expected sheets can show them as dates and amounts while the text fields
    // stay strings.
    const auto set = [&](const char* field, const QString& text) {
        t->fieldByName(field)->setAsString(text);
    };
    t->append();
    set("Isim", "Ayşe Şahin Yılmaz");
    set("Adres", "Çarşı Sk. 3; Kat 2\r\nİzmir");
    set("IsAdres", "Terzi \"Usta\", Konak");
    set("Tel1", "05321112233");
    set("Tel2", "+905321112233");
    set("DogumGunu", " 1. 4.1980");
    // Stored as a date. The workbook shows it as a date cell, and the Turkish CSV row reads the
    // exported text back as a date only because its filter detects dates.
    t->fieldByName("IslemTarihi")->setValue(QDate(2026, 2, 28));
    set("Detay", "Ceket daraltma\nPaça, 2 cm");
    // Ucret 1234.5 less Alinan 200 gives the Kalan of 1034.5 that both expected sheets hold for
    // this customer.
    t->fieldByName("Ucret")->setAsFloat(1234.5);
    t->fieldByName("Alinan")->setAsFloat(200);
    set("Not1", "=HYPERLINK(\"x\")");
    set("Not2", "0012");
    set("Not3", "-1+1");
    set("Bag1", "B");
    // A 4×3 red picture. Resim has no column in either expected sheet, so the picture must not
    // appear among the cells.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    t->fieldByName("Resim")->setBytes(pictureFieldBytes(image));
    t->post();
    t->append();
    set("Isim", "Ömer Çelik");
    set("Tel1", "+90 (532) 123-45-67");
    set("Tel2", "0 (232) 444 55 66");
    set("DogumGunu", "yok");
    // No fee and 50 paid, so the expected Kalan is 0 − 50 = −50.
    t->fieldByName("Alinan")->setAsFloat(50);
    set("Not1", "@SUM(A1)");
    set("Not5", "İĞÜŞÖÇ ığüşöç");
    t->post();
    t->append();
    set("Isim", "Gülşen Öztürk");
    set("Tel1", "0232 444 55 66");
    set("DogumGunu", "29.02.1981");
    t->fieldByName("IslemTarihi")->setValue(QDate(2025, 12, 31));
    set("Detay", "Saç boyama\nFön\nManikür");
    // Fee and payment are equal at 12500 each, so Kalan is 0. The 12500 also checks the thousands
    // dot in ₺12.500,00.
    t->fieldByName("Ucret")->setAsFloat(12500);
    t->fieldByName("Alinan")->setAsFloat(12500);
    set("Not1", "1,5 cm kısalt");
    set("Not3", "kod _x0041_ _x000D_");
    t->post();
    t->append();
    set("Isim", "İsmail Ünal");
    set("DogumGunu", "15.06");
    // A date before 1900. The workbook carries it as the text 01.05.1899, while the Turkish CSV
    // import reads that text back as a date.
    t->fieldByName("IslemTarihi")->setValue(QDate(1899, 5, 1));
    // A fee of 1234567.89 with nothing paid, so Kalan equals the fee and the Alinan cell stays
    // empty.
    t->fieldByName("Ucret")->setAsFloat(1234567.89);
    set("Not4", "-5");
    t->post();
    // Day and month alone: no year may be made up for it. A fee another program stored as a
    // text stays that text, with no balance.
    t->append();
    set("Isim", "Kerem Aydın");
    set("DogumGunu", "3.1.");
    t->fieldByName("Alinan")->setAsFloat(5);
    t->post();
    // Written with SQL rather than through the dataset, so Ucret holds text. exported() expects
    // the warning naming customer 5, and the sheets show the text with no Kalan after the 5 paid.
    tt.sql("Veri.db", {"UPDATE Veri SET Ucret = 'on lira' WHERE Isim = 'Kerem Aydın'"});
}

// A cell's text: paragraphs joined by line ends, runs of blanks and tabs spelled out.
QString cellText(QXmlStreamReader& x) {
    // Called right after readFlatSheet has read a table-cell start element. Depth starts at 1 for
    // that element, and the loop consumes everything up to and including its end element, so the
    // caller resumes after the cell.
    QString text;
    // Counts the p elements met so far. Only the second and later ones put a line end first, so
    // the paragraphs 'Saç boyama', 'Fön' and 'Manikür' become 'Saç boyama\nFön\nManikür'.
    int paragraphs = 0;
    // Nesting level of p elements. Character data outside any p is not part of the cell's text and
    // is dropped.
    int inParagraph = 0;
    // Also stops at the end of the document, so a file cut short ends the loop.
    for (int depth = 1; depth > 0 && !x.atEnd();) {
        x.readNext();
        if (x.isStartElement()) {
            ++depth;
            // Post-increment: the first p compares 0 and adds no line end.
            if (x.name() == u"p" && paragraphs++ > 0)
                text += '\n';
            // text:s stands for a run of blanks whose length is text:c. A missing count reads as 0
            // and std::max makes it one blank, so <text:s text:c="3"/> gives three blanks and
            // <text:s/> gives one.
            if (x.name() == u"p")
                ++inParagraph;
            else if (x.name() == u"s")
                text += QString(std::max(1, x.attributes().value("text:c").toInt()), ' ');
            else if (x.name() == u"tab")
                text += '\t';
            else if (x.name() == u"line-break")
                text += '\n';
        } else if (x.isEndElement()) {
            // The cell's own end element brings depth back to 0 and ends the loop.
            --depth;
            if (x.name() == u"p")
                --inParagraph;
        } else if (x.isCharacters() && inParagraph > 0) {
            text += x.text();
        }
    }
    return text;
}

// The first sheet of a flat OpenDocument file, one string a cell: "string:text", or
// "type:value (as shown)" for numbers and dates, a formula appended; empty rows and the empty
// cells at a row's end left out.
Sheet readFlatSheet(const QString& path) {
    // A file that does not open gives an empty sheet, which differences then reports as every
    // expected cell missing.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader x(&file);
    Sheet rows;
    // The condition looks at the token read in the previous round, so reading stops right after
    // the first table ends and any later sheets are ignored.
    while (!x.atEnd() && !(x.isEndElement() && x.name() == u"table")) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        // Every row start opens a new list, and the cells that follow are appended to the last
        // one.
        if (x.name() == u"table-row") {
            rows << QStringList();
        } else if (x.name() == u"table-cell" || x.name() == u"covered-table-cell") {
            // Covered cells, the ones under a merged cell, are kept as cells too, so the later
            // cells of the row stay in their columns.
            const QXmlStreamAttributes a = x.attributes();
            // Calc writes a run of equal cells once, with a count. An absent count reads as 0 and
            // becomes 1. Expanding the run keeps column indexes aligned with the column names.
            const int repeated = std::max(1, a.value("table:number-columns-repeated").toInt());
            const QString type = a.value("office:value-type").toString();
            // Numbers and currency carry office:value, and dates carry office:date-value. The date
            // is taken when no plain value is there.
            QString value = a.value("office:value").toString();
            if (value.isEmpty())
                value = a.value("office:date-value").toString();
            const QString formula = a.value("table:formula").toString();
            // Consumes the cell through its end element.
            const QString text = cellText(x);
            // For example, a string 'yok' gives 'string:yok', and a currency cell 1234.5 shown as
            // '₺1.234,50' gives 'currency:1234.5 (₺1.234,50)'. An untyped cell gives its bare
            // text, most often empty.
            QString cell = type == u"string" ? "string:" + text
                           : type.isEmpty()  ? text
                                             : QString("%1:%2 (%3)").arg(type, value, text);
            // A formula is appended after one blank, so a cell that Calc turned into a formula
            // never equals the plain string expected.
            if (!formula.isEmpty())
                cell += " " + formula;
            for (int i = 0; i < repeated; ++i)
                rows.last() << cell;
        }
    }
    // Trailing empty cells, such as the repeated empty cells that pad a row, are dropped, so a row
    // ends at its last filled cell.
    for (QStringList& row : rows)
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
    // Rows left empty anywhere are removed, not only at the end.
    rows.removeAll(QStringList());
    return rows;
}

// Field names as the heading's cells.
QStringList heading(const QStringList& names) {
    // Uses the same 'string:' prefix that readFlatSheet gives text cells.
    QStringList cells;
    for (const QString& n : names)
        cells << "string:" + n;
    return cells;
}

// The 18 columns of the CSV export in order, used to name cells in differences. The workbook adds
// DogumTarihi at index 7.
const QStringList kCsvColumns{"Id",        "Isim",        "Adres", "IsAdres", "Tel1",   "Tel2",
                              "DogumGunu", "IslemTarihi", "Detay", "Ucret",   "Alinan", "Kalan",
                              "Not1",      "Not2",        "Not3",  "Not4",    "Not5",   "Bag1"};

// Every cell that differs, one a line, by row and column name; a cell past the last column
// shows as "+".
QString differences(const Sheet& got, const Sheet& expected, const QStringList& columns) {
    QStringList lines;
    // Runs to the longer of the two sheets. QList::value gives an empty row past the end, so a
    // missing row lists each of its expected cells as got [].
    for (qsizetype r = 0; r < std::max(got.size(), expected.size()); ++r) {
        const QStringList g = got.value(r);
        const QStringList e = expected.value(r);
        // The same applies within a row, with empty strings past the end. A got row of 18 cells
        // against an expected workbook row of 19 yields one line, naming Bag1 for the last cell.
        for (qsizetype c = 0; c < std::max(g.size(), e.size()); ++c)
            if (g.value(c) != e.value(c))
                lines << QString("row %1, %2: got [%3], expected [%4]")
                             .arg(r)
                             .arg(columns.value(c, "+"), g.value(c), e.value(c));
    }
    // An empty result means the sheets match.
    return lines.join('\n');
}

} // namespace

// tables_ is filled once in initTestCase and read by every test function. work_ holds the exported
// files, Calc's profile and its output folder, and serves as Calc's HOME.
class TestSpreadsheet : public QObject {
    Q_OBJECT

    TempTables tables_;
    QTemporaryDir work_;

    // Runs the export verb with `format` into `name` in the work folder.
    QString exported(const QString& format, const QString& name) {
        // Every test function writes the same name. Removing the file first keeps a failed export
        // from leaving the previous test function's file to be read.
        const QString file = work_.filePath(name);
        QFile::remove(file);
        QProcess p;
        p.start(qEnvironmentVariable("RAVIK_BIN_DIR") + "/ravikpro-tables",
                {"export", format, file, tables_.dir.path()});
        // Waits up to 60 s. qFail records the failure but this helper still returns, so callers
        // check QTest::currentTestFailed() before going on.
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            QTest::qFail(qPrintable("export failed: " + p.readAllStandardError()), __FILE__,
                         __LINE__);
        // The fee stored as a text is said, naming its customer.
        const QString said = QString::fromUtf8(p.readAllStandardError());
        // fillShop stored customer 5's fee as text, so every export must report it on standard
        // error.
        if (!said.contains("warning: müşteri 5 (Kerem Aydın): Ucret alanında tutar değil 'on lira' "
                           "yazısı var"))
            QTest::qFail(qPrintable("no warning of the fee 'on lira': " + said), __FILE__,
                         __LINE__);
        return file;
    }

    // Calc's reading of `file`, opened with the import filter `filter` (its own choice when
    // empty) by a Turkish user.
    Sheet openInCalc(const QString& file, const QString& filter) {
        // A missing soffice fails the test rather than skipping it.
        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty()) {
            QTest::qFail("soffice is missing (Debian: libreoffice-calc-nogui)", __FILE__, __LINE__);
            return {};
        }
        const QString out = work_.filePath("calc");
        // timeout sends TERM after 120 s and KILL 10 s later. soffice runs headless, without
        // restoring documents, with a user profile inside the work folder instead of the account's
        // own, and converts the file to a flat OpenDocument sheet in out.
        QStringList args{"-k",
                         "10",
                         "120",
                         soffice,
                         "-env:UserInstallation=" +
                             QUrl::fromLocalFile(work_.filePath("profile")).toString(),
                         "--headless",
                         "--norestore",
                         "--convert-to",
                         "fods",
                         "--outdir",
                         out};
        // An empty filter leaves the choice of import filter to Calc.
        if (!filter.isEmpty())
            args << "--infilter=" + filter;
        args << file;
        // HOME and the Turkish locale are set for the child only. The expected sheets rely on them
        // for the ₺ sign, the decimal comma and the dot between thousands.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", work_.path());
        env.insert("LANG", "tr_TR.UTF-8");
        env.insert("LC_ALL", "tr_TR.UTF-8");
        QProcess p;
        p.setProcessEnvironment(env);
        // Both channels in one, so the failure message below can show what Calc printed on either.
        p.setProcessChannelMode(QProcess::MergedChannels);
        // timeout(1) ends the office with all its children should it hang.
        p.start("timeout", args);
        // 150 s is more than the 130 s that timeout(1) can take, so timeout normally ends first
        // and kill is the last resort.
        if (!p.waitForFinished(150000))
            p.kill();
        // Calc names its output after the input's base name, so musteriler.csv becomes
        // calc/musteriler.fods.
        const QString sheet = out + "/" + QFileInfo(file).completeBaseName() + ".fods";
        if (p.exitCode() != 0 || !QFileInfo::exists(sheet)) {
            QTest::qFail(qPrintable("Calc did not open " + file + ": " + p.readAll()), __FILE__,
                         __LINE__);
            return {};
        }
        Sheet rows = readFlatSheet(sheet);
        // Removed so that a later conversion that fails cannot find this one and pass.
        QFile::remove(sheet);
        return rows;
    }

private slots:
    // Runs once before the test functions. All of them, and both csv rows, export the same five
    // customers.
    void initTestCase() {
        QVERIFY(work_.isValid());
        fillShop(tables_);
    }

    void workbook() {
        const QString file = exported("--xlsx", "musteriler.xlsx");
        // exported() only records a failure, so stop here if it did.
        QVERIFY(!QTest::currentTestFailed());
        const Sheet rows = openInCalc(file, {});
        QVERIFY(!QTest::currentTestFailed());
        QStringList columns = kCsvColumns;
        // The workbook has one more column, DogumTarihi after DogumGunu. ' 1. 4.1980' yields the
        // date 1980-04-01, while 'yok', '29.02.1981' (1981 has no 29 February), '15.06' and '3.1.'
        // leave it empty.
        columns.insert(7, "DogumTarihi");
        // Amounts are currency cells in Turkish form. Texts that look like formulas or numbers,
        // the telephones with a leading 0 or +, and 01.05.1899 are plain strings with no
        // apostrophe added. Customer 5's text fee is a string, and the row ends at the 5 paid.
        const Sheet expected{
            heading(columns),
            {"float:1 (1)", "string:Ayşe Şahin Yılmaz", "string:Çarşı Sk. 3; Kat 2\nİzmir",
             "string:Terzi \"Usta\", Konak", "string:05321112233", "string:+905321112233",
             "string: 1. 4.1980", "date:1980-04-01 (01.04.1980)", "date:2026-02-28 (28.02.2026)",
             "string:Ceket daraltma\nPaça, 2 cm", "currency:1234.5 (₺1.234,50)",
             "currency:200 (₺200,00)", "currency:1034.5 (₺1.034,50)", "string:=HYPERLINK(\"x\")",
             "string:0012", "string:-1+1", "", "", "string:B"},
            {"float:2 (2)", "string:Ömer Çelik", "", "", "string:+90 (532) 123-45-67",
             "string:0 (232) 444 55 66", "string:yok", "", "", "", "", "currency:50 (₺50,00)",
             "currency:-50 (-₺50,00)", "string:@SUM(A1)", "", "", "", "string:İĞÜŞÖÇ ığüşöç"},
            {"float:3 (3)", "string:Gülşen Öztürk", "", "", "string:0232 444 55 66", "",
             "string:29.02.1981", "", "date:2025-12-31 (31.12.2025)",
             "string:Saç boyama\nFön\nManikür", "currency:12500 (₺12.500,00)",
             "currency:12500 (₺12.500,00)", "currency:0 (₺0,00)", "string:1,5 cm kısalt", "",
             "string:kod _x0041_ _x000D_"},
            {"float:4 (4)", "string:İsmail Ünal", "", "", "", "", "string:15.06", "",
             "string:01.05.1899", "", "currency:1234567.89 (₺1.234.567,89)", "",
             "currency:1234567.89 (₺1.234.567,89)", "", "", "", "string:-5"},
            {"float:5 (5)", "string:Kerem Aydın", "", "", "", "", "string:3.1.", "", "", "",
             "string:on lira", "currency:5 (₺5,00)"},
        };
        // Every differing cell is listed at once rather than stopping at the first.
        const QString wrong = differences(rows, expected, columns);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    void csv_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<Sheet>("expected");
        // Unlike the workbook, there is no DogumTarihi column and amounts are plain numbers. Each
        // text the export guards carries its leading apostrophe, as '=HYPERLINK', '+90 (532) ...',
        // '-1+1' and '@SUM(A1)' show, while '+905321112233', '0012' and '-5' come without one.
        const Sheet turkish{
            heading(kCsvColumns),
            {"float:1 (1)", "string:Ayşe Şahin Yılmaz", "string:Çarşı Sk. 3; Kat 2\nİzmir",
             "string:Terzi \"Usta\", Konak", "string:05321112233", "string:+905321112233",
             "string: 1. 4.1980", "date:2026-02-28 (28.02.2026)",
             "string:Ceket daraltma\nPaça, 2 cm", "float:1234.5 (1234,5)", "float:200 (200)",
             "float:1034.5 (1034,5)", "string:'=HYPERLINK(\"x\")", "string:0012", "string:'-1+1",
             "", "", "string:B"},
            {"float:2 (2)", "string:Ömer Çelik", "", "", "string:'+90 (532) 123-45-67",
             "string:0 (232) 444 55 66", "string:yok", "", "", "", "float:50 (50)",
             "float:-50 (-50)", "string:'@SUM(A1)", "", "", "", "string:İĞÜŞÖÇ ığüşöç"},
            {"float:3 (3)", "string:Gülşen Öztürk", "", "", "string:0232 444 55 66", "",
             "string:29.02.1981", "date:2025-12-31 (31.12.2025)", "string:Saç boyama\nFön\nManikür",
             "float:12500 (12500)", "float:12500 (12500)", "float:0 (0)", "string:1,5 cm kısalt",
             "", "string:kod _x0041_ _x000D_"},
            {"float:4 (4)", "string:İsmail Ünal", "", "", "", "", "string:15.06",
             "date:1899-05-01 (01.05.1899)", "", "float:1234567.89 (1234567,89)", "",
             "float:1234567.89 (1234567,89)", "", "", "", "string:-5"},
            {"float:5 (5)", "string:Kerem Aydın", "", "", "", "", "string:3.1.", "", "",
             "string:on lira", "float:5 (5)"},
        };
        // ';' alone, Turkish, special numbers (dates) detected, Tel1, Tel2, DogumGunu and the
        // notes as Text; formulas evaluated, so the guard is what keeps them text.
        QTest::newRow("Turkish settings")
            << "CSV:59,34,76,1,5/2/6/2/7/2/13/2/14/2/15/2/16/2/17/2,1055,false,true,false,"
               "false,false,-1,true"
            << turkish;
        // Comma, semicolon and tab, every column Standard: CSV carries no types, so numbers
        // lose their leading zero and "+" and the dates stay text; nothing moves.
        Sheet firstRun = turkish;
        // Row indexes equal customer Ids, since row 0 is the heading. Column 4 is Tel1, 5 is Tel2,
        // 7 is IslemTarihi, 13 is Not2 and 15 is Not4. Here 05321112233 loses its leading zero.
        firstRun[1][4] = "float:5321112233 (5321112233)";
        // +905321112233 loses its plus sign.
        firstRun[1][5] = "float:905321112233 (905321112233)";
        // With no date detection, the dates stay the text the export wrote.
        firstRun[1][7] = "string:28.02.2026";
        // '0012' becomes the number 12.
        firstRun[1][13] = "float:12 (12)";
        firstRun[3][7] = "string:31.12.2025";
        firstRun[4][7] = "string:01.05.1899";
        // '-5' becomes the number −5. The guarded texts keep their apostrophe, so they stay
        // strings in both rows.
        firstRun[4][15] = "float:-5 (-5)";
        QTest::newRow("first-run settings")
            << "CSV:44/59/9,34,76,1,,1055,false,false,false,false,false,-1,true" << firstRun;
    }
    void csv() {
        QFETCH(QString, filter);
        QFETCH(Sheet, expected);
        // Each row exports anew. Only the import filter and the expected sheet differ between
        // rows.
        const QString file = exported("--csv", "musteriler.csv");
        QVERIFY(!QTest::currentTestFailed());
        const Sheet rows = openInCalc(file, filter);
        QVERIFY(!QTest::currentTestFailed());
        const QString wrong = differences(rows, expected, kCsvColumns);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
};

QTEST_GUILESS_MAIN(TestSpreadsheet)
#include "tst_spreadsheet.moc"
