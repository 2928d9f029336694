#pragma once

#include <QStringList>

namespace ravik::tools {

// The verbs that make tables or read the old program's; each returns the exit status.
int initMain(const QStringList& args);
int importMain(const QStringList& args);
int dumpMain(const QStringList& args);

} // namespace ravik::tools
