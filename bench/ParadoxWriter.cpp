/*
 * Builds a Paradox table file one record at a time, plus a companion .MB file when any field is a
 * blob type. The constructor works out each field's width, opens the files and reserves a zeroed
 * header, so data blocks can start right after it. add encodes a record into the in-memory data
 * block and writes the block out once it is full. It hands long memos and blobs to putBlob, which
 * packs small ones into a shared sub-block and gives large ones a run of blocks of their own.
 * finish writes the last data block, then the pending sub-block, then the real header; the
 * destructor does not call it, so the header stays all zeros until finish runs.
 */
#include "ParadoxWriter.h"

#include "paradox/ParadoxTable.h"
#include "text/Errors.h"

#include <QDate>
#include <QFileInfo>

#include <bit>
#include <iconv.h>

using namespace ravik::paradox;

namespace {

// Data blocks start at this offset in the .db, and finish rewrites exactly this many bytes at
// offset 0.
constexpr int kHeaderSize = 2048;
// Every write to the .MB is a whole number of these blocks (header, sub-blocks, runs), so
// mb_.size() stays a multiple of 4096 and its low 12 bits are free to carry the sub-block index in
// putBlob.
constexpr int kBlobBlock = 4096;
// 12 + 64 × 5 is 332, and 0x150 is 336, the next multiple of 16, so data offsets divide exactly
// into the 16-byte units stored in each entry.
constexpr int kSubData = 0x150; // after the 12-byte head and 64 five-byte pointer entries

// Least significant byte first, and only the low `bytes` bytes of v are written: putLe(p, 0x1234,
// 2) gives 34 12.
void putLe(uchar* p, quint64 v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        p[i] = uchar(v >> (8 * i));
}
// Most significant byte first, used for field values so that their byte order follows their sort
// order: putBe(p, 0x1234, 2) gives 12 34.
void putBe(uchar* p, quint64 v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        p[i] = uchar(v >> (8 * (bytes - 1 - i)));
}

// Truncate empties any existing file, so a writer always starts from zero length; the offsets
// taken from mb_.size() in putBlob rely on that.
void openOrThrow(QFile& f) {
    if (!f.open(QIODevice::ReadWrite | QIODevice::Truncate))
        throw ravik::Error(
            QStringLiteral("Cannot write %1: %2").arg(f.fileName(), f.errorString()));
}

// Seeks first, so the same helper serves the header rewrite at 0, block writes and appends at the
// current size; a short write counts as failure.
void writeAt(QFile& f, qint64 at, const QByteArray& bytes) {
    if (!f.seek(at) || f.write(bytes) != bytes.size())
        throw ravik::Error(
            QStringLiteral("Cannot write %1: %2").arg(f.fileName(), f.errorString()));
}

} // namespace

// The field order here is the order add expects values in. Sizes are header sizes, so Memo 110
// means a 100-byte leader in the record and Graphic 10 a leader of 0, sending every picture byte
// to the .MB.
QList<ParadoxWriter::Field> ParadoxWriter::customerFields() {
    return {{QStringLiteral("Id"), AutoInc, 4},       {QStringLiteral("Isim"), Alpha, 50},
            {QStringLiteral("Adres"), Memo, 110},     {QStringLiteral("IsAdres"), Memo, 110},
            {QStringLiteral("Tel1"), Alpha, 50},      {QStringLiteral("Tel2"), Alpha, 50},
            {QStringLiteral("DogumGunu"), Alpha, 10}, {QStringLiteral("IslemTarihi"), Date, 4},
            {QStringLiteral("Detay"), Memo, 210},     {QStringLiteral("Ucret"), Money, 8},
            {QStringLiteral("Alinan"), Money, 8},     {QStringLiteral("Not1"), Alpha, 255},
            {QStringLiteral("Not2"), Alpha, 255},     {QStringLiteral("Not3"), Alpha, 255},
            {QStringLiteral("Not4"), Alpha, 255},     {QStringLiteral("Not5"), Alpha, 255},
            {QStringLiteral("Resim"), Graphic, 10},   {QStringLiteral("Bag1"), Alpha, 10}};
}

QList<ParadoxWriter::Field> ParadoxWriter::settingsFields() {
    return {{QStringLiteral("Gun"), Number, 8},
            {QStringLiteral("Konu"), Alpha, 100},
            {QStringLiteral("Uyari"), Alpha, 255},
            {QStringLiteral("Aktif"), Logical, 1},
            {QStringLiteral("Tarih"), Date, 4}};
}

