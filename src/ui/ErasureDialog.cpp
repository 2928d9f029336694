/*
 * Asks once more before a customer is erased for good. It names the customer and number, offers a
 * reason from Trash::erasureReasons in a combo box, and has "Kalıcı Sil" and "Vazgeç" buttons.
 * Only a click on "Kalıcı Sil" accepts the dialog. The caller reads reason() after it returns.
 */
#include "ErasureDialog.h"

#include "WindowScale.h"
#include "data/Trash.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravik {

ErasureDialog::ErasureDialog(QWidget* parent, const QString& name, qint64 id) : QDialog(parent) {
    setObjectName(QStringLiteral("KaliciSil1"));
    setWindowTitle(QStringLiteral("Kalıcı Sil"));
    const WindowScale s;
    setFont(s.windowFont());
    auto* column = new QVBoxLayout(this);
    auto* what = new QLabel(
        QStringLiteral("“%1” (numarası %2) kalıcı olarak silinecek: kartı, resmi, geçmişi ve "
                       "Silinenler'deki kaydı. Bu geri alınamaz.\n\nSilme kaydında yalnız "
                       "müşterinin numarası, tarih, kasa ve sebep kalır.")
            .arg(name)
            .arg(id),
        this);
    what->setObjectName(QStringLiteral("Label1"));
    what->setWordWrap(true);
    what->setMinimumWidth(s(380));
    column->addWidget(what);
    auto* form = new QFormLayout;
    reason_ = new QComboBox(this);
    reason_->setObjectName(QStringLiteral("ComboBox1"));
    reason_->addItems(Trash::erasureReasons());
    form->addRow(QStringLiteral("&Sebep:"), reason_);
    column->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* erase =
        buttons->addButton(QStringLiteral("Kalıcı Sil"), QDialogButtonBox::DestructiveRole);
    erase->setObjectName(QStringLiteral("Button1"));
    // With no auto-default, Enter goes to the default "Vazgeç" even while this button has focus.
    erase->setAutoDefault(false);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Vazgeç"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Button2"));
    cancel->setDefault(true);
    // QDialogButtonBox does not send `accepted` for DestructiveRole, so the click is wired to
    // accept directly.
    connect(erase, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    // Focus starts on "Vazgeç", so Space also cancels.
    cancel->setFocus();
}

QString ErasureDialog::reason() const {
    return reason_->currentText();
}

} // namespace ravik
