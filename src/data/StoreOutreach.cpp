/*
 * Keeps the customer-messaging side of Store: each message sent becomes a history line, and the
 * consent to messages lives in its own table, one row per customer. Reads of consent return
 * nothing when the table keeps no consents. Writes refuse with failWith when the needed side
 * tables are missing, and otherwise run inside inWrite as one transaction.
 */
#include "Store.h"

namespace ravik {

void Store::noteMessage(qint64 id, const QString& channel, const QString& text) {
    // Messages live only in the history, which exists only when keepsTrash_ is set.
    if (!keepsTrash_)
        failWith(QStringLiteral("Tabloya yazılamıyor: mesaj geçmişe kaydedilemedi"));
    inWrite([&] { recordHistory(id, Outreach::kMessage, {History::Change{channel, {}, text}}); });
}

std::optional<Outreach::Consent> Store::consent(qint64 id) {
    std::optional<Outreach::Consent> found;
    if (!keepsConsent_)
        return found;
    // The lock clause makes this read hold the row when it is called inside a transaction; it adds
    // nothing for a table file. Izin is stored as 0 or 1.
    sideQuery(QStringLiteral("SELECT \"Izin\", \"Zaman\", \"Nasil\" FROM %1 WHERE \"MusteriId\" = "
                             "$1%2")
                  .arg(quotedName(definition().consentTable), lockClause()),
              {id}, [&](const QVariantList& row) {
                  found = Outreach::Consent{row[0].toLongLong() != 0,
                                            QDateTime::fromString(row[1].toString(), Qt::ISODate),
                                            row[2].toString()};
              });
    return found;
}

void Store::setConsent(qint64 id, const Outreach::Consent& consent) {
    if (!keepsConsent_ || !keepsTrash_)
        failWith(QStringLiteral("Tabloya yazılamıyor: ileti izni kaydedilemedi"));
    inWrite([&] {
        // Read locked, so that two counters' changes each tell what they replaced.
        const std::optional<Outreach::Consent> was = this->consent(id);
        // Inserts a first consent or overwrites the existing one for the same customer. The time
        // is stored as UTC ISO text.
        sideExec(QStringLiteral("INSERT INTO %1 (\"MusteriId\", \"Izin\", \"Zaman\", \"Nasil\") "
                                "VALUES ($1, $2, $3, $4) ON CONFLICT (\"MusteriId\") DO UPDATE SET "
                                "\"Izin\" = excluded.\"Izin\", \"Zaman\" = excluded.\"Zaman\", "
                                "\"Nasil\" = excluded.\"Nasil\"")
                     .arg(quotedName(definition().consentTable)),
                 {id, qint64(consent.given ? 1 : 0), consent.when.toUTC().toString(Qt::ISODate),
                  consent.how});
        recordHistory(id, Outreach::kConsent,
                      {History::Change{QStringLiteral("Izin"), Outreach::historyText(was),
                                       Outreach::historyText(consent)}});
    });
}

} // namespace ravik