ParadoxWriter::ParadoxWriter(const QString& dbPath, QList<Field> fields, int codePage, int blockKb,
                             int version)
    : fields_(std::move(fields)), codePage_(codePage), blockSize_(blockKb * 1024),
      version_(version), db_(dbPath) {
    // widths_ keeps one record width per field in field order, and add walks it with the same
    // index to step its write pointer.
    for (const Field& f : fields_) {
        widths_.append(recordWidth(f.type, f.size));
        recordSize_ += widths_.last();
        hasBlobs_ = hasBlobs_ || isBlobType(f.type);
    }
    // Each block begins with a 6-byte head, and the field list must not be empty since recordSize_
    // divides here. For example, 4096-byte blocks and 1000-byte records give (4096 - 6) / 1000 = 4
    // records per block.
    perBlock_ = (blockSize_ - 6) / recordSize_;
    openOrThrow(db_);
    // Reserves the header area with zeros so that data block k lands at 2048 + (k - 1) ×
    // blockSize; finish overwrites it once the counts are known.
    writeAt(db_, 0, QByteArray(kHeaderSize, '\0'));
    block_.fill('\0', blockSize_);
    // The .MB is only created when some field goes through putBlob; otherwise mb_ is never opened
    // and finish skips closing it.
    if (hasBlobs_) {
        const QFileInfo fi(dbPath);
        // The companion takes the table's base name in the same folder. A lower-case "db" suffix
        // gives ".mb" and any other gives ".MB", so Veri.db pairs with Veri.mb.
        mb_.setFileName(
            fi.path() + QLatin1Char('/') + fi.completeBaseName() +
            (fi.suffix() == QLatin1String("db") ? QStringLiteral(".mb") : QStringLiteral(".MB")));
        openOrThrow(mb_);
        QByteArray head(kBlobBlock, '\0');
        head[0] = 0; // header block
        head[1] = 1;
        writeAt(mb_, 0, head);
    }
}

ParadoxWriter::~ParadoxWriter() = default;

// Opens and closes one iconv converter per call, targeting "CP" plus the code page number, such as
// "CP1254"; an unknown code page throws before any conversion.
QByteArray ParadoxWriter::encode(const QString& text) const {
    const QByteArray name = "CP" + QByteArray::number(codePage_);
    iconv_t cd = iconv_open(name.constData(), "UTF-8");
    if (cd == iconv_t(-1))
        throw ravik::Error(QStringLiteral("code page %1 unknown").arg(codePage_));
    QByteArray in = text.toUtf8();
    // Two output bytes per UTF-8 input byte plus four leaves room for any single-byte code page.
    QByteArray out(in.size() * 2 + 4, '\0');
    char* ip = in.data();
    char* op = out.data();
    size_t il = size_t(in.size()), ol = size_t(out.size());
    const size_t rc = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    // A character the code page cannot represent makes iconv fail, and the whole text is rejected
    // rather than written in part.
    if (rc == size_t(-1))
        throw ravik::Error(
            QStringLiteral("'%1' has no form in code page %2").arg(text).arg(codePage_));
    // op has advanced past the last converted byte, so the difference is the encoded length.
    out.truncate(op - out.data());
    return out;
}

// The block was appended as zeros when it was started, so this write fills space already held in
// the .MB. Clearing sub_ marks that no sub-block is open.
void ParadoxWriter::flushSubBlock() {
    if (sub_.isEmpty())
        return;
    writeAt(mb_, subAt_, sub_);
    sub_.clear();
}

