#pragma once

#include "History.h"
#include "Outreach.h"
#include "TableDef.h"
#include "Trash.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace ravik {

// One field's value in a record buffer. A picture is read only when asked for: until then only
// its size is known. Texts stay as stored bytes until first read, since a walk reads few fields.
struct Slot {
    QVariant value;           // null for empty
    qint64 blobSize = 0;      // picture bytes in storage
    bool blobPending = false; // a picture whose bytes are not read yet
    int rawAt = -1;           // where the undecoded text starts in the row's raw bytes
    int rawSize = 0;
};

class RowValues {
public:
    RowValues() = default;
    explicit RowValues(qsizetype fields) : slots_(fields) {}
    Slot& operator[](qsizetype i) { return slots_[i]; }
    const Slot& operator[](qsizetype i) const { return slots_[i]; }
    qsizetype size() const { return slots_.size(); }
    bool isEmpty() const { return slots_.isEmpty(); }
    // The stored texts of the row, one after another.
    QByteArray raw;
    // Every stored column as read (a picture by its size): tells whether the row changed since.
    QByteArray stamp;

private:
    QList<Slot> slots_;
};

// Where a table's records are kept, as the view and the editing model use it. Every write is its
// own committed transaction, and refuses to replace what another program stored since it was
// read. Errors are TableError.
class Store {
public:
    virtual ~Store() = default;

    // Opens the table and checks its fields.
    virtual void open(const QString& path) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool isReadOnly() const = 0;
    // The largest value (bytes) the table stores.
    virtual qint64 largestValue() const = 0;

    // What the view keeps of a row: UTF-8 texts as stored, empty for none.
    struct Listed {
        qint64 id;
        std::string_view name;
        std::span<const std::string_view> phones;
        std::string_view scanned; // the scan field's
    };
    // Every row in storage order.
    virtual void scanList(const std::function<void(const Listed& row)>& row) = 0;
    // About how many rows the table holds, cheaply: a hint for memory, never a count.
    virtual size_t rowsHint() = 0;

    // Forgets rows read ahead, which another program may have changed since.
    void dropReadAhead();
    // The stored fields of row `id` when an earlier read brought it in ahead.
    bool takeReadAhead(qint64 id, RowValues& row);
    // The stored fields of row `id`; `upcoming` are the ids likely read next, in ascending order,
    // which may be read ahead in the same pass. Nothing when the row is gone.
    virtual std::optional<RowValues> readRow(qint64 id, std::span<const qint64> upcoming = {}) = 0;
    // The row as stored now, pictures included, for an edit to begin from.
    virtual std::optional<RowValues> readForEdit(qint64 id) = 0;
    virtual std::optional<QByteArray> readBlob(qint64 id, int field) = 0;
    // One text field of the rows `ids` (any order): texts[k] belongs to ids[k], null when empty
    // or when the row is gone.
    QList<QString> readTexts(int field, std::span<const qint64> ids);
    // Text fields of the rows `ids` (any order), handed over as stored, UTF-8 and empty for none:
    // row(k, texts) for ids[k], skipping rows no longer there. A stored number comes as its
    // shortest text that reads back exactly.
    virtual void forEachText(
        std::span<const int> fields, std::span<const qint64> ids,
        const std::function<void(size_t k, std::span<const std::string_view> texts)>& row) = 0;

    // Every row whole, in id order and in one consistent read, though other programs go on
    // writing: texts decoded, pictures read. For copies and backups.
    virtual void readAll(const std::function<void(RowValues& row)>& row) = 0;

