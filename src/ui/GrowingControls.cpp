/*
 * Keeps each control's first geometry and shares. grow places every control that still exists at
 * that geometry plus its shares of the extra room.
 */
#include "GrowingControls.h"

#include <algorithm>
#include <cmath>

namespace ravik {

void GrowingControls::add(QWidget* control, Shares shares) {
    entries_.push_back({control, control->geometry(), shares});
}

void GrowingControls::grow(QSize gained) const {
    // A window smaller than its first size counts as 0 gained, so controls never shrink below
    // their first geometry.
    const double across = std::max(0, gained.width());
    const double down = std::max(0, gained.height());
    // Room 101 at share 0.5 gives lround(50.5) = 51.
    const auto part = [](double room, double share) { return int(std::lround(room * share)); };
    for (const Entry& e : entries_) {
        if (!e.control)
            continue;
        e.control->setGeometry(e.first.x() + part(across, e.shares.left),
                               e.first.y() + part(down, e.shares.top),
                               e.first.width() + part(across, e.shares.width),
                               e.first.height() + part(down, e.shares.height));
    }
}

} // namespace ravik
