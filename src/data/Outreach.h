#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace ravik::Outreach {

// A message to the customer, sent or opened, as its line in the customer's history: the
// channel as the field, the text as the value after.
inline constexpr char kMessage[] = "mesaj";
// A change of the customer's consent, as its line in the history.
inline constexpr char kConsent[] = "izin";

// Whether a customer agreed to commercial messages, when and how (a signed form, by telephone,
// …), as kept in a table of its own beside the customers' ("Izinler"): one row per customer.
struct Consent {
    bool given = false;
    QDateTime when; // UTC
    QString how;
};

// The consent table's statement, for SQLite or PostgreSQL.
QStringList createSql(const QString& table, bool postgres);
// A consent as its line in the history tells it: "var (yazılı)", "yok"; null for none.
QVariant historyText(const std::optional<Consent>& consent);

} // namespace ravik::Outreach
