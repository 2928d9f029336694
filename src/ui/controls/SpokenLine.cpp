/*
 * A hidden notification label that shows itself again for each non-empty text.
 */
#include "SpokenLine.h"

#include "ui/Accessibility.h"

namespace ravik {

SpokenLine::SpokenLine(QWidget* parent) : QLabel(parent) {
    Accessibility::setRole(this, QAccessible::Notification);
    hide();
}

void SpokenLine::say(const QString& text) {
    setText(text);
    setAccessibleName(text);
    // Hiding first makes even a repeated text appear anew, so it is spoken again.
    hide();
    setVisible(!text.isEmpty());
}

} // namespace ravik
