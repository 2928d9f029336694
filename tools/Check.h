#pragma once

#include <QString>
#include <QStringList>

namespace ravik::tools {

struct CheckReport {
    QStringList problems; // empty when all is well
    int customers = 0;
    int pictures = 0;
    int unreadableBirthdays = 0;
    int unreadablePictures = 0;
    bool counted = false; // the customers were read to the end, so the counts hold
};

// Both tables of `dir`: present, intact, in our layout; and what the customers hold.
CheckReport checkTables(const QString& dir);

int checkMain(const QStringList& args);

} // namespace ravik::tools
