/*
 * Reads a table of contacts, CSV text or rows from a workbook reader, into a ContactFile.
 * readCsvContacts decodes the bytes, with a UTF-8 byte-order mark forcing UTF-8. It takes the
 * separator from the first line, splits the records with quoted fields kept whole, and hands the
 * rows to contactsFromTable. That function maps each heading to a ColumnMeaning, from the caller's
 * choice or a table of known Turkish and English headings, and refuses a table with no name or
 * phone column. It turns each later row into a Contact, noting in remarks and notes what could not
 * be taken. Headings Isim, Tel1 and DogumGunu together mark this program's own export, whose texts
 * are read back as stored.
 */
#include "CsvContacts.h"

#include "text/Conversions.h"
#include "text/Errors.h"

#include <QHash>

#include <algorithm>

namespace ravik {

namespace {

using Column = ColumnMeaning;

// A heading folded for comparing: Turkish case folded, only letters and digits kept.
QString key(const QString& heading) {
    // Spaces, dashes and other punctuation are dropped, so "E-mail" and "Email", or "Phone 1 -
    // Value" and "Phone1Value", meet on one key.
    QString out;
    for (QChar c : foldTurkish(heading.trimmed()))
        if (c.isLetterOrNumber())
            out += c;
    return out;
}

Column columnOf(const QString& heading) {
    // Built once, on the first call. A name given twice keeps the meaning added last.
    static const QHash<QString, Column> known = [] {
        QHash<QString, Column> k;
        const auto add = [&](Column c, std::initializer_list<const char*> names) {
            for (const char* n : names)
                k.insert(key(QString::fromUtf8(n)), c);
        };
        add(Column::Name, {"Isim", "İsim", "Ad Soyad", "Adı Soyadı", "Ad ve Soyad", "Müşteri",
                           "Müşteri Adı", "Name", "Full Name", "Display Name", "Unvan"});
        add(Column::FirstName, {"Ad", "Adı", "First Name", "Given Name"});
        add(Column::MiddleName, {"Middle Name", "Additional Name", "İkinci Ad"});
        add(Column::LastName, {"Soyad", "Soyadı", "Last Name", "Family Name"});
        add(Column::Phone, {"Tel1",
                            "Tel2",
                            "Tel",
                            "Telefon",
                            "Telefon 1",
                            "Telefon 2",
                            "Telefonlar",
                            "Cep",
                            "Cep Telefonu",
                            "GSM",
                            "Ev Telefonu",
                            "İş Telefonu",
                            "Phone",
                            "Mobile Phone",
                            "Home Phone",
                            "Business Phone",
                            "Primary Phone",
                            "Other Phone",
                            "Phone 1 - Value",
                            "Phone 2 - Value",
                            "Phone 3 - Value",
                            "Mobile",
                            "Home Phone 2",
                            "Business Phone 2"});
        add(Column::Address, {"Adres", "Ev Adresi", "Address", "Home Address",
                              "Address 1 - Formatted", "Home Street"});
        add(Column::WorkAddress, {"IsAdres", "İş Adresi", "Business Address",
                                  "Address 2 - Formatted", "Business Street"});
        add(Column::Birthday, {"DogumGunu", "Doğum Günü", "Doğum Tarihi", "Birthday"});
        add(Column::Note,
            {"Not", "Not1", "Not2", "Not3", "Not4", "Not5", "Notlar", "Açıklama", "Notes"});
        add(Column::Email,
            {"E-posta", "Eposta", "E-mail", "Email", "E-mail Address", "E-mail 1 - Value"});
        add(Column::Work, {"Detay", "Yapılan İşlemler", "İşlemler"});
        add(Column::Fee, {"Ucret", "Ücret", "Tutar"});
        add(Column::Paid, {"Alinan", "Alınan", "Ödenen"});
        add(Column::LastWork, {"IslemTarihi", "İşlem Tarihi", "Son İşlem"});
        add(Column::Bag, {"Bag1"});
        add(Column::BirthdayDate, {"DogumTarihi"});
        add(Column::Ignored, {"Id", "Kalan"});
        return k;
    }();
    // Unknown headings give None, which contactsFromTable lists as left out.
    return known.value(key(heading), Column::None);
}

// The records of the text, fields split at `separator`, quoted fields whole; with the number
// of the line each record begins on.
std::vector<std::pair<int, QStringList>> records(const QString& text, QChar separator) {
    // quoted is true inside quotes. any is set once the record has a quote or a non-space
    // character. line counts every newline, quoted ones too. begun is the line the current record
    // started on.
    std::vector<std::pair<int, QStringList>> out;
    QStringList fields;
    QString field;
    bool quoted = false, any = false;
    int line = 1, begun = 1;
    const auto endField = [&] {
        fields << field;
        field.clear();
    };
    const auto endRecord = [&] {
        endField();
        if (any)
            out.emplace_back(begun, fields);
        fields.clear();
        any = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n'))
            ++line;
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote, and a lone quote ends quoting;
            // characters after it join the same field. Carriage returns are dropped and newlines
            // kept.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
                field += text[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else if (c != QLatin1Char('\r'))
                field += c;
            continue;
        }
        // A quote opens quoting only at a field's start; anywhere else it is kept as a character.
        if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = any = true;
        } else if (c == separator) {
            endField(); // a row of separators alone is an empty row
        } else if (c == QLatin1Char('\n')) {
            // A record of only spaces or separators leaves any false, so endRecord drops it.
            endRecord();
            begun = line;
        } else if (c != QLatin1Char('\r')) {
            field += c;
            any = any || !c.isSpace();
        }
    }
    // An unclosed quote has swallowed the rest of the text; the error names the line its record
    // began on.
    if (quoted)
        throw Error(QStringLiteral("%1. satırda açılan tırnak kapanmıyor").arg(begun));
    // Takes the last record whether or not the text ends with a newline; an empty one is dropped.
    endRecord();
    return out;
}

QChar separatorOf(const QString& text) {
    // The heading row decides: the most frequent of ';', ',' and tab outside quotes.
    int counts[3] = {};
    const QChar candidates[3] = {QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t')};
    bool quoted = false;
    for (QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('\n'))
            break;
        // Quotes toggle the state before counting, and only a newline outside quotes ends the
        // scan. "Isim;Tel1;Not,1" counts two semicolons and one comma, so ';' wins.
        for (int k = 0; k < 3; ++k)
            counts[k] += !quoted && c == candidates[k];
    }
    // max_element returns the first of equal counts. A one-column heading, all counts zero, gives
    // ';', and ties prefer ';', then ',', then tab.
    return candidates[std::max_element(counts, counts + 3) - counts];
}

// A cell's text; a number written as its shortest exact decimal (a telephone typed as one).
QString cellText(const Cell& cell) {
    // 15 significant digits keep a ten-digit phone such as 5321112233 out of exponent form.
    if (const double* n = std::get_if<double>(&cell))
        return QString::number(*n, 'g', 15);
    return std::get<QString>(cell);
}

// A spreadsheet's day number as a date (day 1 is 1 January 1900, counted with the 29 February
// 1900 that never was).
QDate serialDate(double days) {
    // 45000 gives 15.03.2023. The cast drops the time of day, so 45000.75 gives the same day.
    return QDate(1899, 12, 30).addDays(qint64(days));
}

// The place of this program's own numbered column ("Tel2": 1), or -1.
int ownSlot(const QString& heading, const QString& stem, int count) {
    const QString k = key(heading);
    for (int n = 1; n <= count; ++n)
        if (k == stem + QString::number(n))
            return n - 1;
    return -1;
}

// Puts `value` at `slot`, empty ones before it, or after what the list holds when taken.
void placeAt(QStringList& list, int slot, const QString& value) {
    // Tel2 read before Tel1 gives ["", "0532…"], and Tel1 then fills slot 0. A slot already filled
    // sends the value to the end, so nothing is lost.
    while (list.size() < slot)
        list << QString();
    if (list.size() == slot)
        list << value;
    else if (list[slot].isEmpty())
        list[slot] = value;
    else
        list << value;
}

// Parts are trimmed, empty ones dropped, the rest joined by single spaces: ("Ali", "", "Veli")
// gives "Ali Veli".
QString joined(const QStringList& parts) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(QLatin1Char(' '));
}

} // namespace

