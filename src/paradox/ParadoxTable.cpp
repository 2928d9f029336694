/*
 * Reads a Paradox table file and its blob file read-only, one record at a time. The constructor
 * checks the header in readHeader (sizes, field layout, names, code page, encryption), opens the
 * .MB file beside the table when a field keeps values there, and follows the block chain once in
 * walkChain. That walk verifies the links and record counts and stores the block order. next()
 * loads the blocks in that order into block_ and steps through their records. value() and
 * blobBytes() decode fields of the current record from block_, so they need an earlier next() that
 * returned true.
 */
#include "ParadoxTable.h"

#include "CodePage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <bit>
#include <cstring>

namespace ravik::paradox {

namespace {

constexpr int kBlobBlock = 4096; // .MB files are made of 4 KB blocks
constexpr int kBlobPointer = 10; // offset|index, length, modification number
constexpr int kSubEntries = 64;  // pointer entries of a suballocated blob block

// Header numbers are little-endian.
quint16 le16(const uchar* p) {
    return quint16(p[0] | p[1] << 8);
}
quint32 le32(const uchar* p) {
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
// Record values are big-endian; reads 1 to 8 bytes.
quint64 be(const uchar* p, int bytes) {
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | p[i];
    return v;
}

// Day 1 is 1 January of the year 1 (proleptic Gregorian).
constexpr qint64 kDayOneJulian = 1721426;

QDate dateFromDays(qint64 days) {
    return QDate::fromJulianDay(kDayOneJulian + days - 1);
}

// Numbers are stored big-endian with the sign bit flipped, so that they sort as bytes; all zero
// bytes are the empty value.
double storedDouble(const uchar* p) {
    quint64 v = be(p, 8);
    // A set top bit marks a non-negative number and is simply cleared; otherwise every bit was
    // inverted. Example: 1.0 has the bits 0x3FF0000000000000 and is stored as 0xBFF0000000000000,
    // while -1.0 (0xBFF0000000000000) is stored as 0x400FFFFFFFFFFFFF.
    v = (v & (quint64(1) << 63)) ? v & ~(quint64(1) << 63) : ~v;
    return std::bit_cast<double>(v);
}

bool allZero(const uchar* p, int size) {
    for (int i = 0; i < size; ++i)
        if (p[i])
            return false;
    return true;
}

// The width a field of each fixed-size type has in the record; 0 for types of any width.
int fixedSize(quint8 type) {
    switch (type) {
    case Date:
    case Long:
    case Time:
    case AutoInc:
        return 4;
    case Short:
        return 2;
    case Money:
    case Number:
    case Timestamp:
        return 8;
    case Logical:
        return 1;
    case Bcd:
        // One byte of sign and decimals, followed by 16 bytes holding 32 digits.
        return 17;
    default:
        return 0;
    }
}

// Accepts the fixed-size types, the blob types, and the two types of any width.
bool knownType(quint8 type) {
    return type == Alpha || type == Bytes || isBlobType(type) || fixedSize(type) > 0;
}

} // namespace

QString typeName(quint8 type) {
    switch (type) {
    case Alpha:
        return QStringLiteral("Alpha");
    case Date:
        return QStringLiteral("Date");
    case Short:
        return QStringLiteral("Short");
    case Long:
        return QStringLiteral("Long");
    case Money:
        return QStringLiteral("Money");
    case Number:
        return QStringLiteral("Number");
    case Logical:
        return QStringLiteral("Logical");
    case Memo:
        return QStringLiteral("Memo");
    case Binary:
        return QStringLiteral("Binary");
    case FormattedMemo:
        return QStringLiteral("Formatted memo");
    case Ole:
        return QStringLiteral("OLE");
    case Graphic:
        return QStringLiteral("Graphic");
    case Time:
        return QStringLiteral("Time");
    case Timestamp:
        return QStringLiteral("Timestamp");
    case AutoInc:
        return QStringLiteral("Autoincrement");
    case Bcd:
        return QStringLiteral("BCD");
    case Bytes:
        return QStringLiteral("Bytes");
    }
    return QStringLiteral("type 0x%1").arg(type, 2, 16, QLatin1Char('0'));
}

QChar typeLetter(quint8 type) {
    switch (type) {
    case Alpha:
        return u'A';
    case Date:
        return u'D';
    case Short:
        return u'S';
    case Long:
        return u'I';
    case Money:
        return u'$';
    case Number:
        return u'N';
    case Logical:
        return u'L';
    case Memo:
        return u'M';
    case Binary:
        return u'B';
    case FormattedMemo:
        return u'F';
    case Ole:
        return u'O';
    case Graphic:
        return u'G';
    case Time:
        return u'T';
    case Timestamp:
        return u'@';
    case AutoInc:
        return u'+';
    case Bcd:
        return u'#';
    case Bytes:
        return u'Y';
    }
    return u'?';
}

// A fixed-size type's width ignores the header's size byte.
int recordWidth(quint8 type, int headerSize) {
    const int fixed = fixedSize(type);
    return fixed > 0 ? fixed : headerSize;
}

bool isBlobType(quint8 type) {
    return type == Memo || type == Binary || type == FormattedMemo || type == Ole ||
           type == Graphic;
}

QString TableInfo::versionName() const {
    switch (version) {
    case 3:
        return QStringLiteral("Paradox 3.0");
    case 4:
        return QStringLiteral("Paradox 3.5");
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        return QStringLiteral("Paradox 4");
    case 10:
    case 11:
        return QStringLiteral("Paradox 5");
    case 12:
        return QStringLiteral("Paradox 7");
    }
    return QStringLiteral("version %1").arg(version);
}

// Returns the first match regardless of case, or -1 when none.
int TableInfo::indexOf(const QString& field) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Hidden files count too, and every case variant is returned, so callers can refuse an ambiguous
// name.
QStringList filesNamedAnyCase(const QString& dir, const QString& name) {
    QStringList hits;
    for (const QString& entry : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            hits.append(QDir(dir).filePath(entry));
    return hits;
}

// Opens the table by path and owns its devices. From here on name_ holds the absolute path, so
// later errors name the full file. The blob file is sought only when some field has a blob type,
// as the complete base name plus .mb in any case: Veri.db finds Veri.MB or veri.mb. A missing or
// doubled blob file is refused.
Table::Table(const QString& path) : name_(QFileInfo(path).fileName()) {
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        throw ParadoxError(QStringLiteral("%1: cannot open: %2").arg(path, file->errorString()));
    name_ = QFileInfo(path).absoluteFilePath();
    // db_ is what reading uses; ownedDb_ only keeps the file alive, since the other constructor
    // leaves ownership with its caller.
    db_ = file.get();
    ownedDb_ = std::move(file);
    dbSize_ = db_->size();
    readHeader();
    bool blobs = false;
    for (const FieldInfo& f : info_.fields)
        blobs = blobs || isBlobType(f.type);
    if (blobs) {
        const QFileInfo fi(name_);
        const QString mbName = fi.completeBaseName() + QStringLiteral(".mb");
        const QStringList found = filesNamedAnyCase(fi.absolutePath(), mbName);
        if (found.isEmpty())
            fail(QStringLiteral("the table has memo or blob fields, but its blob file %1 is "
                                "missing beside it")
                     .arg(fi.completeBaseName() + QStringLiteral(".MB")));
        if (found.size() > 1)
            fail(QStringLiteral("more than one blob file beside it (%1)")
                     .arg(found.join(QLatin1String(", "))));
        const QString mb = found.first();
        auto blobFile = std::make_unique<QFile>(mb);
        if (!blobFile->open(QIODevice::ReadOnly))
            throw ParadoxError(
                QStringLiteral("%1: cannot open: %2").arg(mb, blobFile->errorString()));
        blobName_ = mb;
        mb_ = blobFile.get();
        ownedMb_ = std::move(blobFile);
        mbSize_ = mb_->size();
    }
    walkChain();
}

// The devices must be open for reading and outlive the Table. Without a blob device, a value kept
// in the blob file fails only when it is read.
Table::Table(QIODevice* table, QIODevice* blobs, const QString& name, const QString& blobName)
    : db_(table), mb_(blobs), name_(name), blobName_(blobName) {
    dbSize_ = db_->size();
    mbSize_ = mb_ ? mb_->size() : 0;
    readHeader();
    walkChain();
}

Table::~Table() = default;

void Table::fail(const QString& what) const {
    throw ParadoxError(name_ + QStringLiteral(": ") + what);
}

// recordNumber_ counts the records next() has returned; an index outside the fields gives an empty
// name.
void Table::failField(int field, const QString& what) const {
    throw ParadoxError(QStringLiteral("%1: record %2, field '%3': %4")
                           .arg(name_)
                           .arg(recordNumber_)
                           .arg(info_.fields.value(field).name, what));
}

void Table::readAt(QIODevice* dev, qint64 size, qint64 at, char* into, qint64 bytes,
                   const QString& whose) const {
    // The check uses bytes > size - at rather than at + bytes > size, so it cannot overflow; e.g.
    // size 100, at 90 and bytes 20 is refused.
    if (at < 0 || bytes < 0 || at > size || bytes > size - at)
        fail(QStringLiteral("%1 is cut short").arg(whose));
    if (!dev->seek(at) || dev->read(into, bytes) != bytes)
        fail(QStringLiteral("cannot read %1: %2").arg(whose, dev->errorString()));
}

// Reads the fixed 0x58 bytes first to learn the full header size, then reads the whole header
// again before touching anything beyond them. Field offsets add up in declaration order, so the
// widths must total the record size.
void Table::readHeader() {
    constexpr int kFixedHeader = 0x58;
    if (dbSize_ < kFixedHeader)
        fail(QStringLiteral("not a Paradox table (%1 bytes, too short for a table header)")
                 .arg(dbSize_));
    QByteArray head(kFixedHeader, '\0');
    readAt(db_, dbSize_, 0, head.data(), kFixedHeader, QStringLiteral("the table header"));
    const auto* h = reinterpret_cast<const uchar*>(head.constData());
    TableInfo& t = info_;
    t.recordSize = le16(h);
    t.headerSize = le16(h + 2);
    t.fileType = h[4];
    const int blockKb = h[5];
    t.records = le32(h + 6);
    t.fileBlocks = le16(h + 0x0C);
    t.firstBlock = le16(h + 0x0E);
    t.lastBlock = le16(h + 0x10);
    const int fieldCount = le16(h + 0x21);
    t.keyFields = le16(h + 0x23);
    t.version = h[0x39];
    t.autoIncrement = le32(h + 0x49);

    // Only file types 0 and 2 are read; types 1 and 3 to 8 are refused as index or other files.
    if (t.fileType == 1 || (t.fileType >= 3 && t.fileType <= 8))
        fail(QStringLiteral("not a Paradox table but an index or other Paradox file (file "
                            "type %1)")
                 .arg(t.fileType));
    // Blocks may be 1, 2, 3, 4, 8, 16 or 32 KB.
    const bool sizes =
        (blockKb >= 1 && blockKb <= 4) || blockKb == 8 || blockKb == 16 || blockKb == 32;
    if ((t.fileType != 0 && t.fileType != 2) || t.version < 3 || t.version > 12 || !sizes ||
        fieldCount < 1 || fieldCount > 255 || t.recordSize < 1)
        fail(QStringLiteral("not a Paradox table (its header makes no sense)"));
    t.blockSize = blockKb * 1024;
    const int infoAt = t.version >= 5 ? 0x78 : 0x58;
    const int tableNameSize = t.version >= 12 ? 261 : 79;
    // The field names follow 2 bytes of type and size per field, 4 bytes, 4 bytes per field, and
    // the table name. Example: version 12 with 3 fields gives 120 + 6 + 4 + 12 + 261 = 403.
    const qint64 namesAt = infoAt + 2 * fieldCount + 4 + 4 * fieldCount + tableNameSize;
    // A header smaller than that, or larger than the file, cannot hold the names where they
    // belong.
    if (t.headerSize < namesAt || t.headerSize > dbSize_)
        fail(QStringLiteral("not a Paradox table, or cut short: its header of %1 bytes does "
                            "not fit %2 fields in a file of %3 bytes")
                 .arg(t.headerSize)
                 .arg(fieldCount)
                 .arg(dbSize_));
    head.resize(t.headerSize);
    readAt(db_, dbSize_, 0, head.data(), t.headerSize, QStringLiteral("the table header"));
    h = reinterpret_cast<const uchar*>(head.constData());

    // Paradox 4 and later keep the key at 0x5C (0x25 then holds a fixed marker).
    const quint32 key = t.version >= 5 ? le32(h + 0x5C) : le32(h + 0x25);
    t.encrypted = key != 0;
    t.codePage = t.version >= 5 ? le16(h + 0x6A) : 0;
    if (t.codePage == 0)
        t.codePage = 437; // what DOS Paradox wrote without saying
    try {
        codePage_ = &CodePage::get(t.codePage);
    } catch (const Error& e) {
        // Reports the unknown code page with the table's name attached.
        fail(e.message());
    }

    int offset = 0;
    for (int i = 0; i < fieldCount; ++i) {
        FieldInfo f;
        f.type = h[infoAt + 2 * i];
        f.size = h[infoAt + 2 * i + 1];
        f.offset = offset;
        // For BCD the size byte holds the number of decimals, and the record width is always 17.
        if (f.type == Bcd) {
            f.decimals = f.size;
            f.size = fixedSize(Bcd);
        }
        const int fixed = fixedSize(f.type);
        // A blob field needs room for the 10-byte pointer after its leader.
        if (!knownType(f.type) || (fixed > 0 && f.size != fixed) || f.size < 1 || f.decimals > 32 ||
            (isBlobType(f.type) && f.size < kBlobPointer))
            fail(QStringLiteral("field %1 has an unknown type or size (%2, %3 bytes)")
                     .arg(i + 1)
                     .arg(typeName(f.type))
                     .arg(f.size));
        offset += f.size;
        t.fields.append(f);
    }
    // Each block starts with 6 bytes of links, so a record must fit in the rest.
    if (offset != t.recordSize || t.recordSize > t.blockSize - 6)
        fail(QStringLiteral("the record size %1 does not match its fields (%2 bytes) or its "
                            "blocks of %3 bytes")
                 .arg(t.recordSize)
                 .arg(offset)
                 .arg(t.blockSize));

    // Reads a NUL-terminated string at at, taking at most most bytes and never reading past the
    // header, then moves at past the terminator. Running into the header's end without a NUL
    // throws, while reaching most first simply takes most bytes.
    auto text = [&](qint64& at, qint64 most) {
        const qint64 end = std::min<qint64>(t.headerSize, at + most);
        qint64 n = 0;
        while (at + n < end && h[at + n])
            ++n;
        if (at + n >= t.headerSize)
            fail(QStringLiteral("the field names run past the table header"));
        const QString s = codePage_->decode(reinterpret_cast<const char*>(h + at), n);
        at += n + 1;
        return s;
    };
    // The table name sits just before the field names.
    qint64 at = namesAt - tableNameSize;
    t.tableName = text(at, tableNameSize);
    at = namesAt;
    for (FieldInfo& f : t.fields)
        f.name = text(at, t.headerSize);
    // Skips 2 bytes of field number per field; a sort order name follows only when the header has
    // room left.
    at += 2 * fieldCount; // field numbers
    if (at < t.headerSize)
        t.sortOrder = text(at, t.headerSize);

    if (t.encrypted)
        fail(QStringLiteral("the table is encrypted (protected by a password); remove the "
                            "password in Paradox or the Database Desktop and try again"));
}

void Table::walkChain() {
    const TableInfo& t = info_;
    // Blocks follow the header, with block n at headerSize + (n - 1) * blockSize, so the file must
    // hold fileBlocks of them whole.
    const qint64 present = (dbSize_ - t.headerSize) / t.blockSize;
    if (present < t.fileBlocks)
        fail(QStringLiteral("the file is cut short: the header counts %1 blocks of %2 bytes, "
                            "the file holds %3")
                 .arg(t.fileBlocks)
                 .arg(t.blockSize)
                 .arg(present));
    // Indexed by block number from 1; seen stops a chain that loops back on itself.
    QList<bool> seen(t.fileBlocks + 1, false);
    qint64 total = 0;
    int prev = 0;
    uchar bh[6];
    // Block 0 ends the chain, so a firstBlock of 0 is an empty table, whose lastBlock and record
    // count must then be 0 too.
    for (int b = t.firstBlock; b != 0;) {
        if (b > t.fileBlocks)
            fail(QStringLiteral("wrong block chain: block %1 is outside the file's %2 blocks")
                     .arg(b)
                     .arg(t.fileBlocks));
        if (seen[b])
            fail(QStringLiteral("wrong block chain: block %1 comes round again").arg(b));
        seen[b] = true;
        readAt(db_, dbSize_, t.headerSize + qint64(b - 1) * t.blockSize,
               reinterpret_cast<char*>(bh), 6, QStringLiteral("block %1").arg(b));
        const int next = le16(bh), back = le16(bh + 2);
        // Each block header holds the next block, the previous block, and the signed offset of its
        // last record; a negative offset means the block holds no records.
        const int lastAt = qint16(le16(bh + 4));
        // back must equal the block just visited, or 0 for the first block.
        if (back != prev)
            fail(QStringLiteral("wrong block chain: block %1 names block %2 as the one before "
                                "it, but follows block %3")
                     .arg(b)
                     .arg(back)
                     .arg(prev));
        int count = 0;
        if (lastAt >= 0) {
            // Example: records of 50 bytes with an offset of 100 give 3 records, while an offset
            // of 120 is refused as off a record boundary.
            count = lastAt / t.recordSize + 1;
            if (lastAt % t.recordSize || 6 + qint64(count) * t.recordSize > t.blockSize)
                fail(QStringLiteral("block %1 claims more records than it holds").arg(b));
        }
        total += count;
        chain_.append(quint16(b));
        prev = b;
        b = next;
    }
    if (prev != t.lastBlock)
        fail(QStringLiteral("wrong block chain: it ends at block %1, the header says %2")
                 .arg(prev)
                 .arg(t.lastBlock));
    if (total != t.records)
        fail(QStringLiteral("the header counts %1 records, its blocks hold %2")
                 .arg(t.records)
                 .arg(total));
    // next() reads one whole block at a time into block_.
    block_.resize(t.blockSize);
}

// chainAt_ indexes chain_, inBlock_ is the loaded block's record count, and atInBlock_ is the
// current record in it. Blocks with no records are skipped until a record is found or the chain
// runs out.
bool Table::next() {
    while (atInBlock_ + 1 >= inBlock_) {
        if (chainAt_ + 1 >= chain_.size())
            return false;
        ++chainAt_;
        const int b = chain_[chainAt_];
        readAt(db_, dbSize_, info_.headerSize + qint64(b - 1) * info_.blockSize, block_.data(),
               info_.blockSize, QStringLiteral("block %1").arg(b));
        const int lastAt = qint16(le16(reinterpret_cast<const uchar*>(block_.constData()) + 4));
        // Checked while walking the chain; the file may not change under us.
        const int count = lastAt >= 0 ? lastAt / info_.recordSize + 1 : 0;
        if (6 + qint64(count) * info_.recordSize > info_.blockSize)
            fail(QStringLiteral("block %1 changed while it was read").arg(b));
        inBlock_ = count;
        atInBlock_ = -1;
    }
    ++atInBlock_;
    // failField quotes this count.
    ++recordNumber_;
    return true;
}

QByteArray Table::rawBlob(int field) const {
    return blobBytes(field);
}

// A blob field holds a leader with the value's first bytes, then a 4-byte where and a 4-byte
// length. A where of 0 means the whole value is in the leader. Otherwise the upper bits of where
// give the offset of a 4 KB block in the blob file and the low byte gives an index: 0xFF means a
// blob with blocks of its own, anything else an entry in a block shared by small blobs. Example:
// where 0x3005 points at offset 12288, entry 5.
QByteArray Table::blobBytes(int field) const {
    const FieldInfo& f = info_.fields[field];
    const auto* p = reinterpret_cast<const uchar*>(block_.constData()) + 6 +
                    qint64(atInBlock_) * info_.recordSize + f.offset;
    const int leader = f.size - kBlobPointer;
    const quint32 where = le32(p + leader);
    const quint32 length = le32(p + leader + 4);
    if (length == 0)
        return {};
    if (where == 0) { // all of it in the leader
        if (length > quint32(leader))
            failField(
                field,
                QStringLiteral("blob pointer: %1 bytes in a leader of %2").arg(length).arg(leader));
        return QByteArray(reinterpret_cast<const char*>(p), length);
    }
    if (!mb_)
        failField(field, QStringLiteral("the value is in the blob file (.MB), which is missing"));
    const qint64 blockAt = where & ~quint32(0xFF);
    const int index = int(where & 0xFF);
    // The block must start on a 4 KB boundary, lie past the first block and fit within the file.
    if (blockAt % kBlobBlock || blockAt < kBlobBlock || blockAt + kBlobBlock > mbSize_)
        failField(field, QStringLiteral("blob pointer outside %1 (offset %2, the file has %3 "
                                        "bytes)")
                             .arg(QFileInfo(blobName_).fileName())
                             .arg(blockAt)
                             .arg(mbSize_));
    uchar head[12 + 5 * kSubEntries];
    const QString whose = QStringLiteral("the blob file");
    qint64 dataAt = 0;
    if (index == 0xFF) { // a blob with blocks of its own
        readAt(mb_, mbSize_, blockAt, reinterpret_cast<char*>(head), 9, whose);
        const qint64 blocks = le16(head + 1);
        // A type 2 block gives its block count at byte 1 and the length at byte 3; the data starts
        // at byte 9 and must fit in those blocks.
        if (head[0] != 2 || le32(head + 3) != length || 9 + qint64(length) > blocks * kBlobBlock)
            failField(field, QStringLiteral("blob pointer to offset %1 does not match the "
                                            "blob block there")
                                 .arg(blockAt));
        dataAt = blockAt + 9;
    } else { // one of up to 64 small blobs sharing a block
        readAt(mb_, mbSize_, blockAt, reinterpret_cast<char*>(head), sizeof head, whose);
        // The index is clamped so the entry read stays inside head; an index of 64 or more is
        // refused just below. Each 5-byte entry from offset 12 gives the data's offset and room in
        // units of 16 bytes, so entry bytes 2 and 3 give offset 32 and room 48.
        const uchar* e = head + 12 + 5 * std::min(index, kSubEntries - 1);
        const qint64 from = qint64(e[0]) * 16;
        if (head[0] != 3 || index >= kSubEntries || from == 0 ||
            qint64(length) > qint64(e[1]) * 16 || from + qint64(length) > kBlobBlock)
            failField(field, QStringLiteral("blob pointer to entry %1 at offset %2 does not "
                                            "match the blob block there")
                                 .arg(index)
                                 .arg(blockAt));
        dataAt = blockAt + from;
    }
    // For a shared block the check above already bounds the data; a blob with its own blocks is
    // checked here against the file's end.
    if (dataAt + qint64(length) > mbSize_)
        failField(field, QStringLiteral("blob of %1 bytes runs past the end of %2")
                             .arg(length)
                             .arg(QFileInfo(blobName_).fileName()));
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    readAt(mb_, mbSize_, dataAt, bytes.data(), length, whose);
    return bytes;
}

// Decodes one field of the current record by its type. All-zero bytes are the empty value and give
// a null QVariant. Numbers, dates and times are stored big-endian with the sign bit flipped, so an
// XOR with that bit restores the signed value: a Short 5 is stored as 0x8005 and -1 as 0x7FFF.
QVariant Table::value(int field) const {
    const FieldInfo& f = info_.fields[field];
    const auto* p = reinterpret_cast<const uchar*>(block_.constData()) + 6 +
                    qint64(atInBlock_) * info_.recordSize + f.offset;
    switch (f.type) {
    case Alpha: {
        int n = 0;
        // Alpha text ends at the first NUL or at the field's width.
        while (n < f.size && p[n])
            ++n;
        if (n == 0)
            return {};
        return codePage_->decode(reinterpret_cast<const char*>(p), n);
    }
    case Short: {
        const quint16 v = quint16(be(p, 2));
        return v ? QVariant(int(qint16(v ^ 0x8000))) : QVariant();
    }
    case Long:
    case AutoInc: {
        const quint32 v = quint32(be(p, 4));
        return v ? QVariant(int(qint32(v ^ 0x80000000u))) : QVariant();
    }
    case Money:
    case Number:
        return allZero(p, 8) ? QVariant() : QVariant(storedDouble(p));
    case Date: {
        const quint32 v = quint32(be(p, 4));
        if (!v)
            return {};
        // Days are counted from day 1, which is 1 January of the year 1; a day beyond QDate's
        // range throws.
        const QDate d = dateFromDays(qint32(v ^ 0x80000000u));
        if (!d.isValid())
            failField(field, QStringLiteral("not a valid date"));
        return d;
    }
    case Time: {
        const quint32 v = quint32(be(p, 4));
        if (!v)
            return {};
        const qint32 ms = qint32(v ^ 0x80000000u);
        // Milliseconds since midnight, 0 to 86399999.
        if (ms < 0 || ms >= 86400000)
            failField(field, QStringLiteral("not a valid time of day (%1 ms)").arg(ms));
        return QTime::fromMSecsSinceStartOfDay(ms);
    }
    case Timestamp: {
        if (allZero(p, 8))
            return {};
        const double ms = storedDouble(p);
        // Within the years QDateTime keeps exactly in milliseconds.
        if (!(ms > -1e17 && ms < 1e17))
            failField(field, QStringLiteral("not a valid timestamp"));
        const qint64 whole = qint64(ms);
        // Splits the milliseconds into a day number and a time of day, flooring values below zero:
        // 90000000 ms gives day 1 at 01:00, and -1 ms gives day -1 at 23:59:59.999.
        qint64 days = whole / 86400000, rest = whole % 86400000;
        if (rest < 0) {
            rest += 86400000;
            --days;
        }
        return QDateTime(dateFromDays(days), QTime::fromMSecsSinceStartOfDay(int(rest)));
    }
    case Logical:
        // 0 is empty; otherwise the low 7 bits decide, so 0x80 is false and 0x81 is true.
        return p[0] ? QVariant((p[0] & 0x7F) != 0) : QVariant();
    case Bcd: {
        // The first byte holds the sign in bit 7 (set for positive) and the decimals in its low 6
        // bits. The 32 digits follow two per byte, high nibble first, and a negative number stores
        // each digit complemented.
        const bool positive = p[0] & 0x80;
        if (!positive && allZero(p + 1, 16))
            return {};
        const int decimals = p[0] & 0x3F;
        if (decimals > 32)
            failField(field, QStringLiteral("BCD value with %1 decimals").arg(decimals));
        QString digits;
        for (int i = 0; i < 32; ++i) {
            int d = (p[1 + i / 2] >> (i % 2 ? 0 : 4)) & 0xF;
            if (!positive)
                d ^= 0xF;
            if (d > 9)
                failField(field, QStringLiteral("not a BCD number"));
            digits.append(QChar(u'0' + d));
        }
        // Example: 2 decimals with digits ending in 12345 give 123.45. Leading zeros of the whole
        // part are dropped but one 0 is kept, so 0.05 stays 0.05.
        QString whole = digits.left(32 - decimals);
        while (whole.size() > 1 && whole.startsWith(u'0'))
            whole.remove(0, 1);
        if (whole.isEmpty())
            whole = QStringLiteral("0");
        QString text = (positive ? QString() : QStringLiteral("-")) + whole;
        if (decimals > 0)
            text += QLatin1Char('.') + digits.right(decimals);
        // Returned as a string that keeps all 32 digits.
        return text;
    }
    case Bytes:
        return allZero(p, f.size) ? QVariant()
                                  : QVariant(QByteArray(reinterpret_cast<const char*>(p), f.size));
    case Memo: {
        const QByteArray bytes = blobBytes(field);
        if (bytes.isEmpty())
            return {};
        // Memo bytes are text in the table's code page; the other blob types stay raw.
        return codePage_->decode(bytes.constData(), bytes.size());
    }
    default: { // binary, formatted memo, OLE, graphic: the bytes as they are
        const QByteArray bytes = blobBytes(field);
        return bytes.isEmpty() ? QVariant() : QVariant(bytes);
    }
    }
}

} // namespace ravik::paradox
