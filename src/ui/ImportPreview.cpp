#include "ImportPreview.h"

#include "WindowScale.h"
#include "data/Store.h"
#include "data/TableDef.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ravik {

ImportPreview::ImportPreview(const QString& fileName, const ImportPlan& plan, QWidget* parent)
    : QDialog(parent) {
    using Kind = ImportPlan::Kind;
    setObjectName(QStringLiteral("IceAktar1"));
    setWindowTitle(QStringLiteral("İçe Aktar: %1").arg(fileName));
    const WindowScale s;
    setFont(s.windowFont());
    resize(s(640), s(420));
    auto* column = new QVBoxLayout(this);

    auto* summary = new QLabel(
        QStringLiteral("%1 dosyasında %2 kişi var: %3 yeni, %4 kayıtlı bir müşteriye benziyor, "
                       "%5 alınamıyor.")
            .arg(plan.kind)
            .arg(plan.entries.size())
            .arg(plan.count(Kind::New))
            .arg(plan.count(Kind::Known))
            .arg(plan.count(Kind::Skipped)),
        this);
    summary->setObjectName(QStringLiteral("Label1"));
    summary->setWordWrap(true);
    column->addWidget(summary);

    auto* list = new QTableWidget(int(plan.entries.size()), 4, this);
    list->setObjectName(QStringLiteral("ListView1"));
    list->setAccessibleName(QStringLiteral("İçe aktarılacak kişiler"));
    list->setHorizontalHeaderLabels({QStringLiteral("Durum"), QStringLiteral("Yeri"),
                                     QStringLiteral("İsim"), QStringLiteral("Açıklama")});
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setTabKeyNavigation(false);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    const TableDef& def = customerTableDef();
    for (int r = 0; r < int(plan.entries.size()); ++r) {
        const ImportPlan::Entry& e = plan.entries[size_t(r)];
        QStringList notes;
        if (!e.why.isEmpty())
            notes << e.why;
        QStringList remarks = e.contact.remarks;
        cardRow(e.contact, def, remarks); // what the card cannot hold as told, said now
        notes += remarks;
        const QString state = e.kind == Kind::New     ? QStringLiteral("Yeni")
                              : e.kind == Kind::Known ? QStringLiteral("Benziyor")
                                                      : QStringLiteral("Alınmayacak");
        const QStringList cells{state, e.contact.where, e.contact.name,
                                notes.join(QStringLiteral("; "))};
        for (int c = 0; c < cells.size(); ++c)
            list->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    list->resizeColumnsToContents();
    column->addWidget(list, 1);
    if (!plan.leftOut.isEmpty()) {
        auto* leftOut = new QLabel(
            QStringLiteral("Okunmayan sütunlar: %1").arg(plan.leftOut.join(QStringLiteral(", "))),
            this);
        leftOut->setObjectName(QStringLiteral("Label2"));
        leftOut->setWordWrap(true);
        column->addWidget(leftOut);
    }

    withKnown_ = new QCheckBox(
        QStringLiteral("Kayıtlı bir müşteriye benzeyenleri de ayrı müşteri olarak ekle"), this);
    withKnown_->setObjectName(QStringLiteral("CheckBox1"));
    withKnown_->setEnabled(plan.count(Kind::Known) > 0);
    column->addWidget(withKnown_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* go = buttons->addButton(QStringLiteral("İçe Aktar"), QDialogButtonBox::AcceptRole);
    go->setObjectName(QStringLiteral("Button1"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Vazgeç"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Button2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Adding nothing new is no reason to press on: the list is read first.
    const bool anyNew = plan.count(Kind::New) > 0;
    connect(withKnown_, &QCheckBox::toggled, go,
            [go, anyNew](bool on) { go->setEnabled(anyNew || on); });
    go->setEnabled(anyNew);
    column->addWidget(buttons);
    list->setFocus();
}

bool ImportPreview::withKnown() const {
    return withKnown_->isChecked();
}

} // namespace ravik
