#pragma once

#include <optional>

namespace ravik {

// Whether the desktop has a notification area for the program's icon. Many Linux desktops
// have none; tests decide it themselves.
namespace NotificationArea {

bool available();
// Fixes the answer; an empty value asks the desktop again.
void setAvailable(std::optional<bool> answer);

} // namespace NotificationArea

} // namespace ravik
