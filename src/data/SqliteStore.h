#pragma once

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

    // Opens an existing file and checks its fields; throws TableError.
    void open(const QString& path) override;
    void close() override;
    bool isOpen() const override { return db_ != nullptr; }
    bool isReadOnly() const override { return readOnly_; }
    // The largest value (bytes) the open file stores.
    qint64 largestValue() const override;

    // Every row in storage order, read through the list index when the file has it.
    void scanList(const std::function<void(const Listed& row)>& row) override;
    // About how many rows the table holds, cheaply: a hint for memory, never a count.
    size_t rowsHint() override;
    // Whether the file has the list index (see TableDef::listIndex).
    bool hasListIndex() const { return listIndexed_; }
    // Adds the list index to a file made without it; in one transaction.
    void addListIndex();
    // Forgets rows read ahead, which another program may have changed since.
    void dropReadAhead() override;
    // The stored fields of row `id` when an earlier read brought it in ahead.
    bool takeReadAhead(qint64 id, RowValues& row) override;
    // The stored fields of row `id`; `upcoming` are the ids likely read next, in ascending order,
    // which are read ahead in the same pass. Nothing when the row is gone.
    std::optional<RowValues> readRow(qint64 id, std::span<const qint64> upcoming = {}) override;
    // The row as stored now, pictures included, for an edit to begin from.
    std::optional<RowValues> readForEdit(qint64 id) override;
    std::optional<QByteArray> readBlob(qint64 id, int field) override;
    // One text field of the rows `ids` (any order), without the rest of each row: texts[k]
    // belongs to ids[k], null when empty or when the row is gone.
    QList<QString> readTexts(int field, std::span<const qint64> ids) override;
    // Text fields of the rows `ids` (any order), handed over as stored, UTF-8 and empty for none,
    // without making strings of them: row(k, texts) for ids[k], skipping rows no longer there.
    // A stored number comes as its shortest text that reads back exactly (1234.5, 0.1, 1e+20).
    void forEachText(
        std::span<const int> fields, std::span<const qint64> ids,
        const std::function<void(size_t k, std::span<const std::string_view> texts)>& row) override;
    // Writes the non-empty stored fields; returns the id the storage gave.
    qint64 insertRow(const RowValues& row) override;
    // Writes the changed fields of a row that `base` (from readForEdit) was read from. Throws,
    // writing nothing, when the row is gone or another program changed it since.
    void updateRow(qint64 id, const RowValues& row, const QList<bool>& changed,
                   const RowValues& base) override;
    // False when the row was already gone; throws when it no longer holds what `stamp` says.
    bool deleteRow(qint64 id, const QByteArray& stamp) override;

    // Changes whenever another program commits to the file; our own writes leave it alone.
    qint64 dataVersion() override;

    // Filling a new table: one transaction for many rows, so that all are written or none.
    void beginBatch();
    // Writes every stored field of the row; an empty Id lets the storage number it.
    void appendBatchRow(const RowValues& row);
    // Commits; the next number the storage gives an Id is above `lastId` too.
    void commitBatch(qint64 lastId = 0);
    void rollbackBatch();

    // A new, empty table file, with its list index; refuses to touch an existing one.
    static void createFile(const QString& path, const TableDef& def);
    // Lowers SQLite's largest value (bytes) for files opened afterwards, so tests can reach it
    // without gigabytes; 0 puts back SQLite's own.
    static void lowerLengthLimit(int bytes);
    // Opens files afterwards as if they had no list index: for measuring what it saves.
    static void ignoreListIndex(bool ignore);

private:
    [[noreturn]] void fail(const QString& what) const;
    void check(int rc, const char* what) const;
    // SQLite's reason for a failed call, in the words the user sees.
    QString reason(int rc) const;
    sqlite3_stmt* prepare(const QString& sql);
    void checkFields();
    // Whether the file's list index is ours, by its columns, so its order is storage order.
    bool listIndexUsable();
    RowValues rowFrom(sqlite3_stmt* st) const;
    // Runs and finalises a write; returns the rows it changed.
    int exec(sqlite3_stmt* st);
    [[noreturn]] void failGone() const;
    [[noreturn]] void failChanged(const char* since) const;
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
    sqlite3_stmt* readStmt_ = nullptr;
    sqlite3_stmt* versionStmt_ = nullptr;
    QList<qint64> aheadIds_;
    QList<RowValues> aheadRows_;
    sqlite3_stmt* batchStmt_ = nullptr;
    QList<int> batchFields_; // the stored fields, in the order of the batch statement
};

} // namespace ravik