// The meanings a user may pick for a column. Bag, BirthdayDate and Ignored are absent; they come
// only from recognised headings.
QList<ColumnMeaning> offeredMeanings() {
    return {Column::None,     Column::Name,  Column::FirstName, Column::MiddleName,
            Column::LastName, Column::Phone, Column::Address,   Column::WorkAddress,
            Column::Birthday, Column::Note,  Column::Email,     Column::Work,
            Column::Fee,      Column::Paid,  Column::LastWork};
}

// None and Ignored share "(alınmaz)", and Birthday and BirthdayDate share one label. The empty
// return after the switch is reached only by a value outside the enum.
QString meaningName(ColumnMeaning m) {
    switch (m) {
    case Column::None:
    case Column::Ignored:
        return QStringLiteral("(alınmaz)");
    case Column::Name:
        return QStringLiteral("İsim");
    case Column::FirstName:
        return QStringLiteral("Ad");
    case Column::MiddleName:
        return QStringLiteral("İkinci ad");
    case Column::LastName:
        return QStringLiteral("Soyad");
    case Column::Phone:
        return QStringLiteral("Telefon");
    case Column::Address:
        return QStringLiteral("1. Adres");
    case Column::WorkAddress:
        return QStringLiteral("2. Adres");
    case Column::Birthday:
    case Column::BirthdayDate:
        return QStringLiteral("Doğum Günü");
    case Column::Note:
        return QStringLiteral("Not");
    case Column::Email:
        return QStringLiteral("E-posta (nota)");
    case Column::Work:
        return QStringLiteral("Yapılan İşlemler");
    case Column::Fee:
        return QStringLiteral("Ücret");
    case Column::Paid:
        return QStringLiteral("Alınan");
    case Column::LastWork:
        return QStringLiteral("Son İşlem");
    case Column::Bag:
        return QStringLiteral("Bag1");
    }
    return {};
}

