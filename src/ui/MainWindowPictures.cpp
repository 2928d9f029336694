// The customer's picture: the box, the menu on the portrait, adding, removing and showing.
#include "MainWindow.h"

#include "NamedWidgets.h"
#include "PictureViewer.h"
#include "controls/DBImage.h"
#include "controls/OpenPictureDialog.h"
#include "controls/Prompts.h"
#include "data/Dataset.h"
#include "data/Field.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QTabWidget>

#include <utility>

namespace ravik {

void MainWindow::buildPictureMenu() {
    pictureMenu_ = named<QMenu>(this, "PopupMenu1");
    pictureMenu_->setAccessibleName(QStringLiteral("Resim komutları"));
    const struct {
        const char* name;
        QString caption;
        void (MainWindow::*click)();
    } items[] = {{"ResimEkle1", QStringLiteral("Resim Ekle"), &MainWindow::addPicture},
                 {"ResimSil1", QStringLiteral("Resim Sil"), &MainWindow::removePicture},
                 {"Gster1", QStringLiteral("Göster"), &MainWindow::showPicture}};
    for (const auto& item : items) {
        QAction* action = pictureMenu_->addAction(item.caption);
        action->setObjectName(QLatin1String(item.name));
        connect(action, &QAction::triggered, this, item.click);
    }
    pictureBox_->setPopupMenu(pictureMenu_);
    // From the keyboard too, also for a customer without a picture, whose place takes no focus:
    // the menu opens at the picture's corner.
    auto* pictureKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    connect(pictureKey, &QShortcut::activated, this, [this] {
        Prompts::instance().popup(pictureMenu_, portrait_->mapToGlobal(QPoint(0, 0)),
                                  Prompts::FirstItem::Selected);
    });
    pictureDialog_ = new OpenPictureDialog(this);
    pictureDialog_->setObjectName(QStringLiteral("OpenPictureDialog1"));
}

void MainWindow::updatePictureBox() {
    pictureBox_->setVisible(customers_->fieldByName(QStringLiteral("Resim"))->blobSize() > 0);
}

bool MainWindow::portraitEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* e = static_cast<QMouseEvent*>(event);
        portraitDown_ = e->button() == Qt::LeftButton;
        portraitPressed(e->position().toPoint());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The menu opened by the press normally takes this release itself.
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton && std::exchange(portraitDown_, false) &&
            portrait_->rect().contains(e->position().toPoint()))
            portraitClicked();
        return true;
    }
    default:
        return false;
    }
}

void MainWindow::portraitPressed(const QPoint& at) {
    // The window's outer corner plus the two offsets inside it: the frame, the caption bar and
    // the tab row are left out, so the menu opens up and to the left of the pointer.
    Prompts::instance().popup(pictureMenu_, pos() + pages_->pos() + portrait_->pos() + at);
}

void MainWindow::portraitClicked() {
    Prompts::instance().popup(pictureMenu_, QPoint(0, 0));
}

void MainWindow::addPicture() {
    customers_->checkCurrentStored();
    if (!pictureDialog_->execute(this))
        return;
    customers_->edit();
    customers_->fieldByName(QStringLiteral("Resim"))->loadFromFile(pictureDialog_->fileName());
    pictureBox_->show();
}

void MainWindow::removePicture() {
    customers_->checkCurrentStored();
    customers_->edit();
    customers_->fieldByName(QStringLiteral("Resim"))->clear();
    pictureBox_->hide();
}

void MainWindow::showPicture() {
    customers_->checkCurrentStored();
    PictureViewer* viewer = PictureViewer::instance();
    if (!viewer)
        return;
    viewer->holder()->setPicture(pictureBox_->picture());
    viewer->showViewer(this);
}

} // namespace ravik
