#include "MainWindow.h"

#include "Accessibility.h"
#include "Application.h"
#include "Artwork.h"
#include "ComingBirthdaysWindow.h"
#include "DebtorsWindow.h"
#include "IdleAnimation.h"
#include "NamedWidgets.h"
#include "PictureViewer.h"
#include "ProgramTray.h"
#include "ReminderWindow.h"
#include "SettingsWindow.h"
#include "WindowScale.h"
#include "controls/DBGrid.h"
#include "controls/FieldControl.h"
#include "controls/Prompts.h"
#include "data/DataLink.h"
#include "data/DataSource.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/RecoveryFile.h"
#include "text/Errors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace ravik {

MainWindow::MainWindow(const QString& directory, QWidget* parent) : QWidget(parent) {
    Accessibility::setRole(this, QAccessible::Window);
    Artwork::registerResources();
    setObjectName(QStringLiteral("Menu1"));
    setWindowTitle(QStringLiteral("RavikPro 1.1"));
    const WindowScale s;
    setFont(s.windowFont());
    toolBarHeight_ = s(46);
    statusHeight_ = s(19);
    gridWidth_ = s(169);

    customers_ = new Dataset(customerTableDef(), this);
    customers_->setDirectory(directory);
    customers_->setCalcFields([this](Dataset& customers) { calculateFields(customers); });
    customerSource_ = new DataSource(this);
    customerSource_->setObjectName(QStringLiteral("DataSource1"));
    customerSource_->setDataSet(customers_);
    reminderSettings_ = new Dataset(settingsTableDef(), this);
    reminderSettings_->setDirectory(directory);
    reminderSettingsSource_ = new DataSource(this);
    reminderSettingsSource_->setObjectName(QStringLiteral("DataSource2"));
    reminderSettingsSource_->setDataSet(reminderSettings_);

    buildToolBar(s);
    nameList_ = named<DBGrid>(this, "DBGrid1");
    nameList_->setDataSource(customerSource_);
    nameWidth_ = nameList_->columnWidth(0);
    pages_ = named<QTabWidget>(this, "PageControl1");
    buildPages(s);
    buildStatusBar(s);
    followRecordCounter();
    buildPictureMenu();
    searchBox_ = named<QLineEdit>(this, "Edit1");
    setBackground(searchBox_, QColor(255, 206, 254));
    s.place(searchBox_, 13, 47, 137, 21);
    searchWidth_ = searchBox_->width();
    searchBox_->hide();
    searchBox_->installEventFilter(this);
    lostNotice_ = named<QLabel>(this, "LostNotice");
    Accessibility::setRole(lostNotice_, QAccessible::AlertMessage);
    lostNotice_->setWordWrap(true);
    lostNotice_->setAutoFillBackground(true);
    lostNotice_->setFrameStyle(QFrame::Box | QFrame::Plain);
    lostNotice_->setMargin(s(3));
    setBackground(lostNotice_, QColor(255, 236, 179), QPalette::Window);
    lostNotice_->hide();
    nameForScreenReaders();
    letPagesGrow();
    buildFocusKeys();

    connect(customers_, &Dataset::afterInsert, this, &MainWindow::editingStarted);
    connect(customers_, &Dataset::afterEdit, this, &MainWindow::editingStarted);
    connect(customers_, &Dataset::afterPost, this, &MainWindow::editingEnded);
    connect(customers_, &Dataset::afterCancel, this, &MainWindow::editingEnded);
    // A deleted record leaves nothing to save or cancel.
    connect(customers_, &Dataset::afterDelete, this, &MainWindow::editingEnded);
    // A message about the last command is stale once an edit begins or ends; the edit's own
    // state is said, since a screen reader shows no buttons appearing.
    connect(customers_, &Dataset::afterInsert, this,
            [this] { say(QStringLiteral("Yeni müşteri: ") + saveOrCancel()); });
    connect(customers_, &Dataset::afterEdit, this,
            [this] { say(QStringLiteral("Kayıt düzenleniyor: ") + saveOrCancel()); });
    connect(customers_, &Dataset::afterPost, this, [this] { say({}); });
    connect(customers_, &Dataset::afterCancel, this,
            [this] { say(QStringLiteral("Vazgeçildi: değişiklikler geri alındı.")); });
    connect(customers_, &Dataset::viewReread, this, &MainWindow::viewReread);
    connect(customers_, &Dataset::lostChanged, this, &MainWindow::showLostNotice);
    connect(customers_, &Dataset::reachableChanged, this, &MainWindow::showReachable);
    connect(nameList_, &DBGrid::cellClicked, this, &MainWindow::listCellClicked);
    connect(nameList_, &DBGrid::keyReleased, this, &MainWindow::listKeyReleased);
    connect(nameList_, &DBGrid::columnMoved, this, &MainWindow::listColumnMoved);
    connect(searchBox_, &QLineEdit::textChanged, this, &MainWindow::searchTextChanged);
    // Reported after the window's activation event: until then it names the window before.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* window) { focusBefore_ = window; });

    firstSize_ = QSize(s(662), s(447));
    resize(firstSize_);

    animation_ = new IdleAnimation(smilingPortrait_, twinklingPortrait_, this);
    tray_ = new ProgramTray(this);
    customers_->open();
    tray_->setPicture(Artwork::icon(QStringLiteral("tab-genel")));
    reminderSettings_->open();
    // After the start, through the event loop: a failure is told like any other.
    QTimer::singleShot(0, this, &MainWindow::emptyOldTrash);
}

