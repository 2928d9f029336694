#include "ProgramSettings.h"

#include "data/Trash.h"
#include "text/Errors.h"

namespace ravik {

QSettings programSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("RavikPro"),
                     QStringLiteral("RavikPro"));
}

namespace {

const QString kTrashDaysKey = QStringLiteral("Silinenler/Gun");

} // namespace

int trashKeepDays() {
    bool number = false;
    const int days = programSettings().value(kTrashDaysKey).toInt(&number);
    // A damaged setting keeps the customers the longer while.
    return number && days > 0 ? days : Trash::kDefaultDays;
}

void setTrashKeepDays(int days) {
    QSettings settings = programSettings();
    settings.setValue(kTrashDaysKey, days);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw Error(QStringLiteral("Ayar yazılamadı: %1").arg(settings.fileName()));
}

} // namespace ravik
