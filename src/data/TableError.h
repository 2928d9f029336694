#pragma once

#include "text/Errors.h"

namespace ravik {

// An error of a table component: "Table1: message".
class TableError : public Error {
public:
    TableError(const QString& component, const QString& message)
        : Error(component + QStringLiteral(": ") + message) {}
};

// The server keeps the card file away: it cannot be reached, refuses the login, or holds no
// tables. Not a fault of the tables themselves; a daily backup leaves it to the program.
class ServerAwayError : public TableError {
public:
    using TableError::TableError;
};

} // namespace ravik
