#pragma once

#include <QStringList>

namespace ravik::tools {

// The verbs that make tables, index them or read the old program's; each returns the exit
// status.
int initMain(const QStringList& args);
int importMain(const QStringList& args);
int dumpMain(const QStringList& args);
int indexMain(const QStringList& args);
int copyMain(const QStringList& args);

} // namespace ravik::tools