ContactFile readCsvContacts(const QByteArray& bytes, const std::vector<ColumnMeaning>& chosen) {
    QByteArray body = bytes;
    // The three bytes of a UTF-8 byte-order mark are cut and force UTF-8. Without them
    // textFromBytes takes valid UTF-8 as such, else Windows-1254.
    const bool bom = body.startsWith("\xEF\xBB\xBF");
    if (bom)
        body = body.mid(3);
    const QString text = textFromBytes(body, bom ? QStringLiteral("UTF-8") : QString());
    std::vector<TableRow> rows;
    // The separator is settled once, from the decoded text's first line, before any record is
    // split.
    for (auto& [line, fields] : records(text, separatorOf(text))) {
        TableRow row{line, {}};
        // Every CSV cell is text, so the number branches in contactsFromTable serve workbook rows
        // only.
        for (QString& f : fields)
            row.cells.append(std::move(f));
        rows.push_back(std::move(row));
    }
    return contactsFromTable(rows, QStringLiteral("CSV"), chosen);
}

ContactFile contactsFromTable(const std::vector<TableRow>& rows, const QString& kind,
                              const std::vector<ColumnMeaning>& chosen) {
    ContactFile file;
    file.kind = kind;
    // No rows at all, not even headings, is an error. Headings alone give a file with no contacts.
    if (rows.empty())
        throw Error(QStringLiteral("dosya boş"));
    QStringList headings;
    for (const Cell& h : rows.front().cells)
        headings << cellText(h);
    std::vector<Column> columns;
    for (qsizetype i = 0; i < headings.size(); ++i) {
        const QString& h = headings[i];
        // chosen is used only when it has exactly one meaning per heading. Otherwise, empty
        // included, each heading is recognised by columnOf. Either way a None column with a
        // heading is listed as left out.
        columns.push_back(chosen.size() == size_t(headings.size()) ? chosen[size_t(i)]
                                                                   : columnOf(h));
        if (columns.back() == Column::None && !h.trimmed().isEmpty())
            file.leftOut << h.trimmed();
    }
    file.headings = headings;
    file.columns = columns;
    const auto holds = [&](Column c) {
        return std::find(columns.begin(), columns.end(), c) != columns.end();
    };
    // With no name or phone column no contact could be named or matched, so the whole file is
    // refused and its headings are listed.
    if (!holds(Column::Name) && !holds(Column::FirstName) && !holds(Column::LastName) &&
        !holds(Column::Phone))
        throw Error(QStringLiteral("başlık satırında isim ya da telefon sütunu yok (%1)")
                        .arg(headings.join(QStringLiteral(", "))));

    // This program's own export: the stored texts come back as they were.
    const bool own = headings.contains(QStringLiteral("Isim")) &&
                     headings.contains(QStringLiteral("Tel1")) &&
                     headings.contains(QStringLiteral("DogumGunu"));
    for (size_t r = 1; r < rows.size(); ++r) {
        const TableRow& row = rows[r];
        Contact c;
        c.where = QStringLiteral("satır %1").arg(row.line);
        QString first, middle, last;
        // Cells beyond the headings are ignored. Later cells of one meaning overwrite name,
        // address and work, while phones and notes accumulate.
        for (size_t k = 0; k < columns.size() && k < size_t(row.cells.size()); ++k) {
            const Cell& cell = row.cells[qsizetype(k)];
            const double* number = std::get_if<double>(&cell);
            QString value = cellText(cell).trimmed();
            // Empty cells are skipped before any conversion, so an empty birthday or fee gives no
            // remark.
            if (value.isEmpty())
                continue;
            // The apostrophe the export put before a text a spreadsheet would run as a formula.
            if (own && value.size() > 1 && value[0] == QLatin1Char('\'') &&
                QStringLiteral("=@+-\t\r").contains(value[1]))
                value.remove(0, 1);
            const QString& heading = headings[qsizetype(k)];
            const auto amount = [&](std::optional<double>& into) {
                // A workbook number is taken as it is; text goes through amountAsTold. A value
                // that is not an amount is remarked and kept in the notes.
                into = number ? std::optional<double>(*number) : amountAsTold(value);
                if (!into) {
                    c.remarks << QStringLiteral("%1 '%2' bir tutar değil: notlara yazıldı")
                                     .arg(heading.trimmed(), value);
                    c.notes << heading.trimmed() + QStringLiteral(": ") + value;
                }
            };
            switch (columns[k]) {
            case Column::Name:
                c.name = value;
                break;
            case Column::FirstName:
                first = value;
                break;
            case Column::MiddleName:
                middle = value;
                break;
            case Column::LastName:
                last = value;
                break;
            case Column::Phone:
                // This program's own Tel1 and Tel2 come back to their places.
                if (const int slot = ownSlot(heading, QStringLiteral("tel"), 2); slot >= 0)
                    placeAt(c.phones, slot, telephoneAsTold(value));
                else // Google puts several numbers in one cell, " ::: " between them
                    for (const QString& one : value.split(QStringLiteral(" ::: ")))
                        c.phones << telephoneAsTold(one);
                break;
            case Column::Address:
                c.address = value;
                break;
            case Column::WorkAddress:
                c.workAddress = value;
                break;
            case Column::BirthdayDate:
                // A workbook's date beside the text: the text as typed wins.
                if (own || !c.birthday.isEmpty())
                    break;
                [[fallthrough]];
            case Column::Birthday:
                // The own export keeps the cell untrimmed, so a year-less birthday keeps its four
                // trailing spaces. A number is a spreadsheet day number, and any other text goes
                // through birthdayAsKept.
                c.birthday = own      ? cellText(cell)
                             : number ? serialDate(*number).toString(QStringLiteral("dd.MM.yyyy"))
                                      : birthdayAsKept(value);
                if (c.birthday.isEmpty()) {
                    c.remarks << QStringLiteral("doğum günü '%1' bir tarih değil: notlara yazıldı")
                                     .arg(value);
                    c.notes << QStringLiteral("Doğum günü: ") + value;
                }
                break;
            case Column::Note:
                if (const int slot = ownSlot(heading, QStringLiteral("not"), 5); slot >= 0)
                    placeAt(c.notes, slot, value);
                else
                    c.notes << value;
                break;
            case Column::Email:
                c.notes << QStringLiteral("E-posta: ") + value;
                break;
            case Column::Work:
                c.work = value;
                break;
            case Column::Fee:
                amount(c.fee);
                break;
            case Column::Paid:
                amount(c.paid);
                break;
            case Column::LastWork:
                // Text goes through birthdayAsKept and back. A year-less "12.03." becomes "12.03."
                // plus four spaces, which fails "dd.MM.yyyy" and is remarked as not a date.
                c.lastWork =
                    number ? serialDate(*number)
                           : QDate::fromString(birthdayAsKept(value), QStringLiteral("dd.MM.yyyy"));
                if (!c.lastWork.isValid()) {
                    c.remarks << QStringLiteral(
                                     "işlem tarihi '%1' bir tarih değil: notlara yazıldı")
                                     .arg(value);
                    c.notes << QStringLiteral("İşlem tarihi: ") + value;
                }
                break;
            case Column::Bag:
                c.bag = value;
                break;
            case Column::None:
            case Column::Ignored:
                break;
            }
        }
        // The name parts are joined only when no whole-name column gave a name.
        if (c.name.isEmpty())
            c.name = joined({first, middle, last});
        // Every data row becomes a contact, even one with neither name nor phone; planImport marks
        // those skipped.
        file.contacts.push_back(std::move(c));
    }
    return file;
}

} // namespace ravik
