// Reaching a customer: the numbers WhatsApp and SMS take, the click-to-chat link, the
// templates, the consent rules, and the SMS gateway against a local HTTP server.
#include "FakeGateway.h"
#include "messages/CustomerMessage.h"
#include "messages/MessageSettings.h"
#include "messages/SmsGateway.h"
#include "text/Errors.h"

#include <QFile>
#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>

#include <functional>

using namespace ravik;
using namespace ravik::Messages;

// Lets a QTest data column carry std::optional<Outreach::Consent>, which consentRules needs.
Q_DECLARE_METATYPE(std::optional<Outreach::Consent>)

namespace {

// Returns the message of a ravik Error that step throws, or an empty string when it throws none;
// any other exception escapes and fails the test.
QString errorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestMessages : public QObject {
    Q_OBJECT
private slots:
    // Every accepted form ends up as the twelve digits 90 5xx xxx xx xx: a 0, +90, 90 or 0090
    // prefix, or none, with blanks, brackets, dashes or a trailing word around the digits.
    // Landlines (area codes 2xx), too few digits, two numbers, foreign numbers and text without
    // digits give no number.
    void mobileNumber_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("number"); // empty: refused
        QTest::newRow("0532…") << "05321112233"
                               << "905321112233";
        QTest::newRow("0532 spaced") << "0532 111 22 33"
                                     << "905321112233";
        QTest::newRow("+90 532…") << "+90 532 111 22 33"
                                  << "905321112233";
        QTest::newRow("90 without plus") << "90 532 111 2233"
                                         << "905321112233";
        QTest::newRow("0090") << "0090 532 111 22 33"
                              << "905321112233";
        QTest::newRow("532 …") << "532 111 22 33"
                               << "905321112233";
        QTest::newRow("brackets") << "0 (532) 111 22 33"
                                  << "905321112233";
        QTest::newRow("dashes and a word") << "0532-111-22-33 cep"
                                           << "905321112233";
        QTest::newRow("landline 0212") << "0212 444 55 66"
                                       << "";
        QTest::newRow("landline +90 216") << "+90 216 444 55 66"
                                          << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks") << "   "
                                << "";
        QTest::newRow("short") << "0532 111 22"
                               << "";
        QTest::newRow("two numbers") << "0532 111 22 33 / 0533 111 22 33"
                                     << "";
        QTest::newRow("foreign") << "+49 151 1234 5678"
                                 << "";
        QTest::newRow("letters only") << "yok"
                                      << "";
    }
    void mobileNumber() {
        QFETCH(QString, phone);
        QFETCH(QString, number);
        // A refusal is std::nullopt, and value_or turns it into the empty string the refused rows
        // expect.
        QCOMPARE(Messages::mobileNumber(phone).value_or(QString()), number);
    }

    // The first mobile of the two; a refusal names the customer and what was there.
    void mobileOfTheCustomer() {
        // The first phone is a landline, so the second is taken; in the next line the first is
        // already a mobile and is taken.
        QCOMPARE(mobileOf("Ayşe", "0212 444 55 66", "0533 222 33 44"), QString("905332223344"));
        QCOMPARE(mobileOf("Ayşe", "0532 111 22 33", "0533 222 33 44"), QString("905321112233"));
        // With no mobile at all, the error names the customer and quotes the text that was not a
        // mobile.
        QCOMPARE(errorOf([] { mobileOf("Ayşe", "0212 444 55 66", ""); }),
                 QString("'Ayşe' için cep telefonu yok: 0212 444 55 66 bir cep numarası (05xx) "
                         "değil"));
        // A phone of blanks counts as no phone and gives the other message.
        QCOMPARE(errorOf([] { mobileOf("Ayşe", " ", ""); }),
                 QString("'Ayşe' için kayıtlı telefon yok"));
    }

