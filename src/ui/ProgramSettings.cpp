/*
 * Reads and writes the program's settings in a per-user INI file, opened afresh by each call.
 * Writes are synced at once and throw Error when they fail. Reads fall back: a missing or
 * non-positive trash period gives Trash's default, and the counter name comes back with its
 * whitespace simplified.
 */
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
const QString kCounterKey = QStringLiteral("Kasa/Ad");

void write(const QString& key, const QVariant& value) {
    QSettings settings = programSettings();
    settings.setValue(key, value);
    // sync writes the file now, so status can report a failed write to the caller.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw Error(QStringLiteral("Ayar yazılamadı: %1").arg(settings.fileName()));
}

} // namespace

int trashKeepDays() {
    bool number = false;
    const int days = programSettings().value(kTrashDaysKey).toInt(&number);
    // A damaged setting keeps the customers the longer while.
    return number && days > 0 ? days : Trash::kDefaultDays;
}

void setTrashKeepDays(int days) {
    write(kTrashDaysKey, days);
}

QString counterSetting() {
    return programSettings().value(kCounterKey).toString().simplified();
}

void setCounterSetting(const QString& name) {
    write(kCounterKey, name.simplified());
}

} // namespace ravik
