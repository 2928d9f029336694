#pragma once

#include "Contact.h"
#include "data/Store.h"

#include <vector>

namespace ravik {

struct TableDef;

// What an import would do, before anything is written: which contacts are new, which look like
// a customer already in the card file (or one earlier in the same file), and which are skipped.
struct ImportPlan {
    enum class Kind { New, Known, Skipped };
    struct Entry {
        Contact contact;
        Kind kind = Kind::New;
        QString why;    // for Known and Skipped: like whom, or why not
        RowValues card; // what the contact becomes; its remarks say what it could not hold
    };
    QString kind; // of the file
    QStringList leftOut;
    QStringList headings; // a table's, with what each column is taken for
    std::vector<ColumnMeaning> columns;
    std::vector<Entry> entries;

    int count(Kind k) const;
};

// The contacts of a file, its kind read from its content: an address book's cards (vCard), a
// workbook (xlsx), or else a CSV file. Throws Error, in Turkish, when it cannot be read.
// A table's columns are taken for what `chosen` says, when it names a meaning for each.
ContactFile readContacts(const QByteArray& bytes, const std::vector<ColumnMeaning>& chosen = {});

// Sorts the file's contacts against the customers `store` holds: the same telephone digits
// (as the telephone search compares them) or the same name, folded the Turkish way, is the
// same customer.
ImportPlan planImport(ContactFile file, Store& store, const TableDef& def);

// The card a contact becomes: Tel1 and Tel2 the first two numbers, the rest in a note; what is
// longer than its box (a name over 50 letters) is cut there and kept whole in the work log; a
// phone's photo scaled as the picture box keeps one, or left out, said in `remarks`, when it is
// not a picture.
RowValues cardRow(const Contact& c, const TableDef& def, QStringList& remarks);

// Writes the new customers, and with `withKnown` those that look known too, in one
// transaction: all or none. Each one's history names the run: the file `source` and the time.
// Returns how many were written.
int writeImport(const ImportPlan& plan, Store& store, const TableDef& def, bool withKnown,
                const QString& source);

} // namespace ravik