    // The expected queries are percent-encoded UTF-8 with a space as %20 rather than '+', and '+',
    // '=', '&', '%', '#', '?', ',', ':' and the line feed escaped, so the text can never split
    // into further query items.
    void whatsAppLink_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::newRow("plain") << "Merhaba"
                               << "text=Merhaba";
        QTest::newRow("Turkish letters") << "Doğum günün kutlu olsun, Şükrü!"
                                         << "text=Do%C4%9Fum%20g%C3%BCn%C3%BCn%20kutlu%20olsun%2C"
                                            "%20%C5%9E%C3%BCkr%C3%BC%21";
        QTest::newRow("query characters") << "1+1=2 & 50% #1?"
                                          << "text=1%2B1%3D2%20%26%2050%25%20%231%3F";
        QTest::newRow("money and a line end") << "Kalan: 1.250,00 ₺\nTeşekkürler"
                                              << "text=Kalan%3A%201.250%2C00%20%E2%82%BA%0ATe"
                                                 "%C5%9Fekk%C3%BCrler";
    }
    void whatsAppLink() {
        QFETCH(QString, text);
        QFETCH(QString, query);
        const QUrl url = Messages::whatsAppLink("905321112233", text);
        // FullyEncoded compares the exact characters the link carries, not a decoded form.
        QCOMPARE(url.toString(QUrl::FullyEncoded), "https://wa.me/905321112233?" + query);
        // What the other side reads back is the text, unchanged.
        QCOMPARE(QUrlQuery(url).queryItemValue("text", QUrl::FullyDecoded), text);
    }

    void fill_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("filled"); // empty: refused
        QTest::newRow("every placeholder") << "{ad}: {kalan}, {dogumgunu}. {dukkan}"
                                           << "Ayşe Yılmaz: 1.250,50 ₺, 03.04.1980. Berber Ali";
        QTest::newRow("twice") << "{ad} {ad}"
                               << "Ayşe Yılmaz Ayşe Yılmaz";
        QTest::newRow("none") << "Merhaba"
                              << "Merhaba";
        // Blanks around the filled text are dropped, both those in the template and those in the
        // shop value " Berber Ali ".
        QTest::newRow("blanks around dropped") << "  {dukkan}  "
                                               << "Berber Ali";
        // A '{' with no '}' before the next '{' stays as written; only the closed {ad} is
        // replaced.
        QTest::newRow("unclosed brace stays") << "{ad ve {ad}"
                                              << "{ad ve Ayşe Yılmaz";
        // Unknown, upper-case and empty placeholders are refused rather than left in the text.
        QTest::newRow("unknown") << "Sayın {isim}"
                                 << "";
        QTest::newRow("upper case") << "Sayın {AD}"
                                    << "";
        QTest::newRow("empty braces") << "Sayın {}"
                                      << "";
    }
    void fill() {
        QFETCH(QString, text);
        QFETCH(QString, filled);
        // Filled in the order of the "every placeholder" row: {ad}, {kalan}, {dogumgunu},
        // {dukkan}.
        const Values values{"Ayşe Yılmaz", "1.250,50 ₺", "03.04.1980", " Berber Ali "};
        QString got, error;
        error = errorOf([&] { got = Messages::fill(text, values); });
        if (filled.isEmpty()) {
            QVERIFY2(error.startsWith("Şablonda bilinmeyen yer tutucu {"), qPrintable(error));
            // checkTemplate refuses whatever fill refuses, so a bad template can be caught before
            // any customer's values exist.
            QVERIFY(!errorOf([&] { checkTemplate(text); }).isEmpty());
        } else {
            QCOMPARE(error, QString());
            QCOMPARE(got, filled);
        }
    }

    // An empty value, a shop without a name above all, leaves no double blank behind.
    void emptyValueLeavesOneBlank() {
        // With {dukkan} empty, "{ad}, {dukkan} hesabınızda" would leave two blanks after the
        // comma; the expected text keeps one.
        QCOMPARE(Messages::fill("Sayın {ad}, {dukkan} hesabınızda {kalan} var.",
                                {"Ayşe", "₺1.250,00", "", ""}),
                 QString("Sayın Ayşe, hesabınızda ₺1.250,00 var."));
    }

    // A greeting and a free text need consent on record; a debt reminder does not.
    void consentRules_data() {
        // The kind is carried as an int and turned back with Kind(kind), so Kind needs no metatype
        // of its own.
        QTest::addColumn<int>("kind");
        QTest::addColumn<std::optional<Outreach::Consent>>("consent");
        QTest::addColumn<bool>("sent");
        // A consent record holds a given flag, a UTC time and a text; the withdrawn record has the
        // flag false.
        const auto given = std::optional<Outreach::Consent>(
            Outreach::Consent{true, QDateTime::currentDateTimeUtc(), "yazılı"});
        const auto withdrawn = std::optional<Outreach::Consent>(
            Outreach::Consent{false, QDateTime::currentDateTimeUtc(), "telefonla"});
        const auto none = std::optional<Outreach::Consent>();
        // Greeting and Free are sent only with a record whose flag is true, so a withdrawn record
        // counts as none; DebtReminder is sent in every case.
        QTest::newRow("greeting, none") << int(Kind::Greeting) << none << false;
        QTest::newRow("greeting, given") << int(Kind::Greeting) << given << true;
        QTest::newRow("greeting, withdrawn") << int(Kind::Greeting) << withdrawn << false;
        QTest::newRow("free, none") << int(Kind::Free) << none << false;
        QTest::newRow("free, given") << int(Kind::Free) << given << true;
        QTest::newRow("debt, none") << int(Kind::DebtReminder) << none << true;
        QTest::newRow("debt, withdrawn") << int(Kind::DebtReminder) << withdrawn << true;
    }
    void consentRules() {
        QFETCH(int, kind);
        QFETCH(std::optional<Outreach::Consent>, consent);
        QFETCH(bool, sent);
        // maySend and checkConsent must agree: maySend is false exactly when checkConsent throws.
        QCOMPARE(maySend(Kind(kind), consent), sent);
        const QString error = errorOf([&] { checkConsent(Kind(kind), consent, "Ayşe"); });
        QCOMPARE(error.isEmpty(), sent);
        if (!sent)
            QVERIFY2(error.startsWith("'Ayşe' ticari ileti izni vermemiş"), qPrintable(error));
    }

    // Each row gives the method, content type, body template and URL template; sentBody is the
    // body expected after filling, empty for GET.
    void smsRequest_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("sentBody");
        const QString base = "https://sms.example/send";
        QTest::newRow("GET, every value encoded in the URL")
            << "GET"
            << ""
            << "" << base + "?u={kullanici}&p={sifre}&to={numara}&m={mesaj}&h={baslik}"
            << QByteArray();
        // "post" in lower case is accepted, since r.method is compared with the upper-cased
        // method. In the form body each value is percent-encoded, so the password a&b=c becomes
        // a%26b%3Dc and cannot add a field.
        QTest::newRow("POST form")
            << "post"
            << "application/x-www-form-urlencoded"
            << "to={numara}&m={mesaj}&p={sifre}" << base
            << QByteArray("to=905321112233&m=%C3%87ok%20te%C5%9Fekk%C3%BCrler"
                          "%20%26%20%22iyi%22%2B%0Ag%C3%BCnler&p=a%26b%3Dc");
        // In JSON, quotes and the line feed are escaped as \" and \n, while the Turkish letters
        // stay as UTF-8.
        QTest::newRow("POST JSON")
            << "POST"
            << "application/json"
            << "{\"to\":\"{numara}\",\"m\":\"{mesaj}\",\"h\":\"{baslik}\"}" << base
            << QByteArray("{\"to\":\"905321112233\",\"m\":\"Çok teşekkürler & "
                          "\\\"iyi\\\"+\\ngünler\",\"h\":\"BERBER ALİ\"}");
        // In XML, '&' and '"' become &amp; and &quot;, and the line feed stays as it is.
        QTest::newRow("POST XML") << "POST"
                                  << "text/xml"
                                  << "<m>{mesaj}</m><to>{numara}</to>" << base
                                  << QByteArray("<m>Çok teşekkürler &amp; &quot;iyi&quot;+\n"
                                                "günler</m><to>905321112233</to>");
    }
    void smsRequest() {
        QFETCH(QString, method);
        QFETCH(QString, contentType);
        QFETCH(QString, body);
        QFETCH(QString, url);
        QFETCH(QByteArray, sentBody);
        SmsGateway g;
        g.url = url;
        g.method = method;
        g.contentType = contentType;
        g.body = body;
        g.user = "berber";
        g.sender = "BERBER ALİ";
        // The password and the message hold '&', '=', quotes, '+' and a line feed, so every
        // encoding is exercised.
        const SmsRequest r =
            Messages::smsRequest(g, "a&b=c", "905321112233", "Çok teşekkürler & \"iyi\"+\ngünler");
        QCOMPARE(r.method, method.toUpper().toLatin1());
        QCOMPARE(QString::fromUtf8(r.body), QString::fromUtf8(sentBody));
        // For GET, values are compared after decoding the query, so any correct encoding passes; u
        // carries the user and h the sender.
        if (r.method == "GET") {
            const QUrlQuery q(r.url);
            QCOMPARE(q.queryItemValue("u", QUrl::FullyDecoded), QString("berber"));
            QCOMPARE(q.queryItemValue("p", QUrl::FullyDecoded), QString("a&b=c"));
            QCOMPARE(q.queryItemValue("to", QUrl::FullyDecoded), QString("905321112233"));
            QCOMPARE(q.queryItemValue("m", QUrl::FullyDecoded),
                     QString("Çok teşekkürler & \"iyi\"+\ngünler"));
            QCOMPARE(q.queryItemValue("h", QUrl::FullyDecoded), QString("BERBER ALİ"));
        }
    }

    void smsRequestRefused_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("error");
        // A URL of blanks counts as not set.
        QTest::newRow("not set") << " "
                                 << "GET"
                                 << "SMS sağlayıcısı ayarlanmamış";
        QTest::newRow("not http") << "ftp://sms.example/{mesaj}"
                                  << "GET"
                                  << "SMS sağlayıcısının adresi geçerli bir http(s) adresi değil";
        // An https URL with an empty host is refused with the same message as a non-http scheme.
        QTest::newRow("no host") << "https:///send?m={mesaj}"
                                 << "GET"
                                 << "SMS sağlayıcısının adresi geçerli bir http(s) adresi değil";
        QTest::newRow("unknown placeholder") << "https://sms.example/?t={telefon}"
                                             << "GET"
                                             << "SMS ayarlarında bilinmeyen yer tutucu {telefon}";
        QTest::newRow("method") << "https://sms.example/"
                                << "PUT"
                                << "SMS sağlayıcısı için yöntem GET ya da POST olmalı";
    }
    void smsRequestRefused() {
        QFETCH(QString, url);
        QFETCH(QString, method);
        QFETCH(QString, error);
        SmsGateway g;
        g.url = url;
        g.method = method;
        // The password is empty and the number valid, so only the URL or the method can cause the
        // refusal.
        const QString said = errorOf([&] { Messages::smsRequest(g, "", "905321112233", "x"); });
        QVERIFY2(said.startsWith(error), qPrintable(said));
    }

    // The request the gateway gets, and what is made of its answer.
    void smsSent_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("success");
        QTest::addColumn<QString>("error"); // empty: taken
        // success is a regular expression tried on the answer body: "00 123456" matches it, while
        // "30" does not and is refused even with status 200. An empty pattern takes any body with
        // status 200.
        QTest::newRow("taken") << httpAnswer(200, "00 123456") << "^\\s*0[0-2]\\b"
                               << "";
        QTest::newRow("taken, any answer") << httpAnswer(200, "OK") << ""
                                           << "";
        QTest::newRow("refusal in a success status")
            << httpAnswer(200, "30") << "^\\s*0[0-2]\\b"
            << "SMS sağlayıcısı iletiyi almadı (HTTP 200): 30";
        // An error status is refused whatever the pattern, and an empty body is reported in the
        // message as an empty answer.
        QTest::newRow("error status") << httpAnswer(401, "yetkisiz") << ""
                                      << "SMS sağlayıcısı iletiyi almadı (HTTP 401): yetkisiz";
        QTest::newRow("server error, empty") << httpAnswer(500, "") << ""
                                             << "SMS sağlayıcısı iletiyi almadı (HTTP 500): boş "
                                                "yanıt";
        // An invalid pattern is reported as a settings error, not as the gateway refusing the
        // message.
        QTest::newRow("broken pattern") << httpAnswer(200, "00") << "("
                                        << "SMS ayarlarındaki "
                                           "başarı kalıbı geçersiz";
        // An empty answer keeps FakeGateway silent, so the 500 ms timeout passes; the message
        // gives that time as 0,5 seconds.
        QTest::newRow("no answer in time") << QByteArray() << ""
                                           << "SMS sağlayıcısı 0,5 saniyede yanıt vermedi";
    }
    void smsSent() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, success);
        QFETCH(QString, error);
        FakeGateway server(answer);
        SmsGateway g;
        g.url = server.url("/sms?to={numara}&h={baslik}");
        g.method = "POST";
        g.contentType = "application/json";
        g.body = "{\"m\":\"{mesaj}\",\"p\":\"{sifre}\"}";
        g.sender = "BERBER";
        g.success = success;
        const SmsRequest r = Messages::smsRequest(g, "gizli", "905321112233", "İyi günler");
        SmsAnswer got;
        // The third argument is the wait in milliseconds; the 500 here is the 0,5 seconds in the
        // timeout message.
        const QString said = errorOf([&] { got = sendSms(g, r, 500); });
        // A refusal is never reported as sent.
        QVERIFY2(error.isEmpty() ? said.isEmpty() : said.startsWith(error), qPrintable(said));
        // FakeGateway records the request in every row, refusals included, so these checks hold
        // throughout; the number and the sender are filled into the URL's query.
        QCOMPARE(server.firstLine(), QByteArray("POST /sms?to=905321112233&h=BERBER HTTP/1.1"));
        QCOMPARE(server.headerOf("Content-Type"), QByteArray("application/json"));
        QCOMPARE(QString::fromUtf8(server.body()),
                 QString("{\"m\":\"İyi günler\",\"p\":\"gizli\"}"));
        // The status is looked at only when the answer was taken, since got is not assigned when
        // sendSms throws.
        if (error.isEmpty())
            QCOMPARE(got.status, 200);
    }

    void smsGatewayUnreachable() {
        // Listening and then closing yields a free port that nothing serves, so connecting there
        // fails and sendSms reports the gateway as unreachable.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        const quint16 port = closed.serverPort();
        closed.close();
        SmsGateway g;
        g.url = QStringLiteral("http://127.0.0.1:%1/sms?m={mesaj}").arg(port);
        const QString said =
            errorOf([&] { sendSms(g, Messages::smsRequest(g, "", "905321112233", "x"), 2000); });
        QVERIFY2(said.startsWith("SMS sağlayıcısına ulaşılamadı: "), qPrintable(said));
    }

    // The password lives in a file only its owner reads; one others may read is refused.
    void smsPasswordKeptPrivate() {
        saveSmsPassword("gizli & parola");
        QFile file(smsPasswordFile());
        // Neither the group nor others may read or write the saved file.
        QCOMPARE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                       QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        QCOMPARE(loadSmsPassword(), QString("gizli & parola"));
        // Once others may read the file, loadSmsPassword refuses it instead of returning the
        // password.
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ReadOther));
        QVERIFY(errorOf([] { loadSmsPassword(); }).contains("başkalarınca okunabilir"));
        // Saved anew, it is private again.
        saveSmsPassword("yeni");
        QCOMPARE(loadSmsPassword(), QString("yeni"));
        // Saving an empty password deletes the file, and loading then gives an empty string.
        saveSmsPassword("");
        QVERIFY(!QFile::exists(smsPasswordFile()));
        QCOMPARE(loadSmsPassword(), QString());
    }

    // Templates are kept; one with an unknown placeholder is refused and the kept one stays.
    void settingsKept() {
        MessageSettings m = MessageSettings::load();
        // The loaded greeting, whether kept or not, must use {ad}.
        QVERIFY(m.greeting.contains("{ad}"));
        m.shop = "Berber Ali";
        m.debtReminder = "{ad}: {kalan}";
        // The first preset's URL must survive save and load along with the templates.
        m.gateway = smsPresets().first();
        m.save();
        QCOMPARE(MessageSettings::load().debtReminder, QString("{ad}: {kalan}"));
        QCOMPARE(MessageSettings::load().gateway.url, smsPresets().first().url);
        m.debtReminder = "{ad}: {borc}";
        // {borc} is not a known placeholder, so save throws and the template saved before stays in
        // place.
        QVERIFY(!errorOf([&] { m.save(); }).isEmpty());
        QCOMPARE(MessageSettings::load().debtReminder, QString("{ad}: {kalan}"));
    }
};

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
