#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

namespace ravik {

// Controls laid out at fixed places that grow with their window: each keeps the place and size
// it was given, plus shares of the room the window has beyond its first size. At that size
// nothing moves.
class GrowingControls {
public:
    // Of the room gained across and down: how much moves the control, how much widens it.
    struct Shares {
        double left = 0;
        double width = 0;
        double top = 0;
        double height = 0;
    };

    // Takes the control's present geometry as its first one.
    void add(QWidget* control, Shares shares);
    // Lays the controls out for `gained` more room than the first layout had (never less).
    void grow(QSize gained) const;

private:
    struct Entry {
        QPointer<QWidget> control;
        QRect first;
        Shares shares;
    };
    std::vector<Entry> entries_;
};

} // namespace ravik
