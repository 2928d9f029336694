/*
 * Reads one customer's name, phones, birthday, balance and consent into a MessageRecipient, and
 * offers two dialogs around it. MessageWindow fills a text from the chosen template and checks
 * that it may be sent. It then either opens a WhatsApp link or sends through the SMS gateway,
 * records the text in the store, and keeps a line on what happened in done_. ConsentWindow shows
 * and edits the customer's consent to commercial messages, which read and checkSendable use later.
 * Failures throw Error with a Turkish message.
 */
#include "MessageWindow.h"

#include "DebtorsWindow.h"
#include "MainWindow.h"
#include "WindowScale.h"
#include "controls/Prompts.h"
#include "data/Dataset.h"
#include "messages/MessageSettings.h"
#include "text/ActiveSettings.h"
#include "text/Conversions.h"
#include "text/Errors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace ravik {

using Messages::Kind;

namespace {

// Takes the length explicitly, so the view need not be null-terminated.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The kinds in the order the message-type box lists them.
const Kind kKinds[] = {Kind::Greeting, Kind::DebtReminder, Kind::Free};

} // namespace

MessageRecipient MessageRecipient::read(Dataset& customers, qint64 id) {
    const TableDef& def = customers.def();
    // Column indices in a fixed order. The callback reads texts[0] to texts[5] by this order, so
    // both lists must change together.
    const int fields[] = {
        def.indexOf(QStringLiteral("Isim")),  def.indexOf(QStringLiteral("Tel1")),
        def.indexOf(QStringLiteral("Tel2")),  def.indexOf(QStringLiteral("DogumGunu")),
        def.indexOf(QStringLiteral("Ucret")), def.indexOf(QStringLiteral("Alinan"))};
    std::optional<MessageRecipient> found;
    QString unreadable;
    // Walks one row, this id's. When the id is not stored the callback never runs and found stays
    // empty.
    customers.store().forEachText(fields, std::span<const qint64>(&id, 1),
                                  [&](size_t, std::span<const std::string_view> texts) {
                                      MessageRecipient r;
                                      r.id = id;
                                      r.name = fromUtf8(texts[0]);
                                      r.tel1 = fromUtf8(texts[1]);
                                      r.tel2 = fromUtf8(texts[2]);
                                      r.birthday = fromUtf8(texts[3]);
                                      const std::optional<double> fee = storedAmount(texts[4]);
                                      const std::optional<double> received = storedAmount(texts[5]);
                                      // When an amount cannot be read, the first bad one is kept
                                      // for the error: the fee's text if it failed, else the
                                      // amount received. Otherwise, for example, a fee of 1500
                                      // with 1000 received gives a balance of 500.
                                      if (!fee || !received)
                                          unreadable = fromUtf8(fee ? texts[5] : texts[4]);
                                      else
                                          r.balance = *fee - *received;
                                      found = std::move(r);
                                  });
    // Either error throws before consent is read, so no half-read recipient is returned.
    if (!found)
        throw Error(QStringLiteral("Bu müşteri artık müşteriler arasında yok: başka bir kasada ya "
                                   "da başka bir programda silinmiş"));
    if (!unreadable.isNull())
        throw Error(QStringLiteral("%1 için kalan hesaplanamadı: %2 bir tutar değil")
                        .arg(quotedStr(found->name), quotedStr(unreadable)));
    // Consent comes from the store separately, after the row was read.
    found->consent = customers.store().consent(id);
    return *found;
}

QString MessageRecipient::text(Kind kind) const {
    // Settings are loaded on every call, so a changed template shows the next time a kind is
    // chosen.
    const Messages::MessageSettings settings = Messages::MessageSettings::load();
    // The four values go in as name, the balance formatted as currency, the birthday and the
    // shop's name.
    return Messages::fill(settings.templateFor(kind),
                          {name, formatCurrency(balance, activeFormat()), birthday, settings.shop});
}

