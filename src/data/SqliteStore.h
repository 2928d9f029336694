#pragma once

#include "History.h"
#include "Store.h"
#include "TableDef.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <span>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ravik {

// One table file: an SQLite database holding one table named after the file's stem. Every write
// is its own committed transaction.
class SqliteStore : public Store {
public:
    explicit SqliteStore(const TableDef& def);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // The Store's work, on a table file: `path` is the file.
    void open(const QString& path) override;
    void close() override;
    bool isOpen() const override { return db_ != nullptr; }
    bool isReadOnly() const override { return readOnly_; }
    qint64 largestValue() const override;
    // Read through the list index when the file has it.
    void scanList(const std::function<void(const Listed& row)>& row) override;
    size_t rowsHint() override;
    std::optional<RowValues> readRow(qint64 id, std::span<const qint64> upcoming = {}) override;
    std::optional<RowValues> readForEdit(qint64 id) override;
    std::optional<QByteArray> readBlob(qint64 id, int field) override;
    void readAll(const std::function<void(RowValues& row)>& row) override;
    void forEachText(
        std::span<const int> fields, std::span<const qint64> ids,
        const std::function<void(size_t k, std::span<const std::string_view> texts)>& row) override;
    qint64 insertRow(const RowValues& row) override;
    std::vector<History::Line> history(qint64 id) override;
    // SQLite's data_version: other connections' commits only.
    qint64 dataVersion() override;

    // Whether the file has the list index (see TableDef::listIndex).
    bool hasListIndex() override { return listIndexed_; }
    // Adds the list index to a file made without it; in one transaction.
    void addListIndex() override;

    // Filling a new table: one transaction for many rows, so that all are written or none.
    void beginBatch() override;
    // Writes every stored field of the row; an empty Id lets the storage number it.
    void appendBatchRow(const RowValues& row) override;
    // Commits; the next number the storage gives an Id is above `lastId` too.
    void commitBatch(qint64 lastId = 0) override;
    void rollbackBatch() override;

    // A new, empty table file, with its list index; refuses to touch an existing one.
    static void createFile(const QString& path, const TableDef& def);
    // Lowers SQLite's largest value (bytes) for files opened afterwards, so tests can reach it
    // without gigabytes; 0 puts back SQLite's own.
    static void lowerLengthLimit(int bytes);
    // Opens files afterwards as if they had no list index: for measuring what it saves.
    static void ignoreListIndex(bool ignore);
    // Opens files afterwards in the journal mode they have: for looking into tables (a backup
    // above all) without turning them into others. Returns what was set before.
    static bool leaveFilesAsTheyAre(bool leave);

private:
    [[noreturn]] void fail(const QString& what) const;
    void check(int rc, const char* what) const;
    // SQLite's reason for a failed call, in the words the user sees.
    QString reason(int rc) const;
    sqlite3_stmt* prepare(const QString& sql);
    void checkFields();
    // The history, the trash and the erasure log, made in an older file the first time it is
    // opened for writing.
    void prepareSideTables();
    void recordHistory(qint64 id, const char* what,
                       const std::vector<History::Change>& changes) override;
    void updateWithin(qint64 id, const RowValues& row, const QList<bool>& changed,
                      const RowValues& base, const char* what) override;
    bool deleteWithin(qint64 id, const QByteArray& stamp, const char* what) override;
    int sideExec(const QString& sql, const QVariantList& params) override;
    void sideQuery(const QString& sql, const QVariantList& params,
                   const std::function<void(const QVariantList& row)>& row) override;
    void inWrite(const std::function<void()>& write) override { inWriteTransaction(write); }
    std::optional<RowValues> readLocked(qint64 id) override { return readOne(id); }
    const TableDef& definition() const override { return def_; }
    QString keyColumn() const override { return QStringLiteral("rowid"); }
    // An INTEGER PRIMARY KEY is the row number: copying the fields copies it.
    bool keyIsField() const override { return idIsRowid_; }
    [[noreturn]] void failWith(const QString& what) const override { fail(what); }
    // A side statement, its $N turned into SQLite's ?N, with its values bound.
    sqlite3_stmt* prepareSide(const QString& sql, const QVariantList& params);
    // Whether the file's list index is ours, by its columns, so its order is storage order.
    bool listIndexUsable();
    // The row a statement of rowid and the stored columns is on; a picture as its size, or
    // whole when the statement reads it whole.
    RowValues rowFrom(sqlite3_stmt* st, bool wholePictures = false) const;
    // Runs and finalises a write; returns the rows it changed.
    int exec(sqlite3_stmt* st);
    [[noreturn]] void failGone() const;
    [[noreturn]] void failChanged(bool sinceEdit) const;
    // Runs `write` in one immediate transaction, rolled back when it throws.
    void inWriteTransaction(const std::function<void()>& write);
    std::optional<RowValues> readOne(qint64 id);
    // Binds the fields' values as ?1, ?2, ...; throws when SQLite refuses one, first finalising
    // a statement made for this one write.
    void bindFields(sqlite3_stmt* st, const RowValues& row, const QList<int>& fields,
                    bool finalizeOnFailure = true);

    const TableDef& def_;
    QString path_;
    QString connection_;
    QSqlDatabase qdb_;
    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    bool listIndexed_ = false;
    bool idIsRowid_ = false; // the Id column is SQLite's row number
    QList<int> columnOf_;    // field index -> result column of the row query, -1 if not stored
    QString wholeColumns_;   // the row query's columns, pictures whole
    sqlite3_stmt* readStmt_ = nullptr;
    sqlite3_stmt* versionStmt_ = nullptr;
    sqlite3_stmt* batchStmt_ = nullptr;
    sqlite3_stmt* historyStmt_ = nullptr; // null when the table keeps no history
    QList<int> batchFields_;              // the stored fields, in the order of the batch statement
};

} // namespace ravik
