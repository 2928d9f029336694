#pragma once

#include "data/Outreach.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace ravik::Messages {

// What a message to a customer is for. A greeting is a commercial message and needs the
// customer's recorded consent; so does a free text, which may be one. A debt reminder does not.
enum class Kind { Greeting, DebtReminder, Free };

// "Doğum günü kutlaması", "Borç hatırlatması", "Serbest metin".
QString kindName(Kind kind);
// The channel's name, as the history keeps it.
inline const QString kWhatsApp = QStringLiteral("WhatsApp");
inline const QString kSms = QStringLiteral("SMS");

// A Turkish mobile number as WhatsApp and SMS gateways take it: 90 and ten digits starting with
// 5, whatever the spacing, punctuation, +90 or trunk 0 around it. None for a landline, a foreign
// number, or anything else.
std::optional<QString> mobileNumber(const QString& phone);
// The first of the two telephones that is a mobile; throws Error naming the customer when
// neither is.
QString mobileOf(const QString& customer, const QString& tel1, const QString& tel2);

// The click-to-chat link that opens a chat with `number` and `text` already written.
QUrl whatsAppLink(const QString& number, const QString& text);

// What a template's placeholders stand for: {ad}, {kalan}, {dogumgunu}, {dukkan}.
struct Values {
    QString name;     // {ad}
    QString balance;  // {kalan}, in the money format
    QString birthday; // {dogumgunu}
    QString shop;     // {dukkan}
};
// The template with its placeholders filled. Throws Error for a placeholder it does not know, so
// that a mistyped one never reaches the customer.
QString fill(const QString& text, const Values& values);
// Throws as fill() does; for checking a template before it is kept.
void checkTemplate(const QString& text);

bool needsConsent(Kind kind);
// Whether a message of `kind` may go to a customer with `consent` on record.
bool maySend(Kind kind, const std::optional<Outreach::Consent>& consent);
// Throws Error, naming the customer, when maySend is false.
void checkConsent(Kind kind, const std::optional<Outreach::Consent>& consent,
                  const QString& customer);
// How the card tells a customer's consent: "İleti izni yok", "İleti izni var: 12.03.2026,
// yazılı".
QString consentText(const std::optional<Outreach::Consent>& consent);

} // namespace ravik::Messages
