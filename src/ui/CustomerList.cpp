/*
 * Base for the modal customer lists. A subclass supplies rows through entryCount, cells,
 * customerAt and the other virtuals, and calls showEntries after each fill. The nested Model reads
 * rows through shownCells, which adds a deleted marker to customers that storage no longer has.
 * Going to a customer, writing one a message and sending SMS to all check storage first, since the
 * list can be older than the main view. Printing turns the same cells and the foot into
 * PrintedPages. Return acts on whichever control has focus.
 */
#include "CustomerList.h"

#include "MainWindow.h"
#include "MessageWindow.h"
#include "PrintedPages.h"
#include "Printing.h"
#include "WindowScale.h"
#include "controls/Prompts.h"
#include "controls/QuietTableView.h"
#include "controls/SpokenLine.h"
#include "data/Dataset.h"
#include "messages/MessageSettings.h"
#include "text/Conversions.h"
#include "text/Errors.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>

namespace ravik {

// Holds no rows of its own: it asks the list for cells at each data call and caches only the row
// count, which reset updates.
class CustomerList::Model : public QAbstractTableModel {
public:
    explicit Model(const CustomerList& list) : QAbstractTableModel(nullptr), list_(list) {}

    // The rows are counted here, not at every call: the list is not built yet when the view
    // first asks.
    void reset() {
        beginResetModel();
        rows_ = list_.entryCount();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(list_.columns_.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            size_t(section) >= list_.columns_.size())
            return {};
        return list_.columns_[size_t(section)].heading;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rows_)
            return {};
        // Alignment comes from the column spec. index.column() stays within columns_ because
        // columnCount returns its size.
        if (role == Qt::TextAlignmentRole && list_.columns_[size_t(index.column())].right)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        // value() gives an empty string for a column the row lacks, so a short cell list shows
        // blanks instead of failing.
        return list_.shownCells(index.row()).value(index.column());
    }

    // Repaints one whole row, used after its name gains the deleted marker.
    void rowChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount({}) - 1)); }

private:
    // A reference to the owning list; the model is parented to that list, so the list deletes it.
    const CustomerList& list_;
    int rows_ = 0;
};

CustomerList::CustomerList(MainWindow* mainWindow, const QString& name, const QString& title,
                           int width, int height, std::vector<ListColumn> columns)
    : mainWindow_(mainWindow), columns_(std::move(columns)) {
    setObjectName(name);
    setWindowTitle(title);
    // A title bar and close button only, with no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    const WindowScale s;
    setFont(s.windowFont());
    resize(s(width), s(height));

    column_ = new QVBoxLayout(this);
    table_ = new QuietTableView(this);
    table_->setObjectName(QStringLiteral("ListView1"));
    table_->setAccessibleName(title);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control instead of moving between cells.
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + s(6));
    // The model is built without a parent, since it needs *this, and is then parented so that the
    // dialog deletes it.
    model_ = new Model(*this);
    model_->setParent(this);
    table_->setModel(model_);
    for (size_t c = 0; c < columns_.size(); ++c) {
        // A width of 0 makes the column stretch over what the fixed columns leave.
        if (columns_[c].width > 0)
            table_->setColumnWidth(int(c), s(columns_[c].width));
        else
            table_->horizontalHeader()->setSectionResizeMode(int(c), QHeaderView::Stretch);
    }
    column_->addWidget(table_, 1);

    auto* bottom = new QHBoxLayout;
    // The count is spoken as the list is filled anew.
    foot_ = new SpokenLine(this);
    foot_->setObjectName(QStringLiteral("Label2"));
    foot_->setWordWrap(true);
    said_ = new SpokenLine(this);
    said_->setObjectName(QStringLiteral("Message"));
    goButton_ = new QPushButton(QStringLiteral("Git"), this);
    goButton_->setObjectName(QStringLiteral("Button1"));
    printButton_ = new QPushButton(QStringLiteral("Yazdır"), this);
    printButton_->setObjectName(QStringLiteral("Button3"));
    printButton_->setToolTip(
        QStringLiteral("Listeyi yazdır (%1)")
            .arg(QKeySequence(QKeySequence::Print).toString(QKeySequence::NativeText)));
    messageButton_ = new QPushButton(QStringLiteral("WhatsApp'tan Yaz"), this);
    messageButton_->setObjectName(QStringLiteral("Button4"));
    allButton_ = new QPushButton(QStringLiteral("Toplu SMS…"), this);
    allButton_->setObjectName(QStringLiteral("Button5"));
    closeButton_ = new QPushButton(QStringLiteral("Kapat"), this);
    closeButton_->setObjectName(QStringLiteral("Button2"));
    // Return is handled by keyPressEvent: in another box it must not go to a customer.
    for (QPushButton* b : {goButton_, printButton_, messageButton_, allButton_, closeButton_})
        b->setAutoDefault(false);
    bottom->addWidget(foot_, 1);
    bottom->addWidget(said_);
    bottom->addWidget(goButton_);
    bottom->addWidget(printButton_);
    bottom->addWidget(messageButton_);
    bottom->addWidget(allButton_);
    bottom->addWidget(closeButton_);
    column_->addLayout(bottom);

    connect(table_, &QTableView::doubleClicked, this, &CustomerList::goToCustomer);
    connect(goButton_, &QPushButton::clicked, this, &CustomerList::goToCustomer);
    connect(printButton_, &QPushButton::clicked, this, &CustomerList::printList);
    connect(messageButton_, &QPushButton::clicked, this, &CustomerList::writeMessage);
    connect(allButton_, &QPushButton::clicked, this, &CustomerList::sendToAll);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
}

