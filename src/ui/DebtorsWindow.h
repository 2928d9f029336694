#pragma once

#include "CustomerList.h"

#include <QDate>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ravik {

// An amount as storage hands it over as text: empty is 0; anything but a plain number (a text
// another program stored in a money column) is no amount.
std::optional<double> storedAmount(std::string_view text);

// A customer on the list of balances. Kept small: the list may hold every customer.
struct Debt {
    qint64 id = 0;
    // As read when the list was filled, UTF-8: the main window's view may change meanwhile.
    std::string name;
    std::string telephone; // Tel1, or Tel2 when Tel1 is empty
    double fee = 0;
    double received = 0;
    double balance = 0; // fee - received, rounded to the money's decimals
    QDate lastWork;     // IslemTarihi; invalid when none
};

// What the list adds up to.
struct DebtTotals {
    int customers = 0;
    double owed = 0;    // positive balances: what customers owe the shop
    double held = 0;    // negative balances, as a positive amount: what the shop holds for them
    int unreadable = 0; // a fee or received amount that is not a number
};

// "Alacaklar": the customers of the main window's view whose balance is not zero, the largest
// debt first, with the totals in the foot.
class DebtorsWindow : public CustomerList {
    Q_OBJECT
public:
    explicit DebtorsWindow(MainWindow* mainWindow);
    ~DebtorsWindow() override;

    // The one window of its kind while it exists, for the main window to open.
    static DebtorsWindow* instance() { return instance_; }

    // Fills the list and shows the window modally.
    void showList();
    const std::vector<Debt>& entries() const { return entries_; }
    const DebtTotals& totals() const { return totals_; }

protected:
    int entryCount() const override { return int(entries_.size()); }
    QStringList cells(int row) const override;
    std::pair<qint64, QString> customerAt(int row) const override;
    int nameColumn() const override { return 0; }
    Messages::Kind messageKind() const override { return Messages::Kind::DebtReminder; }
    // Those who owe; not those the shop owes.
    bool sentToAll(int row) const override { return entries_[size_t(row)].balance > 0; }

private:
    void fill();
    QString footText() const;
    static QString nameOf(const Debt& debt);

    std::vector<Debt> entries_;
    DebtTotals totals_;

    static inline DebtorsWindow* instance_ = nullptr;
};

} // namespace ravik
