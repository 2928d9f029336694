#pragma once

#include <QDate>
#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

namespace ravik {

class ComingBirthdaysModel;
class PrintedPages;
class TMenu1;

// A customer on the coming birthdays list.
struct ComingBirthday {
    QDate date; // the day the birthday is kept, today or later
    int daysAway = 0;
    qint64 id = 0;
    QString name;
    QString telephone;
    int age = 0; // the age turned; 0 when the birthday names no year
};

// "Yaklaşan Doğum Günleri": the customers of the main window's view whose birthday is kept in
// the next N days, today included, soonest first. N is remembered in the program's settings
// file.
class TYaklasan1 : public QDialog {
    Q_OBJECT
public:
    explicit TYaklasan1(TMenu1* menu);
    ~TYaklasan1() override;

    // Fills the list and shows the window modally.
    void showList();
    const std::vector<ComingBirthday>& entries() const { return entries_; }
    // Birthday texts of the view that do not read as dates.
    int unreadable() const { return unreadable_; }
    // The list as printed pages.
    PrintedPages pages() const;

    // N changed: remembered, and the list filled anew.
    void SpinEdit1Change();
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
    QSpinBox* SpinEdit1;
    QTableView* ListView1;
    ComingBirthdaysModel* model_;
    QLabel* Label2; // the foot
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button2;
    std::vector<ComingBirthday> entries_;
    int unreadable_ = 0;
};

inline TYaklasan1* Yaklasan1 = nullptr;

} // namespace ravik
