#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <vector>

namespace ravik {

class RowValues;
struct TableDef;
struct FieldDef;

// Who changed what: every save, addition and deletion of a customer is written, in the same
// transaction, to a table of its own beside the customers' ("Gecmis"): when, which counter,
// which customer, and each changed field's value before and after.
namespace History {

// What happened to the customer.
inline constexpr char kSaved[] = "kaydetme";
inline constexpr char kAdded[] = "ekleme";
inline constexpr char kDeleted[] = "silme";
inline constexpr char kRestored[] = "geri alma";
// Two cards made one: the card kept, saved, and the other, deleted.
inline constexpr char kMerged[] = "birleştirme";
// A customer brought in from a phone's or a spreadsheet's file, and taken out again when the
// import is undone.
inline constexpr char kImported[] = "içe aktarma";
inline constexpr char kImportUndone[] = "aktarma geri alma";

// One import run, as its customers' history tells it.
struct ImportRun {
    QString name; // the file and the time
    int customers = 0;
};
// What undoing a run did: the customers taken out (into the trash), and those left because
// they were changed since, or deleted already.
struct ImportUndone {
    int removed = 0, changed = 0, gone = 0;
};

// One field's change, as kept: texts, a picture by its size and digest.
struct Change {
    QString field;
    QVariant before, after; // null for none
};

// One line of a customer's history, as read back.
struct Line {
    QDateTime when; // UTC
    QString counter;
    QString what;  // kSaved, kAdded, kDeleted
    QString field; // empty for an addition or a deletion that told none
    QVariant before, after;
};

// The counter writing: the environment's RAVIKPRO_KASA, else the name set for this counter,
// by default the machine's name.
QString counterName();
void setCounterName(const QString& name);

// A field's value as the history keeps it: a text as it is, a date as yyyy-MM-dd, a number in
// its shortest exact form, a picture as "resim: N bayt, sha256 …" (not its bytes); null for none.
QVariant kept(const FieldDef& f, const QVariant& value);

// The changes from `before` to `after` (either may be null: an addition, a deletion), both
// decoded; for a save, only the fields marked in `changed`.
std::vector<Change> changes(const TableDef& def, const RowValues* before, const RowValues* after,
                            const QList<bool>* changed = nullptr);

// A side table's own numbered key, and a column holding a customer's Id, for SQLite or
// PostgreSQL.
QString ownIdColumn(bool postgres);
QString customerIdType(bool postgres);

// The table's statements, for SQLite or PostgreSQL: the table, then its index by customer.
QStringList createSql(const QString& table, bool postgres);

} // namespace History

} // namespace ravik
