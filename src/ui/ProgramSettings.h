#pragma once

#include <QSettings>

namespace ravik {

// This counter's own settings (~/.config/RavikPro/RavikPro.ini): what is not kept in the card
// file, because each counter may choose it for itself.
QSettings programSettings();

// This counter's name, as the history and the trash tell who did what; empty for the machine's.
QString counterSetting();
void setCounterSetting(const QString& name);

// How many days a deleted customer stays in the trash before this counter empties it.
int trashKeepDays();
void setTrashKeepDays(int days);

} // namespace ravik
