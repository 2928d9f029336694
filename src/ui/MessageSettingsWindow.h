#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace ravik {

// "Mesaj Ayarları": the shop's name, the templates of the messages to customers, and the SMS
// gateway, opened from "Ayarlar".
class MessageSettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit MessageSettingsWindow(QWidget* parent);

    // A preset fills the gateway's request; the account stays as typed.
    void presetChosen();
    // "Kaydet": refused, keeping what was kept, when a template has an unknown placeholder.
    void saveSettings();

private:
    QLineEdit* shopBox_;
    QPlainTextEdit* greetingBox_;
    QPlainTextEdit* debtBox_;
    QPlainTextEdit* freeBox_;
    QComboBox* presetBox_;
    QLineEdit* urlBox_;
    QComboBox* methodBox_;
    QLineEdit* typeBox_;
    QPlainTextEdit* bodyBox_;
    QLineEdit* userBox_;
    QLineEdit* passwordBox_;
    QLineEdit* senderBox_;
    QLineEdit* successBox_;
};

} // namespace ravik