// The printout uses shownCells, so a row marked deleted prints with its marker. The shares replace
// the screen widths on paper, and the foot text closes the document.
PrintedPages CustomerList::pages() const {
    PrintedPages doc(printTitle());
    QStringList headings;
    std::vector<int> shares;
    std::vector<bool> right;
    for (const ListColumn& c : columns_) {
        headings << c.heading;
        shares.push_back(c.share);
        right.push_back(c.right);
    }
    std::vector<QStringList> rows;
    rows.reserve(size_t(entryCount()));
    for (int r = 0; r < entryCount(); ++r)
        rows.push_back(shownCells(r));
    doc.addTable(headings, shares, right, rows);
    doc.addText(foot_->text());
    return doc;
}

QStringList CustomerList::shownCells(int row) const {
    QStringList shown = cells(row);
    // Checking gone_ for emptiness first spares the usual case a customerAt call. The marker is
    // added only when the subclass's name column exists in the row.
    if (!gone_.empty() && gone_.count(customerAt(row).first) > 0 && nameColumn() < shown.size())
        shown[nameColumn()] += QStringLiteral(" (silinmiş)");
    return shown;
}

void CustomerList::showEntries(const QString& foot) {
    // A new fill forgets the deleted marks and the last message. gone_ is cleared before reset so
    // the new rows draw without markers.
    gone_.clear();
    model_->reset();
    said_->say({});
    foot_->say(foot);
    // The first row becomes current so that Enter and Git work without a click; an empty list has
    // no current row.
    if (entryCount() > 0)
        table_->setCurrentIndex(model_->index(0, 0));
}

// Returns 0 when no row is current, which callers treat as nothing to do. A customer no longer
// stored is marked in the list and raised as an Error instead.
qint64 CustomerList::chosenStoredCustomer() {
    const QModelIndex at = table_->currentIndex();
    if (!at.isValid() || at.row() >= entryCount())
        return 0;
    const auto [id, name] = customerAt(at.row());
    // The list may be older than the main window's view: storage has the last word.
    if (!mainWindow_->customers()->isStored(id)) {
        // Marked before the throw, so the row keeps showing "(silinmiş)" after the error box is
        // dismissed.
        gone_.insert(id);
        model_->rowChanged(at.row());
        throw Error(QStringLiteral("%1 artık müşteriler arasında yok: başka bir kasada ya da "
                                   "başka bir programda silinmiş")
                        .arg(quotedStr(name)));
    }
    return id;
}