MainWindow::~MainWindow() {
    counterFollower_.reset(); // the panels go first
    consentFollower_.reset();
    delete animation_;
    // Controls go first, then the tables: the settings table closes before the customers.
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
    delete reminderSettings_;
    delete tray_; // leaves the notification area
    delete customers_;
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    toolBar_->setGeometry(0, 0, w, toolBarHeight_);
    statusBar_->setGeometry(0, h - statusHeight_, w, statusHeight_);
    const int middle = h - toolBarHeight_ - statusHeight_;
    const int list = listWidth();
    nameList_->setGeometry(0, toolBarHeight_, list, middle);
    nameList_->setColumnWidth(0, nameWidth_ + list - gridWidth_);
    searchBox_->resize(searchWidth_ + list - gridWidth_, searchBox_->height());
    placePages();
    searchBox_->raise();
}

int MainWindow::listWidth() const {
    // A quarter of the width gained goes to the names, the rest to the pages.
    return gridWidth_ + std::max(0, width() - firstSize_.width()) / 4;
}

void MainWindow::placePages() {
    const int w = width(), h = height();
    const int middle = h - toolBarHeight_ - statusHeight_;
    const int list = listWidth();
    // The notice takes its room above the pages while it shows.
    const int notice = lostNotice_->isHidden() ? 0 : lostNotice_->heightForWidth(w - list) + 2;
    lostNotice_->setGeometry(list, toolBarHeight_, w - list, notice);
    pages_->setGeometry(list, toolBarHeight_ + notice, w - list, middle - notice);
    const int firstMiddle = firstSize_.height() - toolBarHeight_ - statusHeight_;
    growing_.grow(
        QSize(w - list - (firstSize_.width() - gridWidth_), middle - notice - firstMiddle));
}

void MainWindow::showFirstTime() {
    try {
        runBirthdayScan();
    } catch (...) {
        Application::showCurrentException();
    }
    if (Application::isEnding())
        return;
    centreOnScreen(this);
    show();
    nameList_->setFocus();
    activateWindow();
    tellOfRecoveryFiles();
}

void MainWindow::tellOfRecoveryFiles() {
    const QStringList files = takeNewRecoveryFiles(customers_->directory());
    if (files.isEmpty())
        return;
    Prompts::instance().message(
        this, QStringLiteral("RavikPro"),
        QStringLiteral("RavikPro geçen sefer kapanırken bir müşteriye yazılanları kaydedemedi. "
                       "Yazılanlar şurada duruyor; müşterinin kartına yeniden yazın:\n") +
            files.join(QLatin1Char('\n')));
}

bool MainWindow::event(QEvent* event) {
    // Coming back to the window, the user sees what other programs stored meanwhile.
    if (event->type() == QEvent::WindowActivate)
        customers_->refresh();
    // The picture box rule runs at the first showing and when the focus comes back from one of
    // the program's own windows, not when the user returns from another program.
    if (event->type() == QEvent::WindowActivate && (!activated_ || isOwnWindow(focusBefore_))) {
        activated_ = true;
        windowActivated();
    }
    return QWidget::event(event);
}

