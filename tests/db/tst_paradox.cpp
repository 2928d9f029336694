// The Paradox reader over the public sample tables, code pages, the import into our tables and
// the damaged inputs it must refuse.
#include "ParadoxWriter.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/Picture.h"
#include "data/TableDef.h"
#include "paradox/CodePage.h"
#include "paradox/ParadoxImport.h"
#include "paradox/ParadoxTable.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace ravik;
using paradox::Table;

namespace {

// Tests a table reader, an importer and a command-line tool against sample tables under
// RAVIK_TEST_DATA and against tables built with ParadoxWriter in temporary folders. The helpers
// write customer and settings tables the old way (OldCustomers) and compute a field's byte offset
// in such a table (fieldAt), so tests can patch exact bytes. They also take SHA-256 digests of a
// folder's files (snapshot), so every refusal can be shown to leave the source and target folders
// unchanged. Each X_data slot fills columns that slot X fetches by name. Damaged inputs are always
// copies in a temporary folder, so the fixtures stay intact.
QString fixture(const QString& relative) {
    // The variable is not checked; if it is unset the path starts at "/paradox/".
    return qEnvironmentVariable("RAVIK_TEST_DATA") + QStringLiteral("/paradox/") + relative;
}

// Sample paths used by several data rows; kCustomer is also compared with `file` in longMemos to
// choose the memo column.
const QString kCustomer = QStringLiteral("paradoxdriver/src/test/resources/db/CUSTOMER.DB");
const QString kFields = QStringLiteral("paradoxdriver/src/test/resources/fields/");
const QString kTyp = QStringLiteral("Rparadox/inst/extdata/TypSammlung.DB");
const QString kTesttab = QStringLiteral("Paradox-Reader/ParadoxTest/data/testtab.DB");

// Moves `table` to record `n` (1 for the first).
void seek(Table& table, int n) {
    // A fresh table sits before record 1, so n = 1 takes one next() call. seek never moves
    // backward. QVERIFY here returns only from seek, so a table that is too short lets the caller
    // go on and fail on the value it reads.
    while (table.recordNumber() < n)
        QVERIFY(table.next());
}

// A file that cannot be opened gives an empty array, so in a snapshot a missing or unreadable file
// hashes like an empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Truncates first, so `bytes` becomes the whole file; a failed QVERIFY returns only from this
// helper.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Every file of a folder and its digest, to show that nothing changed.
QMap<QString, QByteArray> snapshot(const QString& dir) {
    // Keys are bare file names and QDir::Files skips folders, so a new subfolder leaves the map
    // unchanged; damaged() therefore also lists AllEntries of the target.
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        files[name] =
            QCryptographicHash::hash(readAll(QDir(dir).filePath(name)), QCryptographicHash::Sha256);
    return files;
}

// import() compares the stored picture with the result of a second call, so both calls must give
// the same bytes.
QByteArray bmp() {
    QImage image(40, 40, QImage::Format_RGB32); // too large to share a blob block
    image.fill(Qt::red);
    return bitmapFile(image);
}

// Customers as the old program stored them; the picture goes to record `pictureAt`.
struct OldCustomers {
    // count is how many records write() adds; pictureAt is a 1-based record number. damaged()
    // raises them to 300 and 250.
    int count = 3;
    int pictureAt = 2;
    // File names can be changed: importTool uses "VERI.DB" and "ayar.db" to test lookups of any
    // case, and damaged() uses "unused.db" to get only a usable Ayar.db next to a copied sample.
    QString veri = QStringLiteral("Veri.db"), ayar = QStringLiteral("Ayar.db");
    // Editable before write(): refused's layout case drops the last field, retypes index 9 and
    // widens index 1.
    QList<ParadoxWriter::Field> fields = ParadoxWriter::customerFields();

