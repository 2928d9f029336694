#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>

// Writes Paradox 7 tables the way the old engine lays them out, for tests and the import
// benchmark: records stream into data blocks of the given size, memos and blobs longer than
// their leader go to the .MB file (short ones in shared 4 KB blocks, long ones in blocks of
// their own). Texts are written in the table's code page.
class ParadoxWriter {
public:
    struct Field {
        QString name;
        quint8 type; // ravik::paradox::Type
        int size;    // as in the header: Alpha length, blob leader + 10, BCD decimals
    };

    // The old program's two tables: Veri.db (memo leaders 100, 100 and 200) and Ayar.db.
    static QList<Field> customerFields();
    static QList<Field> settingsFields();

    // `version` is the header's file version: 3 and 4 for Paradox 3.x (no code page in the
    // header), 5 to 11 for Paradox 4 and 5, 12 for Paradox 7.
    ParadoxWriter(const QString& dbPath, QList<Field> fields, int codePage = 1254, int blockKb = 4,
                  int version = 12);
    ~ParadoxWriter();
    ParadoxWriter(const ParadoxWriter&) = delete;
    ParadoxWriter& operator=(const ParadoxWriter&) = delete;

    // One value per field, null for empty: QString (alpha, memo), double, int, QDate, bool,
    // QByteArray (graphic, binary, bytes; or a text's stored bytes as they are).
    void add(const QList<QVariant>& values);
    // Writes the header; the files are complete afterwards.
    void finish(quint32 autoIncrement = 0);

    qint64 records() const { return records_; }

private:
    QByteArray encode(const QString& text) const;
    void putBlob(uchar* at, int leader, const QByteArray& bytes);
    void flushBlock(bool last);
    void flushSubBlock();

    QList<Field> fields_;
    QList<int> widths_;
    int codePage_, blockSize_, version_, recordSize_ = 0, perBlock_ = 0;
    QFile db_, mb_;
    QByteArray block_;
    int inBlock_ = 0, blocks_ = 0;
    qint64 records_ = 0;
    bool hasBlobs_ = false;
    // The shared blob block being filled, and where it goes in the .MB.
    QByteArray sub_;
    qint64 subAt_ = 0;
    int subNext_ = 0, subFree_ = 0;
    bool finished_ = false;
};
