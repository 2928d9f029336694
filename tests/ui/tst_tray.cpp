// The idle animation of the portrait, minimising into the notification area and back, and the
// artwork drawn at the screen's scale.
#include "UiFixture.h"

#include "ui/Application.h"
#include "ui/Artwork.h"
#include "ui/IdleAnimation.h"
#include "ui/MainWindow.h"
#include "ui/NotificationArea.h"
#include "ui/PictureViewer.h"
#include "ui/ProgramTray.h"
#include "ui/SettingsWindow.h"
#include "ui/controls/DBEdit.h"

#include <QDialog>
#include <QLabel>
#include <QSystemTrayIcon>

using namespace ravik;

namespace {

using Reasons = QList<QSystemTrayIcon::ActivationReason>;

// Which face each tick shows: '2' the smiling one, '3' the twinkling one, '.' none.
QString faces(MainWindow& mainWindow, int ticks) {
    auto* smiling = mainWindow.findChild<QLabel*>("Image2");
    auto* twinkling = mainWindow.findChild<QLabel*>("Image3");
    QString seen;
    for (int i = 0; i < ticks; ++i) {
        mainWindow.animation()->tick();
        if (!smiling->isHidden() && !twinkling->isHidden())
            return seen + QLatin1Char('!');
        seen += !smiling->isHidden() ? '2' : !twinkling->isHidden() ? '3' : '.';
    }
    return seen;
}

// The menus opened since the last call.
int menusOpened() {
    int opened = 0;
    for (const auto& a : Prompts::instance().takeAsked())
        opened += a.kind == "menu";
    return opened;
}

} // namespace

