// RavikPro: builds the application and its windows in order, then runs until the main
// window closes. Returns 0 on every path.
#include "data/FolderLock.h"
#include "data/History.h"
#include "text/Errors.h"
#include "ui/Application.h"
#include "ui/ComingBirthdaysWindow.h"
#include "ui/DebtorsWindow.h"
#include "ui/EndRequests.h"
#include "ui/MainWindow.h"
#include "ui/PictureViewer.h"
#include "ui/ProgramSettings.h"
#include "ui/ReminderWindow.h"
#include "ui/RunningCopy.h"
#include "ui/SettingsWindow.h"

#include <QDir>
#include <QMessageBox>

#include <memory>

int main() {
    ravik::Application app;
    // First of all: a signal during start-up (the reminders, an error box) ends the program too.
    ravik::EndRequests ends;
    QObject::connect(&ends, &ravik::EndRequests::requested, &app,
                     &ravik::Application::endRequested);
    // The launcher's word when the data folder or the daily backup failed before the program
    // started: a desktop user sees no terminal, so it goes to the error display, and that is all.
    if (const QString failed = qEnvironmentVariable("RAVIKPRO_LAUNCH_ERROR"); !failed.isEmpty()) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("RavikPro"), failed, QMessageBox::Ok);
        // It may name a command to run: the user can select and copy it.
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
        box.exec();
        return 0;
    }
    // Destroyed in reverse order of creation, the main window last, the lock after it.
    std::unique_ptr<ravik::FolderLock> tablesInUse;
    std::unique_ptr<ravik::MainWindow> mainWindow;
    // Started again, the program brings the window already open forward instead: minimised into
    // the notification area, that is the keyboard's way back. A window still being built shows
    // by itself.
    ravik::History::setCounterName(ravik::counterSetting());
    ravik::RunningCopy runningCopy(QDir::currentPath());
    if (!runningCopy.claim([&mainWindow] {
            if (mainWindow)
                mainWindow->comeForward();
        }))
        return 0;
    std::unique_ptr<ravik::PictureViewer> viewer;
    std::unique_ptr<ravik::SettingsWindow> settings;
    std::unique_ptr<ravik::ReminderWindow> reminder;
    std::unique_ptr<ravik::ComingBirthdaysWindow> coming;
    std::unique_ptr<ravik::DebtorsWindow> debts;
    try {
        // Held shared while we run: a restore refuses then, and we wait for one under way.
        tablesInUse = std::make_unique<ravik::FolderLock>(
            QDir::currentPath(), ravik::FolderLock::Mode::Shared, 60 * 1000);
        if (!tablesInUse->locked())
            throw ravik::Error(QStringLiteral("Tablolar geri yükleniyor; geri yükleme bitince "
                                              "RavikPro'yu yeniden açın"));
        mainWindow = std::make_unique<ravik::MainWindow>();
        viewer = std::make_unique<ravik::PictureViewer>();
        settings = std::make_unique<ravik::SettingsWindow>(mainWindow.get());
        reminder = std::make_unique<ravik::ReminderWindow>(mainWindow.get());
        coming = std::make_unique<ravik::ComingBirthdaysWindow>(mainWindow.get());
        debts = std::make_unique<ravik::DebtorsWindow>(mainWindow.get());
    } catch (...) {
        ravik::Application::showCurrentException();
        return 0;
    }
    // A restore from the window lets go of the folder while the tool replaces the tables.
    mainWindow->setFolderHold([&tablesInUse](bool hold) {
        if (!hold) {
            tablesInUse.reset();
            return;
        }
        tablesInUse = std::make_unique<ravik::FolderLock>(
            QDir::currentPath(), ravik::FolderLock::Mode::Shared, 60 * 1000);
        if (!tablesInUse->locked())
            throw ravik::Error(QStringLiteral("Tablolar başka bir programca geri yükleniyor; "
                                              "bitince RavikPro'yu yeniden açın"));
    });
    QObject::connect(&ends, &ravik::EndRequests::requested, mainWindow.get(),
                     &ravik::MainWindow::endRequested);
    mainWindow->showFirstTime();
    // Asked to end while starting: the main loop is not started at all.
    if (!ravik::Application::isEnding())
        app.exec();
    return 0;
}
