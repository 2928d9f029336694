// The main window: start-up failures, the record counter, the picture box rule, closing.
#include "UiFixture.h"

#include "ui/Application.h"
#include "ui/MainWindow.h"
#include "ui/PictureViewer.h"
#include "ui/ReminderWindow.h"
#include "ui/WindowScale.h"
#include "ui/controls/DBEdit.h"
#include "ui/controls/DBGrid.h"
#include "ui/controls/DBImage.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

using namespace ravik;

namespace {

// Hashes the whole file with SHA-256 so that any changed byte shows up in a comparison. A file
// that cannot be opened gives the fixed marker "missing", so a file that was deleted, or created
// later, also counts as a change.
QByteArray digest(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
               : QByteArray("missing");
}

} // namespace

// Every slot builds its own UiTables folder and its own MainWindow, so no test depends on the
// database left by another. Several tests end by requiring shownErrors() to be empty.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Each row gives three things. The first is the files to delete, separated by spaces, and it
    // may be empty. The second is SQL run on Veri.db before any deletion. The third is the exact
    // message the constructor must throw, where %1 is replaced by the test folder.
    void startupFailures_data() {
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QStringList>("sql"); // run on Veri.db before starting
        QTest::addColumn<QString>("error");   // %1: the folder
        QTest::newRow("no customer table")
            << "Veri.db" << QStringList{}
            << "Table1: Tablo dosyası %1/Veri.db açılamadı: dosya yok";
        // Both files are gone here, yet the expected message is still about Table1 and Veri.db.
        // Only the first failure is reported, and it is Veri.db's.
        QTest::newRow("no tables at all")
            << "Veri.db Ayar.db" << QStringList{}
            << "Table1: Tablo dosyası %1/Veri.db açılamadı: dosya yok";
        // Only Ayar.db is missing, so Table1 opens and the failure names Table2 and Ayar.db.
        QTest::newRow("no settings table")
            << "Ayar.db" << QStringList{}
            << "Table2: Tablo dosyası %1/Ayar.db açılamadı: dosya yok";
        // The file exists but lacks the column, so the constructor fails on the field name rather
        // than on opening a file.
        QTest::newRow("a field missing") << "" << QStringList{"ALTER TABLE Veri DROP COLUMN Bag1"}
                                         << "Table1: Field 'Bag1' not found";
    }

    void startupFailures() {
        QFETCH(QString, remove);
        QFETCH(QStringList, sql);
        QFETCH(QString, error);
        UiTables tt;
        // The SQL runs before the deletions. In every row that deletes Veri.db the SQL list is
        // empty.
        tt.sql("Veri.db", sql);
        for (const QString& f : remove.split(' ', Qt::SkipEmptyParts))
            QFile::remove(tt.path(f));
        // The fingerprints are taken after setup and before construction, so the checks at the end
        // see only what the failed constructor did. A deleted file hashes to "missing" and must
        // still be missing afterwards.
        const QByteArray veri = digest(tt.path("Veri.db")), ayar = digest(tt.path("Ayar.db"));
        try {
            // Construction must throw. Reaching QFAIL means the window was built on broken tables.
            MainWindow mainWindow(tt.dir.path());
            QFAIL("the window was built");
        } catch (const Error& e) {
            // QString::replace changes error in place and returns it, so the folder is already
            // substituted when the strings are compared.
            QCOMPARE(e.message(), error.replace("%1", tt.dir.path()));
        }
        // Nothing written, nothing created.
        QCOMPARE(digest(tt.path("Veri.db")), veri);
        QCOMPARE(digest(tt.path("Ayar.db")), ayar);
    }

    void recordCounter() {
        UiTables tt;
        tt.addCustomers({"Ali", "Berk", "Bora"});
        MainWindow mainWindow(tt.dir.path());
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        // Panel 1 shows the current record number and panel 2 the record count. Joining them with
        // "/" lets one comparison check both, for example "2/3".
        const auto panels = [&] { return mainWindow.panelText(1) + "/" + mainWindow.panelText(2); };
        QCOMPARE(panels(), QString("/")); // empty until the list is used

        auto* grid = mainWindow.findChild<DBGrid*>("DBGrid1");
        grid->setFocus();
        // Down moves from the first of three rows to the second. keyClick sends both press and
        // release, and the release refreshes the panels, giving "2/3".
        QTest::keyClick(grid, Qt::Key_Down); // counted when the key is released
        QCOMPARE(panels(), QString("2/3"));

        // An unsaved new record shows -1 as its number. The count stays 3 because the record is
        // not stored.
        mainWindow.addCustomer(); // a new record
        QCOMPARE(panels(), QString("-1/3"));
        // Cancelling drops the new record, and the panels now report record 3 of 3.
        mainWindow.cancelEditing();
        QCOMPARE(panels(), QString("3/3"));

        // Once shown, it stays true whatever changes the list.
        auto* search = mainWindow.findChild<QLineEdit*>("Edit1");
        // Here the panels follow the filter with no key or click in the list. The count drops from
        // 3 to 2, and the current record becomes the first of the two.
        search->setText("b");
        QCOMPARE(mainWindow.customers()->recordCount(), 2);
        QCOMPARE(panels(), QString("1/2"));

        // Deleting asks for confirmation. Queuing Yes answers that prompt without showing a real
        // dialog.
        Prompts::instance().queueAnswer(QMessageBox::Yes);
        mainWindow.deleteCustomer();
        QCOMPARE(mainWindow.customers()->recordCount(), 1);
        QCOMPARE(panels(), QString("1/1"));
        // Clearing the filter brings the list back to two records, and the current record is
        // reported as the first.
        search->clear();
        QCOMPARE(panels(), QString("1/2"));
        mainWindow.close();
    }

    // The first layout stays; a larger window widens the list, the boxes and the memos, and
    // keeps the picture and the birthday to the right.
    void growsWithTheWindow() {
        UiTables tt;
        tt.addCustomers({"Ali"});
        MainWindow mainWindow(tt.dir.path());
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        // The expected first-layout figures below go through s before they are compared, not as
        // raw numbers.
        const WindowScale s;
        const auto at = [&](const char* name) {
            return mainWindow.findChild<QWidget*>(name)->geometry();
        };
        // Collects ten geometries in a fixed order, and the indices of before follow that order.
        // For example, before[7] is DBImage1 and before[9] is DBEdit10.
        const auto first = [&] {
            return QList<QRect>{at("DBGrid1"), at("DBEdit1"), at("DBMemo1"), at("DBEdit2"),
                                at("DBEdit3"), at("DBEdit4"), at("DBMemo2"), at("DBImage1"),
                                at("DBEdit5"), at("DBEdit10")};
        };
        const QList<QRect> before = first();
        // DBEdit1's first rectangle must equal the scaled design figures exactly.
        QCOMPARE(before[1], s.rect(16, 24, 345, 21));
        QCOMPARE(before[0].width(), s(169));
        // Saved so the check after growing can show that all of the grid's extra width went to its
        // first column.
        const int nameColumn = mainWindow.findChild<DBGrid*>("DBGrid1")->columnWidth(0);

        // The window grows by 400 wide and 200 high. The list takes a quarter of the width, 400 /
        // 4 = 100. The pages take the other 300 and all 200 of the height.
        mainWindow.resize(mainWindow.size() + QSize(400, 200));
        // A quarter of the width to the list, the rest and all the height to the pages.
        QCOMPARE(at("DBGrid1").width(), s(169) + 100);
        QCOMPARE(mainWindow.findChild<DBGrid*>("DBGrid1")->columnWidth(0), nameColumn + 100);
        QCOMPARE(at("DBEdit1"), before[1].adjusted(0, 0, 300, 0));
        // The first memo takes 100 of the extra height. The controls below it move down 100, and
        // the second memo takes the remaining 100.
        QCOMPARE(at("DBMemo1"), before[2].adjusted(0, 0, 300, 100));
        // DBEdit2 and DBEdit3 share the 300 extra width, 150 each. DBEdit3 also moves right 150 to
        // stay beside its widened neighbour, and DBEdit4 keeps its size but moves the full 300.
        QCOMPARE(at("DBEdit2"), before[3].translated(0, 100).adjusted(0, 0, 150, 0));
        QCOMPARE(at("DBEdit3"), before[4].translated(150, 100).adjusted(0, 0, 150, 0));
        QCOMPARE(at("DBEdit4"), before[5].translated(300, 100));
        QCOMPARE(at("DBMemo2"), before[6].translated(0, 100).adjusted(0, 0, 300, 100));
        // The picture and DBEdit10 keep their sizes and move right by the full 300, so they stay
        // against the right edge.
        QCOMPARE(at("DBImage1"), before[7].translated(300, 0));
        QCOMPARE(at("DBEdit5"), before[8].adjusted(0, 0, 300, 0));
        QCOMPARE(at("DBEdit10"), before[9].translated(300, 0));

        // Shrinking by the same amount must restore every rectangle exactly, so repeated resizing
        // leaves no drift.
        mainWindow.resize(mainWindow.size() - QSize(400, 200));
        QCOMPARE(first(), before);
        mainWindow.close();
    }

    void pictureBoxRule() {
        UiTables tt;
        // Only Ali gets a picture. The ? placeholder is bound to the bytes from bitmapBytes(), and
        // Berk has no Resim value.
        tt.sql("Veri.db",
               {"INSERT INTO Veri (Isim, Resim) VALUES ('Ali', ?)",
                "INSERT INTO Veri (Isim) VALUES ('Berk')"},
               bitmapBytes());
        MainWindow mainWindow(tt.dir.path());
        auto* box = mainWindow.findChild<DBImage*>("DBImage1");
        // Construction alone leaves the box hidden. windowActivated is called directly so the rule
        // runs without waiting for a window manager.
        QVERIFY(box->isHidden()); // until the first activation
        mainWindow.windowActivated();
        QVERIFY(!box->isHidden());
        // The picture decoded from Ali's stored bytes is expected to be 20 by 10.
        QCOMPARE(box->picture().size(), QSize(20, 10));

        // Moving to Berk, who has no picture, leaves the box as it was. Only the list's
        // key-release handler applies the rule, and it hides the box.
        mainWindow.customers()->next();
        QVERIFY(!box->isHidden()); // a move alone changes nothing
        mainWindow.listKeyReleased();
        QVERIFY(box->isHidden());
        // The filter changes the list without running the rule. The cell click afterwards runs it
        // again and shows the box.
        mainWindow.findChild<QLineEdit*>("Edit1")->setText("A");
        QVERIFY(box->isHidden()); // nor does the search box
        mainWindow.listCellClicked();
        QVERIFY(!box->isHidden());
        // Neither decoding the picture nor any handler sent an error to the display.
        QCOMPARE(shownErrors(), QStringList{});
    }

    // A refused birthday, then a click on another customer: one box, no move; after Esc the
    // next click moves and counts, though the box took the first click's release.
    void refusedValueThenClickInTheList() {
        UiTables tt;
        tt.addCustomers({"Ali", "Berk"});
        MainWindow mainWindow(tt.dir.path());
        mainWindow.show();
        mainWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
        auto* grid = mainWindow.findChild<DBGrid*>("DBGrid1");
        auto* birthday = mainWindow.findChild<DBEdit*>("DBEdit4");
        birthday->setFocus();
        // "12" is only part of a date. The field refuses it when the focus tries to leave.
        QTest::keyClicks(birthday, "12");
        QWindow* window = mainWindow.windowHandle();
        // The centre of row 1 (Berk) is mapped from grid-viewport coordinates to window
        // coordinates, because the mouse events below go to the QWindow.
        const QRect berk = grid->visualRect(grid->model()->index(1, 0));
        const QPoint at = grid->viewport()->mapTo(&mainWindow, berk.center());
        {
            // Only a press is sent inside this scope. As the heading says, the error box takes the
            // release, so the grid never receives a full click.
            RealErrorBox box(window, at);
            QTest::mousePress(window, Qt::LeftButton, {}, at);
        }
        QCOMPARE(shownErrors(),
                 QStringList{"Invalid input value.  Use escape key to abandon changes."});
        // The refused value kept the cursor on Ali.
        QCOMPARE(mainWindow.customers()->fieldByName("Isim")->asString(), QString("Ali"));
        mainWindow.activateWindow(); // as the window manager does when the box goes
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
        // After reactivation the focus is back on the birthday box, which still holds the refused
        // text.
        QCOMPARE(QApplication::focusWidget(), birthday);
        // Escape abandons the change, so the next full click does move to Berk and sets the
        // counter to 2.
        QTest::keyClick(birthday, Qt::Key_Escape);
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QCOMPARE(mainWindow.customers()->fieldByName("Isim")->asString(), QString("Berk"));
        QCOMPARE(mainWindow.panelText(1), QString("2"));
        QCOMPARE(shownErrors(), QStringList{});
        mainWindow.close();
    }

    // Coming back from the program's own viewer runs the rule; coming back from any other
    // window (another program, a message box) does not.
    void pictureBoxRuleOnActivation() {
        UiTables tt;
        tt.sql("Veri.db", {"INSERT INTO Veri (Isim, Resim) VALUES ('Ali', ?)"}, bitmapBytes());
        MainWindow mainWindow(tt.dir.path());
        PictureViewer viewer;
        QWidget stranger;
        auto* box = mainWindow.findChild<DBImage*>("DBImage1");
        // Shows and activates a widget, then waits until it is the active window. It returns false
        // on timeout, and QVERIFY reports that.
        const auto activate = [](QWidget* w) {
            w->show();
            w->activateWindow();
            return QTest::qWaitForWindowActive(w);
        };
        QVERIFY(activate(&mainWindow));
        QVERIFY(!box->isHidden()); // the first showing
        // Hiding the box by hand makes it a marker. The box shows again only if the next
        // activation of the main window runs the rule, because Ali has a picture.
        box->hide();
        // Coming back from a plain QWidget leaves the box hidden. Coming back from PictureViewer
        // (below) shows it.
        QVERIFY(activate(&stranger));
        QVERIFY(activate(&mainWindow));
        QVERIFY(box->isHidden());
        QVERIFY(activate(&viewer));
        QVERIFY(activate(&mainWindow));
        QVERIFY(!box->isHidden());
        viewer.hide();
        stranger.hide();
        mainWindow.hide();
    }

    void undecodablePictureDoesNotStopStartup() {
        UiTables tt;
        // The length 37 is passed explicitly so the leading zero bytes are kept rather than ending
        // the array at the first zero.
        tt.sql("Veri.db", {"INSERT INTO Veri (Isim, Resim) VALUES ('Ali', ?)"},
               QByteArray("\0\0\1\0 an icon, long enough to be read", 37));
        MainWindow mainWindow(tt.dir.path());
        // The bytes cannot be decoded as a bitmap. Start-up reports this through the error display
        // and still loads the record.
        QCOMPARE(shownErrors(), QStringList{"Bitmap image is not valid."});
        QCOMPARE(mainWindow.customers()->fieldByName("Isim")->asString(), QString("Ali"));
        mainWindow.windowActivated();
        // For a customer with a stored Resim value the rule shows the box even though decoding
        // failed, and the picture stays null.
        QVERIFY(!mainWindow.findChild<DBImage*>("DBImage1")->isHidden()); // shown, empty
        QVERIFY(mainWindow.findChild<DBImage*>("DBImage1")->picture().isNull());
    }

    // action "edit" changes the existing record. "append" adds a record and leaves it empty.
    // "append typed" adds a record and fills in a name. "refused" edits the record with an update
    // trigger in place. stored lists the names expected in the file afterwards, and stillOpen says
    // whether closing was refused.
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
        // The trigger aborts every UPDATE on Veri with the text 'locked', so storing the edited
        // record fails.
        if (action == "refused")
            tt.sql("Veri.db", {"CREATE TRIGGER no BEFORE UPDATE ON Veri BEGIN SELECT "
                               "RAISE(ABORT, 'locked'); END"});
        MainWindow mainWindow(tt.dir.path());
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        // "refused" takes the edit branch and types "Ali Veli", just like "edit".
        if (action.startsWith("append"))
            mainWindow.addCustomer();
        else
            mainWindow.customers()->edit();
        if (action == "append typed")
            mainWindow.customers()->fieldByName("Isim")->setAsString("Cem");
        else if (action != "append")
            mainWindow.customers()->fieldByName("Isim")->setAsString("Ali Veli");
        // Closing by the close box reaches the application's error display when storing fails.
        mainWindow.close();
        // Read straight after close() so that it includes the message from a failed store.
        const QString refused = shownErrors().join('\n');
        QFETCH(bool, stillOpen);
        QCOMPARE(mainWindow.isVisible(), stillOpen);
        QCOMPARE(refused.contains("locked"), stillOpen);
        // The dataset is closed before the file is read. In the refused row, the expected names
        // show that the edit never reached Veri.
        mainWindow.customers()->close();
        QFETCH(QStringList, stored);
        QCOMPARE(tt.storedNames(), stored);
        mainWindow.hide();
    }

    // Screen readers name every control that takes the focus.
    void accessibleNames() {
        UiTables tt;
        MainWindow mainWindow(tt.dir.path());
        for (QWidget* w : mainWindow.findChildren<QWidget*>()) {
            // Skipped are widgets that take no focus, unnamed ones, Qt's internal children named
            // qt_…, and buttons. Every other widget must have an accessible name, and a failure
            // reports its objectName.
            if (w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty() ||
                w->objectName().startsWith("qt_") || qobject_cast<QAbstractButton*>(w))
                continue;
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
        QCOMPARE(mainWindow.findChild<QWidget*>("DBEdit4")->accessibleName(),
                 QString("Doğum Günü"));
    }

    // Names a screen reader reads: no literal tab and key in a menu item's name (the key is said
    // apart), named menus and pictures, and a menu opened from the keyboard stands on its first
    // item.
    void namesAScreenReaderSays() {
        UiTables tt;
        MainWindow mainWindow(tt.dir.path());
        // The reminder gets the main window as its parent. Querying its accessible interfaces does
        // not need it to be shown.
        ReminderWindow reminder(&mainWindow);
        QAccessibleInterface* picture =
            QAccessible::queryAccessibleInterface(reminder.findChild<QWidget*>("DBImage1"));
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QCOMPARE(picture->text(QAccessible::Name), QString("Müşterinin resmi"));
        for (const char* face : {"Image1", "Image2", "Image3"})
            QCOMPARE(mainWindow.findChild<QWidget*>(face)->accessibleName(), QString("Resim yok"));

        // Each entry holds a menu's objectName, its expected accessible name, its item names in
        // order, and each item's key as read through Accelerator. PopupMenu1's items have no keys,
        // so their entries are empty strings.
        const struct {
            const char* menu;
            QString name;
            QStringList items;
            QStringList keys;
        } menus[] = {
            {"PopupMenu2",
             "Diğer komutlar",
             {"Alacaklar", "Kartı Yazdır", "Yedekle", "Yedekten Geri Yükle…",
              "Yedeklerin İkinci Yeri…", "Dışa Aktar…", "İçe Aktar…", "İçe Aktarmayı Geri Al…",
              "Benzer Kayıtlar…", "Birleştir…", "Geçmiş…", "Silinenler…", "Kalıcı Sil…",
              "WhatsApp'tan Yaz…", "İleti İzni…"},
             {"F9", "Ctrl+P", "Ctrl+Shift+Y", "Ctrl+Shift+G", "Ctrl+Shift+T", "Ctrl+Shift+D",
              "Ctrl+Shift+I", "Ctrl+Shift+U", "Ctrl+Shift+J", "Ctrl+Shift+B", "Ctrl+Shift+H",
              "Ctrl+Shift+L", "Ctrl+Shift+K", "Ctrl+Shift+W", "Ctrl+Shift+E"}},
            {"PopupMenu1", "Resim komutları", {"Resim Ekle", "Resim Sil", "Göster"}, {"", "", ""}},
        };
        for (const auto& m : menus) {
            auto* menu = mainWindow.findChild<QMenu*>(m.menu);
            QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(menu);
            QCOMPARE(tree->text(QAccessible::Name), m.name);
            // The counts must match exactly, so the menu's accessible tree holds no children
            // beyond the listed items.
            QCOMPARE(tree->childCount(), int(m.items.size()));
            for (int i = 0; i < tree->childCount(); ++i) {
                // An item's name carries no tab and no key text; the key is read only through
                // Accelerator.
                QCOMPARE(tree->child(i)->text(QAccessible::Name), m.items[i]);
                QCOMPARE(tree->child(i)->text(QAccessible::Accelerator), m.keys[i]);
            }
        }

        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
        QString standing = "none";
        // Every 10 ms this checks for an open popup menu with an active action. When it finds one,
        // it records that action's objectName, stops polling and closes the menu so the test
        // continues.
        QTimer watch;
        connect(&watch, &QTimer::timeout, &watch, [&] {
            auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!open || !open->isVisible() || !open->activeAction())
                return;
            watch.stop();
            standing = open->activeAction()->objectName();
            open->close();
        });
        watch.start(10);
        // After 5 seconds any popup still open is closed, so a menu that never gets an active
        // action cannot hang the test. standing then stays "none" and the comparison below fails.
        QTimer::singleShot(5000, &mainWindow, [] {
            if (QWidget* w = QApplication::activePopupWidget())
                w->close();
        });
        // Scripted prompts are switched off only around F10 and back on straight after, so this
        // one menu opens for real.
        Prompts::instance().setScripted(false);
        QTest::keyClick(mainWindow.windowHandle(), Qt::Key_F10);
        Prompts::instance().setScripted(true);
        // Alacaklar1 is the objectName expected on the item named "Alacaklar", the first in
        // PopupMenu2. So F10 must open that menu with its first item current.
        QCOMPARE(standing, QString("Alacaklar1"));
        mainWindow.close();
    }

    // The birthday box's template is no value: empty, it gives a screen reader no text (not its
    // separators, "..") and says so in its description; filled, the text as shown.
    void birthdayBoxForScreenReaders_data() {
        // stored is a date posted before showing, or empty. focused says whether the box gets the
        // focus first. typed is the keys sent to the box. value is the text expected both as the
        // accessible Value and through the text interface.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << "" << false << ""
                               << "";
        QTest::newRow("empty, focused") << "" << true << ""
                                        << "";
        // Once a digit is typed, the template's placeholders count as text. The value is
        // "12.__.____", while an empty box reads as "".
        QTest::newRow("day typed") << "" << true << "12"
                                   << "12.__.____";
        QTest::newRow("stored") << "12.05.1980" << false << ""
                                << "12.05.1980";
        QTest::newRow("stored, focused") << "12.05.1980" << true << ""
                                         << "12.05.1980";
    }
    void birthdayBoxForScreenReaders() {
        QFETCH(QString, stored);
        QFETCH(bool, focused);
        QFETCH(QString, typed);
        QFETCH(QString, value);
        UiTables tt;
        tt.addCustomers({"Ali"});
        MainWindow mainWindow(tt.dir.path());
        // The date is posted before the window is shown, so the box starts out holding it.
        if (!stored.isEmpty()) {
            mainWindow.customers()->edit();
            mainWindow.customers()->fieldByName("DogumGunu")->setAsString(stored);
            mainWindow.customers()->post();
        }
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
        auto* box = mainWindow.findChild<QLineEdit*>("DBEdit4");
        if (focused) {
            box->setFocus();
            // The focus arrives through the event loop, so QTRY_VERIFY retries until it lands.
            QTRY_VERIFY(box->hasFocus());
        }
        // An empty typed string sends no keys.
        QTest::keyClicks(box, typed);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box);
        QCOMPARE(read->role(), QAccessible::EditableText);
        QCOMPARE(read->text(QAccessible::Name), QString("Doğum Günü"));
        QCOMPARE(read->text(QAccessible::Value), value);
        QAccessibleTextInterface* text = read->textInterface();
        QVERIFY(text);
        // The text interface must agree with Value character by character: 10 characters for
        // "12.05.1980", and 0 when the box is empty.
        QCOMPARE(text->characterCount(), int(value.size()));
        QCOMPARE(text->text(0, text->characterCount()), value);
        QVERIFY(read->state().editable && !read->state().readOnly);
        const QString description = read->text(QAccessible::Description);
        // Every description begins with the format "GG.AA.YYYY". For an empty value it may begin
        // with "Boş; " instead.
        QVERIFY2(description.startsWith("GG.AA.YYYY") ||
                     (value.isEmpty() && description.startsWith("Boş; GG.AA.YYYY")),
                 qPrintable(description));
        // "Boş" starts the description exactly when the value is empty.
        QCOMPARE(description.startsWith("Boş"), value.isEmpty());
        // Cancelling drops any edit left by the typing, so nothing is stored.
        mainWindow.customers()->cancel();
        QCOMPARE(shownErrors(), QStringList{});
    }

    // What the bridge test cannot reach without a birthday today: the reminder's heading and
    // picture. And the tooltips, which show each command's key.
    void tooltipsAndReminderForScreenReaders() {
        UiTables tt;
        MainWindow mainWindow(tt.dir.path());
        ReminderWindow reminder(&mainWindow);
        // Each entry pairs a button's objectName with its tooltip, which is the command name
        // followed by its key in brackets.
        const struct {
            const char* button;
            QString tip;
        } tips[] = {{"SpeedButton1", "Yeni Ekle (Ctrl+N)"},
                    {"SpeedButton5", "Sil (F8)"},
                    {"SpeedButton2", "Bul (Ctrl+F)"},
                    {"SpeedButton6", "Ayarlar (F4)"},
                    {"SpeedButton8", "Kimin Doğum Günü? (F5)"},
                    {"SpeedButton3", "Kaydet (Ctrl+S)"},
                    {"SpeedButton4", "Vazgeç (Ctrl+G)"},
                    {"SpeedButton9", "Yaklaşan Doğum Günleri (F7)"}};
        for (const auto& t : tips)
            QCOMPARE(mainWindow.findChild<QAbstractButton*>(t.button)->toolTip(), t.tip);
        QAccessibleInterface* heading =
            QAccessible::queryAccessibleInterface(reminder.findChild<QWidget*>("Label1"));
        QCOMPARE(heading->role(), QAccessible::Heading);
        QCOMPARE(heading->text(QAccessible::Name), QString("Doğum Günü!"));
        QAccessibleInterface* picture =
            QAccessible::queryAccessibleInterface(reminder.findChild<QWidget*>("Image1"));
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QVERIFY(!picture->text(QAccessible::Name).isEmpty());
        QCOMPARE(reminder.findChild<QAbstractButton*>("BitBtn1")->text(), QString("Tamam"));
    }

    // The tool-bar commands from the keyboard; a hidden button's key does nothing, and no
    // command takes a key the name list has (F2 opens its cell's editor).
    void commandKeys() {
        UiTables tt;
        tt.addCustomers({"Ali"});
        MainWindow mainWindow(tt.dir.path());
        mainWindow.show();
        mainWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
        auto* grid = mainWindow.findChild<DBGrid*>("DBGrid1");
        grid->setFocus();
        // F2 in the list opens the cell's editor. It must not start an edit of the dataset, so the
        // state stays Browse.
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(grid->isAncestorOf(QApplication::focusWidget())); // the cell's editor
        QCOMPARE(mainWindow.customers()->state(), Dataset::State::Browse);
        // Escape closes the cell editor. Ctrl+S with nothing pending then leaves the dataset in
        // Browse.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(&mainWindow, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(mainWindow.customers()->state(), Dataset::State::Browse);
        // The keys go to whichever widget has the focus, as a user's would. Ctrl+N starts an
        // insert, "Veli" is typed into the focused field, and Ctrl+S stores it, taking the count
        // from 1 to 2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(mainWindow.customers()->state(), Dataset::State::Insert);
        QTest::keyClicks(QApplication::focusWidget(), "Veli");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(mainWindow.customers()->state(), Dataset::State::Browse);
        QCOMPARE(mainWindow.customers()->recordCount(), 2);
        // Ctrl+G cancels a fresh insert, so the count stays 2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(mainWindow.customers()->state(), Dataset::State::Browse);
        QCOMPARE(mainWindow.customers()->recordCount(), 2);
        // The picture menu, for a customer without a picture: "Resim Sil" starts an edit.
        Prompts::instance().queueMenuChoice("ResimSil1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(mainWindow.customers()->state(), Dataset::State::Edit);
        mainWindow.customers()->cancel();
        QCOMPARE(shownErrors(), QStringList{});
    }
};

int main(int argc, char** argv) {
    // The application's error display: errors of event handlers end in a box, as in the program.
    ravik::Application app;
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainwindow.moc"
