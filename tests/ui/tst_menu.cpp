// The main window: start-up failures, the record counter, the picture box rule, closing.
#include "UiFixture.h"

#include "ui/Application.h"
#include "ui/Hatirlat.h"
#include "ui/Menu.h"
#include "ui/Resim.h"
#include "ui/controls/DBEdit.h"
#include "ui/controls/DBGrid.h"
#include "ui/controls/DBImage.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCryptographicHash>
#include <QLineEdit>

using namespace ravik;

namespace {

// Hashes the file with SHA-256. A file that cannot be opened gives "missing", so deleting or
// creating a file also shows up as a change.
QByteArray digest(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
               : QByteArray("missing");
}

} // namespace

// Every slot builds its own tables and TMenu1. Handlers such as FormActivate, DBGrid1KeyUp and
// DBGrid1CellClick are called directly to run their logic without real input.
class TestMenu : public QObject {
    Q_OBJECT
private slots:
    // Each row gives three things. The first is the files to delete, separated by spaces, and it
    // may be empty. The second is SQL run on Veri.db first. The third is the exact message the
    // constructor must throw, with %1 standing for the folder.
    void startupFailures_data() {
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QStringList>("sql"); // run on Veri.db before starting
        QTest::addColumn<QString>("error");   // %1: the folder
        QTest::newRow("no customer table")
            << "Veri.db" << QStringList{}
            << "Table1: Cannot open table file %1/Veri.db: the file does not exist";
        // With both files gone, only the first failure is reported, and it is Veri.db's.
        QTest::newRow("no tables at all")
            << "Veri.db Ayar.db" << QStringList{}
            << "Table1: Cannot open table file %1/Veri.db: the file does not exist";
        // Table1 opens, so the failure names Table2 and Ayar.db.
        QTest::newRow("no settings table")
            << "Ayar.db" << QStringList{}
            << "Table2: Cannot open table file %1/Ayar.db: the file does not exist";
        // The column is missing, so construction fails on the field name rather than on opening a
        // file.
        QTest::newRow("a field missing") << "" << QStringList{"ALTER TABLE Veri DROP COLUMN Bag1"}
                                         << "Table1: Field 'Bag1' not found";
    }

    void startupFailures() {
        QFETCH(QString, remove);
        QFETCH(QStringList, sql);
        QFETCH(QString, error);
        UiTables tt;
        tt.sql("Veri.db", sql);
        for (const QString& f : remove.split(' ', Qt::SkipEmptyParts))
            QFile::remove(tt.path(f));
        // Taken after setup and before construction, so the checks at the end see only what the
        // failed constructor did.
        const QByteArray veri = digest(tt.path("Veri.db")), ayar = digest(tt.path("Ayar.db"));
        try {
            // Construction must throw. Reaching QFAIL means the window was built on broken tables.
            TMenu1 menu(tt.dir.path());
            QFAIL("the window was built");
        } catch (const Error& e) {
            // replace changes error in place before the comparison.
            QCOMPARE(e.message(), error.replace("%1", tt.dir.path()));
        }
        // Nothing written, nothing created.
        QCOMPARE(digest(tt.path("Veri.db")), veri);
        QCOMPARE(digest(tt.path("Ayar.db")), ayar);
    }

    void recordCounter() {
        UiTables tt;
        tt.addCustomers({"Ali", "Berk", "Bora"});
        TMenu1 menu(tt.dir.path());
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // Panel 1 holds the current record number and panel 2 the count, joined as "number/count".
        const auto panels = [&] { return menu.panelText(1) + "/" + menu.panelText(2); };
        QCOMPARE(panels(), QString("/")); // empty until the list is used

        auto* grid = menu.findChild<DBGrid*>("DBGrid1");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down); // counted when the key is released
        QCOMPARE(panels(), QString("2/3"));

        // SpeedButton1Click starts a new record but leaves the panels at "2/3". Only
        // DBGrid1CellClick refreshes them, showing -1 for the unsaved record.
        menu.SpeedButton1Click(); // a new record
        QCOMPARE(panels(), QString("2/3"));
        menu.DBGrid1CellClick();
        QCOMPARE(panels(), QString("-1/3"));
        // Drops the new record. The panels are not refreshed here.
        menu.SpeedButton4Click();

