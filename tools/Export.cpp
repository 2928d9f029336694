#include "Export.h"

#include "CommandLine.h"
#include "ExportXlsx.h"
#include "ToolFiles.h"
#include "data/BalanceRule.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/Picture.h"
#include "text/BirthdayCalendar.h"
#include "text/BirthdayText.h"
#include "text/Conversions.h"
#include "text/Errors.h"

#include <QBuffer>
#include <QImage>
#include <QStringList>

namespace ravik::tools {

std::unique_ptr<Dataset> openCustomers(const QString& dir) {
    auto t = std::make_unique<Dataset>(customerTableDef());
    t->setCalcFields(applyBalanceRule);
    t->setDirectory(dir);
    t->open();
    return t;
}

namespace {

// Money without the currency sign, so spreadsheets read it as a number.
QString money(const Field* f) {
    if (f->holdsText())
        return spreadsheetSafe(f->asString());
    FormatSettings fs = FormatSettings::turkish();
    fs.currencyString.clear();
    return f->isNull() ? QString() : formatCurrency(f->asFloat(), fs);
}

QString date(const Field* f) {
    const QDate d = f->value().toDate();
    return d.isValid() ? dateToStr(d, FormatSettings::turkish()) : QString();
}

// The field as its column shows it; the picture has no place in a spreadsheet.
QString columnText(const Field* f) {
    switch (f->kind()) {
    case FieldKind::Currency:
        return money(f);
    case FieldKind::Date:
        return date(f);
    case FieldKind::AutoInc:
        return f->asString();
    default:
        return spreadsheetSafe(f->asString());
    }
}

// vCard text value: backslash, comma, semicolon and line ends escaped. A line ends with CR LF,
// LF or a lone CR (as old Mac texts do); other control characters are not allowed in a vCard
// and become spaces, except the tab.
QString vText(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';'))
            out += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            continue;
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            out += QStringLiteral("\\n");
        else if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F)
            out += QLatin1Char(' ');
        else
            out += c;
    }
    return out;
}

// One content line folded at 75 octets, never inside a UTF-8 sequence.
void addLine(QByteArray& out, const QString& line) {
    const QByteArray utf8 = line.toUtf8();
    int width = 0;
    for (qsizetype i = 0; i < utf8.size();) {
        qsizetype len = 1;
        while (i + len < utf8.size() && (uchar(utf8[i + len]) & 0xC0) == 0x80)
            ++len;
        if (width + len > 75) {
            out += "\r\n ";
            width = 1;
        }
        out += utf8.mid(i, len);
        width += int(len);
        i += len;
    }
    out += "\r\n";
}

QString field(const Dataset& t, const char* name) {
    return t.fieldByName(QLatin1String(name))->asString();
}

