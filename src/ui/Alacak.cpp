/*
 * A dialog that lists the customers whose fee and received amounts leave a nonzero balance, the
 * largest balance first, with totals in a footer line. fill reads the amount, date and telephone
 * columns of the menu's Table1 in chunks, builds a Debt for each customer with a balance, and
 * swaps the result into entries_. DebtsModel reads entries_ by reference, so each swap must be
 * followed by a model reset. Choosing a row (double click, Git or Return) moves the table to that
 * customer and accepts the dialog; Yazdır prints the same rows and footer through PrintedPages.
 * The constructor sets the global Alacak1 to the dialog and the destructor clears it.
 */
#include "Alacak.h"

#include "Menu.h"
#include "PrintedPages.h"
#include "Printing.h"
#include "WindowScale.h"
#include "controls/Prompts.h"
#include "data/Dataset.h"
#include "text/ActiveSettings.h"
#include "text/Conversions.h"
#include "text/Errors.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ravik {

namespace {

// Records read from storage at once.
constexpr int kChunk = 4096;

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// An amount as SQLite hands it over as text: empty is 0; anything but a plain number (a text
// another program stored in a money column) is no amount.
std::optional<double> amountOf(std::string_view text) {
    // Only spaces are trimmed, so " 12.5 " reads as 12.5; the decimal point is the C one, since
    // from_chars ignores the locale.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // An empty column counts as no money, not as an unreadable amount.
    if (text.empty())
        return 0.0;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing text such as "12abc", or a text that from_chars reads as NaN or infinity, makes the
    // amount unreadable, and fill counts the customer in unreadable.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString money(double value) {
    return formatCurrency(value, activeFormat());
}

QString dateText(QDate date) {
    return date.isValid() ? dateToStr(date, activeFormat()) : QString();
}

// These six titles fix the column indices that cellsOf, isAmountColumn, the constructor's widths
// and pages() rely on.
const QStringList& headings() {
    static const QStringList titles{QStringLiteral("İsim"),   QStringLiteral("Telefon"),
                                    QStringLiteral("Ücret"),  QStringLiteral("Alınan"),
                                    QStringLiteral("Kalan"),  QStringLiteral("Son İşlem")};
    return titles;
}

// Amounts and the date are formatted with the active settings each time this is called.
QStringList cellsOf(const Debt& d) {
    return {d.name,           d.telephone,          money(d.fee),
            money(d.received), money(d.balance), dateText(d.lastWork)};
}

// The Ücret, Alınan and Kalan columns, which are right-aligned.
bool isAmountColumn(int column) {
    return column >= 2 && column <= 4;
}

} // namespace

// A read-only table model over the dialog's entries_. It holds a reference, not a copy, so the
// vector must outlive the model, and reset() must follow every change to it.
class DebtsModel : public QAbstractTableModel {
public:
    explicit DebtsModel(const std::vector<Debt>& entries, QObject* parent)
        : QAbstractTableModel(parent), entries_(entries) {}

    // An empty reset pair: the rows have already changed in entries_, and views must drop every
    // index they hold.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    // A flat table, so a valid parent has no children.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(entries_.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(headings().size());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= headings().size())
            return {};
        return headings()[section];
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || size_t(index.row()) >= entries_.size())
            return {};
        if (role == Qt::TextAlignmentRole && isAmountColumn(index.column()))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        // All six cells are formatted on each call; value() gives an empty string for a column
        // outside the list.
        return cellsOf(entries_[size_t(index.row())]).value(index.column());
    }

private:
    const std::vector<Debt>& entries_;
};