        auto* search = menu.findChild<QLineEdit*>("Edit1");
        search->setText("b");
        QCOMPARE(menu.Table1->recordCount(), 2);
        // The filter brings the count to 2, but the panels keep "-1/3" until DBGrid1KeyUp
        // refreshes them to "1/2".
        QCOMPARE(panels(), QString("-1/3")); // the filter does not refresh it
        menu.DBGrid1KeyUp();
        QCOMPARE(panels(), QString("1/2"));

        // Queuing Yes answers the delete confirmation without showing a real dialog.
        Prompts::instance().queueAnswer(QMessageBox::Yes);
        menu.SpeedButton5Click();
        QCOMPARE(menu.Table1->recordCount(), 1);
        QCOMPARE(panels(), QString("1/2")); // nor does a delete
        // DBGrid1ColumnMoved also refreshes the panels, and after the delete they show "1/1".
        menu.DBGrid1ColumnMoved();
        QCOMPARE(panels(), QString("1/1"));
        menu.close();
    }

    void pictureBoxRule() {
        UiTables tt;
        // Only Ali gets a picture, bound through the ? placeholder. Berk has no Resim value.
        tt.sql("Veri.db",
               {"INSERT INTO Veri (Isim, Resim) VALUES ('Ali', ?)",
                "INSERT INTO Veri (Isim) VALUES ('Berk')"},
               bitmapBytes());
        TMenu1 menu(tt.dir.path());
        auto* box = menu.findChild<DBImage*>("DBImage1");
        QVERIFY(box->isHidden()); // until the first activation
        // Called directly so the rule runs without a window manager. The decoded picture is
        // expected to be 20 by 10.
        menu.FormActivate();
        QVERIFY(!box->isHidden());
        QCOMPARE(box->picture().size(), QSize(20, 10));

        // Moving to Berk, who has no picture, changes nothing until DBGrid1KeyUp applies the rule
        // and hides the box.
        menu.Table1->next();
        QVERIFY(!box->isHidden()); // a move alone changes nothing
        menu.DBGrid1KeyUp();
        QVERIFY(box->isHidden());
        menu.findChild<QLineEdit*>("Edit1")->setText("A");
        QVERIFY(box->isHidden()); // nor does the search box
        // The cell click runs the rule again and shows the box.
        menu.DBGrid1CellClick();
        QVERIFY(!box->isHidden());
        QCOMPARE(shownErrors(), QStringList{});
    }

    // A refused birthday, then a click on another customer: one box, no move; after Esc the
    // next click moves and counts, though the box took the first click's release.
    void refusedValueThenClickInTheList() {
        UiTables tt;
        tt.addCustomers({"Ali", "Berk"});
        TMenu1 menu(tt.dir.path());
        menu.show();
        menu.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        auto* grid = menu.findChild<DBGrid*>("DBGrid1");
        auto* birthday = menu.findChild<DBEdit*>("DBEdit4");
        birthday->setFocus();
        // "12" is a partial date that the field refuses when the focus tries to leave.
        QTest::keyClicks(birthday, "12");
        QWindow* window = menu.windowHandle();
        const QRect berk = grid->visualRect(grid->model()->index(1, 0));
        // Row 1 (Berk) is mapped to window coordinates because the mouse events go to the QWindow.
        const QPoint at = grid->viewport()->mapTo(&menu, berk.center());
        {
            // Only a press is sent in this scope. The error box takes the release, so the grid
            // gets no full click.
            RealErrorBox box(window, at);
            QTest::mousePress(window, Qt::LeftButton, {}, at);
        }
        QCOMPARE(shownErrors(),
                 QStringList{"Invalid input value.  Use escape key to abandon changes."});
        QCOMPARE(menu.Table1->fieldByName("Isim")->asString(), QString("Ali"));
        menu.activateWindow(); // as the window manager does when the box goes
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        QCOMPARE(QApplication::focusWidget(), birthday);
        // Escape abandons the refused text, so the next full click moves to Berk and sets panel 1
        // to "2".
        QTest::keyClick(birthday, Qt::Key_Escape);
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QCOMPARE(menu.Table1->fieldByName("Isim")->asString(), QString("Berk"));
        QCOMPARE(menu.panelText(1), QString("2"));
        QCOMPARE(shownErrors(), QStringList{});
        menu.close();
    }

    // Coming back from the program's own viewer runs the rule; coming back from any other
    // window (another program, a message box) does not.
    void pictureBoxRuleOnActivation() {
        UiTables tt;
        tt.sql("Veri.db", {"INSERT INTO Veri (Isim, Resim) VALUES ('Ali', ?)"}, bitmapBytes());
        TMenu1 menu(tt.dir.path());
        // Activation coming back from viewer runs the rule. Coming back from stranger, a plain
        // QWidget, does not.
        TResim1 viewer;
        QWidget stranger;
        auto* box = menu.findChild<DBImage*>("DBImage1");
        const auto activate = [](QWidget* w) {
            w->show();
            w->activateWindow();
            return QTest::qWaitForWindowActive(w);
        };
        QVERIFY(activate(&menu));
        QVERIFY(!box->isHidden()); // the first showing
        // Hiding the box by hand makes it a marker. It shows again only when an activation runs
        // the rule.
        box->hide();
        QVERIFY(activate(&stranger));
        QVERIFY(activate(&menu));
        QVERIFY(box->isHidden());
        QVERIFY(activate(&viewer));
        QVERIFY(activate(&menu));
        QVERIFY(!box->isHidden());
        viewer.hide();
        stranger.hide();
        menu.hide();
    }

    void undecodablePictureDoesNotStopStartup() {
        UiTables tt;
        tt.sql("Veri.db", {"INSERT INTO Veri (Isim, Resim) VALUES ('Ali', ?)"},
               QByteArray("\0\0\1\0 an icon, long enough to be read", 37));
        TMenu1 menu(tt.dir.path());
        QCOMPARE(shownErrors(), QStringList{"Bitmap image is not valid."});
        QCOMPARE(menu.Table1->fieldByName("Isim")->asString(), QString("Ali"));
        // The undecodable value still counts as a picture for the rule. The box is shown, and its
        // picture stays null.
        menu.FormActivate();
        QVERIFY(!menu.findChild<DBImage*>("DBImage1")->isHidden()); // shown, empty
        QVERIFY(menu.findChild<DBImage*>("DBImage1")->picture().isNull());
    }

    void closingKeepsWhatWasTyped_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("changed record stored") << "edit" << QStringList{"Ali Veli"} << false;
        QTest::newRow("untouched new record dropped") << "append" << QStringList{"Ali"} << false;
        QTest::newRow("typed new record stored")
            << "append typed" << QStringList{"Ali", "Cem"} << false;
        QTest::newRow("storing refused: window stays") << "refused" << QStringList{"Ali"} << true;
    }

    void closingKeepsWhatWasTyped() {
        QFETCH(QString, action);
        UiTables tt;
        tt.addCustomers({"Ali"});
        // The trigger aborts every UPDATE on Veri with 'locked', so storing the edit fails and the
        // window stays open.
        if (action == "refused")
            tt.sql("Veri.db", {"CREATE TRIGGER no BEFORE UPDATE ON Veri BEGIN SELECT "
                               "RAISE(ABORT, 'locked'); END"});
        TMenu1 menu(tt.dir.path());
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // "refused" takes the edit branch and types "Ali Veli", the same as "edit".
        if (action.startsWith("append"))
            menu.SpeedButton1Click();
        else
            menu.Table1->edit();
        if (action == "append typed")
            menu.Table1->fieldByName("Isim")->setAsString("Cem");
        else if (action != "append")
            menu.Table1->fieldByName("Isim")->setAsString("Ali Veli");
        // Closing by the close box reaches the application's error display when storing fails.
        menu.close();
        // Read right after close() so that it includes any message from a failed store.
        const QString refused = shownErrors().join('\n');
        QFETCH(bool, stillOpen);
        QCOMPARE(menu.isVisible(), stillOpen);
        QCOMPARE(refused.contains("locked"), stillOpen);
        // The dataset is closed before the file is read. In the refused row the expected names
        // show that the edit never reached Veri.
        menu.Table1->close();
        QFETCH(QStringList, stored);
        QCOMPARE(tt.storedNames(), stored);
        menu.hide();
    }

    // Screen readers name every control that takes the focus.
    void accessibleNames() {
        UiTables tt;
        TMenu1 menu(tt.dir.path());
        for (QWidget* w : menu.findChildren<QWidget*>()) {
            // Skipped are widgets that take no focus, unnamed ones, Qt's internal children named
            // qt_…, and buttons. Every other widget needs an accessible name, and a failure
            // reports its objectName.
            if (w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty() ||
                w->objectName().startsWith("qt_") || qobject_cast<QAbstractButton*>(w))
                continue;
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
        QCOMPARE(menu.findChild<QWidget*>("DBEdit4")->accessibleName(), QString("Doğum Günü"));
    }

    // What the bridge test cannot reach without a birthday today: the reminder's heading and
    // picture. And the tooltips, which show each command's key.
    void tooltipsAndReminderForScreenReaders() {
        UiTables tt;
        TMenu1 menu(tt.dir.path());
        THatirlat1 reminder(&menu);
        // Seven buttons, each paired with its tooltip: the command name followed by its key in
        // brackets.
        const struct {
            const char* button;
            QString tip;
        } tips[] = {{"SpeedButton1", "Yeni Ekle (Ctrl+N)"},     {"SpeedButton5", "Sil (F8)"},
                    {"SpeedButton2", "Bul (Ctrl+F)"},           {"SpeedButton6", "Ayarlar (F4)"},
                    {"SpeedButton8", "Kimin Doğum Günü? (F5)"}, {"SpeedButton3", "Kaydet (Ctrl+S)"},
                    {"SpeedButton4", "Vazgeç (Ctrl+G)"}};
        for (const auto& t : tips)
            QCOMPARE(menu.findChild<QAbstractButton*>(t.button)->toolTip(), t.tip);
        QAccessibleInterface* heading =
            QAccessible::queryAccessibleInterface(reminder.findChild<QWidget*>("Label1"));
        QCOMPARE(heading->role(), QAccessible::Heading);
        QCOMPARE(heading->text(QAccessible::Name), QString("Doğum Günü!"));
        QAccessibleInterface* picture =
            QAccessible::queryAccessibleInterface(reminder.findChild<QWidget*>("Image1"));
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QVERIFY(!picture->text(QAccessible::Name).isEmpty());
    }

    // The tool-bar commands from the keyboard; a hidden button's key does nothing, and no
    // command takes a key the name list has (F2 opens its cell's editor).
    void commandKeys() {
        UiTables tt;
        tt.addCustomers({"Ali"});
        TMenu1 menu(tt.dir.path());
        menu.show();
        menu.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        auto* grid = menu.findChild<DBGrid*>("DBGrid1");
        grid->setFocus();
        // F2 opens the cell's editor without starting an edit of the dataset.
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(grid->isAncestorOf(QApplication::focusWidget())); // the cell's editor
        QCOMPARE(menu.Table1->state(), Dataset::State::Browse);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Ctrl+S with nothing pending leaves Browse unchanged.
        QTest::keyClick(&menu, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(menu.Table1->state(), Dataset::State::Browse);
        // Keys go to the focused widget. Ctrl+N inserts, "Veli" fills the focused field, and
        // Ctrl+S stores it, taking the count from 1 to 2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(menu.Table1->state(), Dataset::State::Insert);
        QTest::keyClicks(QApplication::focusWidget(), "Veli");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(menu.Table1->state(), Dataset::State::Browse);
        QCOMPARE(menu.Table1->recordCount(), 2);
        // Ctrl+G cancels the fresh insert, so the count stays 2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(menu.Table1->state(), Dataset::State::Browse);
        QCOMPARE(menu.Table1->recordCount(), 2);
        // The picture menu, for a customer without a picture: "Resim Sil" starts an edit.
        Prompts::instance().queueMenuChoice("ResimSil1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(menu.Table1->state(), Dataset::State::Edit);
        menu.Table1->cancel();
        QCOMPARE(shownErrors(), QStringList{});
    }
};

int main(int argc, char** argv) {
    // The application's error display: errors of event handlers end in a box, as in the program.
    ravik::Application app;
    TestMenu test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_menu.moc"