void CustomerList::writeMessage() {
    const qint64 id = chosenStoredCustomer();
    if (id == 0)
        return;
    // A local modal window; its result text is shown only when the window was accepted.
    MessageWindow window(mainWindow_, id, messageKind());
    if (Prompts::instance().runModal(&window) == QDialog::Accepted)
        said_->say(window.done());
}

void CustomerList::sendToAll() {
    // The gateway settings and password are read once for the whole run.
    const Messages::SmsGateway gateway = Messages::MessageSettings::load().gateway;
    const QString password = Messages::loadSmsPassword();
    const Messages::Kind kind = messageKind();
    Dataset* t = mainWindow_->customers();
    struct Planned {
        MessageRecipient to;
        QString number, text;
    };
    std::vector<Planned> planned;
    QStringList sending, left;
    // The planning pass sorts each chosen row into planned, or into left with a reason: deleted,
    // unreadable, no mobile number, or no consent for this kind. Nothing is sent and nothing is
    // asked until all rows are sorted.
    for (int row = 0; row < entryCount(); ++row) {
        if (!sentToAll(row))
            continue;
        const auto [id, name] = customerAt(row);
        if (!t->isStored(id)) {
            left << QStringLiteral("%1: silinmiş").arg(name);
            continue;
        }
        MessageRecipient to;
        // A customer that cannot be written stops no other; each is named in the list.
        try {
            to = MessageRecipient::read(*t, id);
        } catch (const Error& e) {
            left << QStringLiteral("%1: %2").arg(name, e.message());
            continue;
        }
        // Tel1 is tried first, and Tel2 only when Tel1 gives no mobile number.
        std::optional<QString> number = Messages::mobileNumber(to.tel1);
        if (!number)
            number = Messages::mobileNumber(to.tel2);
        if (!number)
            left << QStringLiteral("%1: cep telefonu yok").arg(to.name);
        else if (!Messages::maySend(kind, to.consent))
            left << QStringLiteral("%1: ileti izni yok").arg(to.name);
        else {
            sending << QStringLiteral("%1 (+%2)").arg(to.name, *number);
            const QString text = to.text(kind);
            planned.push_back({std::move(to), *number, text});
        }
    }
    // Checked before anything is asked: the gateway is set and takes these requests.
    for (const Planned& p : planned)
        Messages::smsRequest(gateway, password, p.number, p.text);
    // Lists at most 25 lines: 30 names give 25 lines and then "… ve 5 müşteri daha".
    const auto listed = [](const QStringList& lines) {
        constexpr int kShown = 25;
        QString text = lines.mid(0, kShown).join(QLatin1Char('\n'));
        if (lines.size() > kShown)
            text += QStringLiteral("\n… ve %1 müşteri daha").arg(lines.size() - kShown);
        return text;
    };
    QString question = QStringLiteral("%1 SMS ile %2 müşteriye gönderilecek:\n%3")
                           .arg(Messages::kindName(kind))
                           .arg(planned.size())
                           .arg(listed(sending));
    if (!left.isEmpty())
        question += QStringLiteral("\n\nGönderilmeyecek:\n%1").arg(listed(left));
    Prompts& prompts = Prompts::instance();
    // With nothing to send, the user is only told why, and no question is asked.
    if (planned.empty()) {
        prompts.message(this, QStringLiteral("Toplu SMS"),
                        question + QStringLiteral("\n\nGönderilecek müşteri yok."));
        return;
    }
    // No is the default button, so pressing Enter alone sends nothing.
    if (prompts.question(this, QStringLiteral("Toplu SMS"),
                         question + QStringLiteral("\n\nGönderilsin mi?"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;

    QProgressDialog progress(QStringLiteral("SMS gönderiliyor…"), QStringLiteral("Durdur"), 0,
                             int(planned.size()), this);
    progress.setObjectName(QStringLiteral("Progress1"));
    progress.setWindowTitle(QStringLiteral("Toplu SMS"));
    // Window-modal and shown at once, with a minimum duration of 0, so even a short run shows
    // progress and Durdur can stop it.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    int sent = 0;
    QStringList failed;
    // Cancel is checked only between messages: a message already handed to sendSms goes on.
    for (size_t k = 0; k < planned.size() && !progress.wasCanceled(); ++k) {
        const Planned& p = planned[k];
        progress.setLabelText(
            QStringLiteral("%1 (%2/%3)").arg(p.to.name).arg(k + 1).arg(planned.size()));
        progress.setValue(int(k));
        // One refusal stops no other message; each is told at the end.
        try {
            Messages::sendSms(gateway, Messages::smsRequest(gateway, password, p.number, p.text));
        } catch (const Error& e) {
            failed << QStringLiteral("%1: %2").arg(p.to.name, e.message());
            continue;
        }
        ++sent;
        // Only a message that was sent is noted in the customer's record in storage.
        t->store().noteMessage(p.to.id, Messages::kSms, p.text);
    }
    progress.setValue(int(planned.size()));
    // Counts the messages never tried because Durdur was pressed: 10 planned, 6 sent and 1 failed
    // give 3 stopped.
    const int stopped = int(planned.size()) - sent - int(failed.size());
    QString result = QStringLiteral("%1 SMS gönderildi.").arg(sent);
    if (stopped > 0)
        result += QStringLiteral(" Durduruldu: %1 müşteriye gönderilmedi.").arg(stopped);
    said_->say(result);
    // Failures are thrown after the result line is shown, so the application's error display lists
    // them. A run without failures ends with a plain message box.
    if (!failed.isEmpty())
        throw Error(result + QStringLiteral(" Gönderilemeyen %1 müşteri:\n%2")
                                 .arg(failed.size())
                                 .arg(listed(failed)));
    prompts.message(this, QStringLiteral("Toplu SMS"), result);
}

// The current customer must still be stored. The main view is then refreshed and searched. A
// customer hidden by the current search raises an Error and the window stays open.
void CustomerList::goToCustomer() {
    const qint64 id = chosenStoredCustomer();
    if (id == 0)
        return;
    const QString name = customerAt(table_->currentIndex().row()).second;
    Dataset* t = mainWindow_->customers();
    // A pending edit is stored and the view refreshed first, so viewPositionOf searches current
    // data.
    t->checkBrowseMode();
    t->refresh();
    const int pos = t->viewPositionOf(id);
    if (pos < 0)
        throw Error(QStringLiteral("%1 şu anki aramada görünmüyor: aramayı temizleyip yeniden "
                                   "deneyin")
                        .arg(quotedStr(name)));
    t->moveTo(pos);
    // Closes with Accepted once the main window stands on the customer.
    accept();
}

void CustomerList::printList() {
    // A printer gives no sign on screen: the window says it is done.
    said_->say(printPages(pages(), this) ? QStringLiteral("Liste yazdırıldı.") : QString());
}

void CustomerList::keyPressEvent(QKeyEvent* event) {
    // Return and Enter do the action of the focused control. They do nothing on the other
    // controls, such as the list's own fields.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The window's focus widget, not hasFocus(): the key may come before the window manager
        // has made the window active.
        const QWidget* focused = focusWidget();
        if (focused == table_ || focused == goButton_)
            goToCustomer();
        else if (focused == printButton_)
            printList();
        else if (focused == messageButton_)
            writeMessage();
        else if (focused == allButton_)
            sendToAll();
        else if (focused == closeButton_)
            reject();
        // Accepted in every case, so Return never reaches QDialog's own handling of it.
        event->accept();
        return;
    }
    // The print shortcut works from any control in the window.
    if (event->matches(QKeySequence::Print)) {
        printList();
        event->accept();
        return;
    }
    // Other keys go to QDialog, which closes the window on Escape.
    QDialog::keyPressEvent(event);
}

} // namespace ravik
