#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <vector>

namespace ravik {

// A customer as an address book or a spreadsheet tells it, before it becomes a card.
struct Contact {
    QString where; // "kart 3", "satır 12": where the file told it, for messages
    QString name;
    QStringList phones; // in the order told
    QString address;
    QString workAddress;
    QString birthday; // as a card keeps it: "12.03.1985", or "12.03.    " told without a year
    QStringList notes;
    QString work; // the work log
    std::optional<double> fee;
    std::optional<double> paid;
    QDate lastWork;
    QByteArray picture; // the file's bytes, as told
    QString bag;        // the old program's Bag1, from this program's own export
    // What could not be taken as told, for the preview ("Ücret '10 lira' bir tutar değil").
    QStringList remarks;
};

// What a column of a table holds.
enum class ColumnMeaning {
    None,
    Name,
    FirstName,
    MiddleName,
    LastName,
    Phone,
    Address,
    WorkAddress,
    Birthday,
    Note,
    Email,
    Work,
    Fee,
    Paid,
    LastWork,
    BirthdayDate, // a workbook's birthday as a date, beside its text
    Bag,
    Ignored, // worked out or numbered by the card file (Kalan, Id)
};

// What a file of contacts held: the contacts, and what was left out of all of them (columns
// nobody reads, a picture by web address).
struct ContactFile {
    QString kind; // "vCard", "CSV", "xlsx"
    std::vector<Contact> contacts;
    QStringList leftOut;
    // A table's headings and what each column was taken for; empty for cards.
    QStringList headings;
    std::vector<ColumnMeaning> columns;
};

// What makes two cards the same customer: a telephone's digits, compared as the telephone search
// compares numbers, when there are at least 7 of them (empty otherwise); the name folded the
// Turkish way.
QByteArray phoneKey(std::string_view utf8);
QString nameKey(const QString& name);

// A birthday written in any of the usual ways ("1985-03-12", "19850312", "--0312", "12.03.1985",
// "12/3/1985", "12.03."), as a card keeps it; empty when it does not read as a day of a month.
QString birthdayAsKept(const QString& told);
// An amount as a spreadsheet or a phone writes it ("1.234,50", "1234,5", "₺1.234,50",
// "1234.50 TL"); nothing when it is not one.
std::optional<double> amountAsTold(const QString& told);
// Bytes of text in the character set named (UTF-8, Windows-1254, ISO-8859-9, ISO-8859-1); with
// none named, UTF-8 when they are valid UTF-8, else Windows-1254, which Turkish Windows writes.
QString textFromBytes(const QByteArray& bytes, const QString& charset = {});

// A telephone number whose leading 0 a spreadsheet dropped gets it back ("5321112233").
QString telephoneAsTold(const QString& told);

} // namespace ravik
