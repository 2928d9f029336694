#pragma once

#include <QSettings>

namespace ravik {

// This counter's own settings (~/.config/RavikPro/RavikPro.ini): what is not kept in the card
// file, because each counter may choose it for itself.
QSettings programSettings();

// How many days a deleted customer stays in the trash before this counter empties it.
int trashKeepDays();
void setTrashKeepDays(int days);

} // namespace ravik
