// Customers brought in from phones' address books (vCard) and spreadsheets (CSV): the files as
// phones and spreadsheets write them, Turkish letters in every encoding they use, duplicates
// found before anything is written, all or nothing, and this program's own exports back whole.
#include "../db/Fixture.h"

#include "Export.h"
#include "ExportXlsx.h"
#include "contacts/ContactImport.h"
#include "contacts/CsvContacts.h"
#include "contacts/VCard.h"
#include "contacts/XlsxContacts.h"
#include "data/Picture.h"
#include "text/Errors.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <xlsxwriter.h>

using namespace ravik;

namespace {

// A picture as a phone sends it: a JPEG file's bytes.
QByteArray jpegBytes() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    // QBuffer lets QImage::save write straight into `bytes`. It has to be opened for writing
    // first, or save writes nothing and the caller gets an empty array.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// What a reader made of the first contact, in one line for comparing.
QString firstContact(const ContactFile& f) {
    // Returning a marker for an empty file turns a reader that found nothing into a readable
    // mismatch, instead of calling front() on an empty vector.
    if (f.contacts.empty())
        return "(none)";
    const Contact& c = f.contacts.front();
    // Fields are joined with "|", and phones and notes with ",", so empty fields still keep their
    // place. For example, a card with name, two phones and a birthday but no address, notes or
    // picture gives "Şükrü Öztürk|+90 532 111 22 33,0216 444 55 66|12.03.1985|||".
    return QStringList{c.name,    c.phones.join(","), c.birthday,
                       c.address, c.notes.join(","),  c.picture.isEmpty() ? "" : "picture"}
        .join("|");
}

// Builds the store for the customer table inside the fixture's temporary folder, then opens it at
// that table's location. Each call gives a new store the caller owns.
std::unique_ptr<Store> openStore(const TempTables& tt) {
    const CardFolder folder = CardFolder::of(tt.dir.path());
    auto store = folder.store(customerTableDef());
    store->open(folder.location(customerTableDef()));
    return store;
}

// Imports `file` into the tables of `tt` as the tool does without options; returns the plan.
ImportPlan importInto(const TempTables& tt, const ContactFile& file) {
    // The store lives only for this call and is released on return. The name "rehber.vcf" is what
    // history lines record as the source file, whatever kind `file` actually is.
    auto store = openStore(tt);
    ImportPlan plan = planImport(file, *store, customerTableDef());
    writeImport(plan, *store, customerTableDef(), false, "rehber.vcf");
    return plan;
}

// Every stored field of every customer but the id and the picture, one line each.
QStringList storedFields(const TempTables& tt, const QStringList& leaveOut = {}) {
    // Id and Resim are left out so that two tables filled separately can be compared line for
    // line. Calculated fields are skipped because they are not stored. `leaveOut` drops further
    // fields by name.
    QStringList rows;
    auto t = tt.customers();
    // One row per record, in the table's own order, so two tables compare equal only if their
    // records come in the same order.
    for (t->first(); !t->eof(); t->next()) {
        QStringList row;
        for (const Field* f : t->fields())
            if (!f->isCalculated() && f->fieldName() != "Id" && f->fieldName() != "Resim" &&
                !leaveOut.contains(f->fieldName()))
                row << f->fieldName() + "=" + f->asString();
        rows << row.join("|");
    }
    return rows;
}

// Each of the twelve letters in `turkish` becomes the byte at the same index in `bytes`. Any other
// character is cast to its low byte, so callers pass only ASCII plus those letters.
QByteArray latin5(const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        // Both statics are built once on first use. `turkish` and `bytes` hold the same number of
        // entries, so any index found in one is valid in the other.
        static const QString turkish = QString::fromUtf8("ÇçĞğİıÖöŞşÜü");
        static const char bytes[] = "\xC7\xE7\xD0\xF0\xDD\xFD\xD6\xF6\xDE\xFE\xDC\xFC";
        const qsizetype at = turkish.indexOf(c);
        out += at >= 0 ? bytes[at] : char(c.unicode());
    }
    return out;
}

} // namespace

