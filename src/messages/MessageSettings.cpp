/*
 * Keeps the message settings in the program's INI settings file, under the "Mesajlar" and "SMS"
 * groups. The SMS gateway's password goes in a separate file beside it. load and save read and
 * write the same keys, each through a fresh QSettings on the same file. load falls back to the
 * built-in Turkish templates and to SmsGateway's own defaults for absent keys. The password file
 * is created with owner-only rights and refused on reading when it grants more.
 */
#include "MessageSettings.h"

#include "text/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace ravik::Messages {

namespace {

QSettings programSettings() {
    // User-scope INI file; every caller gets its own QSettings on the same path, and
    // smsPasswordFile takes its directory from it.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("RavikPro"),
                     QStringLiteral("RavikPro"));
}

const QString kGreeting = QStringLiteral(
    "Sevgili {ad}, doğum gününüzü kutlar, sağlık ve mutluluk dolu bir yıl dileriz. {dukkan}");
const QString kDebtReminder =
    QStringLiteral("Sayın {ad}, {dukkan} hesabınızda {kalan} ödenmemiş bakiye bulunmaktadır. "
                   "Uygun olduğunuzda ödemenizi rica ederiz. İyi günler dileriz.");
const QString kFree = QStringLiteral("Merhaba {ad}, ");

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

// Kind::Free breaks out, so free is returned for it and for any value outside the enum.
const QString& MessageSettings::templateFor(Kind kind) const {
    switch (kind) {
    case Kind::Greeting:
        return greeting;
    case Kind::DebtReminder:
        return debtReminder;
    case Kind::Free:
        break;
    }
    return free;
}

MessageSettings MessageSettings::load() {
    QSettings s = programSettings();
    s.beginGroup(QStringLiteral("Mesajlar"));
    MessageSettings m;
    // No default: the shop stays empty until set, and {dukkan} then fills as nothing.
    m.shop = s.value(QStringLiteral("Dukkan")).toString();
    m.greeting = s.value(QStringLiteral("DogumGunu"), kGreeting).toString();
    m.debtReminder = s.value(QStringLiteral("Borc"), kDebtReminder).toString();
    m.free = s.value(QStringLiteral("Serbest"), kFree).toString();
    s.endGroup();
    s.beginGroup(QStringLiteral("SMS"));
    SmsGateway& g = m.gateway;
    // Each key's default is the gateway's current value, so a missing key keeps whatever
    // SmsGateway starts with.
    g.name = s.value(QStringLiteral("Saglayici"), g.name).toString();
    g.url = s.value(QStringLiteral("Adres"), g.url).toString();
    g.method = s.value(QStringLiteral("Yontem"), g.method).toString();
    g.body = s.value(QStringLiteral("Govde"), g.body).toString();
    g.contentType = s.value(QStringLiteral("IcerikTuru"), g.contentType).toString();
    g.user = s.value(QStringLiteral("Kullanici"), g.user).toString();
    g.sender = s.value(QStringLiteral("Baslik"), g.sender).toString();
    g.success = s.value(QStringLiteral("Basari"), g.success).toString();
    return m;
}

void MessageSettings::save() const {
    // All three templates are checked before the file is opened, so a bad one leaves the saved
    // settings untouched.
    for (const QString* t : {&greeting, &debtReminder, &free})
        checkTemplate(*t);
    QSettings s = programSettings();
    s.beginGroup(QStringLiteral("Mesajlar"));
    s.setValue(QStringLiteral("Dukkan"), shop);
    s.setValue(QStringLiteral("DogumGunu"), greeting);
    s.setValue(QStringLiteral("Borc"), debtReminder);
    s.setValue(QStringLiteral("Serbest"), free);
    s.endGroup();
    s.beginGroup(QStringLiteral("SMS"));
    s.setValue(QStringLiteral("Saglayici"), gateway.name);
    s.setValue(QStringLiteral("Adres"), gateway.url);
    s.setValue(QStringLiteral("Yontem"), gateway.method);
    s.setValue(QStringLiteral("Govde"), gateway.body);
    s.setValue(QStringLiteral("IcerikTuru"), gateway.contentType);
    s.setValue(QStringLiteral("Kullanici"), gateway.user);
    s.setValue(QStringLiteral("Baslik"), gateway.sender);
    s.setValue(QStringLiteral("Basari"), gateway.success);
    s.endGroup();
    // Writing now lets a failed write show in status() here and become an Error.
    s.sync();
    if (s.status() != QSettings::NoError)
        throw Error(QStringLiteral("Mesaj ayarları %1 dosyasına kaydedilemedi").arg(s.fileName()));
}

QString smsPasswordFile() {
    return QFileInfo(programSettings().fileName()).dir().filePath(QStringLiteral("sms-sifre"));
}

QString loadSmsPassword() {
    QFile file(smsPasswordFile());
    if (!file.exists())
        return {};
    // Any permission bit beyond the owner's and the user's own read and write, such as group read,
    // throws before the file is opened.
    if ((file.permissions() & ~(kOwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser))
            .toInt() != 0)
        throw Error(QStringLiteral("SMS parolasının dosyası %1 başkalarınca okunabilir: "
                                   "parolayı sağlayıcıda değiştirip Ayarlar'da yeniden girin")
                        .arg(file.fileName()));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("SMS parolası %1 dosyasından okunamadı: %2")
                        .arg(file.fileName(), file.errorString()));
    // Trimmed, so trailing blanks or a line break in the file are not part of the password.
    return QString::fromUtf8(file.readAll()).trimmed();
}

void saveSmsPassword(const QString& password) {
    const QString path = smsPasswordFile();
    if (password.isEmpty()) {
        // A missing file counts as already removed; only a failed removal throws.
        if (QFile::exists(path) && !QFile::remove(path))
            throw Error(QStringLiteral("SMS parolasının dosyası %1 silinemedi").arg(path));
        return;
    }
    QDir().mkpath(QFileInfo(path).path());
    // Made anew with the owner's rights alone, so the password is never in a file others read.
    QFile::remove(path);
    QFile file(path);
    // NewOnly fails if the old file survived the removal above, so the password is never written
    // into a file with older, wider rights. The rights are set as the file is created.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly) ||
        file.write(password.toUtf8()) < 0 || !file.flush())
        throw Error(QStringLiteral("SMS parolası %1 dosyasına yazılamadı: %2")
                        .arg(path, file.errorString()));
}

} // namespace ravik::Messages
