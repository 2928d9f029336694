// The reminder settings window.
#include "UiFixture.h"

#include "ui/Application.h"
#include "ui/MainWindow.h"
#include "ui/SettingsWindow.h"
#include "ui/controls/DBCheckBox.h"
#include "ui/controls/DBEdit.h"

#include <QMessageBox>
#include <QPushButton>

using namespace ravik;

namespace {

// The first row's Gun and Aktif as read straight from Ayar.db, and how many rows the table holds.
struct Stored {
    QVariant gun, aktif;
    int rows = 0;
};

// Reads the file through a separate SQLite connection, so it sees what reached the disk and not
// what the window's dataset holds. It counts every row but keeps the values of the first row by
// rowid only.
Stored stored(const UiTables& tt) {
    Stored s;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "settings");
        db.setDatabaseName(tt.path("Ayar.db"));
        db.open();
        QSqlQuery q("SELECT Gun, Aktif FROM Ayar ORDER BY rowid", db);
        while (q.next()) {
            // The post-increment makes this true for the first row alone; later rows only raise
            // the count.
            if (s.rows++ == 0) {
                s.gun = q.value(0);
                s.aktif = q.value(1);
            }
        }
    }
    // The inner block has already destroyed q and db here, so the "settings" connection is no
    // longer in use when it is removed.
    QSqlDatabase::removeDatabase("settings");
    return s;
}