bool MainWindow::isOwnWindow(const QWindow* window) {
    if (!window)
        return false;
    const QWidget* own[] = {PictureViewer::instance(), SettingsWindow::instance(),
                            ReminderWindow::instance(), ComingBirthdaysWindow::instance(),
                            DebtorsWindow::instance()};
    for (const QWidget* form : own)
        if (form && form->windowHandle() == window)
            return true;
    return false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // What was typed is not thrown away: the record is stored as a move would store it.
    if (customers_->isEditing()) {
        try {
            customers_->checkBrowseMode();
        } catch (...) {
            event->ignore();
            throw;
        }
    }
    event->accept();
    // The program ends with its main window, whatever other windows are open.
    QCoreApplication::quit();
}

void MainWindow::endRequested(bool quitting) {
    if (!customers_->isEditing())
        return;
    QString why;
    try {
        customers_->checkBrowseMode();
        return;
    } catch (const Error& e) {
        why = e.message();
    } catch (const std::exception& e) {
        why = QString::fromLocal8Bit(e.what());
    }
    // The save was refused or the table is gone: what was typed goes to a file of its own, and
    // the next start names it. No box: nobody may be there to answer it.
    try {
        try {
            customers_->updateRecord(); // what a box still holds, where it takes it
        } catch (const Error& e) {
            // A box that refuses its text keeps it out of the file: the file says so.
            if (e.message() != why)
                why += QStringLiteral("; ") + e.message();
        }
        // A logout asks to save, then to end: the typing kept at the first is not kept twice.
        const QStringList typed = typedLines(*customers_);
        if (typed != keptTyping_) {
            const QString kept = writeRecoveryFile(*customers_, customers_->directory(), why,
                                                   QDateTime::currentDateTime());
            keptTyping_ = typed;
            std::fprintf(stderr, "ravikpro: %s; what was typed is in %s\n", qUtf8Printable(why),
                         qUtf8Printable(kept));
        }
        if (quitting)
            customers_->cancel();
    } catch (const Error& e) {
        std::fprintf(stderr, "ravikpro: %s; %s\n", qUtf8Printable(why),
                     qUtf8Printable(e.message()));
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The boxes of a deleted customer's card take no typing: say why, where it is typed.
    if (watched != portrait_ && event->type() == QEvent::KeyPress && customers_->isCurrentLost() &&
        changesText(static_cast<QKeyEvent*>(event)))
        say(QStringLiteral("Bu müşteri silinmiş: kartı değiştirilemez."));
    if (watched == searchBox_ && event->type() == QEvent::KeyPress) {
        // From the search box on to what it found.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusPart(0);
            return true;
        }
    }
    if (watched == portrait_)
        return portraitEvent(event);
    return QWidget::eventFilter(watched, event);
}

void MainWindow::comeForward() {
    tray_->restoreProgram();
}

void MainWindow::windowActivated() {
    updatePictureBox();
}

void MainWindow::listCellClicked() {
    updatePictureBox();
    updateRecordCounter();
}

void MainWindow::listKeyReleased() {
    updatePictureBox();
    updateRecordCounter();
}

void MainWindow::listColumnMoved() {
    updateRecordCounter();
}

void MainWindow::viewReread() {
    updatePictureBox();
    updateRecordCounter();
}

void MainWindow::showLostNotice() {
    const bool lost = customers_->isCurrentLost();
    if (lost) {
        const QString name = customers_->fieldByName(QStringLiteral("Isim"))->asString();
        lostNotice_->setText(
            QStringLiteral("%1 başka bir kasada ya da başka bir programda silinmiş. Kart yalnızca "
                           "gösteriliyor: değiştirilemez, silinemez; listeden bir müşteri seçin.")
                .arg(name.isEmpty() ? QStringLiteral("Bu müşteri") : name));
        lostNotice_->setAccessibleName(lostNotice_->text());
    }
    lostNotice_->setVisible(lost);
    placePages();
}

} // namespace ravik
