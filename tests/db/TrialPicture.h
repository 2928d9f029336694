#pragma once

#include <QByteArray>

#include <random>

// The picture bytes the crash trials store: the same for the same size and seed, so the parent
// knows what the child wrote.
inline QByteArray trialPicture(int size, unsigned seed) {
    std::mt19937 rng(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(rng());
    return bytes;
}
