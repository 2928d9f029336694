#pragma once

#include <QDialog>

class QPushButton;

namespace ravik {

class DBCheckBox;
class DBEdit;
class MainWindow;

// The reminder settings window, bound to the main window's settings table.
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit SettingsWindow(MainWindow* mainWindow);
    ~SettingsWindow() override;

    // The one window of its kind while it exists, for the main window to open.
    static SettingsWindow* instance() { return instance_; }

    // "Kaydet": edit, store, close.
    void saveSettings();
    // "Mesajlar…": the templates of messages to customers and the SMS gateway.
    void openMessageSettings();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    MainWindow* mainWindow_;
    DBCheckBox* activeBox_;
    DBEdit* daysBox_;
    QPushButton* saveButton_;

    static inline SettingsWindow* instance_ = nullptr;
};

} // namespace ravik
