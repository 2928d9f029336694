#pragma once

#include "CustomerMessage.h"
#include "SmsGateway.h"

#include <QString>

namespace ravik::Messages {

// The messages' settings, kept in the program's settings file: the shop's name, a template for
// each kind of message, and the SMS gateway. The gateway's password is kept apart, in a file
// only the user may read.
struct MessageSettings {
    QString shop;
    QString greeting;
    QString debtReminder;
    QString free;
    SmsGateway gateway;

    const QString& templateFor(Kind kind) const;

    // What is kept, or the Turkish defaults for what is not.
    static MessageSettings load();
    // Throws Error when a template holds an unknown placeholder or the file cannot be written.
    void save() const;
};

// The gateway's password: the file beside the settings file, readable by the user alone.
QString smsPasswordFile();
// Empty when none is kept. Throws Error when the file can be read by others: a password there
// may have been seen, and the user should change it.
QString loadSmsPassword();
// An empty password removes the file. Throws Error when it cannot be written.
void saveSmsPassword(const QString& password);

} // namespace ravik::Messages
