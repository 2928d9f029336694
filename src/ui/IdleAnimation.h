#pragma once

#include <QObject>
#include <QTimer>

#include <random>

class QLabel;

namespace ravik {

// The portrait's idle animation: every tenth of a second a draw decides which face shows.
class IdleAnimation : public QObject {
    Q_OBJECT
public:
    // `smiling` shows for draws 96 to 99, `twinkling` for 0 to 4. The timer starts at once.
    IdleAnimation(QLabel* smiling, QLabel* twinkling, QObject* parent);
    QTimer* timer() const { return timer_; }
    // One tick.
    void tick();

private:
    // A draw from 0 to 99.
    int nextDraw();

    QLabel* smiling_;
    QLabel* twinkling_;
    QTimer* timer_;
    // Fixed seed: every start shows the same sequence of faces.
    std::mt19937 draws_{19};
};

} // namespace ravik
