#pragma once

#include "messages/CustomerMessage.h"

#include <QDialog>

#include <set>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace ravik {

class PrintedPages;
class SpokenLine;
class MainWindow;

// A column of a customer list.
struct ListColumn {
    QString heading;
    int width = 0;      // on screen, before scaling; 0 takes the room left
    int share = 1;      // of the printed page's width
    bool right = false; // amounts and numbers
};

// What the lists of customers over the main window have in common: a table of customers of the
// main window's view, a foot, and "Git", "Yazdır" and "Kapat". Enter or a double-click goes to
// the chosen customer; Ctrl+P prints the list with its foot.
class CustomerList : public QDialog {
    Q_OBJECT
public:
    // The list as printed pages.
    PrintedPages pages() const;

    // The chosen customer becomes the main window's current one; the window closes.
    void goToCustomer();
    // Qt's print dialog, then the list on the printer chosen.
    void printList();
    // "WhatsApp'tan Yaz": a message to the chosen customer, of the list's kind.
    void writeMessage();
    // "Toplu SMS": the message of the list's kind by SMS to each customer the list sends to at
    // once, after a list of them to confirm, with a progress bar; who is left out, and why, is
    // said.
    void sendToAll();

protected:
    // `width` and `height` before scaling.
    CustomerList(MainWindow* mainWindow, const QString& name, const QString& title, int width,
                 int height, std::vector<ListColumn> columns);
    virtual int entryCount() const = 0;
    // The cells of row `row`, as shown and printed.
    virtual QStringList cells(int row) const = 0;
    // The id and name of the customer on row `row`.
    virtual std::pair<qint64, QString> customerAt(int row) const = 0;
    // The column that shows the customer's name.
    virtual int nameColumn() const = 0;
    // The kind of message the list's customers are written.
    virtual Messages::Kind messageKind() const = 0;
    // Whether "Toplu SMS" writes to the customer on row `row`.
    virtual bool sentToAll(int row) const = 0;
    // The printed list's title.
    virtual QString printTitle() const { return windowTitle(); }
    // The entries changed: the table shows them anew, the first one current, above `foot`.
    void showEntries(const QString& foot);
    void keyPressEvent(QKeyEvent* event) override;

    MainWindow* mainWindow_;
    QVBoxLayout* column_; // the window's rows: the table, then the foot
    QTableView* table_;
    SpokenLine* foot_; // the foot
    QPushButton* goButton_;
    QPushButton* printButton_;
    QPushButton* messageButton_;
    QPushButton* allButton_;
    QPushButton* closeButton_;

private:
    class Model;

    // The id of the chosen customer, 0 when none; throws when it is no longer stored.
    qint64 chosenStoredCustomer();
    // The cells as shown and printed: a customer found deleted since is marked so.
    QStringList shownCells(int row) const;

    std::vector<ListColumn> columns_;
    Model* model_;
    SpokenLine* said_; // what a command did, where nothing else shows it
    // Customers found deleted elsewhere since the list was filled.
    std::set<qint64> gone_;
};

} // namespace ravik
