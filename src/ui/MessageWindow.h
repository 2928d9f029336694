#pragma once

#include "messages/CustomerMessage.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ravik {

class Dataset;
class MainWindow;

// What a message to a customer is made from, read from storage by the customer's id.
struct MessageRecipient {
    qint64 id = 0;
    QString name;
    QString tel1, tel2;
    QString birthday; // as stored
    double balance = 0;
    std::optional<Outreach::Consent> consent;

    // Throws Error when the customer is no longer stored, or an amount is not a number.
    static MessageRecipient read(Dataset& customers, qint64 id);
    // The template of `kind` filled for this customer.
    QString text(Messages::Kind kind) const;
};

// "WhatsApp'tan Yaz": a message to one customer, its text written from the template of the kind
// chosen and free to change, opened as a WhatsApp chat or sent as an SMS. A greeting or a free
// text goes only to a customer who consented. Each message is written to the customer's
// history.
class MessageWindow : public QDialog {
    Q_OBJECT
public:
    // Throws, before anything shows, when the customer has no mobile number.
    MessageWindow(MainWindow* mainWindow, qint64 id, Messages::Kind kind);

    // "WhatsApp'ta Aç": the chat through the desktop's handler of https links.
    void openWhatsApp();
    // "SMS Gönder": through the gateway of the settings; its answer is shown.
    void sendSms();
    void kindChosen();
    // What the last command did, for the window that opened this one to say.
    const QString& done() const { return done_; }

private:
    Messages::Kind kind() const;
    void checkSendable() const;

    MainWindow* mainWindow_;
    MessageRecipient to_;
    QString number_;
    QComboBox* kindBox_;
    QPlainTextEdit* textBox_;
    QPushButton* whatsAppButton_;
    QPushButton* smsButton_;
    QString done_;
};

// "İleti İzni": whether the customer agreed to commercial messages, and how; kept with the
// time it was recorded.
class ConsentWindow : public QDialog {
    Q_OBJECT
public:
    ConsentWindow(MainWindow* mainWindow, qint64 id, const QString& name);
    void saveConsent();

private:
    MainWindow* mainWindow_;
    qint64 id_;
    QCheckBox* givenBox_;
    QComboBox* howBox_;
};

} // namespace ravik