TAlacak1::TAlacak1(TMenu1* menu) : menu_(menu) {
    setObjectName(QStringLiteral("Alacak1"));
    setWindowTitle(QStringLiteral("Alacaklar"));
    // With CustomizeWindowHint, only the title and the close button are shown.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    const WindowScale s;
    setFont(s.windowFont());
    resize(s(660), s(420));

    auto* column = new QVBoxLayout(this);
    ListView1 = new QTableView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("Alacaklar"));
    // The model refers to entries_, so fill() only has to swap that vector and reset the model.
    model_ = new DebtsModel(entries_, this);
    ListView1->setModel(model_);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setTabKeyNavigation(false);
    ListView1->setWordWrap(false);
    ListView1->verticalHeader()->hide();
    // Row height is the font height plus a scaled margin.
    ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + s(6));
    QHeaderView* header = ListView1->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // Column 0 stretches, so its entry here is only a placeholder.
    const int widths[] = {0, s(110), s(86), s(86), s(86), s(76)};
    for (int c = 1; c < 6; ++c)
        ListView1->setColumnWidth(c, widths[c]);
    column->addWidget(ListView1, 1);

    auto* bottom = new QHBoxLayout;
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Button1 = new QPushButton(QStringLiteral("Git"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button3 = new QPushButton(QStringLiteral("Yazdır"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setToolTip(QStringLiteral("Listeyi yazdır (%1)")
                            .arg(QKeySequence(QKeySequence::Print)
                                     .toString(QKeySequence::NativeText)));
    Button2 = new QPushButton(QStringLiteral("Kapat"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Return is handled by keyPressEvent.
    for (QPushButton* b : {Button1, Button3, Button2})
        b->setAutoDefault(false);
    bottom->addWidget(Label2, 1);
    bottom->addWidget(Button1);
    bottom->addWidget(Button3);
    bottom->addWidget(Button2);
    column->addLayout(bottom);

    // Double click and Git share one handler, which works from the current row.
    connect(ListView1, &QTableView::doubleClicked, this, &TAlacak1::ListView1DblClick);
    connect(Button1, &QPushButton::clicked, this, &TAlacak1::ListView1DblClick);
    connect(Button3, &QPushButton::clicked, this, &TAlacak1::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    Alacak1 = this;
}

TAlacak1::~TAlacak1() {
    Alacak1 = nullptr;
}

// The list is rebuilt every time the dialog is shown, so it reflects the table as it stands.
void TAlacak1::showList() {
    fill();
    ListView1->setFocus();
    Prompts::instance().runModal(this);
}

void TAlacak1::fill() {
    Dataset* t = menu_->Table1;
    // What is being typed counts: a pending edit is stored first.
    t->checkBrowseMode();
    const TableDef& def = t->def();
    const int fields[] = {def.indexOf(QStringLiteral("Ucret")),
                          def.indexOf(QStringLiteral("Alinan")),
                          def.indexOf(QStringLiteral("IslemTarihi")),
                          def.indexOf(QStringLiteral("Tel1")), def.indexOf(QStringLiteral("Tel2"))};
    // 10 to the power of currencyDecimals, for example 100 for two decimals, so balances round the
    // way they are shown.
    const double cents = std::pow(10.0, activeFormat().currencyDecimals);

    std::vector<Debt> found;
    DebtTotals totals;
    const int count = t->recordCount();
    // Reads kChunk records per call until recordCount is covered.
    for (int pos = 0; pos < count; pos += kChunk) {
        // One pass reads the amounts; only a customer with a balance makes strings.
        t->forEachViewText(fields, pos, kChunk,
                           [&](size_t k, std::span<const std::string_view> texts) {
                               // The texts follow the order of fields: 0 is Ucret, 1 Alinan, 2
                               // IslemTarihi, 3 Tel1 and 4 Tel2.
                               const std::optional<double> fee = amountOf(texts[0]);
                               const std::optional<double> received = amountOf(texts[1]);
                               if (!fee || !received) {
                                   ++totals.unreadable;
                                   return;
                               }
                               // As shown: a balance that rounds to 0,00 is none.
                               const double balance = std::round((*fee - *received) * cents) / cents;
                               if (balance == 0)
                                   return;
                               Debt d;
                               d.id = t->viewId(pos + int(k));
                               d.name = t->viewName(pos + int(k));
                               // Tel1 when it is filled, otherwise Tel2.
                               d.telephone = fromUtf8(texts[3].empty() ? texts[4] : texts[3]);
                               d.fee = *fee;
                               d.received = *received;
                               d.balance = balance;
                               // Any text that is not an ISO date gives an invalid date, which
                               // dateText shows as an empty cell.
                               d.lastWork = QDate::fromString(fromUtf8(texts[2]), Qt::ISODate);
                               (balance > 0 ? totals.owed : totals.held) += std::fabs(balance);
                               found.push_back(std::move(d));
                           });
    }
    // The largest debt first; among equal ones the list's order stays.
    std::stable_sort(found.begin(), found.end(),
                     [](const Debt& a, const Debt& b) { return a.balance > b.balance; });
    totals.customers = int(found.size());

    // The reset must follow the swap so that views query the new rows.
    entries_.swap(found);
    totals_ = totals;
    model_->reset();
    Label2->setText(footText());
    // The first row is selected so that Return or Git works at once.
    if (!entries_.empty())
        ListView1->setCurrentIndex(model_->index(0, 0));
}

QString TAlacak1::footText() const {
    // Owed and held totals are sums of absolute balances; the held and unreadable parts appear
    // only when they are nonzero.
    QString foot = QStringLiteral("%1 müşteri; toplam alacak %2")
                       .arg(totals_.customers)
                       .arg(money(totals_.owed));
    if (totals_.held > 0)
        foot += QStringLiteral("; müşterilere borç (fazla alınan) %1").arg(money(totals_.held));
    if (totals_.unreadable > 0)
        foot += QStringLiteral("; tutarı sayı olmayan %1 müşteri listede yok")
                    .arg(totals_.unreadable);
    return foot + QLatin1Char('.');
}

PrintedPages TAlacak1::pages() const {
    PrintedPages doc(QStringLiteral("Alacaklar"));
    std::vector<QStringList> rows;
    rows.reserve(entries_.size());
    for (const Debt& d : entries_)
        rows.push_back(cellsOf(d));
    // Six width numbers adding up to 100, and the alignment flags in heading order, with the three
    // amount columns right-aligned.
    doc.addTable(headings(), {30, 17, 14, 14, 14, 11},
                 {false, false, true, true, true, false}, rows);
    doc.addText(footText());
    return doc;
}

void TAlacak1::Button3Click() {
    printPages(pages(), this);
}

void TAlacak1::ListView1DblClick() {
    const QModelIndex at = ListView1->currentIndex();
    if (!at.isValid() || size_t(at.row()) >= entries_.size())
        return;
    const Debt& d = entries_[size_t(at.row())];
    Dataset* t = menu_->Table1;
    // The customer is found again by id, since the table's view order may have changed; a customer
    // that has gone gives -1 and an Error.
    const int pos = t->viewPositionOf(d.id);
    if (pos < 0)
        throw Error(QStringLiteral("'%1' is no longer among the customers").arg(d.name));
    t->moveTo(pos);
    // Closes with acceptance only after the table has moved to the customer.
    accept();
}

void TAlacak1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The window's focus widget: the key may come before the window is active.
        const QWidget* focused = focusWidget();
        // Kapat closes and Yazdır prints; anything else, such as the table or Git, goes to the
        // current customer.
        if (focused == Button2)
            reject();
        else if (focused == Button3)
            Button3Click();
        else
            ListView1DblClick();
        event->accept();
        return;
    }
    // The Print shortcut prints from anywhere in the dialog.
    if (event->matches(QKeySequence::Print)) {
        Button3Click();
        event->accept();
        return;
    }
    // Other keys go to QDialog, which rejects the dialog on Escape.
    QDialog::keyPressEvent(event);
}

} // namespace ravik