void ParadoxWriter::putBlob(uchar* at, int leader, const QByteArray& bytes) {
    const qint64 length = bytes.size();
    std::memcpy(at, bytes.constData(), size_t(std::min<qint64>(leader, length)));
    quint32 where = 0;
    // Values that fit the leader get locator 0 and put nothing in the .MB. Longer ones are stored
    // there in full, not just the part beyond the leader.
    if (length > leader) {
        // The length is rounded up to 16-byte units: a 130-byte memo needs (130 + 15) / 16 = 9
        // units, or 144 bytes.
        const qint64 chunks = (length + 15) / 16;
        // A value fits a sub-block when 336 + 16 × units ≤ 4096, which allows up to 235 units, or
        // 3,760 bytes.
        if (kSubData + chunks * 16 <= kBlobBlock) { // small: shares a block
            // A new sub-block is started when none is open, when all 64 entries (63 down to 0) are
            // taken, or when the data would run past the block's end.
            if (sub_.isEmpty() || subNext_ < 0 || subFree_ + chunks * 16 > kBlobBlock) {
                flushSubBlock();
                // The sub-block is appended at the current end of the .MB and written as zeros
                // now, so runs appended later go after it while its space stays held until
                // flushSubBlock.
                subAt_ = mb_.size();
                sub_.fill('\0', kBlobBlock);
                sub_[0] = 3;
                sub_[1] = 1;
                writeAt(mb_, subAt_, sub_);
                // Entries fill from index 63 downward while data fills from offset 336 upward.
                subNext_ = 63;
                subFree_ = kSubData;
            }
            auto* e = reinterpret_cast<uchar*>(sub_.data()) + 12 + 5 * subNext_;
            // Each 5-byte entry holds the data offset in 16-byte units, the unit count, a 1, and
            // the bytes used in the last unit. For the 130-byte memo at offset 336 these are 21,
            // 9, 1 and 130 - 8 × 16 = 2.
            e[0] = uchar(subFree_ / 16);
            e[1] = uchar(chunks);
            putLe(e + 2, 1, 2);
            e[4] = uchar(length - (chunks - 1) * 16);
            std::memcpy(sub_.data() + subFree_, bytes.constData(), size_t(length));
            where = quint32(subAt_) | quint32(subNext_);
            subFree_ += int(chunks * 16);
            --subNext_;
        } else { // a block run of its own
            // Nine head bytes come before the data, so 10,000 bytes need (9 + 10000 + 4095) / 4096
            // = 3 blocks.
            const qint64 blocks = (9 + length + kBlobBlock - 1) / kBlobBlock;
            QByteArray run(blocks * kBlobBlock, '\0');
            auto* h = reinterpret_cast<uchar*>(run.data());
            h[0] = 2;
            putLe(h + 1, quint64(blocks), 2);
            putLe(h + 3, quint64(length), 4);
            putLe(h + 7, 1, 2);
            std::memcpy(run.data() + 9, bytes.constData(), size_t(length));
            // The run starts at a multiple of 4096, so the low byte of its offset is free for the
            // 0xFF that sets it apart from a sub-block index, which is at most 63.
            const qint64 runAt = mb_.size();
            writeAt(mb_, runAt, run);
            where = quint32(runAt) | 0xFF;
        }
    }
    // The locator is subAt_ | index for a sub-block entry, runAt | 0xFF for a run, and 0 when
    // nothing went to the .MB.
    putLe(at + leader, where, 4);
    putLe(at + leader + 4, quint64(length), 4);
    putLe(at + leader + 8, 1, 2);
}

// Values are taken by field index, and missing or null entries leave the field's bytes zero from
// the block fill. A full block is written only when the next record arrives, so the last block is
// still in memory when finish marks it as last.
void ParadoxWriter::add(const QList<QVariant>& values) {
    if (inBlock_ == perBlock_)
        flushBlock(false);
    // Record i of the block starts after the 6-byte head, at 6 + i × recordSize_.
    auto* p = reinterpret_cast<uchar*>(block_.data()) + 6 + inBlock_ * recordSize_;
    for (int i = 0; i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        const QVariant& v = values.value(i);
        const int w = widths_[i];
        if (!v.isNull()) {
            switch (f.type) {
            case Alpha: {
                // QByteArray values are taken as already encoded, and a text longer than the field
                // is cut at its width.
                const QByteArray b =
                    v.typeId() == QMetaType::QByteArray ? v.toByteArray() : encode(v.toString());
                std::memcpy(p, b.constData(), size_t(std::min<qsizetype>(w, b.size())));
                break;
            }
            case Short:
                // Flipping the sign bit makes unsigned byte order follow signed order: 5 becomes
                // 0x8005 and -1 becomes 0x7FFF.
                putBe(p, quint16(v.toInt()) ^ 0x8000u, 2);
                break;
            case Long:
            case AutoInc:
                putBe(p, quint32(v.toInt()) ^ 0x80000000u, 4);
                break;
            case Money:
            case Number: {
                // Positive doubles get the sign bit set and negative ones are inverted whole, so
                // larger values compare larger byte by byte. For example, 1.0 (0x3FF0…) becomes
                // 0xBFF0…, and -1.0 (0xBFF0…) becomes 0x400F….
                quint64 bits = std::bit_cast<quint64>(v.toDouble());
                bits = (bits >> 63) ? ~bits : bits | (quint64(1) << 63);
                putBe(p, bits, 8);
                break;
            }
            case Date:
                // Julian day 1721426 maps to 1 and each later day to one more, then the sign bit
                // is flipped as for Long; Julian day 1721430 is stored as 0x80000005.
                putBe(p, quint32(v.toDate().toJulianDay() - 1721426 + 1) ^ 0x80000000u, 4);
                break;
            case Logical:
                // Both values are non-zero bytes, so a stored false differs from an empty field,
                // which stays 0.
                p[0] = v.toBool() ? 0x81 : 0x80;
                break;
            case Memo: {
                const QByteArray b =
                    v.typeId() == QMetaType::QByteArray ? v.toByteArray() : encode(v.toString());
                // The leader is the width less the 10 locator bytes that putBlob writes after it.
                putBlob(p, w - 10, b);
                break;
            }
            case Binary:
            case Graphic:
            case Ole:
            case FormattedMemo:
                putBlob(p, w - 10, v.toByteArray());
                break;
            case Bytes: {
                const QByteArray b = v.toByteArray();
                std::memcpy(p, b.constData(), size_t(std::min<qsizetype>(w, b.size())));
                break;
            }
            default:
                // This throws after earlier fields of the record are already in the block, but
                // inBlock_ and records_ are not advanced, so the record is not counted.
                throw ravik::Error(
                    QStringLiteral("the writer cannot write %1").arg(typeName(f.type)));
            }
        }
        // The pointer advances by the width even for null values, so every field keeps its fixed
        // position.
        p += w;
    }
    ++inBlock_;
    ++records_;
}

