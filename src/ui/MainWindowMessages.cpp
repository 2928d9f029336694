// Reaching the current customer: "WhatsApp'tan Yaz", and the customer's consent to commercial
// messages, shown on the card under the birthday.
#include "MainWindow.h"

#include "MessageWindow.h"
#include "NamedWidgets.h"
#include "WindowScale.h"
#include "controls/Prompts.h"
#include "data/DataLink.h"
#include "data/DataSource.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "text/Errors.h"

#include <QPushButton>

namespace ravik {

namespace {

// Shows the consent of each customer that becomes current.
class ConsentFollower : public DataLink {
public:
    explicit ConsentFollower(std::function<void()> changed) : changed_(std::move(changed)) {}
    void dataEvent(DataEvent event, Field*) override {
        if (event == DataEvent::DataSetChanged || event == DataEvent::Scrolled ||
            event == DataEvent::ActiveChanged)
            changed_();
    }

private:
    std::function<void()> changed_;
};

} // namespace

void MainWindow::buildMessageControls(QWidget* page, const WindowScale& s) {
    auto* write = named<QPushButton>(page, "WhatsApp1");
    write->setText(QStringLiteral("WhatsApp'tan Yaz"));
    write->setToolTip(QStringLiteral("Müşteriye WhatsApp'tan mesaj (Ctrl+Shift+W)"));
    s.place(write, 368, 214, 113, 23);
    connect(write, &QPushButton::clicked, this, &MainWindow::writeMessage);
    consentLabel_ = namedLabel(page, "Izin1", {}, s.windowFont());
    consentLabel_->setWordWrap(true);
    consentLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    s.place(consentLabel_, 368, 240, 113, 32);
    auto* consent = named<QPushButton>(page, "Izin2");
    consent->setText(QStringLiteral("İleti İzni…"));
    consent->setToolTip(QStringLiteral("Ticari ileti izni (Ctrl+Shift+E)"));
    s.place(consent, 368, 273, 113, 23);
    connect(consent, &QPushButton::clicked, this, &MainWindow::editConsent);
    for (QWidget* w : std::initializer_list<QWidget*>{write, consentLabel_, consent})
        growing_.add(w, {1, 0, 0.5, 0});
    // As the tool bar's, the buttons take no focus, so that Tab keeps to the customer's boxes:
    // each has a key of its own.
    for (QPushButton* b : {write, consent}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAccessibleDescription(
            QStringLiteral("Kısayol: %1")
                .arg(b == write ? QStringLiteral("Ctrl+Shift+W") : QStringLiteral("Ctrl+Shift+E")));
    }

    consentFollower_ = std::make_unique<ConsentFollower>([this] { showConsent(); });
    customerSource_->addLink(consentFollower_.get());
}

void MainWindow::showConsent() {
    if (!customers_->isActive() || customers_->isEmpty() ||
        customers_->state() == Dataset::State::Insert) {
        consentLabel_->clear();
        return;
    }
    const qint64 id = customers_->fieldByName(QStringLiteral("Id"))->value().toLongLong();
    // A read that fails is told where the consent would be; the card itself stays usable.
    try {
        consentLabel_->setText(Messages::consentText(customers_->store().consent(id)));
    } catch (const Error& e) {
        consentLabel_->setText(QStringLiteral("İleti izni okunamadı: %1").arg(e.message()));
    }
}

qint64 MainWindow::currentStoredId() {
    customers_->checkCurrentStored();
    // What is typed is stored first: the message is made from what is stored.
    customers_->checkBrowseMode();
    if (customers_->isEmpty())
        throw Error(QStringLiteral("Müşteri seçilmedi"));
    return customers_->fieldByName(QStringLiteral("Id"))->value().toLongLong();
}

void MainWindow::writeMessage() {
    const qint64 id = currentStoredId();
    // A customer who owes is most likely written about the debt.
    const double balance = customers_->fieldByName(QStringLiteral("Kalan"))->asFloat();
    MessageWindow window(this, id,
                         balance > 0 ? Messages::Kind::DebtReminder : Messages::Kind::Free);
    if (Prompts::instance().runModal(&window) == QDialog::Accepted)
        say(window.done());
}

void MainWindow::editConsent() {
    const qint64 id = currentStoredId();
    ConsentWindow window(this, id, customers_->fieldByName(QStringLiteral("Isim"))->asString());
    if (Prompts::instance().runModal(&window) == QDialog::Accepted) {
        showConsent();
        say(QStringLiteral("İleti izni kaydedildi."));
    }
}

} // namespace ravik