// to_ is read in the initialiser, so a missing customer or an unreadable amount throws before any
// widget exists. number_ is built from to_, so to_ must be initialised first.
MessageWindow::MessageWindow(MainWindow* mainWindow, qint64 id, Kind kind)
    : QDialog(mainWindow), mainWindow_(mainWindow),
      to_(MessageRecipient::read(*mainWindow->customers(), id)),
      number_(Messages::mobileOf(to_.name, to_.tel1, to_.tel2)) {
    setObjectName(QStringLiteral("Mesaj1"));
    setWindowTitle(QStringLiteral("WhatsApp'tan Yaz: %1").arg(to_.name));
    const WindowScale s;
    setFont(s.windowFont());
    resize(s(460), s(300));
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* to = new QLabel(QStringLiteral("%1, +%2").arg(to_.name, number_), this);
    to->setObjectName(QStringLiteral("Label1"));
    to->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QStringLiteral("Kime:"), to);
    auto* consent = new QLabel(Messages::consentText(to_.consent), this);
    consent->setObjectName(QStringLiteral("Label2"));
    consent->setWordWrap(true);
    form->addRow(QStringLiteral("İzin:"), consent);
    kindBox_ = new QComboBox(this);
    kindBox_->setObjectName(QStringLiteral("ComboBox1"));
    kindBox_->setAccessibleName(QStringLiteral("Mesaj türü"));
    for (Kind k : kKinds)
        kindBox_->addItem(Messages::kindName(k), int(k));
    // Set before currentIndexChanged is connected, so the text is filled once, by the explicit
    // call below.
    kindBox_->setCurrentIndex(kindBox_->findData(int(kind)));
    form->addRow(QStringLiteral("Mesaj &türü:"), kindBox_);
    column->addLayout(form);
    textBox_ = new QPlainTextEdit(this);
    textBox_->setObjectName(QStringLiteral("Memo1"));
    textBox_->setAccessibleName(QStringLiteral("Mesaj"));
    textBox_->setTabChangesFocus(true);
    column->addWidget(textBox_, 1);

    auto* bottom = new QHBoxLayout;
    auto* note = new QLabel(QStringLiteral("Program mesajı kendisi göndermez: WhatsApp açılır, "
                                           "siz gönderirsiniz."),
                            this);
    note->setObjectName(QStringLiteral("Label3"));
    note->setWordWrap(true);
    whatsAppButton_ = new QPushButton(QStringLiteral("WhatsApp'ta Aç"), this);
    whatsAppButton_->setObjectName(QStringLiteral("Button1"));
    smsButton_ = new QPushButton(QStringLiteral("SMS Gönder"), this);
    smsButton_->setObjectName(QStringLiteral("Button2"));
    // SMS is offered only when a gateway is set; otherwise the button stays disabled and its
    // tooltip says where to set one.
    const bool gateway = Messages::MessageSettings::load().gateway.isSet();
    smsButton_->setEnabled(gateway);
    if (!gateway)
        smsButton_->setToolTip(QStringLiteral("SMS sağlayıcısı Ayarlar'da, \"Mesajlar…\" ile "
                                              "girilir."));
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("Button3"));
    column->addWidget(note);
    bottom->addStretch(1);
    bottom->addWidget(whatsAppButton_);
    bottom->addWidget(smsButton_);
    bottom->addWidget(close);
    column->addLayout(bottom);

    connect(kindBox_, &QComboBox::currentIndexChanged, this, &MessageWindow::kindChosen);
    connect(whatsAppButton_, &QPushButton::clicked, this, &MessageWindow::openWhatsApp);
    connect(smsButton_, &QPushButton::clicked, this, &MessageWindow::sendSms);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    textBox_->setPlainText(to_.text(kind));
    whatsAppButton_->setDefault(true);
    whatsAppButton_->setFocus();
}

Kind MessageWindow::kind() const {
    // Each item's data is the Kind's int value, as stored when the box was filled.
    return Kind(kindBox_->currentData().toInt());
}

void MessageWindow::kindChosen() {
    // Replaces whatever was typed in the text box with the new kind's template.
    textBox_->setPlainText(to_.text(kind()));
}

void MessageWindow::checkSendable() const {
    // Each check throws on failure, so both send methods stop before anything is opened or
    // recorded.
    Messages::checkConsent(kind(), to_.consent, to_.name);
    // As shown: a balance that rounds to 0,00 is none.
    const double cents = std::pow(10.0, activeFormat().currencyDecimals);
    if (kind() == Kind::DebtReminder && std::round(to_.balance * cents) <= 0)
        throw Error(QStringLiteral("%1 borçlu değil (kalan %2): borç hatırlatması gönderilmez")
                        .arg(quotedStr(to_.name), formatCurrency(to_.balance, activeFormat())));
    if (textBox_->toPlainText().trimmed().isEmpty())
        throw Error(QStringLiteral("Mesaj boş"));
}

