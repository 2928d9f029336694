#pragma once

#include "Store.h"
#include "TableDef.h"

#include <QString>

#include <memory>

namespace ravik {

// The file in a data folder that puts its tables on a PostgreSQL server: a libpq connection
// string or "service=NAME", readable by its owner only.
inline const QString kServerFile = QStringLiteral("Sunucu.conf");

// Where a data folder keeps its tables: its own files, or the server its connection file names.
struct CardFolder {
    QString dir;
    QString server; // the connection; empty for files

    // Reads the folder's connection file, when it has one; throws when it cannot be used.
    static CardFolder of(const QString& dir);
    bool onServer() const { return !server.isEmpty(); }
    // A closed store for the table, and what its open() takes: the file or the connection.
    std::unique_ptr<Store> store(const TableDef& def) const;
    QString location(const TableDef& def) const;
    // The table as the user knows it: its file's name, or its name on the server.
    QString tableName(const TableDef& def) const;
    // Whether the table is there; making a new, empty one (refused when it is there); and
    // removing one made, when what it was made for failed.
    bool holds(const TableDef& def) const;
    // For a folder on a server: the table files it holds all the same (a shop's own, left
    // behind), which the program then ignores.
    QStringList filesBeside() const;
    void create(const TableDef& def) const;
    void remove(const TableDef& def) const;
};

} // namespace ravik
