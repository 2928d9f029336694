/*
 * Asks the desktop whether a notification area exists, unless setAvailable has stored an answer,
 * which every later call then returns.
 */
#include "NotificationArea.h"

#include <QSystemTrayIcon>

namespace ravik::NotificationArea {

namespace {
std::optional<bool> fixed;
} // namespace

bool available() {
    return fixed.value_or(QSystemTrayIcon::isSystemTrayAvailable());
}

void setAvailable(std::optional<bool> answer) {
    fixed = answer;
}

} // namespace ravik::NotificationArea