// Blocks are numbered from 1. After the increment, block n's head holds next n + 1 (0 when last),
// previous n - 1, and the offset of its last record from its first: 3 records of 100 bytes give
// 200.
void ParadoxWriter::flushBlock(bool last) {
    // An empty block is never written, so a table with no records has no data blocks.
    if (inBlock_ == 0)
        return;
    ++blocks_;
    auto* h = reinterpret_cast<uchar*>(block_.data());
    putLe(h, last ? 0 : quint64(blocks_ + 1), 2);
    putLe(h + 2, quint64(blocks_ - 1), 2);
    putLe(h + 4, quint64((inBlock_ - 1) * recordSize_), 2);
    writeAt(db_, kHeaderSize + qint64(blocks_ - 1) * blockSize_, block_);
    // Zeroing the block here is what lets add skip null fields.
    block_.fill('\0');
    inBlock_ = 0;
}

// Repeat calls do nothing, so the files are written and closed only once.
void ParadoxWriter::finish(quint32 autoIncrement) {
    if (finished_)
        return;
    finished_ = true;
    // The data and .MB writes finish before the header is built, so blocks_ and records_ are final
    // by then.
    flushBlock(true);
    flushSubBlock();
    QByteArray head(kHeaderSize, '\0');
    auto* h = reinterpret_cast<uchar*>(head.data());
    const int n = int(fields_.size());
    putLe(h, quint64(recordSize_), 2);
    putLe(h + 2, kHeaderSize, 2);
    h[4] = 2; // not keyed
    h[5] = uchar(blockSize_ / 1024);
    putLe(h + 6, quint64(records_), 4);
    putLe(h + 0x0A, quint64(blocks_), 2);
    putLe(h + 0x0C, quint64(blocks_), 2);
    // This is 1 when any data block exists and 0 for an empty table.
    putLe(h + 0x0E, blocks_ ? 1 : 0, 2);
    putLe(h + 0x10, quint64(blocks_), 2);
    putLe(h + 0x21, quint64(n), 2);
    h[0x29] = 0x62;
    h[0x39] = uchar(version_);
    putLe(h + 0x49, autoIncrement, 4);
    // Field type and size pairs start here; version 5 and above adds bytes before them, which
    // moves the start to 0x78.
    int at = 0x58;
    if (version_ >= 5) { // Paradox 4 and later: the key moves to 0x5C, a code page comes
        putLe(h + 0x25, 0xFF00FF00, 4);
        putLe(h + 0x58, 0x0100 | quint64(version_), 2);
        putLe(h + 0x5A, 0x0100 | quint64(version_), 2);
        putLe(h + 0x6A, quint64(codePage_), 2);
        at = 0x78;
    }
    for (const Field& f : fields_) {
        h[at++] = f.type;
        h[at++] = uchar(f.size);
    }
    // Skips the bytes reserved before the table name: four, plus four per field.
    at += 4 + 4 * n; // name pointers, filled in by the engine at run time
    const QByteArray table = QFileInfo(db_.fileName()).fileName().toLatin1();
    // The name fills its slot up to one byte short, so it always ends with a zero byte from the
    // zeroed header.
    const int tableNameSize = version_ >= 12 ? 261 : 79;
    std::memcpy(h + at, table.constData(),
                size_t(std::min<qsizetype>(table.size(), tableNameSize - 1)));
    at += tableNameSize;
    // Field names follow one after another, each ending in the zero byte left by skipping one
    // extra position.
    for (const Field& f : fields_) {
        const QByteArray name = encode(f.name);
        std::memcpy(h + at, name.constData(), size_t(name.size()));
        at += int(name.size()) + 1;
    }
    for (int i = 0; i < n; ++i) {
        putLe(h + at, quint64(i + 1), 2);
        at += 2;
    }
    std::memcpy(h + at, "ANSIINTL", 8);
    writeAt(db_, 0, head);
    db_.close();
    if (hasBlobs_)
        mb_.close();
}
