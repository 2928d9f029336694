#pragma once

#include <QString>
#include <QStringList>

namespace ravik {
struct TableDef;
}

namespace ravik::tools {

struct CheckReport {
    QStringList problems; // empty when all is well
    QStringList warnings; // worth knowing, but no fault
    int customers = 0;
    int pictures = 0;
    int unreadableBirthdays = 0;
    int unreadablePictures = 0;
    int icons = 0;        // stored by the picture command, which offers icons; the box shows none
    bool counted = false; // the customers were read to the end, so the counts hold
};

// Whether the table file of `def` in `dir` is there, intact and in our layout; what is wrong
// goes into `problems`.
bool tableSound(const QString& dir, const TableDef& def, QStringList& problems);

// Both tables of `dir`: present, intact, in our layout; and what the customers hold.
CheckReport checkTables(const QString& dir);

int checkMain(const QStringList& args);

} // namespace ravik::tools
