/*
 * Builds the message settings dialog from the stored MessageSettings. One page holds the shop's
 * name and three message templates; the other holds the SMS gateway's request. The boxes are
 * filled once from the loaded settings, and choosing a preset overwrites only the request boxes.
 * Kaydet builds a fresh MessageSettings from every box, saves it, stores the password only when
 * one was typed, then accepts; Vazgeç writes nothing.
 */
#include "MessageSettingsWindow.h"

#include "WindowScale.h"
#include "messages/MessageSettings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ravik {

namespace {

// Creates a widget under `parent` with the given object and accessible names. Plain-text boxes
// move focus on Tab instead of inserting a tab, so the form can be walked by keyboard.
template <typename T> T* named(QWidget* parent, const char* name, const QString& accessible) {
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    w->setAccessibleName(accessible);
    if constexpr (std::is_same_v<T, QPlainTextEdit>)
        w->setTabChangesFocus(true);
    return w;
}

} // namespace

MessageSettingsWindow::MessageSettingsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MesajAyar1"));
    setWindowTitle(QStringLiteral("Mesaj Ayarları"));
    const WindowScale s;
    setFont(s.windowFont());
    resize(s(520), s(440));
    // Loaded once; the boxes hold their own copies from here on, and nothing is written back until
    // Kaydet.
    const Messages::MessageSettings kept = Messages::MessageSettings::load();
    auto* column = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("PageControl1"));
    column->addWidget(tabs, 1);

    auto* texts = new QWidget;
    auto* textForm = new QFormLayout(texts);
    shopBox_ = named<QLineEdit>(texts, "Edit1", QStringLiteral("Dükkânın adı"));
    shopBox_->setText(kept.shop);
    textForm->addRow(QStringLiteral("&Dükkânın adı:"), shopBox_);
    greetingBox_ = named<QPlainTextEdit>(texts, "Memo1", QStringLiteral("Doğum günü kutlaması"));
    greetingBox_->setPlainText(kept.greeting);
    textForm->addRow(QStringLiteral("Doğum günü\nkutlaması:"), greetingBox_);
    debtBox_ = named<QPlainTextEdit>(texts, "Memo2", QStringLiteral("Borç hatırlatması"));
    debtBox_->setPlainText(kept.debtReminder);
    textForm->addRow(QStringLiteral("Borç\nhatırlatması:"), debtBox_);
    freeBox_ = named<QPlainTextEdit>(texts, "Memo3", QStringLiteral("Serbest metin"));
    freeBox_->setPlainText(kept.free);
    textForm->addRow(QStringLiteral("Serbest metin:"), freeBox_);
    auto* hint = new QLabel(QStringLiteral("Yer tutucular: {ad} müşterinin adı, {kalan} kalan "
                                           "borcu, {dogumgunu} doğum günü, {dukkan} dükkânın "
                                           "adı."),
                            texts);
    hint->setObjectName(QStringLiteral("Label1"));
    hint->setWordWrap(true);
    textForm->addRow(hint);
    tabs->addTab(texts, QStringLiteral("Şablonlar"));

    auto* sms = new QWidget;
    auto* smsForm = new QFormLayout(sms);
    presetBox_ = named<QComboBox>(sms, "ComboBox1", QStringLiteral("Sağlayıcı"));
    // The first choice sends no SMS at all: the gateway is not set.
    presetBox_->addItem(QStringLiteral("SMS yok"));
    // Presets follow the "SMS yok" item, so preset i sits at index i + 1; presetChosen relies on
    // this offset.
    for (const Messages::SmsGateway& g : Messages::smsPresets())
        presetBox_->addItem(g.name);
    // A saved gateway whose name is not in the list makes findText give -1, which falls back to
    // index 0 while the boxes below still show its saved request.
    presetBox_->setCurrentIndex(
        kept.gateway.isSet() ? std::max(0, presetBox_->findText(kept.gateway.name)) : 0);
    smsForm->addRow(QStringLiteral("&Sağlayıcı:"), presetBox_);
    urlBox_ = named<QLineEdit>(sms, "Edit2", QStringLiteral("Adres"));
    urlBox_->setText(kept.gateway.url);
    smsForm->addRow(QStringLiteral("&Adres:"), urlBox_);
    methodBox_ = named<QComboBox>(sms, "ComboBox2", QStringLiteral("Yöntem"));
    methodBox_->addItems({QStringLiteral("GET"), QStringLiteral("POST")});
    // Upper-cased so that a saved "post" matches the "POST" item. A method that is neither leaves
    // the box on GET, its first item.
    methodBox_->setCurrentText(kept.gateway.method.toUpper());
    smsForm->addRow(QStringLiteral("&Yöntem:"), methodBox_);
    typeBox_ = named<QLineEdit>(sms, "Edit3", QStringLiteral("İçerik türü"));
    typeBox_->setText(kept.gateway.contentType);
    smsForm->addRow(QStringLiteral("İçerik &türü:"), typeBox_);
    bodyBox_ = named<QPlainTextEdit>(sms, "Memo4", QStringLiteral("Gövde"));
    bodyBox_->setPlainText(kept.gateway.body);
    smsForm->addRow(QStringLiteral("&Gövde (POST):"), bodyBox_);
    userBox_ = named<QLineEdit>(sms, "Edit4", QStringLiteral("Kullanıcı"));
    userBox_->setText(kept.gateway.user);
    smsForm->addRow(QStringLiteral("&Kullanıcı:"), userBox_);
    passwordBox_ = named<QLineEdit>(sms, "Edit5", QStringLiteral("Parola"));
    // The saved password is never loaded into this box. It starts empty, and saveSettings leaves
    // the stored password alone unless something is typed.
    passwordBox_->setEchoMode(QLineEdit::Password);
    passwordBox_->setPlaceholderText(QStringLiteral("değiştirmek için yazın"));
    smsForm->addRow(QStringLiteral("&Parola:"), passwordBox_);
    senderBox_ = named<QLineEdit>(sms, "Edit6", QStringLiteral("Başlık"));
    senderBox_->setText(kept.gateway.sender);
    smsForm->addRow(QStringLiteral("&Başlık:"), senderBox_);
    successBox_ = named<QLineEdit>(sms, "Edit7", QStringLiteral("Başarı kalıbı"));
    successBox_->setText(kept.gateway.success);
    smsForm->addRow(QStringLiteral("Başarı &kalıbı:"), successBox_);
    auto* smsHint = new QLabel(QStringLiteral("Yer tutucular: {numara}, {mesaj}, {baslik}, "
                                              "{kullanici}, {sifre}. Hazır ayarları "
                                              "sağlayıcınızın belgesiyle karşılaştırın. Parola "
                                              "yalnızca sizin okuyabildiğiniz bir dosyada "
                                              "saklanır."),
                               sms);
    smsHint->setObjectName(QStringLiteral("Label2"));
    smsHint->setWordWrap(true);
    smsForm->addRow(smsHint);
    tabs->addTab(sms, QStringLiteral("SMS"));

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Kaydet"), this);
    save->setObjectName(QStringLiteral("Button1"));
    auto* cancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    // activated fires only when the user picks an item, not on the setCurrentIndex above, so
    // opening the dialog does not overwrite the saved request with a preset's.
    connect(presetBox_, &QComboBox::activated, this, &MessageSettingsWindow::presetChosen);
    connect(save, &QPushButton::clicked, this, &MessageSettingsWindow::saveSettings);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void MessageSettingsWindow::presetChosen() {
    // Index 0, "SMS yok", asks for position -1, which lies before every preset. User, password and
    // sender are not touched, so the account stays as typed.
    const Messages::SmsGateway g = Messages::smsPresets().value(presetBox_->currentIndex() - 1);
    urlBox_->setText(g.url);
    methodBox_->setCurrentText(g.method);
    typeBox_->setText(g.contentType);
    bodyBox_->setPlainText(g.body);
    successBox_->setText(g.success);
}

void MessageSettingsWindow::saveSettings() {
    // A new object built from the boxes alone. Single-line values are trimmed, template and body
    // texts are kept exactly, and the name is the preset box's text, "SMS yok" included.
    Messages::MessageSettings m;
    m.shop = shopBox_->text().trimmed();
    m.greeting = greetingBox_->toPlainText();
    m.debtReminder = debtBox_->toPlainText();
    m.free = freeBox_->toPlainText();
    m.gateway.name = presetBox_->currentText();
    m.gateway.url = urlBox_->text().trimmed();
    m.gateway.method = methodBox_->currentText();
    m.gateway.contentType = typeBox_->text().trimmed();
    m.gateway.body = bodyBox_->toPlainText();
    m.gateway.user = userBox_->text().trimmed();
    m.gateway.sender = senderBox_->text().trimmed();
    m.gateway.success = successBox_->text().trimmed();
    m.save();
    // An empty box keeps the stored password; only a typed one replaces it.
    if (!passwordBox_->text().isEmpty())
        Messages::saveSmsPassword(passwordBox_->text());
    // Reached only when the writes above return normally; an exception from them skips accept.
    accept();
}

} // namespace ravik