    // Writes the non-empty stored fields; returns the id the storage gave.
    virtual qint64 insertRow(const RowValues& row) = 0;
    // Writes the changed fields of a row that `base` (from readForEdit) was read from. Throws,
    // writing nothing, when the row is gone or another program changed it since.
    void updateRow(qint64 id, const RowValues& row, const QList<bool>& changed,
                   const RowValues& base);
    // False when the row was already gone; throws when it no longer holds what `stamp` says.
    bool deleteRow(qint64 id, const QByteArray& stamp);
    // Two cards of one customer made one, in one transaction: row `kept` saved as updateRow
    // saves it, row `other` deleted (into the trash) as deleteRow deletes it; refused, writing
    // nothing, when either changed since it was read or is gone.
    void mergeRows(qint64 kept, const RowValues& row, const QList<bool>& changed,
                   const RowValues& base, qint64 other, const QByteArray& otherStamp);

    // The history of customer `id` (see History.h), newest first; empty when none is kept.
    virtual std::vector<History::Line> history(qint64 id) = 0;

    // Whether deleted customers go to the trash (see Trash.h) and erasures are logged.
    bool keepsTrash() const { return keepsTrash_; }
    // The customers in the trash, newest first.
    std::vector<Trash::Entry> trash();
    // Brings customer `id` back from the trash, with its Id, picture and work log. False when
    // it is no longer there; throws when another customer has its Id.
    bool restoreFromTrash(qint64 id);
    // Forgets, with their history, the customers deleted before `before`; returns how many.
    int emptyTrash(const QDateTime& before);
    // Erases customer `id` on request: from the table (when its row still holds what `stamp`
    // says; none for a customer only in the trash), from the trash and from the history, and
    // logs the erasure.
    void erase(qint64 id, const QString& reason, const std::optional<QByteArray>& stamp);
    // The erasure log, oldest first.
    std::vector<Trash::Erasure> erasures();
    // The pairs of customers the user said are not the same one (the smaller Id first), and
    // saying it of one more pair.
    std::vector<std::pair<qint64, qint64>> notSamePairs();
    void markNotSame(qint64 a, qint64 b);

    // The import runs the history tells of, newest first.
    std::vector<History::ImportRun> importRuns();
    // Undoes import run `run` in one transaction: each customer it made goes into the trash,
    // unless it was changed since (any line after the import's in its history) or is gone.
    History::ImportUndone undoImport(const QString& run);

    // A message to customer `id`, sent or opened: one line of its history (Outreach::kMessage),
    // the channel as the field and the text as the value after. Its own transaction.
    void noteMessage(qint64 id, const QString& channel, const QString& text);
    // The customer's consent to commercial messages; none when nothing is on record.
    std::optional<Outreach::Consent> consent(qint64 id);
    // Keeps the customer's consent, with its line in the history, in one transaction; throws
    // when the table takes no writes.
    void setConsent(qint64 id, const Outreach::Consent& consent);

    // Obeys erasures logged in another copy of the card file (a newer one, for a restored
    // backup) that this one lacks; returns how many of them still found the customer here.
    int applyErasures(const std::vector<Trash::Erasure>& log);

    // Changes whenever another program stores to the table; our own writes leave it alone.
    virtual qint64 dataVersion() = 0;
    // Filling a table: one transaction for many rows, so that all are written or none. A row
    // brings every stored field; an empty Id lets the storage number it.
    virtual void beginBatch() = 0;
    virtual void appendBatchRow(const RowValues& row) = 0;
    // Commits; the next number the storage gives an Id is above `lastId` too.
    virtual void commitBatch(qint64 lastId = 0) = 0;
    virtual void rollbackBatch() = 0;
    // Inside a batch of a copy: the history, the trash, the erasure log and the consents of
    // `source` (a card file of the same customers, their Ids kept) into this one's, which are
    // empty; their lines in the same order. Returns the lines copied.
    qint64 copySidesFrom(Store& source);
    // What each row of the batches that follow writes to the history: `what` and its fields,
    // with the run's name as the field "Aktarma"; none (a copy, which brings its own history)
    // when `what` is null, as it is at first.
    void setBatchHistory(const char* what, const QString& run = {});

