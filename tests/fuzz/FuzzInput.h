#pragma once

#include "paradox/ParadoxDump.h"
#include "paradox/ParadoxTable.h"

#include <QBuffer>
#include <QString>
#include <QTextStream>

#include <cstddef>
#include <cstdint>

// One fuzz input: a 4-byte little-endian length, that many bytes of table file, then the blob
// file (none when nothing follows). The reader must either read it or throw ParadoxError.
inline void readFuzzInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return;
    size_t dbSize =
        size_t(data[0]) | size_t(data[1]) << 8 | size_t(data[2]) << 16 | size_t(data[3]) << 24;
    dbSize = dbSize < size - 4 ? dbSize : size - 4;
    QByteArray db(reinterpret_cast<const char*>(data) + 4, qsizetype(dbSize));
    QByteArray mb(reinterpret_cast<const char*>(data) + 4 + dbSize, qsizetype(size - 4 - dbSize));
    QBuffer dbDevice(&db), mbDevice(&mb);
    dbDevice.open(QIODevice::ReadOnly);
    mbDevice.open(QIODevice::ReadOnly);
    QString text;
    QTextStream out(&text);
    try {
        ravik::paradox::Table table(&dbDevice, mb.isEmpty() ? nullptr : &mbDevice,
                                    QStringLiteral("fuzz.db"), QStringLiteral("fuzz.mb"));
        ravik::paradox::dump(table, out);
    } catch (const ravik::ParadoxError&) {
    }
}
