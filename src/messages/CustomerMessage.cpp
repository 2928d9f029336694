/*
 * Turns card data into outgoing messages: it picks a Turkish mobile from two telephones, fills a
 * template's placeholders and builds a WhatsApp link. It also decides from the kind and the
 * recorded consent whether a message may go. Every refusal throws Error with a Turkish message.
 */
#include "CustomerMessage.h"

#include "data/PhoneDigits.h"
#include "text/Conversions.h"
#include "text/Errors.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace ravik::Messages {

QString kindName(Kind kind) {
    switch (kind) {
    case Kind::Greeting:
        return QStringLiteral("Doğum günü kutlaması");
    case Kind::DebtReminder:
        return QStringLiteral("Borç hatırlatması");
    case Kind::Free:
        break;
    }
    return QStringLiteral("Serbest metin");
}

// Digits "905001112233" lose their leading 90 and, like "5001112233" itself, come out as
// "905001112233". Any other length, or a first digit other than 5, gives none.
std::optional<QString> mobileNumber(const QString& phone) {
    std::string digits = phoneDigits(phone.toStdString());
    // "90 532 …" written without its plus.
    if (digits.size() == 12 && digits.starts_with("905"))
        digits.erase(0, 2);
    if (digits.size() != 10 || digits[0] != '5')
        return std::nullopt;
    return QStringLiteral("90") + QString::fromLatin1(digits.data(), qsizetype(digits.size()));
}

QString mobileOf(const QString& customer, const QString& tel1, const QString& tel2) {
    for (const QString& phone : {tel1, tel2})
        if (const std::optional<QString> number = mobileNumber(phone))
            return *number;
    // Reached only when neither phone is a mobile; the two errors tell a card with no phone from
    // one whose phones are landlines or malformed.
    if (tel1.trimmed().isEmpty() && tel2.trimmed().isEmpty())
        throw Error(QStringLiteral("%1 için kayıtlı telefon yok").arg(quotedStr(customer)));
    QStringList given;
    for (const QString& phone : {tel1, tel2})
        if (!phone.trimmed().isEmpty())
            given << phone.trimmed();
    throw Error(QStringLiteral("%1 için cep telefonu yok: %2 bir cep numarası (05xx) değil")
                    .arg(quotedStr(customer), given.join(QStringLiteral(" ve "))));
}

QUrl whatsAppLink(const QString& number, const QString& text) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral("wa.me"));
    // The number is the whole path. StrictMode below tells QUrl the query is already encoded, so
    // it is neither encoded again nor decoded, and "a+b" stays "a%2Bb".
    url.setPath(QLatin1Char('/') + number);
    // Every character that means something in a query, the plus above all, is encoded: a "+"
    // left as it is reads as a blank on the other side.
    url.setQuery(QStringLiteral("text=") +
                     QString::fromLatin1(QUrl::toPercentEncoding(text, {}, "+")),
                 QUrl::StrictMode);
    return url;
}

namespace {

const QRegularExpression& placeholder() {
    // Matches a name between one pair of braces with no brace inside: in "{a{b}" only "{b}"
    // matches, and "{}" matches with an empty name that valueOf does not know.
    static const QRegularExpression re(QStringLiteral("\\{([^{}]*)\\}"));
    return re;
}

// The value of placeholder `name`, or none for one not known.
const QString* valueOf(const QString& name, const Values& values) {
    // Names match exactly, so "{Ad}" is unknown; the pointer is valid only while values lives.
    if (name == QLatin1String("ad"))
        return &values.name;
    if (name == QLatin1String("kalan"))
        return &values.balance;
    if (name == QLatin1String("dogumgunu"))
        return &values.birthday;
    if (name == QLatin1String("dukkan"))
        return &values.shop;
    return nullptr;
}

} // namespace

QString fill(const QString& text, const Values& values) {
    QString out;
    qsizetype from = 0;
    // Copies the text between matches and the trimmed value of each; an unknown placeholder throws
    // before anything is returned.
    for (auto it = placeholder().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString* value = valueOf(m.captured(1), values);
        if (!value)
            throw Error(QStringLiteral("Şablonda bilinmeyen yer tutucu %1; kullanılabilenler: "
                                       "{ad}, {kalan}, {dogumgunu}, {dukkan}")
                            .arg(m.captured(0)));
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += value->trimmed();
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    // An empty value leaves the blanks on both of its sides.
    static const QRegularExpression blanks(QStringLiteral("[ \\t]{2,}"));
    // Only spaces and tabs collapse, so line breaks stay; "Merhaba {ad}, " with name "Ali" gives
    // "Merhaba Ali,".
    return out.replace(blanks, QStringLiteral(" ")).trimmed();
}

void checkTemplate(const QString& text) {
    // Empty values fill every known placeholder with nothing, so only an unknown one can throw.
    fill(text, {});
}

bool needsConsent(Kind kind) {
    return kind != Kind::DebtReminder;
}

bool maySend(Kind kind, const std::optional<Outreach::Consent>& consent) {
    // A greeting or free text needs a consent record with given set; a missing or withdrawn record
    // blocks it, while a debt reminder always passes.
    return !needsConsent(kind) || (consent && consent->given);
}

void checkConsent(Kind kind, const std::optional<Outreach::Consent>& consent,
                  const QString& customer) {
    if (!maySend(kind, consent))
        throw Error(QStringLiteral("%1 ticari ileti izni vermemiş: %2 gönderilmez. İzni "
                                   "kartta \"İleti İzni…\" ile kaydedin")
                        .arg(quotedStr(customer), kindName(kind).toLower()));
}

QString consentText(const std::optional<Outreach::Consent>& consent) {
    if (!consent)
        return QStringLiteral("İleti izni yok");
    const QString when = consent->when.toLocalTime().toString(QStringLiteral("dd.MM.yyyy"));
    QString text = consent->given ? QStringLiteral("İleti izni var: %1").arg(when)
                                  : QStringLiteral("İleti izni geri alındı: %1").arg(when);
    if (!consent->how.isEmpty())
        text += QStringLiteral(", ") + consent->how;
    return text;
}

} // namespace ravik::Messages
