#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace ravik {

struct TableDef;
struct FieldDef;

// A deleted customer is kept whole in a table beside the customers' ("Silinenler") until it is
// brought back or ages out; an erasure on request removes the customer everywhere and leaves
// only a line without personal data in the erasure log ("Silmeler"), which a restored backup
// is made to obey again.
namespace Trash {

// How long a deleted customer is kept, by default.
inline constexpr int kDefaultDays = 90;

// The oldest backup the rotation keeps when one is made every day (the newest of each of the
// last four weeks) is at most this many days old: how long an erased customer outlives in them.
inline constexpr int kBackupDaysAtMost = 35;

// One customer in the trash, as listed.
struct Entry {
    qint64 id = 0;
    QString name;
    QDateTime when; // UTC
    QString counter;
};

// One line of the erasure log: no name, no telephone, nothing but these.
struct Erasure {
    qint64 id = 0;
    QDateTime when; // UTC
    QString counter;
    QString reason;
};

// The reasons an erasure may give: chosen, never typed, so no personal data slips in.
QStringList erasureReasons();

// The trash's statements: a column for the customer's id, the time and the counter, then every
// stored field of `def` with the type `typeOf` gives it (an id as a plain number).
QStringList createTrashSql(const TableDef& def, bool postgres,
                           const std::function<QString(const FieldDef&)>& typeOf);
// The erasure log's statements.
QStringList createErasureSql(const QString& table, bool postgres);
// The statements of the pairs said not to be the same customer.
QStringList createNotSameSql(const QString& table, bool postgres);

} // namespace Trash

} // namespace ravik
