#pragma once

#include <QDate>
#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QTableView;

namespace ravik {

class DebtsModel;
class PrintedPages;
class TMenu1;

// A customer on the list of balances.
struct Debt {
    qint64 id = 0;
    QString name;
    QString telephone;
    double fee = 0;
    double received = 0;
    double balance = 0; // fee - received, rounded to the money's decimals
    QDate lastWork;     // IslemTarihi; invalid when none
};

// What the list adds up to.
struct DebtTotals {
    int customers = 0;
    double owed = 0; // positive balances: what customers owe the shop
    double held = 0; // negative balances, as a positive amount: what the shop holds for them
    int unreadable = 0; // a fee or received amount that is not a number
};

// "Alacaklar": the customers of the main window's view whose balance is not zero, the largest
// debt first, with the totals in the foot.
class TAlacak1 : public QDialog {
    Q_OBJECT
public:
    explicit TAlacak1(TMenu1* menu);
    ~TAlacak1() override;

    // Fills the list and shows the window modally.
    void showList();
    const std::vector<Debt>& entries() const { return entries_; }
    const DebtTotals& totals() const { return totals_; }
    // The list as printed pages.
    PrintedPages pages() const;

    // The chosen customer becomes the main window's current one; the window closes.
    void ListView1DblClick();
    // Qt's print dialog, then the list on the printer chosen.
    void Button3Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();
    QString footText() const;

    TMenu1* menu_;
    QTableView* ListView1;
    DebtsModel* model_;
    QLabel* Label2; // the foot
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button2;
    std::vector<Debt> entries_;
    DebtTotals totals_;
};

inline TAlacak1* Alacak1 = nullptr;

} // namespace ravik
