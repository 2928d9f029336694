// F6 and Shift+F6 between the name list, the boxes of the page and the search box.
#include "MainWindow.h"

#include "controls/DBGrid.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>

namespace ravik {

namespace {

// Puts the focus in the search box; "Bul" alone leaves it where it is.
const QKeySequence kSearchKey(Qt::CTRL | Qt::SHIFT | Qt::Key_F);

// A box that takes typing: F6 passes over the worked-out balance, which only reads.
bool takesTyping(const QWidget* w) {
    const auto* line = qobject_cast<const QLineEdit*>(w);
    return !line || !line->isReadOnly();
}

} // namespace

void MainWindow::buildFocusKeys() {
    // The name list keeps Tab for its rows; F6 moves on between the window's three parts.
    const struct {
        QKeySequence key;
        void (MainWindow::*move)();
    } keys[] = {{QKeySequence(Qt::Key_F6), &MainWindow::nextPart},
                {QKeySequence(Qt::SHIFT | Qt::Key_F6), &MainWindow::previousPart},
                {kSearchKey, &MainWindow::focusSearch}};
    for (const auto& k : keys)
        connect(new QShortcut(k.key, this), &QShortcut::activated, this, k.move);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && pages_->isAncestorOf(now) && takesTyping(now))
            lastBox_ = now;
    });
}

int MainWindow::focusedPart() const {
    const QWidget* focused = focusWidget();
    if (focused && pages_->isAncestorOf(focused))
        return 1;
    if (focused == searchBox_)
        return 2;
    return 0;
}

void MainWindow::focusPart(int part) {
    if (part == 2) {
        searchBox_->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    if (part == 0) {
        nameList_->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    QWidget* page = pages_->currentWidget();
    // Back to the box last used on this page, else the page's first box.
    if (lastBox_ && lastBox_->isVisible() && lastBox_->isEnabled() &&
        page->isAncestorOf(lastBox_)) {
        lastBox_->setFocus(Qt::TabFocusReason);
        return;
    }
    for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && takesTyping(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    pages_->setFocus(Qt::TabFocusReason);
}

void MainWindow::nextPart() {
    const int part = (focusedPart() + 1) % 3;
    focusPart(part == 2 && searchBox_->isHidden() ? 0 : part);
}

void MainWindow::previousPart() {
    const int part = (focusedPart() + 2) % 3;
    focusPart(part == 2 && searchBox_->isHidden() ? 1 : part);
}

void MainWindow::focusSearch() {
    // Showing the box is what "Bul" does, refused the same way while a record is edited.
    if (searchBox_->isHidden()) {
        if (!searchButton_->isEnabled()) {
            refused(searchButton_);
            return;
        }
        searchButton_->click();
    }
    searchBox_->setFocus(Qt::ShortcutFocusReason);
}

} // namespace ravik
