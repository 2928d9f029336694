/*
 * Describes the program's two tables, the customers' and the settings', as fixed field lists with
 * their side tables. It also derives from those lists the names and SQL types used to create and
 * read the tables. Each definition is built once, on first call, and handed out by reference. The
 * member functions read only the fields of the TableDef they are called on, and the free functions
 * map a field's kind to text.
 */
#include "TableDef.h"

namespace ravik {

// Returns the first exact match; only when there is none does the case-blind pass run, so "isim"
// finds "Isim" but an exact "Isim" is never shadowed by an earlier field differing only in case.
// Gives -1 when neither pass matches, including on a table with no fields.
int TableDef::indexOf(const QString& field) const {
    // Code names fields exactly; only other programs' spellings need the slower comparison.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name == field)
            return i;
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TableDef::listIndex() const {
    // Named after the table, so the customer file "Veri.db" gives "Veri_list"; the settings table
    // has no name field and gets an empty name.
    return nameField.isEmpty() ? QString() : sqlTable() + QStringLiteral("_list");
}

// Builds the columns in a fixed order: every AutoInc field, then the name field, the phone fields
// and the scan field if set. For the customer table that is Id, Isim, Tel1, Tel2, DogumGunu.
QStringList TableDef::listIndexColumns() const {
    QStringList columns;
    for (const FieldDef& f : fields)
        if (f.kind == FieldKind::AutoInc)
            columns.append(f.name);
    columns.append(nameField);
    columns += phoneFields;
    if (!scanField.isEmpty())
        columns.append(scanField);
    return columns;
}

QString sqlDeclaredType(const FieldDef& f) {
    switch (f.kind) {
    case FieldKind::AutoInc:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldKind::String:
        // The declared length is the field's size, so Isim becomes VARCHAR(50); a Memo's size is
        // not used.
        return QStringLiteral("VARCHAR(%1)").arg(f.size);
    case FieldKind::Memo:
        return QStringLiteral("TEXT");
    case FieldKind::Date:
        return QStringLiteral("DATE");
    case FieldKind::Currency:
    case FieldKind::Float:
        return QStringLiteral("DOUBLE");
    case FieldKind::Boolean:
        return QStringLiteral("BOOLEAN");
    case FieldKind::Graphic:
        return QStringLiteral("BLOB");
    }
    // Reached only for a value outside the enum, which yields an empty string.
    return {};
}

QString fieldKindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::AutoInc:
        return QStringLiteral("AutoInc");
    case FieldKind::String:
        return QStringLiteral("String");
    case FieldKind::Memo:
        return QStringLiteral("Memo");
    case FieldKind::Date:
        return QStringLiteral("Date");
    case FieldKind::Currency:
        return QStringLiteral("Currency");
    case FieldKind::Float:
        return QStringLiteral("Float");
    case FieldKind::Boolean:
        return QStringLiteral("Boolean");
    case FieldKind::Graphic:
        return QStringLiteral("Graphic");
    }
    return {};
}

const TableDef& customerTableDef() {
    // Brace order follows TableDef's members: component, file, fields, name field, phone fields,
    // scan field, then the history, trash, erasure, consent and not-same tables. Each field is
    // name, kind, size, calculated, so Kalan is the one calculated field.
    static const TableDef def{
        QStringLiteral("Table1"),
        QStringLiteral("Veri.db"),
        {
            {QStringLiteral("Id"), FieldKind::AutoInc},
            {QStringLiteral("Isim"), FieldKind::String, 50},
            {QStringLiteral("Adres"), FieldKind::Memo, 100},
            {QStringLiteral("IsAdres"), FieldKind::Memo, 100},
            {QStringLiteral("Tel1"), FieldKind::String, 50},
            {QStringLiteral("Tel2"), FieldKind::String, 50},
            {QStringLiteral("DogumGunu"), FieldKind::String, 10},
            {QStringLiteral("IslemTarihi"), FieldKind::Date},
            {QStringLiteral("Detay"), FieldKind::Memo, 200},
            {QStringLiteral("Ucret"), FieldKind::Currency},
            {QStringLiteral("Alinan"), FieldKind::Currency},
            {QStringLiteral("Kalan"), FieldKind::Currency, 0, true},
            {QStringLiteral("Not1"), FieldKind::String, 255},
            {QStringLiteral("Not2"), FieldKind::String, 255},
            {QStringLiteral("Not3"), FieldKind::String, 255},
            {QStringLiteral("Not4"), FieldKind::String, 255},
            {QStringLiteral("Not5"), FieldKind::String, 255},
            {QStringLiteral("Resim"), FieldKind::Graphic},
            {QStringLiteral("Bag1"), FieldKind::String, 10},
        },
        QStringLiteral("Isim"),
        {QStringLiteral("Tel1"), QStringLiteral("Tel2")},
        QStringLiteral("DogumGunu"),
        QStringLiteral("Gecmis"),
        QStringLiteral("Silinenler"),
        QStringLiteral("Silmeler"),
        QStringLiteral("Izinler"),
        QStringLiteral("AyniDegil"),
    };
    return def;
}

const TableDef& settingsTableDef() {
    // The name, phone and scan fields and every side table are empty, so listIndex() gives an
    // empty name for this table.
    static const TableDef def{
        QStringLiteral("Table2"),
        QStringLiteral("Ayar.db"),
        {
            {QStringLiteral("Gun"), FieldKind::Float},
            {QStringLiteral("Konu"), FieldKind::String, 100},
            {QStringLiteral("Uyari"), FieldKind::String, 255},
            {QStringLiteral("Aktif"), FieldKind::Boolean},
            {QStringLiteral("Tarih"), FieldKind::Date},
        },
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
    };
    return def;
}

} // namespace ravik
