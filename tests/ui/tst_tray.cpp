// The idle animation of the portrait, minimising into the notification area and back, and the
// artwork drawn at the screen's scale.
#include "UiFixture.h"

#include "ui/Application.h"
#include "ui/Artwork.h"
#include "ui/Menu.h"
#include "ui/NotificationArea.h"
#include "ui/Ravikayar.h"
#include "ui/Resim.h"
#include "ui/Tray.h"
#include "ui/controls/DBEdit.h"

#include <QDialog>
#include <QLabel>
#include <QSystemTrayIcon>

using namespace ravik;

namespace {

using Reasons = QList<QSystemTrayIcon::ActivationReason>;

// Which face each tick shows: '2' the smiling one, '3' the twinkling one, '.' none.
QString faces(TMenu1& menu, int ticks) {
    auto* smiling = menu.findChild<QLabel*>("Image2");
    auto* twinkling = menu.findChild<QLabel*>("Image3");
    QString seen;
    for (int i = 0; i < ticks; ++i) {
        menu.animation()->tick();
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
        TMenu1 menu(tt.dir.path());
        menu.findChild<QTimer*>("Timer1")->stop();
        // The smiling face shows until the first tick.
        QVERIFY(!menu.findChild<QLabel*>("Image2")->isHidden());
        QVERIFY(menu.findChild<QLabel*>("Image3")->isHidden());
        const QString seen = faces(menu, 1000);
        QVERIFY2(!seen.contains('!'), "both faces at once");
        // 4 and 5 draws in 100: about 40 and 50.
        QVERIFY2(seen.count('2') >= 20 && seen.count('2') <= 65, qPrintable(seen));
        QVERIFY2(seen.count('3') >= 25 && seen.count('3') <= 80, qPrintable(seen));
        QVERIFY(!menu.findChild<QLabel*>("Image1")->isHidden());
    }

    void sameFacesOnEveryStart() {
        UiTables tt;
        QString first;
        for (int start = 0; start < 2; ++start) {
            TMenu1 menu(tt.dir.path());
            menu.findChild<QTimer*>("Timer1")->stop();
            const QString seen = faces(menu, 300);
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
        TMenu1 menu(tt.dir.path());
        menu.findChild<QTimer*>("Timer1")->stop();
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        for (int i = 0; i < 1000 && !faces(menu, 1).endsWith(face); ++i) {
        }
        Prompts::instance().takeAsked();
        auto* placeholder = menu.findChild<QLabel*>("Image1");
        QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, {},
                          placeholder->mapTo(&menu, QPoint(30, 40)));
        QCOMPARE(menusOpened() > 0, opens);
        menu.close();
    }

    // The ticks go on inside a modal box's loop and while the window is minimised.
    void ticksInModalLoopsAndMinimised() {
        UiTables tt;
        NotificationArea::setAvailable(true);
        TMenu1 menu(tt.dir.path());
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        int ticks = 0;
        connect(menu.findChild<QTimer*>("Timer1"), &QTimer::timeout, this, [&] { ++ticks; });
        QDialog box;
        QTimer watch;
        connect(&watch, &QTimer::timeout, &box, [&] {
            if (ticks >= 3)
                box.accept();
        });
        watch.start(10);
        QTimer::singleShot(10000, &box, &QDialog::reject); // never hang the suite
        QCOMPARE(box.exec(), int(QDialog::Accepted));

        menu.showMinimized();
        QTRY_VERIFY(menu.tray()->isInTray());
        ticks = 0;
        QTRY_VERIFY(ticks >= 3);
        menu.tray()->restoreProgram();
        menu.close();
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
        TMenu1 menu(tt.dir.path());
        menu.showFirstTime();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        menu.setGeometry(QRect(120, 90, 700, 500));
        const QRect place = menu.geometry();
        auto* phone = menu.findChild<DBEdit*>("DBEdit3");
        phone->setFocus();
        QCOMPARE(QApplication::focusWidget(), phone);

        menu.showMinimized();
        if (area) {
            QTRY_VERIFY(menu.tray()->isInTray());
            QVERIFY(!menu.isVisible());
        } else {
            QTest::qWait(50);
            QVERIFY(!menu.tray()->isInTray());
            QVERIFY(menu.isVisible() && menu.isMinimized());
        }
        // Single clicks and presses do nothing.
        for (auto single :
             {QSystemTrayIcon::Trigger, QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick}) {
            menu.tray()->activated(single);
            menu.tray()->activated(QSystemTrayIcon::Trigger);
            QCOMPARE(menu.isVisible(), !area);
            QVERIFY(menu.isMinimized());
        }

        for (auto reason : restoring)
            menu.tray()->activated(reason);
        QVERIFY(menu.isVisible());
        QVERIFY(!menu.isMinimized());
        QVERIFY(!menu.tray()->isInTray());
        QCOMPARE(menu.geometry(), place);
        // Focused as the window becomes active (which the offscreen platform does not report
        // again after a hide: the end-to-end test types into the box).
        QCOMPARE(menu.focusWidget(), phone);
        menu.close();
    }

    // Should the notification area go away, the hidden window comes back to the task bar,
    // still minimised; a double-click while it shows only brings it to the front.
    void areaGoesAway() {
        UiTables tt;
        NotificationArea::setAvailable(true);
        TMenu1 menu(tt.dir.path());
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.showMinimized();
        QTRY_VERIFY(menu.tray()->isInTray());
        NotificationArea::setAvailable(false);
        QTRY_VERIFY(menu.isVisible());
        QVERIFY(menu.isMinimized());
        QVERIFY(!menu.tray()->isInTray());
        menu.tray()->activated(QSystemTrayIcon::DoubleClick);
        QVERIFY(!menu.isMinimized());
        menu.tray()->activated(QSystemTrayIcon::DoubleClick);
        QVERIFY(menu.isVisible() && !menu.isMinimized());
        menu.close();
    }

    // The program goes on while its main window is hidden and another window closes.
    void closingAnotherWindowWhileHidden() {
        UiTables tt;
        NotificationArea::setAvailable(true);
        TMenu1 menu(tt.dir.path());
        TResim1 viewer;
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        viewer.show();
        menu.showMinimized();
        QTRY_VERIFY(menu.tray()->isInTray());
        bool stillRunning = false;
        QTimer::singleShot(0, &viewer, &QWidget::close);
        QTimer::singleShot(300, this, [&] {
            stillRunning = true;
            QCoreApplication::exit(7);
        });
        QCOMPARE(QCoreApplication::exec(), 7);
        QVERIFY(stillRunning);
        menu.tray()->restoreProgram();
        menu.close();
    }

    // Minimising takes the program's other windows along, the modal settings window too, which
    // comes back over the main window with its loop still running.
    void otherWindowsGoAlong() {
        UiTables tt;
        NotificationArea::setAvailable(true);
        TMenu1 menu(tt.dir.path());
        TResim1 viewer;
        TAyarlar1 settings(&menu);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        viewer.showViewer(&menu);
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QStringList seen;
        int step = 0;
        QTimer steps;
        connect(&steps, &QTimer::timeout, &menu, [&] {
            if (step == 0 && settings.isVisible()) {
                ++step;
                menu.showMinimized();
            } else if (step == 1 && menu.tray()->isInTray()) {
                ++step;
                seen << QString("hidden: settings %1, viewer %2")
                            .arg(settings.isVisible())
                            .arg(viewer.isVisible());
                menu.tray()->restoreProgram();
            } else if (step == 2 && settings.isVisible()) {
                ++step;
                seen << QString("back: main %1, viewer %2, modal %3")
                            .arg(menu.isVisible())
                            .arg(viewer.isVisible())
                            .arg(QApplication::activeModalWidget() == &settings);
                settings.close();
            }
        });
        steps.start(20);
        QTimer::singleShot(10000, &settings, &QWidget::close); // never hang the suite
        menu.SpeedButton6Click();
        QCOMPARE(seen,
                 (QStringList{"hidden: settings 0, viewer 0", "back: main 1, viewer 1, modal 1"}));
        viewer.close();
        menu.close();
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
