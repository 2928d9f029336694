/*
 * Drives two portrait labels from a 100 ms timer: each tick draws a number from 0 to 99 and shows
 * one label, the other, or neither.
 */
#include "IdleAnimation.h"

#include <QLabel>

#include <cstdint>

namespace ravik {

IdleAnimation::IdleAnimation(QLabel* smiling, QLabel* twinkling, QObject* parent)
    : QObject(parent), smiling_(smiling), twinkling_(twinkling) {
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &IdleAnimation::tick);
    timer_->start();
}

int IdleAnimation::nextDraw() {
    // Only whole runs of 100 values count, so that every draw is equally likely.
    constexpr std::uint32_t limit = std::mt19937::max() / 100 * 100;
    std::uint32_t value = draws_();
    while (value >= limit)
        value = draws_();
    return int(value % 100);
}

void IdleAnimation::tick() {
    const int r = nextDraw();
    smiling_->setVisible(r >= 96);
    twinkling_->setVisible(r < 5);
}

} // namespace ravik
