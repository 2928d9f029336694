#pragma once

#include "CustomerList.h"

#include <QDate>

#include <vector>

class QSpinBox;

namespace ravik {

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
class ComingBirthdaysWindow : public CustomerList {
    Q_OBJECT
public:
    explicit ComingBirthdaysWindow(MainWindow* mainWindow);
    ~ComingBirthdaysWindow() override;

    // The one window of its kind while it exists, for the main window to open.
    static ComingBirthdaysWindow* instance() { return instance_; }

    // Fills the list and shows the window modally.
    void showList();
    const std::vector<ComingBirthday>& entries() const { return entries_; }
    // Birthday texts of the view that do not read as dates.
    int unreadable() const { return unreadable_; }

    // N changed: remembered, and the list filled anew.
    void daysChanged();

protected:
    int entryCount() const override { return int(entries_.size()); }
    QStringList cells(int row) const override;
    std::pair<qint64, QString> customerAt(int row) const override;
    int nameColumn() const override { return 2; }
    Messages::Kind messageKind() const override { return Messages::Kind::Greeting; }
    // The birthdays of the day.
    bool sentToAll(int row) const override { return entries_[size_t(row)].daysAway == 0; }
    QString printTitle() const override;

private:
    void fill();
    QString footText() const;

    QSpinBox* daysBox_;
    std::vector<ComingBirthday> entries_;
    int unreadable_ = 0;

    static inline ComingBirthdaysWindow* instance_ = nullptr;
};

} // namespace ravik
