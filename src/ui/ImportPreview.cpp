/*
 * Shows an import plan before anything is written and lets the user change what each column of a
 * table is taken for. The constructor builds the contact list, a column page when the plan has
 * headings, and the checkbox and buttons; showPlan fills them from plan_ and decides whether "İçe
 * Aktar" may be pressed. Changing a column's combo box runs columnsChanged, which asks replan_ for
 * a new plan and calls showPlan again. A failed replan leaves plan_ as it was and shows the reason
 * in problem_, which keeps the import disabled.
 */
#include "ImportPreview.h"

#include "WindowScale.h"
#include "contacts/CsvContacts.h"
#include "controls/ReadOnlyTable.h"
#include "data/Store.h"
#include "data/TableDef.h"
#include "text/Errors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ravik {

ImportPreview::ImportPreview(const QString& fileName, ImportPlan plan, Replan replan,
                             QWidget* parent)
    : QDialog(parent), plan_(std::move(plan)), replan_(std::move(replan)) {
    setObjectName(QStringLiteral("IceAktar1"));
    setWindowTitle(QStringLiteral("İçe Aktar: %1").arg(fileName));
    const WindowScale s;
    setFont(s.windowFont());
    resize(s(640), s(420));
    auto* column = new QVBoxLayout(this);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("Label1"));
    summary_->setWordWrap(true);
    column->addWidget(summary_);

    auto* pages = new QTabWidget(this);
    list_ =
        readOnlyTable(pages, QStringLiteral("ListView1"), QStringLiteral("İçe aktarılacak kişiler"),
                      {QStringLiteral("Durum"), QStringLiteral("Yeri"), QStringLiteral("İsim"),
                       QStringLiteral("Açıklama")});
    pages->addTab(list_, QStringLiteral("Kişiler"));
    // A table's columns: what each is taken for, to mend a heading read wrongly.
    if (!plan_.headings.isEmpty()) {
        columns_ = readOnlyTable(pages, QStringLiteral("ListView2"), QStringLiteral("Sütunlar"),
                                 {QStringLiteral("Sütun"), QStringLiteral("Ne olarak alınır")});
        columns_->setRowCount(int(plan_.headings.size()));
        for (int r = 0; r < int(plan_.headings.size()); ++r) {
            columns_->setItem(r, 0, new QTableWidgetItem(plan_.headings[r]));
            auto* meaning = new QComboBox(columns_);
            meaning->setAccessibleName(plan_.headings[r]);
            // A heading with no meaning in plan_.columns, e.g. the fifth of five headings when
            // only four meanings came, starts as None.
            const ColumnMeaning now =
                size_t(r) < plan_.columns.size() ? plan_.columns[size_t(r)] : ColumnMeaning::None;
            for (ColumnMeaning m : offeredMeanings())
                meaning->addItem(meaningName(m), int(m));
            // A meaning of the program's own export that is not offered stays as it was.
            if (meaning->findData(int(now)) < 0)
                meaning->addItem(meaningName(now), int(now));
            meaning->setCurrentIndex(meaning->findData(int(now)));
            // Connected only after the current index is set, so filling the box does not start a
            // replan.
            connect(meaning, &QComboBox::currentIndexChanged, this, &ImportPreview::columnsChanged);
            columns_->setCellWidget(r, 1, meaning);
        }
        columns_->resizeColumnToContents(0);
        pages->addTab(columns_, QStringLiteral("Sütunlar"));
    }
    column->addWidget(pages, 1);

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("Label2"));
    problem_->setWordWrap(true);
    column->addWidget(problem_);

    withKnown_ = new QCheckBox(
        QStringLiteral("Kayıtlı bir müşteriye benzeyenleri de ayrı müşteri olarak ekle"), this);
    withKnown_->setObjectName(QStringLiteral("CheckBox1"));
    column->addWidget(withKnown_);

    auto* buttons = new QDialogButtonBox(this);
    go_ = buttons->addButton(QStringLiteral("İçe Aktar"), QDialogButtonBox::AcceptRole);
    go_->setObjectName(QStringLiteral("Button1"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Vazgeç"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Button2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Ticking the box can make the look-alikes the only thing to add, so the buttons are worked
    // out again.
    connect(withKnown_, &QCheckBox::toggled, this, &ImportPreview::showPlan);
    column->addWidget(buttons);
    showPlan();
    list_->setFocus();
}

void ImportPreview::showPlan() {
    using Kind = ImportPlan::Kind;
    // The counts come from plan_.count for each kind, e.g. 10 contacts: 6 new, 3 known, 1 skipped.
    summary_->setText(QStringLiteral("%1 dosyasında %2 kişi var: %3 yeni, %4 kayıtlı bir "
                                     "müşteriye benziyor, %5 alınamıyor.")
                          .arg(plan_.kind)
                          .arg(plan_.entries.size())
                          .arg(plan_.count(Kind::New))
                          .arg(plan_.count(Kind::Known))
                          .arg(plan_.count(Kind::Skipped)));
    // Each call resets the row count and replaces every cell, so a new plan with fewer contacts
    // leaves no old rows behind.
    list_->setRowCount(int(plan_.entries.size()));
    for (int r = 0; r < int(plan_.entries.size()); ++r) {
        const ImportPlan::Entry& e = plan_.entries[size_t(r)];
        QStringList notes;
        // The reason comes first, then the contact's remarks, all joined with "; ".
        if (!e.why.isEmpty())
            notes << e.why;
        notes += e.contact.remarks;
        const QString state = e.kind == Kind::New     ? QStringLiteral("Yeni")
                              : e.kind == Kind::Known ? QStringLiteral("Benziyor")
                                                      : QStringLiteral("Alınmayacak");
        const QStringList cells{state, e.contact.where, e.contact.name,
                                notes.join(QStringLiteral("; "))};
        for (int c = 0; c < cells.size(); ++c)
            list_->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    list_->resizeColumnsToContents();
    // With no look-alikes the checkbox is disabled, though its checked state stays; with 0 new and
    // 2 known, "İçe Aktar" is enabled only once the box is ticked.
    withKnown_->setEnabled(plan_.count(Kind::Known) > 0);
    // Adding nothing is no import: a problem with the columns is mended first.
    go_->setEnabled(
        problem_->text().isEmpty() &&
        (plan_.count(Kind::New) > 0 || (withKnown_->isChecked() && plan_.count(Kind::Known) > 0)));
}

void ImportPreview::columnsChanged() {
    // Rows are read in table order, so the vector's index matches the heading's index in
    // plan_.headings.
    std::vector<ColumnMeaning> chosen;
    for (int r = 0; r < columns_->rowCount(); ++r)
        chosen.push_back(ColumnMeaning(
            static_cast<QComboBox*>(columns_->cellWidget(r, 1))->currentData().toInt()));
    try {
        // If replan_ throws an Error, plan_ is not assigned and keeps the last plan that read;
        // other exceptions are not caught here.
        plan_ = replan_(chosen);
        problem_->clear();
    } catch (const Error& e) {
        // The list stays as it was read; nothing can be imported until the columns read.
        problem_->setText(QStringLiteral("Bu sütunlarla okunamıyor: %1").arg(e.message()));
    }
    // Runs in both cases, so a problem set above disables "İçe Aktar" and a cleared one lets it be
    // enabled again.
    showPlan();
}

bool ImportPreview::withKnown() const {
    return withKnown_->isChecked();
}

} // namespace ravik
