/*
 * Builds the "Alacaklar" list from the main window's customer view. fill reads each record's fee,
 * received amount, last-work date and telephones in chunks and keeps only rows whose rounded
 * balance is not zero. It sorts them largest debt first, adds up the totals, and hands the rows
 * and the foot to CustomerList through showEntries. storedAmount and isoDate turn stored text into
 * amounts and dates. cells and customerAt read entries_ by row, so fill must run before the table
 * asks for rows; showList calls it first.
 */
#include "DebtorsWindow.h"

#include "MainWindow.h"
#include "controls/Prompts.h"
#include "data/Dataset.h"
#include "text/ActiveSettings.h"
#include "text/Conversions.h"

#include <QTableView>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ravik {

namespace {

// Records read from storage at once.
constexpr int kChunk = 4096;

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

// Only spaces are trimmed. from_chars must use up the whole rest, so " 12.5 " gives 12.5, while
// "12,5" stops at the comma and gives no amount. Infinities and NaN are refused too.
std::optional<double> storedAmount(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty())
        return 0.0;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace {

QString money(double value) {
    return formatCurrency(value, activeFormat());
}

QString dateText(QDate date) {
    return date.isValid() ? dateToStr(date, activeFormat()) : QString();
}

// A date as stored, yyyy-MM-dd; anything else is none.
QDate isoDate(std::string_view text) {
    // Each of the three parts must be all digits and fill its full width. A date with parts out of
    // range, such as month 13, still passes here, but QDate makes it invalid and dateText shows it
    // empty.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return {};
    int parts[3] = {0, 0, 0};
    const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i) {
        const char* from = text.data() + starts[i];
        const auto [end, error] = std::from_chars(from, from + lengths[i], parts[i]);
        if (error != std::errc() || end != from + lengths[i])
            return {};
    }
    return QDate(parts[0], parts[1], parts[2]);
}

} // namespace

// The name column has width 0, so it takes the room the fixed columns leave. The printed shares
// add up to 30+17+14+14+14+11 = 100.
DebtorsWindow::DebtorsWindow(MainWindow* mainWindow)
    : CustomerList(mainWindow, QStringLiteral("Alacak1"), QStringLiteral("Alacaklar"), 660, 420,
                   {{QStringLiteral("İsim"), 0, 30},
                    {QStringLiteral("Telefon"), 110, 17},
                    {QStringLiteral("Ücret"), 86, 14, true},
                    {QStringLiteral("Alınan"), 86, 14, true},
                    {QStringLiteral("Kalan"), 86, 14, true},
                    {QStringLiteral("Son İşlem"), 76, 11}}) {
    instance_ = this;
}

DebtorsWindow::~DebtorsWindow() {
    instance_ = nullptr;
}

void DebtorsWindow::showList() {
    fill();
    table_->setFocus();
    Prompts::instance().runModal(this);
}

// Replaces entries_ and totals_ together and then redraws, so the rows and the foot always
// describe the same pass over the view.
void DebtorsWindow::fill() {
    Dataset* t = mainWindow_->customers();
    // What is being typed counts: a pending edit is stored first.
    t->checkBrowseMode();
    const TableDef& def = t->def();
    // The order here is the order of `texts` in the callback below: 0 fee, 1 received, 2 date, 3
    // Tel1, 4 Tel2.
    const int fields[] = {def.indexOf(QStringLiteral("Ucret")),
                          def.indexOf(QStringLiteral("Alinan")),
                          def.indexOf(QStringLiteral("IslemTarihi")),
                          def.indexOf(QStringLiteral("Tel1")), def.indexOf(QStringLiteral("Tel2"))};
    // With 2 decimals this is 100. A balance of 0.004 rounds to round(0.4)/100 = 0 and is left
    // out, as it would show 0,00.
    const double cents = std::pow(10.0, activeFormat().currencyDecimals);

    std::vector<Debt> found;
    DebtTotals totals;
    const int count = t->recordCount();
    // Many shops' lists hold most customers: one allocation, no copying as it grows.
    found.reserve(size_t(count));
    // With 10000 records the chunks start at 0, 4096 and 8192. `k` counts within a chunk, so pos +
    // k is the row of the view.
    for (int pos = 0; pos < count; pos += kChunk) {
        // One pass reads the amounts; no strings are made: names come from the view as shown.
        t->forEachViewText(
            fields, pos, kChunk, [&](size_t k, std::span<const std::string_view> texts) {
                const std::optional<double> fee = storedAmount(texts[0]);
                const std::optional<double> received = storedAmount(texts[1]);
                // A customer whose fee or received amount is not a number is not listed; it is
                // only counted for the foot.
                if (!fee || !received) {
                    ++totals.unreadable;
                    return;
                }
                // As shown: a balance that rounds to 0,00 is none.
                const double balance = std::round((*fee - *received) * cents) / cents;
                if (balance == 0)
                    return;
                Debt d;
                d.id = t->viewId(pos + int(k));
                d.name = t->viewNameBytes(pos + int(k));
                d.telephone = texts[3].empty() ? texts[4] : texts[3];
                d.fee = *fee;
                d.received = *received;
                d.balance = balance;
                d.lastWork = isoDate(texts[2]);
                (balance > 0 ? totals.owed : totals.held) += std::fabs(balance);
                found.push_back(std::move(d));
            });
    }
    // Hands back the reserve when fewer than half the records owe anything.
    if (found.size() < found.capacity() / 2)
        found.shrink_to_fit();
    // The largest debt first; among equal ones the list's order stays.
    std::stable_sort(found.begin(), found.end(),
                     [](const Debt& a, const Debt& b) { return a.balance > b.balance; });
    totals.customers = int(found.size());

    // After the swap the old entries sit in `found` and are freed when fill returns.
    entries_.swap(found);
    totals_ = totals;
    // Called only after entries_ and totals_ are set, because it reads rows back through cells.
    showEntries(footText());
}

QString DebtorsWindow::nameOf(const Debt& debt) {
    return fromUtf8(debt.name);
}

QStringList DebtorsWindow::cells(int row) const {
    const Debt& d = entries_[size_t(row)];
    return {nameOf(d),         fromUtf8(d.telephone), money(d.fee),
            money(d.received), money(d.balance),      dateText(d.lastWork)};
}

// For example, 3 customers owing 150 with nothing held and nothing unreadable give "3 müşteri;
// toplam alacak" followed by the formatted 150 and a closing full stop.
QString DebtorsWindow::footText() const {
    QString foot = QStringLiteral("%1 müşteri; toplam alacak %2")
                       .arg(totals_.customers)
                       .arg(money(totals_.owed));
    if (totals_.held > 0)
        foot += QStringLiteral("; müşterilere borç (fazla alınan) %1").arg(money(totals_.held));
    if (totals_.unreadable > 0)
        foot +=
            QStringLiteral("; tutarı sayı olmayan %1 müşteri listede yok").arg(totals_.unreadable);
    return foot + QLatin1Char('.');
}

// The id and name come from the entry as filled, not from the view, which may have moved on since.
std::pair<qint64, QString> DebtorsWindow::customerAt(int row) const {
    const Debt& d = entries_[size_t(row)];
    return {d.id, nameOf(d)};
}

} // namespace ravik