void MessageWindow::openWhatsApp() {
    checkSendable();
    const QString text = textBox_->toPlainText().trimmed();
    // The message is recorded only after the link opened; a failed open throws first and nothing
    // is noted.
    if (!QDesktopServices::openUrl(Messages::whatsAppLink(number_, text)))
        throw Error(QStringLiteral("WhatsApp açılamadı: masaüstünde bağlantıları açan bir "
                                   "program (tarayıcı) yok"));
    mainWindow_->customers()->store().noteMessage(to_.id, Messages::kWhatsApp, text);
    done_ = QStringLiteral("%1 için WhatsApp açıldı.").arg(to_.name);
    accept();
}

void MessageWindow::sendSms() {
    checkSendable();
    const QString text = textBox_->toPlainText().trimmed();
    const Messages::SmsGateway gateway = Messages::MessageSettings::load().gateway;
    // Gateway and password are read at send time, so the gateway used is the one last saved, not
    // the one saved when the window opened.
    const Messages::SmsRequest request =
        Messages::smsRequest(gateway, Messages::loadSmsPassword(), number_, text);
    // If sending throws, the lines below are skipped: nothing is noted and done_ stays unchanged.
    const Messages::SmsAnswer answer = Messages::sendSms(gateway, request);
    mainWindow_->customers()->store().noteMessage(to_.id, Messages::kSms, text);
    // An empty answer from the provider is shown as "(boş)".
    done_ = QStringLiteral("%1 için SMS gönderildi; sağlayıcının yanıtı: %2")
                .arg(to_.name, answer.text.isEmpty() ? QStringLiteral("(boş)") : answer.text);
    Prompts::instance().message(this, QStringLiteral("SMS Gönder"), done_);
    accept();
}

ConsentWindow::ConsentWindow(MainWindow* mainWindow, qint64 id, const QString& name)
    : QDialog(mainWindow), mainWindow_(mainWindow), id_(id) {
    setObjectName(QStringLiteral("Izin1"));
    setWindowTitle(QStringLiteral("İleti İzni: %1").arg(name));
    const WindowScale s;
    setFont(s.windowFont());
    // Empty when the customer has no consent record. The box below is then unticked and the how
    // box keeps its first item.
    const std::optional<Outreach::Consent> now = mainWindow->customers()->store().consent(id);
    auto* column = new QVBoxLayout(this);
    auto* lead = new QLabel(QStringLiteral("Doğum günü kutlaması gibi ticari iletiler yalnızca "
                                           "izin veren müşteriye gönderilir (İYS). Borç "
                                           "hatırlatması izin istemez.\n\nŞu an: %1.")
                                .arg(Messages::consentText(now)),
                            this);
    lead->setObjectName(QStringLiteral("Label1"));
    lead->setWordWrap(true);
    column->addWidget(lead);
    givenBox_ = new QCheckBox(QStringLiteral("Ticari ileti almayı &kabul ediyor"), this);
    givenBox_->setObjectName(QStringLiteral("CheckBox1"));
    givenBox_->setChecked(now && now->given);
    column->addWidget(givenBox_);
    auto* form = new QFormLayout;
    howBox_ = new QComboBox(this);
    howBox_->setObjectName(QStringLiteral("ComboBox1"));
    howBox_->setAccessibleName(QStringLiteral("Nasıl alındı"));
    // Editable, so any wording can be kept; the items are only suggestions.
    howBox_->setEditable(true);
    howBox_->addItems({QStringLiteral("imzalı form"), QStringLiteral("dükkânda sözlü"),
                       QStringLiteral("telefonla"), QStringLiteral("SMS ile"),
                       QStringLiteral("internet sitesinden")});
    if (now && !now->how.isEmpty())
        howBox_->setCurrentText(now->how);
    form->addRow(QStringLiteral("&Nasıl alındı:"), howBox_);
    column->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Kaydet"), this);
    save->setObjectName(QStringLiteral("Button1"));
    save->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &ConsentWindow::saveConsent);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Width scaled from 380; height taken from the size hint once every widget is in the layout.
    resize(s(380), sizeHint().height());
}

void ConsentWindow::saveConsent() {
    // Stores the tick, the current time in UTC and the trimmed how text together as one consent
    // value.
    mainWindow_->customers()->store().setConsent(id_, {givenBox_->isChecked(),
                                                       QDateTime::currentDateTimeUtc(),
                                                       howBox_->currentText().trimmed()});
    accept();
}

} // namespace ravik
