#pragma once

#include "text/Errors.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace ravik::tools {

// Results on standard output, one line each.
void say(const QString& text);
// Errors and progress on standard error, one line each.
void complain(const QString& text);
// backup --daily's status when the server keeps the card file away.
inline constexpr int kServerAwayStatus = 3;

// A problem line: "ravikpro-tables: " and the text, on standard error.
void complainAs(const QString& text);

// A file or folder name for a message: as it is when plain, else in single quotes with control
// characters written as \n, \t or \xNN, so that a newline in a name cannot pass for a line of
// its own.
QString shownName(const QString& name);
// A word for a command line to copy into a shell: as it is when it holds only letters, digits
// and ./_-, else in single quotes (a quote in it as '\''); control characters as in shownName.
QString quotedArg(const QString& word);

// What a verb accepts on its command line.
struct Syntax {
    QString verb;        // "backup"
    QString usage;       // what VERB --help prints
    QStringList options; // the options it knows, such as "--daily"
    int operands = 1;
    QString operandsText;    // "one folder", for the complaint about a wrong number
    QStringList valued = {}; // the options that take a value, such as "--only"
};

// One call of a verb, split into the options given and the operands.
struct Call {
    QStringList options;
    QStringList operands;
    QMap<QString, QString> values; // of the options that take one
    bool has(const char* option) const { return options.contains(QLatin1String(option)); }
};

// A wrong call found while the work looks at its arguments, worded to follow the verb's name
// ("takes one of --csv and --vcard"): status 2, like a wrong option.
class UsageError : public Error {
public:
    using Error::Error;
};

// Runs a verb. --help or -h prints its usage on standard output (status 0). An unknown option or
// a wrong number of operands is one line on standard error (status 2), and so is a UsageError.
// An Error from `work` is printed with the program's name (status 1). "--" ends the options, so
// that a file may be called "-h".
int runVerb(const Syntax& syntax, const QStringList& args,
            const std::function<int(const Call&)>& work);

} // namespace ravik::tools