    static QString longMemo() {
        // 35 characters, including CR LF, repeated 6 times gives 210 characters, with non-ASCII
        // letters and line breaks that the import must keep.
        return QStringLiteral("Kadıköy Moda Cad. No: 12 Daire: 4\r\n").repeated(6);
    }
    // Record i gets Id 2i+1. With the default count of 3 this gives Ids 3, 5 and 7, which import()
    // checks in that order. Record 3 is blanked after the picture is placed, so pictureAt = 3
    // would leave no picture.
    void write(const QString& dir) const {
        ParadoxWriter w(QDir(dir).filePath(veri), fields);
        const QVariant none;
        for (int i = 1; i <= count; ++i) {
            QList<QVariant> v(fields.size());
            v[0] = i * 2 + 1; // Ids with gaps
            v[1] = i == 1 ? QVariant(QStringLiteral("Şükrü Öztürk")) : QVariant(QString::number(i));
            v[2] = i == 1 ? QVariant(longMemo()) : QVariant(QStringLiteral("İnönü Sok.\r\n5"));
            // The last digit is i % 10: record 1 gives "0212 555 00 01" and record 10 gives "0212
            // 555 00 00".
            v[4] = QStringLiteral("0212 555 00 0%1").arg(i % 10);
            // The same date is given once as text (index 6) and once as a QDate (index 7).
            // import() expects "29.02.1988" back as DogumGunu text and "2003-04-05" in
            // IslemTarihi.
            v[6] = QStringLiteral("29.02.1988");
            v[7] = QDate(2003, 4, 5);
            v[9] = 1250.5;
            v[10] = -0.25;
            if (i == pictureAt)
                v[16] = withGraphicHeader(bmp());
            if (i == 3) // every field empty but the Id
                v = QList<QVariant>(fields.size(), none), v[0] = 7;
            w.add(v);
        }
        // import() expects the next appended Id to be 41, so 40 is the counter it takes over from
        // this table.
        w.finish(40);
        // Two settings rows: import() reads Gun 2.5 and Aktif true from the first, and expects the
        // second row's false to be stored as 0.
        ParadoxWriter s(QDir(dir).filePath(ayar), ParadoxWriter::settingsFields());
        s.add({2.5, QStringLiteral("Doğum günü"), {}, true, QDate(2001, 1, 2)});
        s.add({9.0, {}, {}, false, {}});
        s.finish();
    }
};

// Where field `field` of record `record` (from 0) lies in a table written by ParadoxWriter
// with 4 KB blocks.
qint64 fieldAt(const QList<ParadoxWriter::Field>& fields, int record, int field) {
    // Adds up each field's width from paradox::recordWidth to get the record size and notes where
    // `field` begins. The formula assumes a 2048-byte header and 4096-byte blocks, each with a
    // 6-byte block header and records packed from slot 0. For example, with 100-byte records there
    // are 40 per block, so record 45 lies at 2048 + 4096 + 6 + 5*100 + offset.
    int recordSize = 0, offset = 0;
    for (int i = 0; i < fields.size(); ++i) {
        const int w = paradox::recordWidth(fields[i].type, fields[i].size);
        if (i == field)
            offset = recordSize;
        recordSize += w;
    }
    // Integer division drops the remainder, so a record never spans two blocks.
    const int perBlock = (4096 - 6) / recordSize;
    return 2048 + qint64(record / perBlock) * 4096 + 6 + (record % perBlock) * recordSize + offset;
}

struct ToolRun {
    // Stays -1 when the tool times out, fails to start or does not exit normally.
    int exitCode = -1;
    QString out, err;
};

ToolRun runTool(const QStringList& args) {
    QProcess tool;
    // The program is looked up in RAVIK_BIN_DIR; if it cannot start, waitForFinished returns false
    // and the result keeps -1 with empty output.
    tool.start(qEnvironmentVariable("RAVIK_BIN_DIR") + QStringLiteral("/ravikpro-tables"), args);
    ToolRun r;
    // 120000 ms is two minutes; the output is read only after the tool has exited.
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit)
        return r; // a crash shows as exit code -1
    r.exitCode = tool.exitCode();
    r.out = QString::fromUtf8(tool.readAllStandardOutput());
    r.err = QString::fromUtf8(tool.readAllStandardError());
    return r;
}

} // namespace

