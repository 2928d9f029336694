#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

namespace ravik::Messages {

// An SMS provider's HTTP interface, as set in the settings. The URL and the body hold
// placeholders: {numara} the customer's number (905xxxxxxxxx), {mesaj} the text, {baslik} the
// sender's header, {kullanici} and {sifre} the account.
struct SmsGateway {
    QString name; // the preset it came from, or "Özel"
    QString url;
    QString method = QStringLiteral("GET"); // GET or POST
    QString body;                           // POST only
    QString contentType = QStringLiteral("application/x-www-form-urlencoded");
    QString user;
    QString sender; // the approved header the customer sees as the sender
    // What the provider's answer holds when it took the message (a regular expression); empty
    // takes any answer with an HTTP success status.
    QString success;

    bool isSet() const { return !url.trimmed().isEmpty(); }
};

// Ready settings for common Turkish providers; the account fields are left empty.
QList<SmsGateway> smsPresets();

// One request to the gateway, its placeholders filled: in the URL and in a form body encoded
// for a URL, in a JSON body as a JSON string's content, in an XML body as XML text.
struct SmsRequest {
    QUrl url;
    QByteArray method;
    QByteArray body;
    QByteArray contentType;
};
// Throws Error for a gateway that is not set up, a URL that is not http(s), or a placeholder it
// does not know.
SmsRequest smsRequest(const SmsGateway& gateway, const QString& password, const QString& number,
                      const QString& text);

// What the gateway answered.
struct SmsAnswer {
    int status = 0; // HTTP status
    QString text;   // the answer's body, shortened for showing
};
// Throws Error, with the answer, when it does not say the message was taken.
void checkAnswer(const SmsGateway& gateway, const SmsAnswer& answer);

// Sends one request and waits for the answer at most `timeoutMs`; the events of the program go
// on meanwhile. Throws Error when the gateway cannot be reached, does not answer in time, or
// refuses (checkAnswer); returns the answer.
SmsAnswer sendSms(const SmsGateway& gateway, const SmsRequest& request, int timeoutMs = 20000);

} // namespace ravik::Messages
