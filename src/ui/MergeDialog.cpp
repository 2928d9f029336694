/*
 * Builds the merge dialog: one combo box per differing field, each item carrying a
 * MergedField::Take as its data, and a balance line under them. The caller's field vector is held
 * by reference, so it must outlive the dialog. choicesChanged recomputes the balance and the state
 * of Birleştir from the current items on every change. accept writes each box's choice back into
 * the matching field, so the caller reads the result from its own vector. Box i always belongs to
 * fields_[i].
 */
#include "MergeDialog.h"

#include "FieldCaptions.h"
#include "WindowScale.h"
#include "text/ActiveSettings.h"
#include "text/Conversions.h"

#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ravik {

namespace {

// A value as one short line.
QString shown(const QVariant& v) {
    // A picture is reported by its size rounded up to whole kilobytes: 1025 bytes gives (1025 +
    // 1023) / 1024 = 2 kB.
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("resim (%1 kB)").arg((v.toByteArray().size() + 1023) / 1024);
    if (v.typeId() == QMetaType::QDate)
        return dateToStr(v.toDate(), activeFormat());
    if (v.typeId() == QMetaType::Double)
        return formatCurrency(v.toDouble(), activeFormat());
    // Other values are squeezed to single spaces. A null or blank one reads "(boş)", and anything
    // over 40 characters is cut to 39 plus an ellipsis, so the item is 40 long.
    QString text = v.toString().simplified();
    if (v.isNull() || text.isEmpty())
        return QStringLiteral("(boş)");
    if (text.size() > 40)
        text = text.left(39) + QStringLiteral("…");
    return text;
}

} // namespace

MergeDialog::MergeDialog(const QString& kept, const QString& other,
                         std::vector<MergedField>& fields, std::pair<QVariant, QVariant> keptMoney,
                         QWidget* parent)
    : QDialog(parent), fields_(fields), keptMoney_(std::move(keptMoney)) {
    using Take = MergedField::Take;
    setObjectName(QStringLiteral("Birlestir1"));
    setWindowTitle(QStringLiteral("Birleştir: %1").arg(kept));
    const WindowScale s;
    setFont(s.windowFont());
    resize(s(560), s(380));
    auto* column = new QVBoxLayout(this);
    auto* lead = new QLabel(
        fields.empty()
            ? QStringLiteral(
                  "%1 ile %2 kartlarının bilgileri aynı. %1 kalır, %2 Silinenler'e konur.")
                  .arg(quotedStr(kept), quotedStr(other))
            : QStringLiteral(
                  "%1 kartı %2 kartıyla birleşir: %1 kalır, %2 Silinenler'e konur. Farklı olan "
                  "bilgilerden hangisinin kalacağını seçin.")
                  .arg(quotedStr(kept), quotedStr(other)),
        this);
    lead->setObjectName(QStringLiteral("Label1"));
    lead->setWordWrap(true);
    column->addWidget(lead);

    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* inside = new QWidget(area);
    auto* form = new QFormLayout(inside);
    for (const MergedField& f : fields) {
        auto* choice = new QComboBox(inside);
        choice->setObjectName(f.name);
        choice->setAccessibleName(fieldCaption(f.name));
        // For the sum item, a copy of the field with that take is asked for its value, so the
        // label shows the total that take would give.
        for (Take t : f.offered) {
            MergedField as = f;
            as.take = t;
            const QString text =
                t == Take::Kept    ? QStringLiteral("Bu kart: %1").arg(shown(f.kept))
                : t == Take::Other ? QStringLiteral("Öteki: %1").arg(shown(f.other))
                : t == Take::Both  ? QStringLiteral("İkisi birden")
                                   : QStringLiteral("Toplam: %1").arg(shown(as.value()));
            choice->addItem(text, int(t));
        }
        // A field that must be chosen starts on a placeholder whose data is -1. choicesChanged
        // counts it as unchosen and keeps Birleştir disabled until a real item is picked.
        if (f.mustChoose) {
            choice->insertItem(0, QStringLiteral("Seçin: hangisi kalsın?"), -1);
            choice->setCurrentIndex(0);
        } else {
            choice->setCurrentIndex(int(f.offered.indexOf(f.take)));
        }
        form->addRow(fieldCaption(f.name) + QLatin1Char(':'), choice);
        choices_ << choice;
        // Connected after the starting index is set, so building the box raises no change; the
        // explicit call below computes the first balance.
        connect(choice, &QComboBox::currentIndexChanged, this, &MergeDialog::choicesChanged);
    }
    area->setWidget(inside);
    column->addWidget(area, 1);
    balance_ = new QLabel(this);
    balance_->setObjectName(QStringLiteral("Label2"));
    column->addWidget(balance_);

    auto* buttons = new QDialogButtonBox(this);
    go_ = buttons->addButton(QStringLiteral("Birleştir"), QDialogButtonBox::AcceptRole);
    go_->setObjectName(QStringLiteral("Button1"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Vazgeç"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Button2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &MergeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    choicesChanged();
    if (!choices_.isEmpty())
        choices_.first()->setFocus();
}

void MergeDialog::choicesChanged() {
    // Starts from the kept card's fee and amount received, and replaces either with the chosen
    // value when Ucret or Alinan is among the differing fields.
    QVariant fee = keptMoney_.first, received = keptMoney_.second;
    bool chosen = true;
    for (qsizetype i = 0; i < choices_.size(); ++i) {
        const int take = choices_[i]->currentData().toInt();
        if (take < 0) {
            chosen = false;
            continue;
        }
        // A copy, so the caller's field is untouched until accept.
        MergedField f = fields_[size_t(i)];
        f.take = MergedField::Take(take);
        if (f.name == QLatin1String("Ucret"))
            fee = f.value();
        else if (f.name == QLatin1String("Alinan"))
            received = f.value();
    }
    go_->setEnabled(chosen);
    bool feeNumber = fee.isNull(), receivedNumber = received.isNull();
    const double rest = fee.toDouble(&feeNumber) - received.toDouble(&receivedNumber);
    balance_->setText(
        !chosen ? QStringLiteral("Kalan: ücret ve alınan seçilince görünür.")
        : (fee.isNull() || feeNumber) && (received.isNull() || receivedNumber)
            ? QStringLiteral("Birleşen kartta kalan: %1").arg(formatCurrency(rest, activeFormat()))
            : QStringLiteral("Birleşen kartta kalan: bilinmiyor (tutar yerine yazı var)"));
}

void MergeDialog::accept() {
    // Writes back by position, which relies on choices_ having been filled in the order of
    // fields_.
    for (qsizetype i = 0; i < choices_.size(); ++i)
        fields_[size_t(i)].take = MergedField::Take(choices_[i]->currentData().toInt());
    QDialog::accept();
}

} // namespace ravik