class TestTray : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { NotificationArea::setAvailable(std::nullopt); }

    void facesOverManyTicks() {
        UiTables tt;
        MainWindow mainWindow(tt.dir.path());
        mainWindow.findChild<QTimer*>("Timer1")->stop();
        // The smiling face shows until the first tick.
        QVERIFY(!mainWindow.findChild<QLabel*>("Image2")->isHidden());
        QVERIFY(mainWindow.findChild<QLabel*>("Image3")->isHidden());
        const QString seen = faces(mainWindow, 1000);
        QVERIFY2(!seen.contains('!'), "both faces at once");
        // 4 and 5 draws in 100: about 40 and 50.
        QVERIFY2(seen.count('2') >= 20 && seen.count('2') <= 65, qPrintable(seen));
        QVERIFY2(seen.count('3') >= 25 && seen.count('3') <= 80, qPrintable(seen));
        QVERIFY(!mainWindow.findChild<QLabel*>("Image1")->isHidden());
    }

    void sameFacesOnEveryStart() {
        UiTables tt;
        QString first;
        for (int start = 0; start < 2; ++start) {
            MainWindow mainWindow(tt.dir.path());
            mainWindow.findChild<QTimer*>("Timer1")->stop();
            const QString seen = faces(mainWindow, 300);
            if (start == 0)
                first = seen;
            else
                QCOMPARE(seen, first);
        }
    }

    // A press on a face lands on it and opens nothing; on the faceless portrait it opens the
    // picture menu.
    void pressOnTheFaces_data() {
        QTest::addColumn<QChar>("face");
        QTest::addColumn<bool>("opens");
        QTest::newRow("smiling") << QChar('2') << false;
        QTest::newRow("twinkling") << QChar('3') << false;
        QTest::newRow("none") << QChar('.') << true;
    }
    void pressOnTheFaces() {
        QFETCH(QChar, face);
        QFETCH(bool, opens);
        UiTables tt;
        MainWindow mainWindow(tt.dir.path());
        mainWindow.findChild<QTimer*>("Timer1")->stop();
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        for (int i = 0; i < 1000 && !faces(mainWindow, 1).endsWith(face); ++i) {
        }
        Prompts::instance().takeAsked();
        auto* placeholder = mainWindow.findChild<QLabel*>("Image1");
        QTest::mouseClick(mainWindow.windowHandle(), Qt::LeftButton, {},
                          placeholder->mapTo(&mainWindow, QPoint(30, 40)));
        QCOMPARE(menusOpened() > 0, opens);
        mainWindow.close();
    }

    // The ticks go on inside a modal box's loop and while the window is minimised.
    void ticksInModalLoopsAndMinimised() {
        UiTables tt;
        NotificationArea::setAvailable(true);
        MainWindow mainWindow(tt.dir.path());
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        int ticks = 0;
        connect(mainWindow.findChild<QTimer*>("Timer1"), &QTimer::timeout, this, [&] { ++ticks; });
        QDialog box;
        QTimer watch;
        connect(&watch, &QTimer::timeout, &box, [&] {
            if (ticks >= 3)
                box.accept();
        });
        watch.start(10);
        QTimer::singleShot(10000, &box, &QDialog::reject); // never hang the suite
        QCOMPARE(box.exec(), int(QDialog::Accepted));

        mainWindow.showMinimized();
        QTRY_VERIFY(mainWindow.tray()->isInTray());
        ticks = 0;
        QTRY_VERIFY(ticks >= 3);
        mainWindow.tray()->restoreProgram();
        mainWindow.close();
    }

    // Minimised with a notification area the window leaves the task bar and only a double-click
    // on the icon (with any button) brings it back; without one it stays a minimised window.
    void minimiseAndRestore_data() {
        QTest::addColumn<bool>("area");
        QTest::addColumn<Reasons>("restoring");
        using R = QSystemTrayIcon;
        QTest::newRow("area, left double-click") << true << Reasons{R::Trigger, R::DoubleClick};
        QTest::newRow("area, right double-click") << true << Reasons{R::Context, R::Context};
        QTest::newRow("area, middle double-click")
            << true << Reasons{R::MiddleClick, R::MiddleClick};
        QTest::newRow("no area") << false << Reasons{R::Trigger, R::DoubleClick};
    }
    void minimiseAndRestore() {
        QFETCH(bool, area);
        QFETCH(Reasons, restoring);
        UiTables tt;
        NotificationArea::setAvailable(area);
        MainWindow mainWindow(tt.dir.path());
        mainWindow.showFirstTime();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
        mainWindow.setGeometry(QRect(120, 90, 700, 500));
        const QRect place = mainWindow.geometry();
        auto* phone = mainWindow.findChild<DBEdit*>("DBEdit3");
        phone->setFocus();
        QCOMPARE(QApplication::focusWidget(), phone);

        mainWindow.showMinimized();
        if (area) {
            QTRY_VERIFY(mainWindow.tray()->isInTray());
            QVERIFY(!mainWindow.isVisible());
        } else {
            QTest::qWait(50);
            QVERIFY(!mainWindow.tray()->isInTray());
            QVERIFY(mainWindow.isVisible() && mainWindow.isMinimized());
        }
        // Single clicks and presses do nothing.
        for (auto single :
             {QSystemTrayIcon::Trigger, QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick}) {
            mainWindow.tray()->activated(single);
            mainWindow.tray()->activated(QSystemTrayIcon::Trigger);
            QCOMPARE(mainWindow.isVisible(), !area);
            QVERIFY(mainWindow.isMinimized());
        }

        for (auto reason : restoring)
            mainWindow.tray()->activated(reason);
        QVERIFY(mainWindow.isVisible());
        QVERIFY(!mainWindow.isMinimized());
        QVERIFY(!mainWindow.tray()->isInTray());
        QCOMPARE(mainWindow.geometry(), place);
        // Focused as the window becomes active (which the offscreen platform does not report
        // again after a hide: the end-to-end test types into the box).
        QCOMPARE(mainWindow.focusWidget(), phone);
        mainWindow.close();
    }

    // Should the notification area go away, the hidden window comes back to the task bar,
    // still minimised; a double-click while it shows only brings it to the front.
    void areaGoesAway() {
        UiTables tt;
        NotificationArea::setAvailable(true);
        MainWindow mainWindow(tt.dir.path());
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        mainWindow.showMinimized();
        QTRY_VERIFY(mainWindow.tray()->isInTray());
        NotificationArea::setAvailable(false);
        QTRY_VERIFY(mainWindow.isVisible());
        QVERIFY(mainWindow.isMinimized());
        QVERIFY(!mainWindow.tray()->isInTray());
        mainWindow.tray()->activated(QSystemTrayIcon::DoubleClick);
        QVERIFY(!mainWindow.isMinimized());
        mainWindow.tray()->activated(QSystemTrayIcon::DoubleClick);
        QVERIFY(mainWindow.isVisible() && !mainWindow.isMinimized());
        mainWindow.close();
    }

    // The program goes on while its main window is hidden and another window closes.
    void closingAnotherWindowWhileHidden() {
        UiTables tt;
        NotificationArea::setAvailable(true);
        MainWindow mainWindow(tt.dir.path());
        PictureViewer viewer;
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        viewer.show();
        mainWindow.showMinimized();
        QTRY_VERIFY(mainWindow.tray()->isInTray());
        bool stillRunning = false;
        QTimer::singleShot(0, &viewer, &QWidget::close);
        QTimer::singleShot(300, this, [&] {
            stillRunning = true;
            QCoreApplication::exit(7);
        });
        QCOMPARE(QCoreApplication::exec(), 7);
        QVERIFY(stillRunning);
        mainWindow.tray()->restoreProgram();
        mainWindow.close();
    }

    // Minimising takes the program's other windows along, the modal settings window too, which
    // comes back over the main window with its loop still running.
    void otherWindowsGoAlong() {
        UiTables tt;
        NotificationArea::setAvailable(true);
        MainWindow mainWindow(tt.dir.path());
        PictureViewer viewer;
        SettingsWindow settings(&mainWindow);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        viewer.showViewer(&mainWindow);
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QStringList seen;
        int step = 0;
        QTimer steps;
        connect(&steps, &QTimer::timeout, &mainWindow, [&] {
            if (step == 0 && settings.isVisible()) {
                ++step;
                mainWindow.showMinimized();
            } else if (step == 1 && mainWindow.tray()->isInTray()) {
                ++step;
                seen << QString("hidden: settings %1, viewer %2")
                            .arg(settings.isVisible())
                            .arg(viewer.isVisible());
                mainWindow.tray()->restoreProgram();
            } else if (step == 2 && settings.isVisible()) {
                ++step;
                seen << QString("back: main %1, viewer %2, modal %3")
                            .arg(mainWindow.isVisible())
                            .arg(viewer.isVisible())
                            .arg(QApplication::activeModalWidget() == &settings);
                settings.close();
            }
        });
        steps.start(20);
        QTimer::singleShot(10000, &settings, &QWidget::close); // never hang the suite
        mainWindow.openSettings();
        QCOMPARE(seen,
                 (QStringList{"hidden: settings 0, viewer 0", "back: main 1, viewer 1, modal 1"}));
        viewer.close();
        mainWindow.close();
    }

    // Every picture is drawn from its vector source at the scale asked: at 200 % it has twice
    // the pixels and finer detail than the 100 % picture blown up.
    void artworkAtEveryScale_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        for (const char* glyph : {"yeni", "sil", "bul", "ayarlar", "not"})
            QTest::newRow(glyph) << glyph << QSize(32, 32);
        for (const char* small : {"tab-genel", "tab-islem", "tab-notlar", "tab-ucret", "ok"})
            QTest::newRow(small) << small << QSize(16, 16);
        QTest::newRow("hatirlat") << "hatirlat" << QSize(48, 48);
        QTest::newRow("ravikpro") << "ravikpro" << QSize(64, 64);
        for (const char* portrait : {"portre", "portre-gulen", "portre-goz-kirpan"})
            QTest::newRow(portrait) << portrait << QSize(85, 84);
    }
    void artworkAtEveryScale() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QIcon icon = Artwork::icon(name);
        QVERIFY(!icon.isNull());
        for (double scale : {1.0, 1.5, 2.0}) {
            const QImage image = icon.pixmap(size, scale).toImage();
            QVERIFY(qAbs(image.width() - size.width() * scale) < 1 &&
                    qAbs(image.height() - size.height() * scale) < 1);
            QVERIFY(image.pixelColor(image.width() / 2, image.height() / 2).alpha() > 0 ||
                    image.pixelColor(image.width() / 2, image.height() * 2 / 3).alpha() > 0);
        }
        const QImage sharp = icon.pixmap(size, 2.0).toImage();
        const QImage blown = icon.pixmap(size, 1.0).toImage().scaled(
            sharp.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QVERIFY(sharp.convertToFormat(QImage::Format_ARGB32) !=
                blown.convertToFormat(QImage::Format_ARGB32));
    }
};

int main(int argc, char** argv) {
    ravik::Application app;
    TestTray test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_tray.moc"