// Qt Test runs each private slot as a test. A slot named X_data declares columns and rows, and the
// slot X runs once per row, reading them with QFETCH or QTEST.
class TestContacts : public QObject {
    Q_OBJECT
private slots:
    void vcards_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("first");
        // The photo is encoded once and reused, split across folded lines in one row and whole
        // inside a data URI in another.
        const QByteArray photo = jpegBytes().toBase64();
        // FN ends a line with "=", a quoted-printable soft break, so the reader must join "rk"
        // from the next line. Its name is preferred over N. Two TEL lines become two phones in
        // order, and BDAY 1985-03-12 comes out day first as 12.03.1985.
        QTest::newRow("Android 2.1, quoted-printable UTF-8 with a soft break")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\n"
                          "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=96zt=C3=BCrk;=C5=9E=C3="
                          "BCkr=C3=BC;;;\r\n"
                          "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=9E=C3=BCkr=C3=BC =C3="
                          "96zt=C3=BC=\r\nrk\r\n"
                          "TEL;CELL:+90 532 111 22 33\r\nTEL;HOME:0216 444 55 66\r\n"
                          "BDAY:1985-03-12\r\nEND:VCARD\r\n")
            << QString("Şükrü Öztürk|+90 532 111 22 33,0216 444 55 66|12.03.1985|||");
        // Bare LF line ends, QUOTED-PRINTABLE without "ENCODING=", and the photo's base64
        // continued on a line starting with a space, followed by an empty line before END. All of
        // these must still give a name, a phone and a picture.
        QTest::newRow("2.1 in Windows-1254, bare QUOTED-PRINTABLE, the photo in base64 lines")
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=WINDOWS-1254;QUOTED-PRINTABLE:"
                          "G=FCl=FEen =C7elik\nTEL;CELL;PREF:05321112233\n"
                          "PHOTO;ENCODING=BASE64;TYPE=JPEG:" +
                          photo.left(40) + "\n " + photo.mid(40) + "\n\nEND:VCARD\n")
            << QString("Gülşen Çelik|05321112233||||picture");
        // The name is real single-byte text from latin5. The TEL value is folded after "0555 ",
        // and unfolding drops the break plus one leading space, giving "0555 123 45 67". "--0229"
        // has no year, so four spaces stand in its place. Escaped "\," and "\n" become a comma and
        // a newline. ADR's street, locality, region and postcode become two lines.
        QTest::newRow("3.0 in ISO-8859-9, folded, escaped, a birthday without a year")
            << QByteArray(
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN;CHARSET=ISO-8859-9:" + latin5("İsmail Ağa") +
                   "\r\nTEL;TYPE=CELL:0555 \r\n 123 45 67\r\nBDAY:--0229\r\n"
                   "NOTE:ceket\\, pantolon\\nyelek\r\nADR;TYPE=HOME:;;Bağdat Cad. "
                   "12;Kadıköy;İstanbul;34710;\r\nEND:VCARD\r\n")
            << QString("İsmail Ağa|0555 123 45 67|29.02.    |Bağdat Cad. 12\n34710 Kadıköy "
                       "İstanbul|ceket, pantolon\nyelek|");
        // With no FN, N's family and given parts are put given-first. The "tel:" prefix is removed
        // from the URI. Compact BDAY 19800401 becomes 01.04.1980, and EMAIL, which has no field of
        // its own, becomes a note.
        QTest::newRow("4.0, a telephone as a URI, a data-URI photo, N alone")
            << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nN:Yılmaz;Ayşe;;;\r\n"
                          "TEL;VALUE=uri;TYPE=cell:tel:+90-532-111-2233\r\nBDAY:19800401\r\n"
                          "EMAIL:ayse@example.com\r\nPHOTO:data:image/jpeg;base64," +
                          photo + "\r\nEND:VCARD\r\n")
            << QString("Ayşe Yılmaz|+90-532-111-2233|01.04.1980||E-posta: "
                       "ayse@example.com|picture");
        // ORG's parts, joined with a space, serve as the name. A BDAY that does not parse leaves
        // the birthday empty and is kept as a note.
        QTest::newRow("a firm's card, a birthday that is no date")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nORG:Öz Terzi;Merkez\r\nBDAY:yarın\r\n"
                          "END:VCARD\r\n")
            << QString("Öz Terzi Merkez||||Doğum günü: yarın|");
    }
    void vcards() {
        QFETCH(QByteArray, file);
        // Each row must be recognised as a vCard from its bytes alone before it is parsed.
        QVERIFY(looksLikeVCard(file));
        QTEST(firstContact(readVCards(file)), "first");
    }

    void csvFiles_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("leftOut");
        // The whole text, header included, is single-byte. A 10-digit number like 5321112233 gets
        // its 0 back as 05321112233, and Cep and Telefon both go into phones. 12.3.1985 is padded
        // to 12.03.1985, the quoted address keeps its line break, and the unmatched Meslek column
        // is reported as left out.
        QTest::newRow("Excel in Turkey: ';', Windows-1254, the leading 0 lost, a quoted address")
            << latin5("Ad Soyad;Cep;Telefon;Doğum Tarihi;Adres;Meslek\r\n"
                      "Şükrü Çelik;5321112233;2164445566;12.3.1985;\"Bağdat Cad. 12\r\n"
                      "Kadıköy\";terzi\r\n")
            << QString("Şükrü Çelik|05321112233,02164445566|12.03.1985|Bağdat Cad. 12\nKadıköy||")
            << "Meslek";
        // Name wins over Given/Family Name, which count as used since they are not left out. " :::
        // " splits one cell into two numbers, "--06-12" becomes a birthday without a year, and the
        // quoted comma stays inside the note.
        QTest::newRow("Google Contacts: ',', UTF-8, two numbers in a cell")
            << QByteArray("Name,Given Name,Family Name,Birthday,Notes,Phone 1 - Type,"
                          "Phone 1 - Value\n"
                          "Gülşen Kaya,Gülşen,Kaya,--06-12,\"müşteri, eski\",Mobile,"
                          "+90 555 123 45 67 ::: 0212 000 00 01\n")
            << QString("Gülşen Kaya|+90 555 123 45 67,0212 000 00 01|12.06.    ||müşteri, eski|")
            << "Phone 1 - Type";
        // The byte-order mark is dropped, tabs are taken as the separator, and First, Middle and
        // Last Name are joined. The e-mail goes into the notes.
        QTest::newRow("Outlook with a byte-order mark, the name in parts, tabs between")
            << QByteArray("\xEF\xBB\xBF"
                          "First Name\tMiddle Name\tLast Name\tMobile Phone\tE-mail Address\n"
                          "Ayşe\tNur\tYılmaz\t0532 111 22 33\tayse@example.com\n")
            << QString("Ayşe Nur Yılmaz|0532 111 22 33|||E-posta: ayse@example.com|") << "";
        // The row of bare separators yields no contact, so Ali is the single contact csvFiles
        // expects. Values that are not an amount or a date become notes in column order.
        QTest::newRow("an amount and a date that are none, a row of separators")
            << QByteArray("İsim;Ücret;Doğum Günü\n;;\nAli;on lira;yarın\n")
            << QString("Ali||||Ücret: on lira,Doğum günü: yarın|") << "";
    }
    void csvFiles() {
        QFETCH(QByteArray, file);
        const ContactFile f = readCsvContacts(file);
        QTEST(firstContact(f), "first");
        QTEST(f.leftOut.join(", "), "leftOut");
        // Exactly one contact per row's file, which also proves that empty rows are dropped.
        QCOMPARE(f.contacts.size(), size_t(1));
    }

    // A file that cannot be read says why, whatever its kind.
    void unreadable_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        // Line numbers in the messages count from 1. An unclosed card names the line its BEGIN is
        // on.
        QTest::newRow("not closed") << QByteArray("BEGIN:VCARD\nFN:A\n")
                                    << "1. satırda başlayan kart kapanmıyor (END:VCARD yok)";
        QTest::newRow("a line without a colon") << QByteArray("BEGIN:VCARD\nFN A\nEND:VCARD\n")
                                                << "2. satır bir vCard satırı değil: FN A";
        QTest::newRow("a character set nobody knows")
            << QByteArray("BEGIN:VCARD\nFN;CHARSET=KOI8-R:A\nEND:VCARD\n")
            << "bilinmeyen karakter kümesi: KOI8-R";
        QTest::newRow("no name or telephone column")
            << QByteArray("Meslek;Şehir\nterzi;İzmir\n")
            << "başlık satırında isim ya da telefon sütunu yok (Meslek, Şehir)";
        QTest::newRow("a quote not closed")
            << QByteArray("İsim;Adres\nAli;\"Kat 2\n") << "2. satırda açılan tırnak kapanmıyor";
        QTest::newRow("empty") << QByteArray("") << "dosya boş";
    }
    // readContacts chooses the reader from the bytes, so vCard, CSV and empty input all fail
    // through the same call with their own message.
    void unreadable() {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        try {
            readContacts(file);
            // Reached only if nothing was thrown, which counts as a failure.
            QFAIL("read");
        } catch (const Error& e) {
            QCOMPARE(e.message(), error);
        }
    }

    // A workbook typed by hand: Turkish headings, a mobile number typed as a number (its 0
    // lost), the birthday a date cell, the fee a number; and one cut short.
    void workbooks() {
        QTemporaryDir dir;
        const QByteArray path = dir.filePath("liste.xlsx").toUtf8();
        // libxlsxwriter writes a real workbook to disk. The temporary folder removes it when the
        // test ends.
        lxw_workbook* book = workbook_new(path.constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        lxw_format* date = workbook_add_format(book);
        format_set_num_format(date, "dd.mm.yyyy");
        const char* headings[] = {"Ad Soyad", "Cep", "Doğum Tarihi", "Ücret", "Meslek"};
        for (int c = 0; c < 5; ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), headings[c], nullptr);
        worksheet_write_string(sheet, 1, 0, "Şükrü Çelik", nullptr);
        // Written as a number cell, so the leading 0 is gone in the file and the reader must
        // restore it, as in the CSV case.
        worksheet_write_number(sheet, 1, 1, 5321112233, nullptr);
        lxw_datetime born = {1985, 3, 12, 0, 0, 0};
        // The date is stored with a "dd.mm.yyyy" number format, and the reader is expected to turn
        // it into 12.03.1985.
        worksheet_write_datetime(sheet, 1, 2, &born, date);
        worksheet_write_number(sheet, 1, 3, 1234.5, nullptr);
        worksheet_write_string(sheet, 1, 4, "terzi", nullptr);
        // The file is only complete once workbook_close succeeds, so reading must come after it.
        QCOMPARE(int(workbook_close(book)), int(LXW_NO_ERROR));
        QFile file(dir.filePath("liste.xlsx"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const ContactFile f = readContacts(bytes);
        QCOMPARE(f.kind, QString("xlsx"));
        QCOMPARE(firstContact(f), QString("Şükrü Çelik|05321112233|12.03.1985|||"));
        // The fee does not appear in firstContact's line, so it is checked on the contact itself.
        QCOMPARE(f.contacts.front().fee, std::optional<double>(1234.5));
        QCOMPARE(f.leftOut, QStringList{"Meslek"});
        // An xlsx file is a zip archive whose directory sits at its end, so cutting the file to
        // half, or dropping its last 30 bytes, loses it. Either way the read must fail with the
        // workbook prefix.
        for (qsizetype cut : {bytes.size() / 2, bytes.size() - 30}) {
            try {
                readContacts(bytes.left(cut));
                QFAIL("read");
            } catch (const Error& e) {
                QVERIFY2(e.message().startsWith("çalışma kitabı okunamadı: "),
                         qPrintable(e.message()));
            }
        }
    }

    // Before anything is written: who is new, who looks like a customer already there (by the
    // telephone's digits, however written, or by the name folded the Turkish way; one earlier
    // in the same file too), and who is skipped.
    void plan() {
        TempTables tt;
        {
            // The existing customer's number is in Tel2, so matching has to look past the first
            // phone field.
            auto t = tt.customers();
            t->append();
            t->fieldByName("Isim")->setAsString("Şükrü Öztürk");
            t->fieldByName("Tel2")->setAsString("0216 444 55 66");
            t->post();
        }
        // Six data rows but five expected entries: the ";" row yields none. Çift repeats Yeni
        // Biri's number from earlier in this file, and Kısa's two digits match nothing.
        const ContactFile file =
            readCsvContacts("İsim;Telefon\nYeni Biri;0532 000 00 01\nBaşka Ad;+90 (216) 444-5566\n"
                            "ŞÜKRÜ ÖZTÜRK;\n;\nÇift;0532 000 00 01\nKısa;12\n");
        auto store = openStore(tt);
        const ImportPlan plan = planImport(file, *store, customerTableDef());
        QStringList seen;
        for (const ImportPlan::Entry& e : plan.entries)
            seen << QString("%1 %2 %3").arg(int(e.kind)).arg(e.contact.name, e.why);
        QCOMPARE(seen, QStringList({"0 Yeni Biri ", "1 Başka Ad telefonu Şükrü Öztürk ile aynı",
                                    "1 ŞÜKRÜ ÖZTÜRK ismi Şükrü Öztürk ile aynı",
                                    "1 Çift telefonu Yeni Biri ile aynı", "0 Kısa "}));
        QCOMPARE(plan.count(ImportPlan::Kind::New), 2);
    }

    // A card takes what fits: the first two numbers, the rest in a note; a name longer than its
    // box cut there and kept whole in the work log; a photo scaled, or left out when it is none.
    void cardOfAContact() {
        Contact c;
        c.name = QString(60, QChar(u'Ş'));
        c.phones = {"1", "2", "3", "4"};
        c.notes = {"a", "b", "c", "d", "e"};
        c.picture = "not a picture";
        QStringList remarks;
        const TableDef& def = customerTableDef();
        const RowValues row = cardRow(c, def, remarks);
        // Looks a column up by name in the table definition and returns the row's value there as
        // text.
        const auto value = [&](const char* f) {
            return row[def.indexOf(QLatin1String(f))].value.toString();
        };
        // Sixty letters are cut to the column's 50. The whole name is kept in Detay together with
        // the phones that found no field.
        QCOMPARE(value("Isim"), QString(50, QChar(u'Ş')));
        QCOMPARE(value("Tel2"), QString("2"));
        QCOMPARE(value("Not5"), QString("e"));
        QCOMPARE(value("Detay"), "İsim: " + QString(60, QChar(u'Ş')) + "\nDiğer telefonlar: 3, 4");
        QVERIFY(row[def.indexOf("Resim")].value.isNull());
        // Two remarks are expected, the second about the picture that could not be read, which is
        // left null rather than stored.
        QCOMPARE(remarks.size(), 2);
        QVERIFY2(remarks[1].startsWith("resim okunamadı"), qPrintable(remarks.join("; ")));
        c.picture = jpegBytes();
        remarks.clear();
        // A real JPEG yields Resim bytes that readPicture can decode again.
        QVERIFY(!readPicture(cardRow(c, def, remarks)[def.indexOf("Resim")].value.toByteArray())
                     .isNull());
    }

    // One contact the store refuses (a NUL in the name): nothing of the file is written.
    void allOrNothing() {
        // Only Ali exists before the import. The middle contact's NUL makes the write throw
        // partway through the file.
        TempTables tt;
        tt.addCustomers({"Ali"});
        ContactFile file;
        file.contacts.resize(3);
        file.contacts[0].name = "Banu";
        file.contacts[1].name = QString("Cem") + QChar(0) + "x";
        file.contacts[2].name = "Deniz";
        auto store = openStore(tt);
        ImportPlan plan = planImport(file, *store, customerTableDef());
        QVERIFY_THROWS_EXCEPTION(
            Error, writeImport(plan, *store, customerTableDef(), false, "rehber.vcf"));
        // The import's store is released before the tables are read again through `tt`.
        store.reset();
        // Every field but Isim is left out so that the single expected line shows that no imported
        // name remains.
        QCOMPARE(storedFields(tt, {"Adres", "IsAdres", "Tel1", "Tel2", "DogumGunu", "IslemTarihi",
                                   "Detay", "Ucret", "Alinan", "Not1", "Not2", "Not3", "Not4",
                                   "Not5", "Bag1"}),
                 QStringList{"Isim=Ali"});
        // history(2) is where importInHistory finds the first customer added after Ali, so empty
        // here means no history was left behind either.
        QVERIFY(openStore(tt)->history(2).empty());
    }

    // Each customer an import made tells so in its history, with the file and the time.
    void importInHistory() {
        TempTables tt;
        tt.addCustomers({"Ali"});
        // Plans and writes in one step, with no options, exactly as importInto does for the tool.
        importInto(tt, readCsvContacts("İsim;Telefon\nBanu;0532 000 00 01\n"));
        auto store = openStore(tt);
        QStringList lines;
        // Only the first 12 characters of each value are kept, which cuts the time off
        // "rehber.vcf, " and makes the lines stable.
        for (const History::Line& l : store->history(2))
            lines << l.what + "|" + l.field + "|" + l.after.toString().left(12);
        QCOMPARE(lines, QStringList({"içe aktarma|Aktarma|rehber.vcf, ",
                                     "içe aktarma|Tel1|0532 000 00 ", "içe aktarma|Isim|Banu"}));
        // Ali's front history line is still kAdded, so the import wrote nothing to the existing
        // customer.
        QCOMPARE(store->history(1).front().what, QString(History::kAdded));
    }

    // This program's own exports come back whole: every stored field from the CSV, everything a
    // card carries from the vCard.
    void ownExportsBack_data() {
        QTest::addColumn<QString>("kind");
        // Each row names an export. "vcard3" asks customersVCard for version 3.
        QTest::newRow("CSV") << "csv";
        QTest::newRow("vCard") << "vcard";
        QTest::newRow("vCard 3.0") << "vcard3";
        QTest::newRow("xlsx") << "xlsx";
    }
    void ownExportsBack() {
        QFETCH(QString, kind);
        TempTables from;
        {
            auto t = from.customers();
            t->append();
            // The values are chosen to stress the exports: a semicolon and newline, quotes and a
            // comma, a formula-like note, a leading "-", a picture, and a second customer with a
            // birthday without a year.
            t->fieldByName("Isim")->setAsString("Ayşe Şahin Yılmaz");
            t->fieldByName("Adres")->setAsString("Çarşı Sk. 3; Kat 2\nİzmir");
            t->fieldByName("IsAdres")->setAsString("Terzi \"Usta\", Konak");
            t->fieldByName("Tel2")->setAsString("0232 111 22 33");
            t->fieldByName("DogumGunu")->setAsString("01.04.1980");
            t->fieldByName("IslemTarihi")->setValue(QDate(2026, 2, 28));
            t->fieldByName("Detay")->setAsString("Ceket daraltma\nPaça");
            t->fieldByName("Ucret")->setAsFloat(1234.5);
            t->fieldByName("Alinan")->setAsFloat(200);
            t->fieldByName("Not1")->setAsString("=HYPERLINK(\"x\")");
            t->fieldByName("Not3")->setAsString("-kısa");
            t->fieldByName("Resim")->setBytes(jpegBytes());
            t->post();
            t->append();
            t->fieldByName("Isim")->setAsString("Ömer");
            t->fieldByName("Tel1")->setAsString("0555");
            t->fieldByName("DogumGunu")->setAsString("29.02.    ");
            t->post();
        }
        // The export is chosen by `kind`, and readContacts then has to recognise it from the bytes
        // alone.
        const QByteArray bytes = kind == "csv"      ? tools::customersCsv(from.dir.path())
                                 : kind == "vcard"  ? tools::customersVCard(from.dir.path())
                                 : kind == "vcard3" ? tools::customersVCard(from.dir.path(), 3)
                                                    : tools::customersXlsx(from.dir.path());
        TempTables into;
        const ImportPlan plan = importInto(into, readContacts(bytes));
        // The target tables start empty, so both customers must be new.
        QCOMPARE(plan.count(ImportPlan::Kind::New), 2);
        // For every kind, all stored fields except Id and Resim must come back exactly, in the
        // same order.
        QCOMPARE(storedFields(into), storedFields(from));
        // Only the vCard kinds are checked for the picture.
        if (kind.startsWith("vcard"))
            QVERIFY(!into.customers()->fieldByName("Resim")->bytes().isEmpty());
    }

    // From the command line: the preview alone writes nothing; the same file twice adds its
    // customers once; a workbook is refused with what to do.
    void commandLine() {
        TempTables tt;
        tt.addCustomers({"Ali"});
        QTemporaryDir files;
        const QString vcf = files.filePath("rehber.vcf");
        QFile f(vcf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Banu is new. "ali" differs from the existing Ali only in case, so the name check must
        // flag it.
        f.write("BEGIN:VCARD\nVERSION:3.0\nFN:Banu\nTEL:0532 000 00 02\nEND:VCARD\n"
                "BEGIN:VCARD\nVERSION:3.0\nFN:ali\nEND:VCARD\n");
        f.close();
        // Runs the tool from RAVIK_BIN_DIR for up to 60 seconds and returns its exit code with
        // stdout and stderr together.
        const auto run = [](const QStringList& args) {
            QProcess p;
            p.start(qEnvironmentVariable("RAVIK_BIN_DIR") + "/ravikpro-tables", args);
            p.waitForFinished(60000);
            return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() +
                                                                  p.readAllStandardError()));
        };
        const auto names = [&] { return tt.customers()->recordCount(); };
        // The dry run must report one new and one known contact and write nothing, so the count
        // stays 1.
        auto [status, said] = run({"import", "--dry-run", vcf, tt.dir.path()});
        QCOMPARE(status, 0);
        QVERIFY2(said.contains("1 new, 1 look like customers already there") &&
                     said.contains("known  kart 2  ali  (ismi Ali ile aynı)") &&
                     said.contains("Nothing was written"),
                 qPrintable(said));
        QCOMPARE(names(), 1);
        // The second run finds Banu already there too, so the count stays at 2 after both runs.
        for (int time = 1; time <= 2; ++time) {
            std::tie(status, said) = run({"import", vcf, tt.dir.path()});
            QVERIFY2(status == 0, qPrintable(said));
            QCOMPARE(names(), 2);
        }
        // With duplicates allowed, both contacts are added even though each matches a customer,
        // taking the count from 2 to 4.
        std::tie(status, said) = run({"import", "--allow-duplicates", vcf, tt.dir.path()});
        QCOMPARE(names(), 4);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The ".vcf" now starts with a zip signature, so it is treated as a workbook. The run must
        // exit with 1 and add nobody.
        f.write("PK\x03\x04 a workbook cut short");
        f.close();
        std::tie(status, said) = run({"import", vcf, tt.dir.path()});
        QCOMPARE(status, 1);
        QVERIFY2(said.contains("çalışma kitabı okunamadı: zip dizini yok"), qPrintable(said));
        QCOMPARE(names(), 4);
    }
};

// Creates a QCoreApplication and runs the test slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestContacts)
#include "tst_contacts.moc"
