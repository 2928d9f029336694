#pragma once

#include "UiFixture.h"

#include "ui/Menu.h"

#include <QLabel>
#include <QTableView>

// The main window and a customer list window over it, shown without a modal loop.
template <class List> struct OpenList {
    ravik::TMenu1 menu;
    List list;
    QTableView* view;

    explicit OpenList(const UiTables& tt) : menu(tt.dir.path()), list(&menu) {
        ravik::Prompts::instance().modalRunner = [](QDialog* d) {
            d->show();
            return 0;
        };
        view = list.template findChild<QTableView*>("ListView1");
        menu.show();
    }
    ~OpenList() {
        ravik::Prompts::instance().modalRunner = nullptr;
        list.hide();
        menu.hide();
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
    QString current() const { return menu.Table1->fieldByName("Isim")->asString(); }
};