// The main window and its settings window, the latter open (not blocking).
struct Open {
    // Declared before settings, which is built with &mainWindow as its parent. Members are built
    // in declaration order and destroyed in reverse.
    MainWindow mainWindow;
    SettingsWindow settings;
    DBEdit* days;
    DBCheckBox* active;
    QPushButton* save;
    explicit Open(const UiTables& tt) : mainWindow(tt.dir.path()), settings(&mainWindow) {
        // The modal run becomes a plain show that returns 0 at once. openSettings below then
        // returns while the window stays open, and the test can drive it.
        Prompts::instance().modalRunner = [](QDialog* d) {
            d->show();
            return 0;
        };
        mainWindow.show();
        mainWindow.openSettings();
        // The controls are found by object name; a renamed control gives a null pointer that the
        // tests dereference.
        days = settings.findChild<DBEdit*>("DBEdit1");
        active = settings.findChild<DBCheckBox*>("DBCheckBox1");
        save = settings.findChild<QPushButton*>("Button1");
        settings.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&settings));
    }
    ~Open() {
        // Undoes the runner set in the constructor, so it does not outlast this window.
        Prompts::instance().modalRunner = nullptr;
        settings.hide();
        mainWindow.hide();
    }
};

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    // With no row at all the box is empty and the check box is partially checked. Saving writes
    // one row whose Gun and Aktif are both null.
    void emptyTableShowsNothingAndSavesAnEmptyRow() {
        UiTables tt;
        tt.sql("Ayar.db", {"DELETE FROM Ayar"});
        Open w(tt);
        QCOMPARE(w.days->text(), QString());
        QCOMPARE(w.active->checkState(), Qt::PartiallyChecked);
        QCOMPARE(w.settings.focusWidget(), w.save); // the first opening starts on Kaydet
        QTest::mouseClick(w.save, Qt::LeftButton);
        QVERIFY(!w.settings.isVisible());
        const Stored s = stored(tt);
        QCOMPARE(s.rows, 1);
        QVERIFY(s.gun.isNull());
        QVERIFY(s.aktif.isNull());
    }

    // The comma is taken as the decimal mark ("2,5" gives 2.5). "1E2" gives 100, and an emptied
    // box stores null.
    void storedAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("gun");
        QTest::newRow("five") << "5" << QVariant(5.0);
        QTest::newRow("negative") << "-3" << QVariant(-3.0);
        QTest::newRow("fraction") << "2,5" << QVariant(2.5);
        QTest::newRow("exponent") << "1E2" << QVariant(100.0);
        QTest::newRow("emptied") << "" << QVariant();
    }

    void storedAsTyped() {
        QFETCH(QString, typed);
        UiTables tt;
        Open w(tt);
        QCOMPARE(w.days->text(), QString("0"));
        QCOMPARE(w.active->checkState(), Qt::Checked);
        w.days->setFocus();
        w.days->selectAll();
        QTest::keyClick(w.days, Qt::Key_Delete);
        // The trailing "x" is refused, so the box ends up holding exactly the typed text.
        QTest::keyClicks(w.days, typed + "x"); // a letter is refused with a beep
        QCOMPARE(w.days->text(), typed);
        QTest::mouseClick(w.save, Qt::LeftButton);
        QCOMPARE(shownErrors(), QStringList{});
        QVERIFY(!w.settings.isVisible());
        QFETCH(QVariant, gun);
        const Stored s = stored(tt);
        // Null-ness is compared on its own, because a null QVariant also converts to 0.0 and would
        // pass the next check.
        QCOMPARE(s.gun.isNull(), gun.isNull());
        QCOMPARE(s.gun.toDouble(), gun.toDouble());
        QCOMPARE(s.aktif.toInt(), 1);
    }

    // Each key of "1-2" is accepted, but the whole is no number. Saving is refused, the window
    // stays open, and the field and the disk keep 0.
    void refusedTextKeepsTheWindowOpen() {
        UiTables tt;
        Open w(tt);
        w.days->setFocus();
        w.days->selectAll();
        QTest::keyClicks(w.days, "1-2");
        QTest::mouseClick(w.save, Qt::LeftButton);
        // Shown once: the refused box keeps the focus, so the click does not go on. (No full
        // stop: the text ends in a quote.)
        QCOMPARE(shownErrors(),
                 QStringList{"'1-2' is not a valid floating point value for field 'Gun'"});
        QVERIFY(w.settings.isVisible());
        QCOMPARE(QApplication::focusWidget(), w.days);
        QCOMPARE(w.mainWindow.reminderSettings()->fieldByName("Gun")->asFloat(), 0.0);
        QCOMPARE(stored(tt).gun.toDouble(), 0.0);
    }

    // The release of the refused click is taken by the error box: it must not cost the next click.
    void refusedTextThenOneClickStores() {
        UiTables tt;
        Open w(tt);
        w.days->setFocus();
        w.days->selectAll();
        QTest::keyClicks(w.days, "1-2");
        QWindow* window = w.settings.windowHandle();
        const QPoint at = w.save->mapTo(&w.settings, w.save->rect().center());
        {
            // The press is made while box lives; leaving the block ends it before the error list
            // is checked.
            RealErrorBox box(window, at);
            QTest::mousePress(window, Qt::LeftButton, {}, at);
        }
        QCOMPARE(shownErrors(),
                 QStringList{"'1-2' is not a valid floating point value for field 'Gun'"});
        QVERIFY(w.settings.isVisible());
        w.days->selectAll();
        QTest::keyClicks(w.days, "5");
        // After the text is corrected, a single click on the same point both stores the value and
        // closes the window.
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QCOMPARE(shownErrors(), QStringList{});
        QVERIFY(!w.settings.isVisible());
        QCOMPARE(stored(tt).gun.toDouble(), 5.0);
    }

    // Return and Enter save from either the button or the box; Escape closes nothing and stores
    // nothing.
    void keys_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closed");
        QTest::newRow("Return on Kaydet") << "save" << int(Qt::Key_Return) << true;
        QTest::newRow("Enter on Kaydet") << "save" << int(Qt::Key_Enter) << true;
        QTest::newRow("Return in Gün") << "days" << int(Qt::Key_Return) << true;
        QTest::newRow("Enter in Gün") << "days" << int(Qt::Key_Enter) << true;
        QTest::newRow("Escape on Kaydet") << "save" << int(Qt::Key_Escape) << false;
        QTest::newRow("Escape in Gün") << "days" << int(Qt::Key_Escape) << false;
    }

    void keys() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, closed);
        UiTables tt;
        Open w(tt);
        w.days->setFocus();
        w.days->selectAll();
        QTest::keyClicks(w.days, "3");
        // The cast gives both branches of the conditional one pointer type.
        QWidget* target = focus == "save" ? static_cast<QWidget*>(w.save) : w.days;
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(w.settings.isVisible(), !closed);
        // A closed window has stored the typed 3; an open one leaves the first row's 0 on disk.
        QCOMPARE(stored(tt).gun.toDouble(), closed ? 3.0 : 0.0);
    }

    // The program loads Qt's Turkish texts for the standard buttons and dialogs.
    void standardButtonsSpeakTurkish() {
        QMessageBox box(QMessageBox::NoIcon, "Mesaj", "?", QMessageBox::Yes | QMessageBox::No);
        // The '&' mnemonic markers are removed before the texts are compared.
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove('&'), QString("Evet"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove('&'), QString("Hayır"));
        QMessageBox ok(QMessageBox::Critical, "RavikPro", "!", QMessageBox::Ok);
        QCOMPARE(ok.button(QMessageBox::Ok)->text().remove('&'), QString("Tamam"));
    }

    // Closing the window leaves the dataset in Edit. The unchecked state is never written into
    // Aktif, which stays true in memory and 1 on disk.
    void closeBoxLeavesThePendingEdit() {
        UiTables tt;
        Open w(tt);
        w.active->setFocus();
        QTest::keyClick(w.active, Qt::Key_Space); // checked -> unchecked
        QCOMPARE(w.active->checkState(), Qt::Unchecked);
        w.settings.close();
        QCOMPARE(w.active->checkState(), Qt::Unchecked);
        QCOMPARE(w.mainWindow.reminderSettings()->state(), Dataset::State::Edit);
        QCOMPARE(w.mainWindow.reminderSettings()->fieldByName("Aktif")->asBoolean(),
                 true); // not carried
        QCOMPARE(stored(tt).aktif.toInt(), 1);
    }

    // Moving the focus out of the box writes 7 into the field but not to the disk. Closing
    // afterwards still leaves the dataset in Edit.
    void movedFocusCarriesTheNumberBeforeSaving() {
        UiTables tt;
        Open w(tt);
        w.days->setFocus();
        w.days->selectAll();
        QTest::keyClicks(w.days, "7");
        w.active->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.mainWindow.reminderSettings()->fieldByName("Gun")->asFloat(),
                 7.0); // what a scan reads
        QCOMPARE(stored(tt).gun.toDouble(), 0.0);
        w.settings.close();
        QCOMPARE(w.mainWindow.reminderSettings()->state(), Dataset::State::Edit);
    }

    void severalRowsTouchOnlyTheFirst() {
        UiTables tt;
        // Adds a second row (9, 0) after the existing one.
        tt.sql("Ayar.db", {"INSERT INTO Ayar (Gun, Aktif) VALUES (9, 0)"});
        Open w(tt);
        w.days->setFocus();
        w.days->selectAll();
        QTest::keyClicks(w.days, "4");
        QTest::mouseClick(w.save, Qt::LeftButton);
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "rows");
        db.setDatabaseName(tt.path("Ayar.db"));
        db.open();
        QSqlQuery q("SELECT Gun FROM Ayar ORDER BY rowid", db);
        QStringList gun;
        while (q.next())
            gun << q.value(0).toString();
        // Values are read as strings, so the saved 4 and the untouched 9 are compared in rowid
        // order.
        QCOMPARE(gun, (QStringList{"4", "9"}));
        // The query and the handle are released first, so the "rows" connection is no longer in
        // use when it is removed.
        q = QSqlQuery();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("rows");
    }
};

int main(int argc, char** argv) {
    // The slots run under ravik::Application, made here before the test object, rather than under
    // an application object made by a test macro.
    ravik::Application app;
    TestSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings.moc"
