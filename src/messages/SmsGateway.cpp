/*
 * Turns one SMS into an HTTP request for a gateway the user set up, sends it and judges the reply.
 * smsRequest fills the {name} placeholders of the URL and, for POST, of the body, escaping each
 * value for where it lands, and checks the method, scheme and host. sendSms performs that request
 * while a local event loop waits, then passes the status and text to checkAnswer, which decides
 * whether the provider took the message. Every failure is thrown as Error with a message meant for
 * the user.
 */
#include "SmsGateway.h"

#include "text/Errors.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

namespace ravik::Messages {

// Builds new values on each call, so callers may fill the account fields of their copies. The last
// preset has no URL, so isSet() stays false until the user enters one.
QList<SmsGateway> smsPresets() {
    SmsGateway netgsm;
    netgsm.name = QStringLiteral("NetGSM");
    netgsm.url = QStringLiteral("https://api.netgsm.com.tr/sms/send/get?usercode={kullanici}&"
                                "password={sifre}&gsmno={numara}&message={mesaj}&"
                                "msgheader={baslik}&dil=TR");
    // "00 <iş numarası>"; other codes (20, 30, 40, 70, …) are refusals.
    netgsm.success = QStringLiteral("^\\s*0[0-2]\\b");

    SmsGateway iletiMerkezi;
    iletiMerkezi.name = QStringLiteral("İleti Merkezi");
    iletiMerkezi.url = QStringLiteral("https://api.iletimerkezi.com/v1/send-sms/get/?username="
                                      "{kullanici}&password={sifre}&text={mesaj}&receipents="
                                      "{numara}&sender={baslik}");
    iletiMerkezi.success = QStringLiteral("<code>200</code>");

    SmsGateway custom;
    custom.name = QStringLiteral("Özel");
    custom.method = QStringLiteral("POST");
    custom.contentType = QStringLiteral("application/json");
    // The placeholders stand inside the template's own quotes, and the JSON content type makes
    // smsRequest insert only escaped string content there. A brace followed by a quote does not
    // match the placeholder pattern, so the object's braces stay as they are.
    custom.body = QStringLiteral("{\"kullanici\": \"{kullanici}\", \"sifre\": \"{sifre}\", "
                                 "\"numara\": \"{numara}\", \"mesaj\": \"{mesaj}\", "
                                 "\"baslik\": \"{baslik}\"}");
    return {netgsm, iletiMerkezi, custom};
}

namespace {

enum class Encoding { Url, Json, Xml, Plain };

QString encoded(const QString& value, Encoding how) {
    switch (how) {
    case Encoding::Url:
        // Percent-encodes everything but the unreserved characters, so a space becomes %20 and an
        // & in a message becomes %26 rather than starting another query parameter.
        return QString::fromLatin1(QUrl::toPercentEncoding(value));
    case Encoding::Json: {
        // The content of a JSON string: its quotes are the template's.
        const QByteArray quoted =
            QJsonDocument::fromVariant(QVariantList{value}).toJson(QJsonDocument::Compact);
        // Compact output of a one-element array is ["…"], so dropping two bytes at each end keeps
        // the escaped content: the value a"b comes back as a\"b.
        return QString::fromUtf8(quoted.mid(2, quoted.size() - 4));
    }
    case Encoding::Xml:
        return value.toHtmlEscaped();
    case Encoding::Plain:
        break;
    }
    return value;
}

// Copies text, putting the encoded value in place of each {name} made only of lowercase letters,
// and appends the text between matches unchanged. A lowercase name missing from values throws and
// lists the names that exist, while braces around anything else, such as JSON punctuation or
// {Numara}, stay literal text.
QString filled(const QString& text, const QList<std::pair<QString, QString>>& values,
               Encoding how) {
    static const QRegularExpression placeholder(QStringLiteral("\\{([a-z]+)\\}"));
    QString out;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto known = std::find_if(values.begin(), values.end(),
                                        [&](const auto& v) { return v.first == m.captured(1); });
        if (known == values.end())
            throw Error(
                QStringLiteral("SMS ayarlarında bilinmeyen yer tutucu %1; kullanılabilenler: "
                               "{numara}, {mesaj}, {baslik}, {kullanici}, {sifre}")
                    .arg(m.captured(0)));
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += encoded(known->second, how);
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

} // namespace

SmsRequest smsRequest(const SmsGateway& gateway, const QString& password, const QString& number,
                      const QString& text) {
    if (!gateway.isSet())
        throw Error(QStringLiteral("SMS sağlayıcısı ayarlanmamış: Ayarlar'da \"Mesajlar…\" ile "
                                   "adresini girin"));
    const QList<std::pair<QString, QString>> values{{QStringLiteral("numara"), number},
                                                    {QStringLiteral("mesaj"), text},
                                                    {QStringLiteral("baslik"), gateway.sender},
                                                    {QStringLiteral("kullanici"), gateway.user},
                                                    {QStringLiteral("sifre"), password}};
    SmsRequest r;
    // Values are percent-encoded before the URL is parsed, so a message holding & or # cannot add
    // parameters or a fragment. StrictMode makes QUrl refuse malformed text instead of repairing
    // it.
    r.url = QUrl(filled(gateway.url.trimmed(), values, Encoding::Url), QUrl::StrictMode);
    if (!r.url.isValid() ||
        (r.url.scheme() != QLatin1String("http") && r.url.scheme() != QLatin1String("https")) ||
        r.url.host().isEmpty())
        throw Error(QStringLiteral("SMS sağlayıcısının adresi geçerli bir http(s) adresi değil: %1")
                        .arg(gateway.url.trimmed()));
    r.method = gateway.method.trimmed().toUpper().toLatin1();
    if (r.method != "GET" && r.method != "POST")
        throw Error(QStringLiteral("SMS sağlayıcısı için yöntem GET ya da POST olmalı, %1 değil")
                        .arg(gateway.method));
    if (r.method == "POST") {
        r.contentType = gateway.contentType.trimmed().toLatin1();
        // The first substring that fits wins: application/json gives Json, text/xml gives Xml,
        // application/x-www-form-urlencoded gives Url, and for example text/plain leaves values as
        // they are. A GET request keeps an empty body and content type.
        const QString type = gateway.contentType.toLower();
        const Encoding how = type.contains(QLatin1String("json"))         ? Encoding::Json
                             : type.contains(QLatin1String("xml"))        ? Encoding::Xml
                             : type.contains(QLatin1String("urlencoded")) ? Encoding::Url
                                                                          : Encoding::Plain;
        r.body = filled(gateway.body, values, how).toUtf8();
    }
    return r;
}

// Accepts only a 2xx status, and then, when a success pattern is set, only an answer the pattern
// matches somewhere in the text, which sendSms cuts to 300 characters. Example: status 200 with
// "00 123456" passes the first preset's pattern, "30" fails it, and a status of 0 always fails.
void checkAnswer(const SmsGateway& gateway, const SmsAnswer& answer) {
    const bool httpOk = answer.status >= 200 && answer.status < 300;
    bool taken = httpOk;
    if (httpOk && !gateway.success.isEmpty()) {
        const QRegularExpression success(gateway.success);
        if (!success.isValid())
            throw Error(QStringLiteral("SMS ayarlarındaki başarı kalıbı geçersiz: %1")
                            .arg(success.errorString()));
        taken = success.match(answer.text).hasMatch();
    }
    if (!taken)
        throw Error(QStringLiteral("SMS sağlayıcısı iletiyi almadı (HTTP %1): %2")
                        .arg(answer.status)
                        .arg(answer.text.isEmpty() ? QStringLiteral("boş yanıt") : answer.text));
}

// The caller blocks while a local event loop keeps other events flowing. Qt aborts a transfer once
// no bytes move for timeoutMs, and it follows redirects except from https to http. The
// Content-Type header is set only when smsRequest gave one, which happens only for POST.
SmsAnswer sendSms(const SmsGateway& gateway, const SmsRequest& request, int timeoutMs) {
    QNetworkAccessManager network;
    QNetworkRequest req(request.url);
    req.setTransferTimeout(timeoutMs);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!request.contentType.isEmpty())
        req.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    QNetworkReply* reply =
        request.method == "POST" ? network.post(req, request.body) : network.get(req);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    SmsAnswer answer;
    // Stays 0 when no HTTP response came back, which the checks below use to tell network failures
    // from refusals.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The answer is for showing: a provider's page of HTML is cut short.
    if (reply->isOpen())
        answer.text = QString::fromUtf8(reply->readAll()).simplified().left(300);
    const QNetworkReply::NetworkError error = reply->error();
    const QString why = reply->errorString();
    delete reply;
    // Both errors are reported as the provider not answering in time; 20000 ms prints as 20 and
    // 1500 ms as 1,5 with a decimal comma.
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        throw Error(QStringLiteral("SMS sağlayıcısı %1 saniyede yanıt vermedi")
                        .arg(QString::number(timeoutMs / 1000.0).replace(u'.', u',')));
    // An HTTP error status comes with the provider's answer, which says more than Qt's words.
    if (error != QNetworkReply::NoError && answer.status == 0)
        throw Error(QStringLiteral("SMS sağlayıcısına ulaşılamadı: %1").arg(why));
    checkAnswer(gateway, answer);
    return answer;
}

} // namespace ravik::Messages
