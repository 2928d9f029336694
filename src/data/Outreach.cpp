/*
 * Builds the consent table's statement and turns a consent into the text its history line records.
 */
#include "Outreach.h"

namespace ravik::Outreach {

QStringList createSql(const QString& table, bool postgres) {
    const QString number = postgres ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
    // The consent flag uses the same integer type as the customer id column.
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (\"MusteriId\" %2 PRIMARY KEY, "
                           "\"Izin\" %2 NOT NULL, \"Zaman\" TEXT NOT NULL, \"Nasil\" TEXT)")
                .arg(table, number)};
}

QVariant historyText(const std::optional<Consent>& consent) {
    if (!consent)
        return {};
    QString text = consent->given ? QStringLiteral("var") : QStringLiteral("yok");
    // A given consent recorded with how "telefon" reads "var (telefon)".
    if (!consent->how.isEmpty())
        text += QStringLiteral(" (%1)").arg(consent->how);
    return text;
}

} // namespace ravik::Outreach
