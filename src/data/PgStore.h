#pragma once

#include "History.h"
#include "Store.h"
#include "TableDef.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

namespace ravik {

// One table on a PostgreSQL server, reached through libpq. The table has the same fields as the
// file; a table without an AutoInc field gets a hidden identity column "rowid". Other seats'
// changes arrive as notifications (LISTEN), so looking for them costs no round trip.
class PgStore : public Store {
public:
    explicit PgStore(const TableDef& def);
    ~PgStore() override;
    PgStore(const PgStore&) = delete;
    PgStore& operator=(const PgStore&) = delete;

    // `connection` is a libpq connection string or "service=NAME"; passwords come from libpq's
    // own places (~/.pgpass, the service file).
    void open(const QString& connection) override;
    void close() override;
    bool isOpen() const override { return conn_ != nullptr; }
    bool isReadOnly() const override { return readOnly_; }
    qint64 largestValue() const override;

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
    qint64 dataVersion() override;
    int changeSocket() const override;
    bool isConnected() const override;
    void reconnect() override;
    void beginBatch() override;
    void appendBatchRow(const RowValues& row) override;
    void commitBatch(qint64 lastId = 0) override;
    void rollbackBatch() override;

    // Whether the primary key holds the list's columns, and making it so for a table made
    // before it did (the list is then read from the key's index alone).
    bool hasListIndex() override;
    void addListIndex() override;

    // Creates the table of `def` on the server of `connection`, with the trigger that tells the
    // other seats; refuses when it exists. Whether it exists, and dropping it again.
    static void createTable(const QString& connection, const TableDef& def);
    static bool hasTable(const QString& connection, const TableDef& def);
    static void dropTable(const QString& connection, const TableDef& def);

private:
    class Result;
    [[noreturn]] void fail(const QString& what) const;
    // The server keeps the card file away (ServerAwayError).
    [[noreturn]] void failAway(const QString& what) const;
    // Why the connection could not be made: a login refused, or no server.
    [[noreturn]] void failToConnect() const;
    // Why the last call failed, the connection being gone.
    QString lostReason() const;
    // Connects and sets the session up; the caller closes on failure.
    void connectTo(const QString& connection);
    // Connects anew when the connection was lost (a restarted server, a pulled cable).
    void ensureConnected();
    Result run(const QByteArray& sql, const QList<QByteArray>& params = {},
               const QList<bool>& binary = {}, bool binaryResult = false);
    void checkFields();
    // The history, the trash and the erasure log, made on an older server the first time a
    // seat that may write opens it.
    void prepareSideTables();
    void recordHistory(qint64 id, const char* what,
                       const std::vector<History::Change>& changes) override;
    void updateWithin(qint64 id, const RowValues& row, const QList<bool>& changed,
                      const RowValues& base, const char* what) override;
    bool deleteWithin(qint64 id, const QByteArray& stamp, const char* what) override;
    int sideExec(const QString& sql, const QVariantList& params) override;
    void sideQuery(const QString& sql, const QVariantList& params,
                   const std::function<void(const QVariantList& row)>& row) override;
    void inWrite(const std::function<void()>& write) override { inTransaction(write); }
    std::optional<RowValues> readLocked(qint64 id) override { return readOne(id, true); }
    const TableDef& definition() const override { return def_; }
    QString keyColumn() const override { return QString::fromUtf8(key_); }
    bool keyIsField() const override { return key_ != "rowid"; }
    [[noreturn]] void failWith(const QString& what) const override { fail(what); }
    QString lockClause() const override { return QStringLiteral(" FOR UPDATE"); }
    // A side statement's values as the server takes them.
    Result runSide(const QString& sql, const QVariantList& params);
    // A row of a result of the key and the stored columns; a picture as its size, or whole
    // when the query reads it whole.
    RowValues rowFrom(const Result& r, int row, bool wholePictures = false) const;
    std::optional<RowValues> readOne(qint64 id, bool lock);
    // COPY of a query's rows to this program; the rows are then taken with PQgetCopyData.
    void startCopy(const QByteArray& sql);
    // Ends a copy, taking in what is left of it; with `check`, throws when it failed.
    void endCopy(bool check = false);
    void inTransaction(const std::function<void()>& write, const QByteArray& begin = "BEGIN");
    // Runs a cursor over `query`, handing over each slice of `rows` as it arrives; the next
    // slice is asked for before this one is taken in, so the server works meanwhile. Inside a
    // transaction.
    void fetchAll(const QByteArray& query, int rows,
                  const std::function<void(const Result&)>& slice);
    QByteArray param(int field, const Slot& s, bool& binary) const;
    QByteArray idsParam(std::span<const qint64> ids) const;
    // Connected, for the table functions that need no table yet.
    static std::unique_ptr<PgStore> connect(const QString& connection, const TableDef& def);

    const TableDef& def_;
    pg_conn* conn_ = nullptr;
    QByteArray table_;        // quoted
    QByteArray key_;          // quoted key column
    QByteArray rowColumns_;   // the key, then each stored field (a picture by its length)
    QByteArray wholeColumns_; // the same, pictures whole
    QList<int> columnOf_;     // field index -> result column of the row query, -1 if not stored
    QByteArray channel_;
    qint64 version_ = 0;
    int ownPid_ = 0;
    bool readOnly_ = false; // the role may not write the table, or the server takes no writes
    QByteArray history_;    // the history table, quoted; empty when none is kept
    QByteArray batchSql_;
    QList<int> batchFields_;
};

} // namespace ravik
