/*
 * Opens a main window and a list window parented to it, with the modal runner replaced by one that
 * only shows the dialog and returns 0, so opening the list returns at once. The destructor clears
 * the runner and hides both windows. rows, foot and current then read the shown cells, the footer
 * text and the main window's current customer name.
 */
#pragma once

#include "UiFixture.h"

#include "ui/MainWindow.h"

#include <QLabel>
#include <QTableView>

// The main window and a customer list window over it, shown without a modal loop.
template <class List> struct OpenList {
    // Declared before list, so it exists when list takes it as parent, and list is destroyed
    // before it.
    ravik::MainWindow mainWindow;
    List list;
    QTableView* view;

    explicit OpenList(const UiTables& tt) : mainWindow(tt.dir.path()), list(&mainWindow) {
        ravik::Prompts::instance().modalRunner = [](QDialog* d) {
            d->show();
            return 0;
        };
        // The template keyword is required because List is a dependent type.
        view = list.template findChild<QTableView*>("ListView1");
        mainWindow.show();
    }
    ~OpenList() {
        ravik::Prompts::instance().modalRunner = nullptr;
        list.hide();
        mainWindow.hide();
    }
    // The rows as shown, cells joined by '|'.
    QStringList rows() const {
        QStringList out;
        const QAbstractItemModel* m = view->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            out << cells.join('|');
        }
        return out;
    }
    QString foot() const { return list.template findChild<QLabel*>("Label2")->text(); }
    QString current() const { return mainWindow.customers()->fieldByName("Isim")->asString(); }
};