class TestParadox : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the record count and code page that the header must report.
    void fixtures_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("codePage");
        QTest::newRow("testtab") << kTesttab << 5 << 1252;
        QTest::newRow("TypSammlung") << kTyp << 5 << 1252;
        QTest::newRow("mushrooms") << "Rparadox/inst/extdata/mushrooms.db" << 5 << 1252;
        QTest::newRow("CUSTOMER") << kCustomer << 20 << 1252;
        QTest::newRow("DECIMAL") << "paradoxdriver/src/test/resources/db/DECIMAL.DB" << 9 << 1252;
        QTest::newRow("GENERAL") << "paradoxdriver/src/test/resources/db/GENERAL.DB" << 3 << 936;
        QTest::newRow("date7") << kFields + "date7.db" << 5 << 850;
        QTest::newRow("graphic") << kFields + "graphic.db" << 3 << 850;
        QTest::newRow("graphic240") << kFields + "graphic240.db" << 1 << 850;
        QTest::newRow("logical") << kFields + "logical.db" << 4 << 1252;
        QTest::newRow("memo") << kFields + "memo.db" << 2 << 850;
    }
    // Every value of every record reads; the counts are the headers' and the blocks'.
    void fixtures() {
        QFETCH(QString, file);
        Table table(fixture(file));
        // The "records" column is checked twice: here against the header count, and after the loop
        // against the number of next() calls.
        QTEST(int(table.info().records), "records");
        QTEST(table.info().codePage, "codePage");
        int n = 0;
        while (table.next()) {
            ++n;
            for (int f = 0; f < table.info().fields.size(); ++f)
                table.value(f);
        }
        QTEST(n, "records");
    }

    // Record numbers are 1-based, as seek() takes them. Fields are found by name, and a null
    // expected value means the field must read as empty.
    void values_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        const QVariant null;
        auto row = [](const char* name, const QString& file, int record, const char* field,
                      const QVariant& v) {
            QTest::newRow(name) << file << record << QString::fromUtf8(field) << v;
        };
        row("autoinc", kTesttab, 1, "ID", 1);
        row("alpha", kTesttab, 1, "ALPHA", QStringLiteral("AAA"));
        row("number", kTesttab, 1, "NUMBER", 111.11);
        row("number negative", kTesttab, 2, "NUMBER", -222.22);
        row("money", kTesttab, 2, "MONEY", -222.22);
        row("short negative", kTesttab, 2, "SHORT", -222);
        row("long", kTesttab, 3, "LONG", 333);
        row("bcd", kTesttab, 1, "BCD", QStringLiteral("111.11"));
        row("bcd negative", kTesttab, 2, "BCD", QStringLiteral("-222.22"));
        row("date", kTesttab, 1, "DATE", QDate(2011, 11, 11));
        row("time", kTesttab, 2, "TIME", QTime(22, 22, 22));
        row("timestamp", kTesttab, 1, "TIMESTAMP",
            QDateTime(QDate(2011, 11, 11), QTime(11, 11, 11)));
        row("logical true", kTesttab, 1, "LOGICAL", true);
        row("logical false", kTesttab, 2, "LOGICAL", false);
        row("bytes", kTesttab, 1, "BINARY", QByteArray("123\0\0", 5));
        row("memo in the MB", kTesttab, 1, "MEMO", QStringLiteral("111"));
        // Record 4 of testtab gets one "empty X" row for each listed field.
        for (const char* f : {"NUMBER", "MONEY", "SHORT", "LONG", "BCD", "DATE", "TIME",
                              "TIMESTAMP", "LOGICAL", "MEMO", "BYTES"})
            row(qPrintable(QStringLiteral("empty %1").arg(QLatin1String(f))), kTesttab, 4, f, null);
        row("German text", kTyp, 3, "Alpha", QStringLiteral("Fünfter Datensatz"));
        row("German field name", kTyp, 3, "Währung", 13.002);
        row("bcd 6 decimals", kTyp, 3, "BCD", QStringLiteral("13.123457"));
        row("bcd negative 6 decimals", kTyp, 5, "BCD", QStringLiteral("-40.000000"));
        row("zero is not empty", kTyp, 4, "Integer kurz", 0);
        row("German memo", kTyp, 3, "Memo",
            QStringLiteral("Dies ist eine Memo im 'Fünften Datensat'"));
        row("memo in the leader", kCustomer, 1, "Comments",
            QStringLiteral("Small comment (less 100 symbols)"));
        row("date 1996", kCustomer, 1, "DateEntered", QDate(1996, 2, 2));
        row("empty date", kFields + "date7.db", 4, "DATE", null);
        row("empty time", kFields + "date7.db", 5, "TIME", null);
        row("number 200.36", "paradoxdriver/src/test/resources/db/DECIMAL.DB", 7, "DECIMAL",
            200.36);
    }
    void values() {
        QFETCH(QString, file);
        QFETCH(int, record);
        QFETCH(QString, field);
        Table table(fixture(file));
        seek(table, record);
        const int at = table.info().indexOf(field);
        QVERIFY(at >= 0);
        const QVariant v = table.value(at);
        QFETCH(QVariant, expected);
        // Nullness is compared on its own first. This makes "zero is not empty" fail if 0 reads as
        // null, and lets empty rows pass without a typed value.
        QCOMPARE(v.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(v, expected);
    }

    // Long memos: a type 02 block of their own, or a share of a suballocated block; the leader
    // holds a copy of their first bytes.
    void longMemos_data() {
        // `length` is the byte count of the raw blob, not of the decoded text.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("length");
        QTest::newRow("own blocks") << kCustomer << 4 << 56864;
        QTest::newRow("suballocated") << kFields + "memo.db" << 1 << 555;
    }
    void longMemos() {
        QFETCH(QString, file);
        QFETCH(int, record);
        Table table(fixture(file));
        seek(table, record);
        // In CUSTOMER the memo is the second-to-last field; in memo.db it is the last.
        const int memo = int(table.info().fields.size()) - (file == kCustomer ? 2 : 1);
        const QString text = table.value(memo).toString();
        QTEST(int(table.rawBlob(memo).size()), "length");
        // Equal lengths mean each stored byte became exactly one character.
        QCOMPARE(text.size(), table.rawBlob(memo).size());
        // Only the CUSTOMER memo is required to keep a CR LF.
        QVERIFY(text.contains(QStringLiteral("\r\n")) || file != kCustomer);
    }

    // A graphic blob is kept byte for byte: the picture box's 8-byte header, then the file.
    void graphics_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("record");
        QTest::addColumn<QByteArray>("starts");
        QTest::newRow("first") << kFields + "graphic.db" << 1 << QByteArray("BM");
        QTest::newRow("BMP") << kFields + "graphic.db" << 2 << QByteArray("BM");
        QTest::newRow("large BMP") << kFields + "graphic.db" << 3 << QByteArray("BM");
        QTest::newRow("with leader") << kFields + "graphic240.db" << 1 << QByteArray("BM");
        QTest::newRow("mushroom") << "Rparadox/inst/extdata/mushrooms.db" << 4 << QByteArray("BM");
    }
    void graphics() {
        QFETCH(QString, file);
        QFETCH(int, record);
        QFETCH(QByteArray, starts);
        Table table(fixture(file));
        seek(table, record);
        int g = 0;
        // Finds the first Graphic field by scanning the field types.
        while (table.info().fields[g].type != paradox::Graphic)
            ++g;
        const QByteArray bytes = table.value(g).toByteArray();
        // The first 4 bytes of the picture box header are fixed.
        QCOMPARE(bytes.left(4), QByteArray("\x01\x00\x00\x01", 4));
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
        // Bytes 4 to 7 are a little-endian count of the bytes that follow; a 1000-byte BMP gives
        // E8 03 00 00. The top byte is cast to quint32 so that shifting it by 24 cannot overflow
        // int.
        QCOMPARE(qint64(p[4] | p[5] << 8 | p[6] << 16 | quint32(p[7]) << 24), bytes.size() - 8);
        QCOMPARE(bytes.mid(8, starts.size()), starts);
        if (starts == "BM")
            QVERIFY(!readPicture(bytes).isNull());
    }

    // Each header generation the engine wrote, and a table without records.
    void versions_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<int>("records");
        QTest::newRow("Paradox 3.0") << 3 << 437 << 3;
        QTest::newRow("Paradox 3.5") << 4 << 437 << 3;
        QTest::newRow("Paradox 4") << 9 << 857 << 3;
        QTest::newRow("Paradox 5") << 11 << 1252 << 3;
        QTest::newRow("Paradox 7") << 12 << 1254 << 3;
        QTest::newRow("Paradox 7, no records") << 12 << 1254 << 0;
    }
    // Writes a four-field table for each header version and code page, then reads the header and
    // every value back.
    void versions() {
        QFETCH(int, version);
        QFETCH(int, codePage);
        QFETCH(int, records);
        QTemporaryDir dir;
        const QString path = dir.filePath("t.db");
        {
            const QList<ParadoxWriter::Field> fields{{"Id", paradox::AutoInc, 4},
                                                     {"Name", paradox::Alpha, 20},
                                                     {"Note", paradox::Memo, 15},
                                                     {"Sum", paradox::Money, 8}};
            ParadoxWriter w(path, fields, codePage, 1, version);
            for (int i = 1; i <= records; ++i)
                w.add({i, QStringLiteral("Öz %1").arg(i), QString(40, QChar(u'ü')), i * 1.5});
            w.finish(quint32(records));
        }
        Table table(path);
        QCOMPARE(table.info().version, version);
        QCOMPARE(table.info().codePage, codePage);
        QCOMPARE(table.info().fields[1].name, QStringLiteral("Name"));
        int n = 0;
        while (table.next()) {
            ++n;
            QCOMPARE(table.value(0).toInt(), n);
            QCOMPARE(table.value(1).toString(), QStringLiteral("Öz %1").arg(n));
            QCOMPARE(table.value(2).toString(), QString(40, QChar(u'ü')));
            QCOMPARE(table.value(3).toDouble(), n * 1.5);
        }
        QCOMPARE(n, records);
    }

    // Opening must throw ParadoxError with a message that names both the reason and the file; if
    // the constructor returns, the test fails.
    void encryptedTable() {
        const QString path = fixture("paradoxdriver/src/test/resources/encrypt/encrypted.db");
        try {
            Table table(path);
            QFAIL("an encrypted table was read");
        } catch (const ParadoxError& e) {
            QVERIFY2(e.message().contains("encrypted") && e.message().contains("encrypted.db"),
                     qPrintable(e.message()));
        }
    }

    // Each row pairs stored bytes with the text the code page must decode them to. CR LF must pass
    // through unchanged, and an undefined byte must keep its value as the code point.
    void codePages_data() {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("1254") << 1254 << QByteArray("\xDE\xFE\xD0\xF0\xDD\xFD\xC7\xE7\xD6\xFC")
                              << QStringLiteral("ŞşĞğİıÇçÖü");
        QTest::newRow("1252") << 1252 << QByteArray("\xFC\xE4\xDF\x80") << QStringLiteral("üäß€");
        QTest::newRow("857") << 857 << QByteArray("\x9E\x9F\xA6\xA7\x98\x8D")
                             << QStringLiteral("ŞşĞğİı");
        QTest::newRow("850") << 850 << QByteArray("\x81\x9A\xE1\x84") << QStringLiteral("üÜßä");
        QTest::newRow("CR LF kept") << 1254 << QByteArray("a\r\nb") << QStringLiteral("a\r\nb");
        QTest::newRow("undefined byte kept")
            << 1252 << QByteArray("\x81") << QStringLiteral("\u0081");
    }
    void codePages() {
        QFETCH(int, codePage);
        QFETCH(QByteArray, bytes);
        QTEST(CodePage::get(codePage).decode(bytes.constData(), bytes.size()), "text");
    }

    // Ids, order and every value arrive; the tables open as ours; the next Id follows the old
    // counter; the sources are untouched.
    void import() {
        QTemporaryDir src, dst;
        OldCustomers().write(src.path());
        const auto before = snapshot(src.path());
        const QString into = dst.filePath("new");
        const ImportSummary s = importParadoxTables(src.path(), into);
        QCOMPARE(snapshot(src.path()), before);
        QCOMPARE(s.customers, 3);
        QCOMPARE(s.pictures, 1);
        QCOMPARE(s.settingsRows, 2);
        // gun and aktif come from the first settings row written by OldCustomers.
        QCOMPARE(s.gun.toDouble(), 2.5);
        QCOMPARE(s.aktif.toBool(), true);

        // Opens the imported folder with our own table definition; records arrive in Id order 3,
        // 5, 7.
        Dataset customers(customerTableDef());
        customers.setDirectory(into);
        customers.open();
        QCOMPARE(customers.recordCount(), 3);
        auto text = [&](const char* f) { return customers.fieldByName(f)->asString(); };
        customers.first();
        QCOMPARE(text("Id"), QStringLiteral("3"));
        QCOMPARE(text("Isim"), QStringLiteral("Şükrü Öztürk"));
        QCOMPARE(text("Adres"), OldCustomers::longMemo());
        QCOMPARE(text("Tel1"), QStringLiteral("0212 555 00 01"));
        QCOMPARE(text("DogumGunu"), QStringLiteral("29.02.1988"));
        QCOMPARE(customers.fieldByName("Ucret")->asFloat(), 1250.5);
        QCOMPARE(customers.fieldByName("Alinan")->asFloat(), -0.25);
        QVERIFY(customers.fieldByName("Resim")->isNull());
        customers.next();
        QCOMPARE(text("Id"), QStringLiteral("5"));
        QCOMPARE(text("Adres"), QStringLiteral("İnönü Sok.\r\n5"));
        customers.next();
        QCOMPARE(text("Id"), QStringLiteral("7"));
        // Record 7 was written with every field empty except Id, so every stored field except Id
        // must be null.
        for (const FieldDef& f : customerTableDef().fields)
            if (f.name != "Id" && !f.calculated)
                QVERIFY2(customers.fieldByName(f.name)->isNull(), qPrintable(f.name));
        customers.append();
        customers.fieldByName("Isim")->setAsString("Yeni");
        customers.post();
        QCOMPARE(text("Id"), QStringLiteral("41")); // after the old counter, 40
        customers.close();

        // A named connection leaves the default one alone. The inner block destroys both queries
        // before the connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
        {
            db.setDatabaseName(QDir(into).filePath("Veri.db"));
            QVERIFY(db.open());
            QSqlQuery q("SELECT Resim, IslemTarihi FROM Veri WHERE Id = 5", db);
            QVERIFY(q.next());
            // Id 5 is record 2, which holds the picture; it must be stored with its graphic header
            // intact.
            QCOMPARE(q.value(0).toByteArray(), withGraphicHeader(bmp()));
            // Dates are expected as ISO text in the SQLite table.
            QCOMPARE(q.value(1).toString(), QStringLiteral("2003-04-05"));
            db.close();
            db.setDatabaseName(QDir(into).filePath("Ayar.db"));
            QVERIFY(db.open());
            QSqlQuery a("SELECT Gun, Konu, Aktif, Tarih FROM Ayar ORDER BY rowid", db);
            QVERIFY(a.next());
            QCOMPARE(a.value(0).toDouble(), 2.5);
            QCOMPARE(a.value(1).toString(), QStringLiteral("Doğum günü"));
            QCOMPARE(a.value(2).toInt(), 1);
            QCOMPARE(a.value(3).toString(), QStringLiteral("2001-01-02"));
            QVERIFY(a.next());
            QCOMPARE(a.value(2).toInt(), 0);
        }
        // Drops the last handle on the connection so removeDatabase finds it unused.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("check");
    }

    // File names of any case; the tool's summary without a terminal.
    void importTool() {
        QTemporaryDir src, dst;
        OldCustomers old;
        old.veri = "VERI.DB";
        old.ayar = "ayar.db";
        old.write(src.path());
        // The writer named the blob file after "VERI.DB"; renaming it to lower case makes the tool
        // find it regardless of case.
        QVERIFY(QFile::rename(src.filePath("VERI.MB"), src.filePath("veri.mb")));
        const ToolRun r = runTool({"import", src.path(), dst.path()});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains("3 customers, 1 with a picture"), qPrintable(r.out));
        QVERIFY2(r.out.contains("reminders on, Gun 2.5"), qPrintable(r.out));
        QVERIFY(!r.err.contains('#')); // no bar without a terminal
        // The target holds only the two new tables under their standard names; entryList sorts
        // them by name.
        QCOMPARE(QDir(dst.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"Ayar.db", "Veri.db"}));
    }

    // case_ selects the setup in refused(); message must appear in the thrown error, with DST
    // replaced by the target's path.
    void refused_data() {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("message");
        QTest::newRow("fields missing and mistyped")
            << "layout"
            << "field 'Isim' is Alpha 60, expecting Alpha of at most 50; field 'Ucret' "
               "is Alpha 8, expecting Money or Number; field 'Bag1' not found";
        QTest::newRow("a table already there") << "exists"
                                               << "already holds Ayar.db";
        QTest::newRow("no Ayar.db") << "no settings"
                                    << "holds no Ayar.db";
        QTest::newRow("Ids falling") << "ids"
                                     << "record 2, field 'Id': Id 1 does not rise";
        QTest::newRow("same folder") << "same"
                                     << "different folders";
        QTest::newRow("no source folder") << "no source"
                                          << "gone does not exist";
        // The system's reason, so the owner knows what to mend; DST is the target's parent.
        QTest::newRow("target folder cannot be made")
            << "under a file"
            << QStringLiteral("Cannot create the folder DST/plain/new: ") +
                   QString::fromLocal8Bit(std::strerror(ENOTDIR));
    }
    void refused() {
        QFETCH(QString, case_);
        QTemporaryDir src, dst;
        OldCustomers old;
        if (case_ == "layout") {
            // Removing the last field makes 'Bag1' missing, retyping index 9 gives 'Ucret' the
            // wrong type, and size 60 makes 'Isim' too wide; the expected message names all three.
            old.fields.removeLast();
            old.fields[9].type = paradox::Alpha;
            old.fields[1].size = 60;
        }
        old.write(src.path());
        if (case_ == "ids") {
            QFile f(src.filePath("Veri.db"));
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Overwrites the Id of the second record (index 1, field 0) so the Ids no longer rise,
            // as the expected message states.
            f.seek(fieldAt(old.fields, 1, 0));
            f.write(QByteArray("\x80\x00\x00\x01", 4));
        }
        if (case_ == "no settings")
            QVERIFY(QFile::remove(src.filePath("Ayar.db")));
        if (case_ == "exists")
            writeAll(dst.filePath("Ayar.db"), "keep me");
        if (case_ == "under a file")
            writeAll(dst.filePath("plain"), "keep me");
        // The target is the source itself, a path under a plain file (so creating it fails with
        // ENOTDIR), or the empty target folder.
        const QString into = case_ == "same"           ? src.path()
                             : case_ == "under a file" ? dst.filePath("plain/new")
                                                       : dst.path();
        const QString from = case_ == "no source" ? src.filePath("gone") : src.path();
        // The snapshots are taken after setup, so the "keep me" files must also survive the
        // refusal.
        const auto srcBefore = snapshot(src.path()), dstBefore = snapshot(dst.path());
        try {
            importParadoxTables(from, into);
            QFAIL("imported");
        } catch (const Error& e) {
            QFETCH(QString, message);
            message.replace("DST", dst.path());
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        QCOMPARE(snapshot(src.path()), srcBefore);
        QCOMPARE(snapshot(dst.path()), dstBefore);
    }

    // Damaged tables through the real program: one clear error naming the file (and the record
    // and field where there is one), a non-zero exit status, no crash, nothing in DIR, the
    // sources untouched. `file` is the sample CUSTOMER table (read by dump and refused by
    // import) or our own customers with a picture in record 250 (imported).
    void damaged_data() {
        // op selects the damage: cut, put, replace, remove, picture (resolved to a put in
        // damaged()) or none. at is a byte offset and file names the file to damage.
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("op");
        QTest::addColumn<qint64>("at");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray none;
        auto row = [](const char* name, const char* base, const char* file, const char* op,
                      qint64 at, const QByteArray& bytes, const char* message) {
            QTest::newRow(name) << base << file << op << at << bytes << message;
        };
        // CUSTOMER: 2 KB header and blocks, 4 blocks, records of 394 bytes, Comments' blob
        // pointer at 380 in the record.
        row("cut in the first bytes", "sample", "db", "cut", 40, none,
            "too short for a table header");
        row("cut in the header", "sample", "db", "cut", 1000, none, "cut short");
        row("cut in a block", "sample", "db", "cut", 5000, none, "cut short");
        row("cut MB", "sample", "mb", "cut", 20000, none, "record 4, field 'Comments'");
        row("header: block size", "sample", "db", "put", 0x05, "\x07", "not a Paradox table");
        row("header: record size", "sample", "db", "put", 0x00, "\x8b", "the record size");
        row("header: field type", "sample", "db", "put", 0x78, "\xEE",
            "field 1 has an unknown type");
        row("header: field count", "sample", "db", "put", 0x21, "\x40", "unknown type");
        row("header: record count", "sample", "db", "put", 0x06, "\x15",
            "header counts 21 records");
        row("header: block count", "sample", "db", "put", 0x0C, "\x40", "cut short");
        row("block pointer outside", "sample", "db", "put", 2048, "\x07", "outside the file");
        row("block pointer loop", "sample", "db", "put", 2048, "\x01", "comes round again");
        row("block pointer skips", "sample", "db", "put", 2048, "\x03", "wrong block chain");
        // 2048 + 6 + 394 + 380 = 2828: skip the header and the first block's 6-byte header, pass
        // record 1, and land on record 2's Comments pointer.
        row("blob pointer outside MB", "sample", "db", "put", 2048 + 6 + 394 + 380,
            QByteArray("\xFF\x00\xF0\x00", 4), "record 2, field 'Comments': blob pointer outside");
        row("missing MB", "sample", "mb", "remove", 0, none, "blob file Veri.MB is missing");
        row("not Paradox at all", "sample", "db", "replace", 0, QByteArray(4096, 'x'),
            "not a Paradox table");
        row("encrypted", "encrypted", "db", "none", 0, none, "encrypted");
        row("ours: cut in the blocks", "ours", "db", "cut", 300000, none, "cut short");
        // The offset is filled in by damaged(), because it depends on the layout of the written
        // table.
        row("ours: picture pointer outside MB", "ours", "db", "picture", 0,
            QByteArray("\xFF\x00\xF0\x00", 4), "record 250, field 'Resim': blob pointer outside");
        row("ours: MB cut", "ours", "mb", "cut", 8200, none, "record 250, field 'Resim'");
        row("ours: Ayar.db not Paradox", "ours", "ayar", "replace", 0,
            QByteArray("SQLite format 3"), "Ayar.db: not a Paradox table");
    }
    void damaged() {
        QFETCH(QString, base);
        QFETCH(QString, file);
        QFETCH(QString, op);
        QFETCH(qint64, at);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir src, dst;
        QString db, mb;
        // 300 records fill several blocks, so "cut" at 300000 and the picture in record 250 test
        // data beyond the first block.
        if (base == "ours") {
            OldCustomers old;
            old.count = 300;
            old.pictureAt = 250;
            old.write(src.path());
            db = src.filePath("Veri.db");
            mb = src.filePath("Veri.mb");
            if (op == "picture")
                at = fieldAt(old.fields, 249, 16), op = "put";
        } else {
            const QString from =
                base == "encrypted"
                    ? fixture("paradoxdriver/src/test/resources/encrypt/encrypted.db")
                    : fixture(kCustomer);
            db = src.filePath("Veri.db");
            writeAll(db, readAll(from));
            if (base == "sample") {
                mb = src.filePath("Veri.MB");
                writeAll(mb, readAll(fixture("paradoxdriver/src/test/resources/db/CUSTOMER.MB")));
            }
            // Writes only to provide a readable Ayar.db; its customer table goes to unused.db, and
            // the import reads the copied sample as Veri.db.
            OldCustomers settingsOnly;
            settingsOnly.veri = "unused.db";
            settingsOnly.write(src.path());
        }
        // "db" and "mb" select the customer table or its blob file; "ayar" selects the settings
        // table.
        const QString target = file == "db" ? db : file == "mb" ? mb : src.filePath("Ayar.db");
        QByteArray content = readAll(target);
        // cut keeps the first `at` bytes, put overwrites bytes.size() bytes in place, and replace
        // swaps in the whole content; "none" rewrites the file unchanged.
        if (op == "cut")
            content.truncate(at);
        else if (op == "put")
            content.replace(at, bytes.size(), bytes);
        else if (op == "replace")
            content = bytes;
        if (op == "remove")
            QVERIFY(QFile::remove(target));
        else
            writeAll(target, content);

        // Taken after the damage, so the tools are checked only for leaving the damaged files as
        // they are.
        const auto before = snapshot(src.path());
        // The dump runs only on copied samples; a message about a record must also be prefixed
        // with the file name.
        if (base != "ours") {
            const ToolRun d = runTool({"dump", db});
            QCOMPARE(d.exitCode, 1);
            QVERIFY2(d.err.contains(message), qPrintable(d.err));
            if (message.startsWith("record"))
                QVERIFY2(d.err.contains(QStringLiteral("Veri.db: ") + message), qPrintable(d.err));
        }
        const QString into = dst.filePath("new");
        const ToolRun r = runTool({"import", src.path(), into});
        // Exit code 1 rules out a crash, which runTool reports as -1.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("nothing was written"), qPrintable(r.err));
        if (base != "sample" || !message.startsWith("record")) // the sample is not our layout
            QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Nothing may be created: neither the requested folder nor any other entry, folders
        // included, which snapshot would not see.
        QVERIFY(!QFileInfo::exists(into));
        QCOMPARE(QDir(dst.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        QCOMPARE(snapshot(src.path()), before);
    }
};

// Runs each private slot of TestParadox in a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(TestParadox)
#include "tst_paradox.moc"
