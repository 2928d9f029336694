#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ravik {

enum class FieldKind { AutoInc, String, Memo, Date, Currency, Float, Boolean, Graphic };

struct FieldDef {
    QString name;
    FieldKind kind;
    int size = 0;            // characters for String; informative for Memo
    bool calculated = false; // worked out, never stored
};

struct TableDef {
    QString component; // "Table1": the prefix of its errors
    QString fileName;  // "Veri.db"
    QList<FieldDef> fields;
    QString nameField; // the field the view keeps in memory and filters on; empty for none
    // Telephone fields whose digits the view keeps too: a search for a number finds them.
    QStringList phoneFields;
    // A field every record's text of which the view gathers too: a walk looking for some of its
    // values (the birthday scan) then visits only the records holding them. Empty for none.
    QString scanField;
    // The table beside this one that keeps who changed what (see History.h); empty for none.
    QString historyTable;
    // The tables beside it that keep deleted customers and the log of erasures (see Trash.h);
    // empty for none. Kept only where the history is.
    QString trashTable;
    QString erasureTable;
    // The table beside it that keeps the customers' consent to messages (see Outreach.h).
    QString consentTable;
    // The pairs of customers the user said are not the same one, though they look alike.
    QString notSameTable;

    // The table inside the file is named after the file's stem.
    QString sqlTable() const { return fileName.section(QLatin1Char('.'), 0, 0); }
    int indexOf(const QString& field) const;
    // The index that lists the view's fields in storage order, so the view is read without the
    // rest of each row: its name, and its columns (the id first). Empty without a name field.
    QString listIndex() const;
    QStringList listIndexColumns() const;
};

// The declared SQL type of a stored field, as table files are created with.
QString sqlDeclaredType(const FieldDef& f);
// The type names used in "Type mismatch" messages.
QString fieldKindName(FieldKind kind);

const TableDef& customerTableDef();
const TableDef& settingsTableDef();

} // namespace ravik