// One card, vCard 4.0 or, for phones that refuse 4.0, 3.0.
void addCard(QByteArray& out, const Dataset& t, int version) {
    const bool three = version == 3;
    addLine(out, QStringLiteral("BEGIN:VCARD"));
    addLine(out, three ? QStringLiteral("VERSION:3.0") : QStringLiteral("VERSION:4.0"));
    const QString name = field(t, "Isim").trimmed();
    // FN must not be empty: address books would list a blank card nobody can find.
    addLine(out,
            QStringLiteral("FN:") +
                vText(name.isEmpty() ? QStringLiteral("Müşteri %1").arg(field(t, "Id")) : name));
    // The family name is the last word, as Turkish names are written.
    const qsizetype cut = name.lastIndexOf(QLatin1Char(' '));
    addLine(out, QStringLiteral("N:%1;%2;;;")
                     .arg(vText(name.mid(cut + 1)), vText(cut < 0 ? QString() : name.left(cut))));
    addLine(out, QStringLiteral("UID:urn:ravikpro:%1").arg(field(t, "Id")));
    if (const QString tel = field(t, "Tel1").trimmed(); !tel.isEmpty())
        addLine(out, (three ? QStringLiteral("TEL;TYPE=PREF:")
                            : QStringLiteral("TEL;VALUE=text;PREF=1:")) +
                         vText(tel));
    if (const QString tel = field(t, "Tel2").trimmed(); !tel.isEmpty())
        addLine(out,
                (three ? QStringLiteral("TEL:") : QStringLiteral("TEL;VALUE=text:")) + vText(tel));
    // The address is free text: all of it goes in the street part.
    const auto address = [&](const char* fieldName, const char* type) {
        if (const QString text = field(t, fieldName).trimmed(); !text.isEmpty())
            addLine(out,
                    QStringLiteral("ADR;TYPE=%1:;;%2;;;;").arg(QLatin1String(type), vText(text)));
    };
    address("Adres", "home");
    address("IsAdres", "work");
    const QString birthday = field(t, "DogumGunu");
    if (const QDate born =
            readBirthdayAsTold(birthday, FormatSettings::turkish()).value_or(QDate());
        born.isValid())
        // A birthday told without a year has none in the card either (vCard's --MMDD).
        addLine(out,
                QStringLiteral("BDAY:") +
                    born.toString(
                        birthdayNamesYear(birthday, QLatin1Char('.'))
                            ? (three ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyyMMdd"))
                            : (three ? QStringLiteral("--MM-dd") : QStringLiteral("--MMdd"))));
    // The notes one to a line; an empty note between two keeps its line, so that each comes
    // back to its own box.
    QStringList notes;
    for (const char* n : {"Not1", "Not2", "Not3", "Not4", "Not5"})
        notes << field(t, n).trimmed();
    while (!notes.isEmpty() && notes.last().isEmpty())
        notes.removeLast();
    if (!notes.isEmpty())
        addLine(out, QStringLiteral("NOTE:") + vText(notes.join(QLatin1Char('\n'))));
    QStringList log;
    const auto logLine = [&](const QString& label, const QString& value) {
        if (!value.isEmpty())
            log << label + value;
    };
    logLine(QStringLiteral("İşlem tarihi: "), date(t.fieldByName(QStringLiteral("IslemTarihi"))));
    logLine(QStringLiteral("Ücret: "), money(t.fieldByName(QStringLiteral("Ucret"))));
    logLine(QStringLiteral("Alınan: "), money(t.fieldByName(QStringLiteral("Alinan"))));
    // Without a fee or a payment there is no balance to tell.
    if (!t.fieldByName(QStringLiteral("Ucret"))->isNull() ||
        !t.fieldByName(QStringLiteral("Alinan"))->isNull())
        logLine(QStringLiteral("Kalan: "), money(t.fieldByName(QStringLiteral("Kalan"))));
    logLine(QString(), field(t, "Detay").trimmed());
    // Marked, so that an import tells the work note from the notes; address books ignore it.
    if (!log.isEmpty())
        addLine(out,
                QStringLiteral("NOTE;X-RAVIKPRO=islemler:") + vText(log.join(QLatin1Char('\n'))));
    const QByteArray picture = t.fieldByName(QStringLiteral("Resim"))->bytes();
    if (!picture.isEmpty()) {
        QImage image;
        try {
            image = readPicture(picture);
        } catch (const Error&) {
            // Not a bitmap: the card goes without a photo, as the program shows none.
        }
        QByteArray png;
        QBuffer buffer(&png);
        if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"))
            // 3.0 has no data: addresses, which Android's contacts refuse too.
            addLine(out, (three ? QStringLiteral("PHOTO;ENCODING=b;TYPE=PNG:")
                                : QStringLiteral("PHOTO:data:image/png;base64,")) +
                             QString::fromLatin1(png.toBase64()));
    }
    addLine(out, QStringLiteral("END:VCARD"));
}

const QString kExportUsage = QStringLiteral(
    "usage: ravikpro-tables export (--xlsx | --csv | --vcard | --vcard3) FILE [--force] DIR\n"
    "  Writes every customer of the tables in the folder DIR into the new file FILE:\n"
    "  --xlsx   a workbook for spreadsheets (Excel, LibreOffice Calc) with typed cells:\n"
    "           telephones and notes as text, money as numbers, dates as dates\n"
    "  --csv    a text file (UTF-8, ';' between fields, dates dd.MM.yyyy,\n"
    "           money 1.234,50), the balance included\n"
    "  --vcard  address-book cards (vCard 4.0) with names, telephones, addresses, birthdays,\n"
    "           notes, the work log and the picture\n"
    "  --vcard3 the same as vCard 3.0, for phones whose contacts refuse 4.0 (stock Android)\n"
    "  --force  replace FILE when it is a plain file that exists\n"
    "  FILE '-' writes to standard output");
const Syntax kExportSyntax{QStringLiteral("export"),
                           kExportUsage,
                           {QStringLiteral("--xlsx"), QStringLiteral("--csv"),
                            QStringLiteral("--vcard"), QStringLiteral("--vcard3"),
                            QStringLiteral("--force")},
                           2,
                           QStringLiteral("a file and a folder")};

} // namespace

