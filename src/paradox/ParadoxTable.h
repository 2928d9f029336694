#pragma once

#include "text/Errors.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace ravik {

class CodePage;

// A Paradox table file that cannot be read: names the file, and the record and field where
// that applies.
class ParadoxError : public Error {
public:
    using Error::Error;
};

namespace paradox {

// Field type bytes of the table header.
enum Type : quint8 {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Money = 0x05,
    Number = 0x06,
    Logical = 0x09,
    Memo = 0x0C,
    Binary = 0x0D,
    FormattedMemo = 0x0E,
    Ole = 0x0F,
    Graphic = 0x10,
    Time = 0x14,
    Timestamp = 0x15,
    AutoInc = 0x16,
    Bcd = 0x17,
    Bytes = 0x18,
};

// "Alpha", "Money", ...; "type 0x.." for an unknown byte.
QString typeName(quint8 type);
// The letter Paradox shows for the type: A, $, N, ...
QChar typeLetter(quint8 type);
bool isBlobType(quint8 type);
// The bytes a field takes in the record, from its header pair: BCD's size byte counts decimals.
int recordWidth(quint8 type, int headerSize);

// The files in `dir` named `name` regardless of case (VERI.DB, veri.db), as full paths.
QStringList filesNamedAnyCase(const QString& dir, const QString& name);

struct FieldInfo {
    QString name;
    quint8 type = 0;
    int size = 0;     // bytes in the record; a blob's leader is size - 10
    int decimals = 0; // BCD: digits after the point (the header's size byte; the width is 17)
    int offset = 0;   // in the record
};

struct TableInfo {
    int fileType = 0; // 0 keyed, 2 not keyed
    int version = 0;  // header byte 0x39: 3 to 12
    int headerSize = 0;
    int recordSize = 0;
    int blockSize = 0; // bytes
    qint64 records = 0;
    int fileBlocks = 0;
    int firstBlock = 0;
    int lastBlock = 0;
    int keyFields = 0;
    int codePage = 0;
    quint32 autoIncrement = 0;
    bool encrypted = false;
    QString tableName;
    QString sortOrder;
    QList<FieldInfo> fields;

    QString versionName() const;             // "Paradox 7"
    int indexOf(const QString& field) const; // case-insensitive; -1 when absent
};

// Reads a Paradox table (and its .MB blob file) read-only, one data block at a time, in the
// order of the block chain. Every length, count and pointer from the files is checked against
// their sizes before use; damage throws ParadoxError.
class Table {
public:
    // Opens the table file and, when it has blob fields, the .MB beside it (matched regardless
    // of case).
    explicit Table(const QString& path);
    // Over devices open for reading; `blobs` may be null. The names are used in messages.
    Table(QIODevice* table, QIODevice* blobs, const QString& name, const QString& blobName);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const TableInfo& info() const { return info_; }
    const QString& name() const { return name_; }
    const QString& blobName() const { return blobName_; }
    qint64 tableBytes() const { return dbSize_; }
    qint64 blobBytes() const { return mbSize_; }

    // Moves to the next record; false after the last.
    bool next();
    // 1 for the first record in chain order.
    qint64 recordNumber() const { return recordNumber_; }
    // The current record's value: null for empty; QString for text and memos, double for
    // numbers and money, int for short, long and autoincrement, QDate, QTime, QDateTime, bool,
    // QString for BCD (exact digits), QByteArray for bytes and blobs (a graphic blob byte for
    // byte, with its 8-byte header).
    QVariant value(int field) const;
    // The text of a memo or alpha field as it is stored, without conversion.
    QByteArray rawBlob(int field) const;

    // "NAME: record N, field 'F': what"
    [[noreturn]] void failField(int field, const QString& what) const;

private:
    void readHeader();
    void walkChain();
    [[noreturn]] void fail(const QString& what) const;
    void readAt(QIODevice* dev, qint64 size, qint64 at, char* into, qint64 bytes,
                const QString& whose) const;
    QByteArray blobBytes(int field) const;

    std::unique_ptr<QIODevice> ownedDb_, ownedMb_;
    QIODevice* db_ = nullptr;
    QIODevice* mb_ = nullptr;
    QString name_, blobName_;
    qint64 dbSize_ = 0, mbSize_ = 0;
    TableInfo info_;
    const CodePage* codePage_ = nullptr;
    QList<quint16> chain_; // data blocks in chain order
    QByteArray block_;
    qsizetype chainAt_ = -1;
    int inBlock_ = 0, atInBlock_ = -1;
    qint64 recordNumber_ = 0;
};

} // namespace paradox
} // namespace ravik