    // Whether the table has the index the list is read through, and adding it to a table made
    // without it.
    virtual bool hasListIndex() = 0;
    virtual void addListIndex() = 0;

    // A socket that becomes readable when another program may have stored something (the
    // server's notifications); -1 when the store has none and changes show on the next look.
    virtual int changeSocket() const { return -1; }
    // Whether the store's connection is up (table files always are), and connecting anew after
    // it was lost; reconnect throws when it cannot.
    virtual bool isConnected() const { return true; }
    virtual void reconnect() {}

    // A table's or a column's name as SQL quotes it.
    static QString quotedName(const QString& name);
    // Turns a text kept undecoded into the field's value.
    static QVariant decodeText(FieldKind kind, const char* utf8, int bytes);
    // Turns every text of the row kept undecoded into its value.
    static void decodeTexts(const TableDef& def, RowValues& row);

protected:
    // What the trash and the erasure log are built on, given by each storage. Statements are
    // written with $1, $2, …; a value binds as its kind (a number, a text, bytes, null), and a
    // row comes back the same way.
    virtual int sideExec(const QString& sql, const QVariantList& params) = 0;
    virtual void sideQuery(const QString& sql, const QVariantList& params,
                           const std::function<void(const QVariantList& row)>& row) = 0;
    // A save and a deletion inside a transaction, their history lines telling `what`.
    virtual void updateWithin(qint64 id, const RowValues& row, const QList<bool>& changed,
                              const RowValues& base, const char* what) = 0;
    virtual bool deleteWithin(qint64 id, const QByteArray& stamp, const char* what) = 0;
    // Runs `write` as one transaction, rolled back when it throws.
    virtual void inWrite(const std::function<void()>& write) = 0;
    // Row `id` as stored now, kept from other writers until the transaction ends.
    virtual std::optional<RowValues> readLocked(qint64 id) = 0;
    virtual const TableDef& definition() const = 0;
    // The table's key as a column, quoted; and whether a stored field holds it already.
    virtual QString keyColumn() const = 0;
    virtual bool keyIsField() const = 0;
    [[noreturn]] virtual void failWith(const QString& what) const = 0;
    // Writes what a write did to customer `id`, inside its transaction.
    virtual void recordHistory(qint64 id, const char* what,
                               const std::vector<History::Change>& changes) = 0;
    // Inside a batch, row `id` just written: its history lines, when the batch writes any.
    void noteBatchRow(qint64 id, const RowValues& row);
    const char* batchWhat_ = nullptr;
    QString batchRun_;
    // Inside a delete's transaction, before the row goes: keeps it whole in the trash.
    void keepInTrash(qint64 id);
    // Inside a transaction: customer `id` gone from the table, the trash, the history and the
    // consents; returns the rows removed. The tables beside that tell of customers by Id.
    int forgetCustomer(qint64 id);
    QStringList sidesOfCustomers() const;
    void logErasure(const Trash::Erasure& e);
    // What reading a row to change it adds to a query: the server's row lock; a file's write
    // transaction holds the whole file already.
    virtual QString lockClause() const { return {}; }
    // Set by the storage's open once the trash and the erasure log are there; the consents.
    bool keepsTrash_ = false;
    bool keepsConsent_ = false;

    // A stored row as the history tells it: its texts decoded, its pictures read whole, so
    // that their digest can be taken.
    RowValues rowForHistory(const TableDef& def, qint64 id, RowValues row);

    // Rows read ahead by readRow, in ascending id order.
    QList<qint64> aheadIds_;
    QList<RowValues> aheadRows_;

    // Why a write to `where` was refused: the row is gone, or another program changed it since
    // the edit began (or since it was read, for a delete).
    static QString goneReason(const QString& where);
    // Why a text with a NUL character is refused, or empty: the server would cut it there, so
    // neither store keeps one.
    static QString nulReason(const FieldDef& f, const Slot& s);
    static QString changedReason(const QString& where, bool sinceEdit);
};

} // namespace ravik