QString spreadsheetSafe(const QString& text) {
    if (text.isEmpty())
        return text;
    const QChar first = text[0];
    bool risky = first == QLatin1Char('=') || first == QLatin1Char('@') ||
                 first == QLatin1Char('\t') || first == QLatin1Char('\r');
    // A sign before a plain number ("-12", "+905321112233", "-1.234,50") is a number; anything
    // more ("-1+1", "+90 (532) 123-45-67") a spreadsheet may take for a formula.
    if (first == QLatin1Char('+') || first == QLatin1Char('-'))
        risky = std::any_of(text.begin() + 1, text.end(), [](QChar c) {
            return (c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char('.') &&
                   c != QLatin1Char(',');
        });
    return risky ? QLatin1Char('\'') + text : text;
}

void warnOfAmountTexts(const Dataset& t) {
    for (const Field* f : t.fields())
        if (!f->isCalculated() && f->holdsText())
            // Shown by the window's "Dışa Aktar…" too: in the shop's words.
            complain(QStringLiteral("ravikpro-tables: warning: müşteri %1 (%2): %3 alanında "
                                    "tutar değil '%4' yazısı var; yazı olarak aktarıldı, kalanı "
                                    "boş")
                         .arg(t.fieldByName(QStringLiteral("Id"))->asString(),
                              t.fieldByName(QStringLiteral("Isim"))->asString(), f->fieldName(),
                              f->asString()));
}

QByteArray customersCsv(const QString& dir) {
    auto t = openCustomers(dir);
    QList<Field*> columns;
    for (Field* f : t->fields())
        if (f->kind() != FieldKind::Graphic)
            columns << f;
    QStringList heading;
    for (const Field* f : columns)
        heading << f->fieldName();
    QByteArray out("\xEF\xBB\xBF");
    out += heading.join(QLatin1Char(';')).toUtf8() + "\r\n";
    for (t->first(); !t->eof(); t->next()) {
        warnOfAmountTexts(*t);
        QStringList row;
        for (const Field* f : columns)
            row << csvField(columnText(f), QLatin1Char(';'));
        out += row.join(QLatin1Char(';')).toUtf8() + "\r\n";
    }
    return out;
}

QByteArray customersVCard(const QString& dir, int version) {
    auto t = openCustomers(dir);
    QByteArray out;
    for (t->first(); !t->eof(); t->next()) {
        warnOfAmountTexts(*t);
        addCard(out, *t, version);
    }
    return out;
}

int exportMain(const QStringList& args) {
    return runVerb(kExportSyntax, args, [](const Call& call) {
        if (int(call.has("--xlsx")) + int(call.has("--csv")) + int(call.has("--vcard")) +
                int(call.has("--vcard3")) !=
            1)
            throw UsageError(QStringLiteral("takes one of --xlsx, --csv, --vcard and --vcard3"));
        const QString dir = existingFolder(call.operands[1]);
        const QByteArray bytes = call.has("--xlsx")     ? customersXlsx(dir)
                                 : call.has("--csv")    ? customersCsv(dir)
                                 : call.has("--vcard3") ? customersVCard(dir, 3)
                                                        : customersVCard(dir);
        const QString& file = call.operands[0];
        writePrivateFile(file, bytes, call.has("--force"));
        if (file != QLatin1String("-"))
            say(QStringLiteral("Exported the customers of %1 into %2").arg(dir, file));
        return 0;
    });
}

} // namespace ravik::tools
