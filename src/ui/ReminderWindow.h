#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace ravik {

class DBImage;
class DBText;
class MainWindow;

// The birthday reminder window, bound to the main window's customer table. The birthday scan
// fills the three labels before each showing.
class ReminderWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReminderWindow(MainWindow* mainWindow);
    ~ReminderWindow() override;

    // The one window of its kind while it exists, for the main window to open.
    static ReminderWindow* instance() { return instance_; }

    QLabel* nameLabel;
    QLabel* birthdayLabel; // as stored
    QLabel* daysLabel;     // how many days ahead the scan looks

    // "Tamam".
    void okClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitTexts();

    DBText* telephone_;
    DBImage* picture_;
    QPushButton* okButton_;
    int daysLabelRight_ = 233;

    static inline ReminderWindow* instance_ = nullptr;
};

} // namespace ravik
