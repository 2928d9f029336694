// The picture menu and its commands, the picture box with the clipboard, the picture viewer.
#include "UiFixture.h"

#include "data/Picture.h"
#include "data/SqliteStore.h"
#include "text/ActiveSettings.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"
#include "ui/PictureViewer.h"
#include "ui/WindowScale.h"
#include "ui/controls/DBEdit.h"
#include "ui/controls/DBImage.h"
#include "ui/controls/OpenPictureDialog.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <QBuffer>
#include <QMimeData>
#include <QProcess>
#include <QScopeGuard>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ravik;

namespace {

// Reads the toolbar's state from two buttons: SpeedButton3 not hidden counts as editing,
// SpeedButton1 enabled counts as able to add. Only the two consistent pairings get a name. Any
// other pairing, such as both shown and enabled, gives "mixed", so a half-updated toolbar fails
// every comparison against "editing" or "normal".
QString look(const MainWindow& mainWindow) {
    const bool editing = !mainWindow.findChild<QToolButton*>("SpeedButton3")->isHidden();
    const bool addable = mainWindow.findChild<QToolButton*>("SpeedButton1")->isEnabled();
    return editing && !addable ? "editing" : !editing && addable ? "normal" : "mixed";
}

// The menus opened since the last call, as "x,y".
QStringList menusOpened() {
    // takeAsked drains every recorded prompt. Prompts of other kinds are dropped here as well, so
    // the next call sees only what came after this one.
    QStringList points;
    for (const auto& a : Prompts::instance().takeAsked())
        if (a.kind == "menu")
            points << a.text;
    return points;
}

// Returns the full path for queueFile. The QFile closes when it goes out of scope, so the bytes
// are on disk before the caller hands the path on.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Goes through the fixture's own customers table rather than the window's dataset. It therefore
// shows what reached the file: tooLargeForTable relies on this while the window still holds 5000
// unsaved bytes.
QByteArray storedPicture(const UiTables& tt) {
    auto t = tt.customers();
    t->first();
    return t->fieldByName("Resim")->bytes();
}

// Bytes the picture box cannot decode; storedUnchanged expects "Bitmap image is not valid." for
// them. The explicit length of 42 keeps the embedded zero bytes, where the C-string constructor
// would stop at the first one.
const QByteArray kIcon("\0\0\1\0\1\0\20\20\0\0 an icon, long enough to be read", 42);

// One customer with a picture, the main window shown and the picture box focused.
struct FocusedBox {
    // Declared before mainWindow, so it is destroyed after it; the window works on the tables in
    // tt.dir.
    UiTables tt;
    std::unique_ptr<MainWindow> mainWindow;
    // A child of the main window, so it is valid only while mainWindow lives.
    DBImage* box = nullptr;

    // `prepare` runs on the tables before the window opens them.
    explicit FocusedBox(const QByteArray& picture,
                        const std::function<void(UiTables&)>& prepare = {}) {
        tt.sql("Veri.db", {"INSERT INTO Veri (Isim, Resim) VALUES ('Ali', ?)"}, picture);
        // Runs after the insert and before the window opens the file, so a change such as
        // cutOnReadOnlyTable's permission drop is already in place when the window first reads it.
        if (prepare)
            prepare(tt);
        mainWindow = std::make_unique<MainWindow>(tt.dir.path());
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
        // As menuPoints shows, windowActivated is what brings the box up over the placeholder for
        // a customer with a picture, so it comes before the box is looked up and focused.
        mainWindow->windowActivated();
        box = mainWindow->findChild<DBImage*>("DBImage1");
        // The key clicks of the clipboard tests are sent to the box, and its shortcuts act only
        // while it has the focus.
        box->setFocus();
    }
    // Closes the window in the destructor body, which runs before mainWindow and tt are destroyed.
    ~FocusedBox() { mainWindow->close(); }
};

} // namespace

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    // init runs before each test function, so every one starts with the Turkish money and date
    // format.
    void init() {
        setActiveFormat(FormatSettings::turkish());
        // Cleared so that an image left by an earlier test can never be pasted into this one.
        QGuiApplication::clipboard()->clear();
    }

    // The press handler's point leaves out the frame, the caption bar and the tab row; a click
    // opens at the screen's corner; a right-click on the box at the pointer.
    void menuPoints() {
        UiTables tt;
        tt.sql("Veri.db", {"INSERT INTO Veri (Isim, Resim) VALUES ('Ali', ?)"}, bitmapBytes());
        MainWindow mainWindow(tt.dir.path());
        mainWindow.move(100, 50);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        Prompts::instance().takeAsked();
        const WindowScale s;
        auto* placeholder = mainWindow.findChild<QLabel*>("Image1");
        QTest::mousePress(placeholder, Qt::RightButton, {}, QPoint(5, 7));
        // The position is read back after showing rather than reusing 100,50, since the window
        // system may have placed the window elsewhere.
        const QPoint corner = mainWindow.pos();
        // Corner, plus the scaled offsets, plus the press's own 5,7 inside Image1. If s returned
        // its argument unchanged and the window stayed at 100,50, this would be "642,127":
        // 100+169+368+5 and 50+46+24+7.
        QCOMPARE(menusOpened(), QStringList{QString("%1,%2")
                                                .arg(corner.x() + s(169) + s(368) + 5)
                                                .arg(corner.y() + s(46) + s(24) + 7)});
        // Releases the press so the next click does not start with a button still held.
        QTest::mouseRelease(placeholder, Qt::RightButton, {}, QPoint(5, 7));
        mainWindow.portraitClicked();
        QCOMPARE(menusOpened(), QStringList{"0,0"});

        // A shown animation picture lies over the placeholder.
        holdPortrait(mainWindow);
        auto* frame = mainWindow.findChild<QLabel*>("Image2");
        frame->show();
        // Clicking the window handle, not a widget, lets Qt route the event to whatever lies on
        // top at that point. That is now Image2, so no menu may be recorded.
        QTest::mouseClick(mainWindow.windowHandle(), Qt::LeftButton, {},
                          placeholder->mapTo(&mainWindow, QPoint(5, 7)));
        QCOMPARE(menusOpened(), QStringList{});

        mainWindow.windowActivated(); // the customer has a picture: the box lies over everything
        auto* box = mainWindow.findChild<DBImage*>("DBImage1");
        QVERIFY(box->isVisible());
        // The same window-level routing now reaches the box, which lies on top, and the menu opens
        // at the global position of the pointer.
        QTest::mouseClick(mainWindow.windowHandle(), Qt::RightButton, {},
                          box->mapTo(&mainWindow, QPoint(9, 11)));
        const QPoint pointer = box->mapToGlobal(QPoint(9, 11));
        QCOMPARE(menusOpened(), QStringList{QString("%1,%2").arg(pointer.x()).arg(pointer.y())});
        box->setFocus();
        // The window system turns the context-menu key into this event.
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QPoint(1, 1));
        // sendEvent delivers the event at once, so menusOpened can read the result right after. A
        // keyboard-reason event places the menu at the box's top-left corner, not at its
        // QPoint(1,1).
        QApplication::sendEvent(box, &key);
        const QPoint boxCorner = box->mapToGlobal(QPoint(0, 0));
        QCOMPARE(menusOpened(),
                 QStringList{QString("%1,%2").arg(boxCorner.x()).arg(boxCorner.y())});
        mainWindow.close();
    }

    // With the real menu: the press opens one menu, which takes the release of that press.
    void leftClickOpensOneMenu() {
        UiTables tt;
        MainWindow mainWindow(tt.dir.path());
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        holdPortrait(mainWindow);
        // Unscripted, so a real popup opens and has to take the release itself.
        Prompts::instance().setScripted(false);
        auto* placeholder = mainWindow.findChild<QLabel*>("Image1");
        const QPoint at = placeholder->mapTo(&mainWindow, QPoint(20, 20));
        int seen = 0;
        QTimer closer;
        // Polls every 20 ms, because a menu run by the press keeps its own event loop and only
        // timer events can reach it. The release is sent at the press's global point mapped into
        // the popup, and closing the popup ends its loop.
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                ++seen;
                QTest::mouseRelease(popup->windowHandle(), Qt::LeftButton, {},
                                    popup->mapFromGlobal(mainWindow.mapToGlobal(at)));
                popup->close();
            }
        });
        closer.start(20);
        // If the press runs the menu modally, this call returns only after the timer has closed
        // it.
        QTest::mousePress(mainWindow.windowHandle(), Qt::LeftButton, {}, at);
        // Keeps the poller alive for another 100 ms, so a second menu opened by the release would
        // still be seen and counted.
        QTest::qWait(100);
        closer.stop();
        // Restored before the comparisons, so a failing QCOMPARE cannot leave the following tests
        // with real menus.
        Prompts::instance().setScripted(true);
        QCOMPARE(seen, 1);
        QCOMPARE(menusOpened().size(), 1);
        mainWindow.close();
    }

    void commandsInEachState_data() {
        // Expected state: "edit" where a current record exists, "insert" where there is none
        // (adding, an empty table, or every row filtered out). The box is shown only after "add".
        QTest::addColumn<QString>("setup");   // browse, typing, adding, empty, filtered
        QTest::addColumn<QString>("command"); // add, delete
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("toolBar");
        QTest::addColumn<bool>("boxShown");
        for (const QString command : {"add", "delete"}) {
            const bool shown = command == "add";
            // A separate const char* is needed because addRow's %s takes a C string, not a
            // QString.
            const char* c = command == "add" ? "add" : "delete";
            QTest::addRow("%s in browse", c) << "browse" << command << "edit"
                                             << "editing" << shown;
            QTest::addRow("%s while typing", c) << "typing" << command << "edit"
                                                << "editing" << shown;
            QTest::addRow("%s while adding", c) << "adding" << command << "insert"
                                                << "editing" << shown;
            QTest::addRow("%s on an empty table", c) << "empty" << command << "insert"
                                                     << "editing" << shown;
            QTest::addRow("%s with all filtered out", c) << "filtered" << command << "insert"
                                                         << "editing" << shown;
        }
    }
    void commandsInEachState() {
        QFETCH(QString, setup);
        QFETCH(QString, command);
        UiTables tt;
        // Only the "empty" row leaves Veri without a record.
        if (setup != "empty")
            tt.sql("Veri.db", {"INSERT INTO Veri (Isim, Resim) VALUES ('Ali', ?)"},
                   bitmapBytes({7, 5}));
        // The file is 30 × 20 and the stored picture 7 × 5, so the size check below tells which of
        // the two the box holds.
        const QString file = writeFile(tt.dir, "pic.bmp", bitmapBytes({30, 20}));
        MainWindow mainWindow(tt.dir.path());
        mainWindow.windowActivated();
        if (setup == "typing") {
            mainWindow.customers()->edit();
            mainWindow.customers()->fieldByName("Tel1")->setAsString("555");
        }
        if (setup == "adding")
            mainWindow.addCustomer();
        // No customer name here contains "Z", so the list is left with no row.
        if (setup == "filtered")
            mainWindow.findChild<QLineEdit*>("Edit1")->setText("Z");
        // The file is queued before the menu choice, because choosing ResimEkle1 opens the file
        // dialog, which takes its answer from the queue.
        if (command == "add")
            Prompts::instance().queueFile(file);
        Prompts::instance().queueMenuChoice(command == "add" ? "ResimEkle1" : "ResimSil1");
        mainWindow.portraitClicked();
        QTEST(QString(stateName(mainWindow.customers()->state())), "state");
        QTEST(look(mainWindow), "toolBar");
        auto* box = mainWindow.findChild<DBImage*>("DBImage1");
        QTEST(!box->isHidden(), "boxShown");
        // After "delete" the box holds no picture, so its size compares as 0 × 0.
        QCOMPARE(box->picture().size(), command == "add" ? QSize(30, 20) : QSize(0, 0));
        QCOMPARE(shownErrors(), QStringList{});
        mainWindow.saveCustomer();
        auto t = tt.customers(); // the customer changed or added is the last one
        t->last();
        // "delete" must store an empty field, not the 7 × 5 picture the record held before.
        QCOMPARE(t->fieldByName("Resim")->bytes(),
                 command == "add" ? bitmapBytes({30, 20}) : QByteArray());
    }

    // The file's bytes are stored unchanged whatever they hold; what cannot be shown is
    // reported and the box shows empty.
    void storedUnchanged_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("errors");
        // An empty file is stored as an empty field and reports no error.
        QTest::newRow("zero bytes") << QByteArray() << QStringList{};
        QTest::newRow("icon") << kIcon << QStringList{"Bitmap image is not valid."};
        QTest::newRow("bitmap cut short")
            << bitmapBytes().left(40) << QStringList{"Stream read error."};
    }
    void storedUnchanged() {
        QFETCH(QByteArray, bytes);
        UiTables tt;
        tt.addCustomers({"Ali"});
        MainWindow mainWindow(tt.dir.path());
        Prompts::instance().queueFile(writeFile(tt.dir, "file", bytes));
        mainWindow.addPicture();
        QTEST(shownErrors(), "errors");
        auto* box = mainWindow.findChild<DBImage*>("DBImage1");
        QVERIFY(!box->isHidden());
        // In all three rows the box is shown but holds no picture: nothing in any of them decodes.
        QVERIFY(box->picture().isNull());
        mainWindow.saveCustomer();
        QCOMPARE(storedPicture(tt), bytes);
        // Reloading the record from the list hides the box only for the empty field; undecodable
        // bytes still bring up an empty box.
        mainWindow.listCellClicked();
        QCOMPARE(box->isHidden(), bytes.isEmpty());
    }

    void unreadableFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("folder") << "folder";
        QTest::newRow("no permission") << "locked";
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("device") << "device";
    }
    void unreadableFile() {
        QFETCH(QString, kind);
        // Root ignores the cleared permissions, so the "locked" row would read the file and prove
        // nothing.
        if (kind == "locked" && geteuid() == 0)
            QSKIP("root reads every file");
        UiTables tt;
        tt.addCustomers({"Ali"});
        // Nothing is ever created at gone.bmp, which makes it the "missing" case; the other kinds
        // replace the path.
        QString path = tt.dir.filePath("gone.bmp");
        if (kind == "folder")
            QDir(tt.dir.path()).mkdir(path = tt.dir.filePath("folder.bmp"));
        if (kind == "locked")
            QFile::setPermissions(path = writeFile(tt.dir, "locked.bmp", bitmapBytes()), {});
        if (kind == "device")
            path = "/dev/null";
        // Shared with the writer thread, hence atomic. The scope guard sets it to tell the thread
        // the load has ended.
        std::atomic<bool> done = false;
        std::thread writer;
        if (kind == "pipe") {
            path = tt.dir.filePath("pipe.bmp");
            QVERIFY(::mkfifo(qPrintable(path), 0600) == 0);
            // Should the load wait on the pipe, another program writes to it after a while.
            writer = std::thread([pipe = path.toLocal8Bit(), &done] {
                // Waits up to 60 × 50 ms = 3 s and stops early once done is set.
                for (int i = 0; i < 60 && !done; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                // On a FIFO, a non-blocking open for writing fails while no reader has it open.
                // The two bytes are therefore written only if the load is still holding the pipe,
                // which releases that wait.
                const int fd = done ? -1 : ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    [[maybe_unused]] const auto written = ::write(fd, "BM", 2);
                    ::close(fd);
                }
            });
        }
        // Runs on every way out of the function, including early QVERIFY returns. The thread is
        // always joined before done and path go out of scope, and a std::thread destroyed while
        // still joinable would end the program.
        const auto stopWriter = qScopeGuard([&] {
            done = true;
            if (writer.joinable())
                writer.join();
        });
        MainWindow mainWindow(tt.dir.path());
        auto* box = mainWindow.findChild<DBImage*>("DBImage1");
        // An edit with unsaved changes is set up first, so the test can show that a failed load
        // leaves all of it as it was.
        mainWindow.customers()->edit();
        mainWindow.customers()->fieldByName("Tel1")->setAsString("555");
        mainWindow.customers()->fieldByName("Resim")->setBytes(bitmapBytes({4, 4}));
        Prompts::instance().queueFile(path);
        QVERIFY_THROWS_EXCEPTION(Error, mainWindow.addPicture());
        try {
            mainWindow.addPicture();
        } catch (const Error& e) {
            // The message names the absolute path, even where the queued path was relative or a
            // device.
            QCOMPARE(e.message(), "Cannot open file " + QFileInfo(path).absoluteFilePath());
        }
        QCOMPARE(mainWindow.customers()->state(), Dataset::State::Edit);
        QCOMPARE(mainWindow.customers()->fieldByName("Resim")->bytes(), bitmapBytes({4, 4}));
        QCOMPARE(mainWindow.customers()->fieldByName("Tel1")->asString(), QString("555"));
        // The failed load does not bring up the box.
        QVERIFY(box->isHidden());
    }

    // The dialog starts from the first filter, then from the last confirmed file and filter;
    // cancelling it changes nothing.
    void dialogRemembers() {
        UiTables tt;
        tt.addCustomers({"Ali"});
        MainWindow mainWindow(tt.dir.path());
        auto* dialog = mainWindow.findChild<OpenPictureDialog*>("OpenPictureDialog1");
        // Every picture the box shows first, phone photos leading; no drawings.
        const QString pictures = dialog->filters().value(0);
        QVERIFY2(pictures.startsWith("Resimler (*.jpg *.jpeg *.png *.bmp *.") &&
                     pictures.contains(" *.gif") && !pictures.contains("svg"),
                 qPrintable(pictures));
        QCOMPARE(dialog->filters().mid(1),
                 (QStringList{"Bitmaps (*.bmp)", "Icons (*.ico)", "Enhanced Metafiles (*.emf)",
                              "Metafiles (*.wmf)"}));
        Prompts& prompts = Prompts::instance();
        // Nothing is queued, so the dialog returns as cancelled and no edit is started.
        mainWindow.addPicture(); // cancelled
        QCOMPARE(mainWindow.customers()->state(), Dataset::State::Browse);
        const QString file = writeFile(tt.dir, "a.bmp", bitmapBytes());
        prompts.queueFile(file);
        mainWindow.addPicture();
        // Only a confirmed file is remembered: cancelling the edit it began does not clear it.
        mainWindow.cancelEditing();
        mainWindow.addPicture(); // cancelled again
        QCOMPARE(mainWindow.customers()->state(), Dataset::State::Browse);
        // Each file prompt carries the filter as its caption and the starting file as its text.
        // The expected list reads "pictures|", "pictures|", "pictures|a.bmp's path": the second
        // call started empty because nothing had been confirmed before it.
        QStringList starts;
        for (const auto& a : prompts.takeAsked())
            if (a.kind == "file")
                starts << a.caption + "|" + a.text;
        QCOMPARE(starts, (QStringList{pictures + "|", pictures + "|", pictures + "|" + file}));
    }

    // A file too large for the table is refused before it is read; a picture too large (one
    // pasted, say) gives a clear error on saving. The record stays in edit and what was stored
    // is untouched.
    void tooLargeForTable() {
        UiTables tt;
        tt.sql("Veri.db", {"INSERT INTO Veri (Isim, Resim) VALUES ('Ali', ?)"}, bitmapBytes());
        // Lowered only around the window's opening, so the store the window opens takes 4000. The
        // 0 call follows at once, before any other store is opened.
        SqliteStore::lowerLengthLimit(4000);
        MainWindow mainWindow(tt.dir.path());
        SqliteStore::lowerLengthLimit(0);
        const QString big = writeFile(tt.dir, "big", QByteArray(5000, 'x'));
        Prompts::instance().queueFile(big);
        try {
            mainWindow.addPicture();
            // Reached only if the 5000-byte file was read instead of refused.
            QFAIL("read");
        } catch (const Error& e) {
            QCOMPARE(e.message(), "Cannot open file " + big +
                                      ": 5000 bytes, a picture takes at most 4000 bytes");
        }
        QCOMPARE(mainWindow.customers()->fieldByName("Resim")->bytes(), bitmapBytes());
        // Set directly to stand for a large pasted picture, which no file check would have caught.
        mainWindow.customers()->fieldByName("Resim")->setBytes(QByteArray(5000, 'x'));
        // Drains earlier errors so they cannot be counted later.
        shownErrors();
        try {
            mainWindow.saveCustomer();
            QFAIL("saved");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QString("Table1: 'Resim' alanı saklanamayacak kadar büyük: 5000 "
                                          "bayt, tablo en çok 4000 bayt alır"));
        }
        QCOMPARE(mainWindow.customers()->state(), Dataset::State::Edit);
        QCOMPARE(look(mainWindow), QString("editing"));
        QCOMPARE(storedPicture(tt), bitmapBytes());
    }

    void headedAndRawShowAlike() {
        UiTables tt;
        tt.sql("Veri.db",
               {"INSERT INTO Veri (Isim, Resim) VALUES ('Ali', ?)",
                "INSERT INTO Veri (Isim, Resim) VALUES ('Can', ?)"},
               bitmapBytes({150, 30}));
        // Can gets the same bitmap wrapped with withGraphicHeader, so the two rows differ only in
        // that header.
        tt.sql("Veri.db", {"UPDATE Veri SET Resim = ? WHERE Isim = 'Can'"},
               withGraphicHeader(bitmapBytes({150, 30})));
        MainWindow mainWindow(tt.dir.path());
        mainWindow.show();
        mainWindow.windowActivated();
        auto* box = mainWindow.findChild<DBImage*>("DBImage1");
        const QImage raw = box->grab().toImage();
        mainWindow.customers()->next();
        // A pixel-for-pixel comparison of the two grabs: the header changes nothing on screen.
        QCOMPARE(box->grab().toImage(), raw);
        QCOMPARE(box->picture().size(), QSize(150, 30));
        mainWindow.close();
    }

    // Copy, cut and paste through the clipboard; a cut or pasted picture is stored as a headed
    // bitmap or as empty, on saving or when the focus moves on; Esc puts the field's back.
    void clipboardRoundTrip() {
        FocusedBox f(bitmapBytes({12, 8}));
        const UiTables& tt = f.tt;
        MainWindow& mainWindow = *f.mainWindow;
        DBImage* box = f.box;
        QClipboard* clipboard = QGuiApplication::clipboard();

        clipboard->setText("text only");
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // Text alone gives nothing to paste, so no edit starts.
        QCOMPARE(mainWindow.customers()->state(), Dataset::State::Browse); // nothing to paste

        // Ctrl+Insert copies: the clipboard must now hold the 12 × 8 picture.
        QTest::keyClick(box, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(clipboard->image().size(), QSize(12, 8));
        // Shift+Delete cuts, which opens an edit with the box emptied.
        QTest::keyClick(box, Qt::Key_Delete, Qt::ShiftModifier); // cut
        QCOMPARE(mainWindow.customers()->state(), Dataset::State::Edit);
        QVERIFY(box->picture().isNull());
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(box->picture().size(), QSize(12, 8));
        // Ctrl+X cuts again after Esc restored the picture. Saving then stores an empty field, not
        // the old bytes.
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        mainWindow.saveCustomer();
        QCOMPARE(storedPicture(tt), QByteArray());

        // A screenshot with see-through parts arrives as an opaque bitmap.
        QImage shot(40, 30, QImage::Format_ARGB32);
        shot.fill(Qt::transparent);
        // One opaque blue pixel on a fully transparent 40 × 30 canvas.
        shot.setPixel(1, 1, qRgb(0, 0, 255));
        clipboard->setImage(shot);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(mainWindow.customers()->state(), Dataset::State::Edit);
        mainWindow.findChild<DBEdit*>("DBEdit1")->setFocus(); // moving on hands the picture over
        const QByteArray written = mainWindow.customers()->fieldByName("Resim")->bytes();
        // Only the first four bytes are pinned, so the rest of the stored encoding may vary. It
        // only has to decode back as shown below.
        QCOMPARE(written.left(4), QByteArray("\1\0\0\1", 4));
        mainWindow.saveCustomer();
        QCOMPARE(storedPicture(tt), written);
        const QImage back = readPicture(written);
        QCOMPARE(back.size(), QSize(40, 30));
        QCOMPARE(back.pixel(1, 1), qRgb(0, 0, 255));
        // A pixel that was transparent comes back opaque white, so the alpha is flattened onto
        // white before storing.
        QCOMPARE(back.pixel(2, 2), qRgb(255, 255, 255));
        QCOMPARE(shownErrors(), QStringList{});
    }

    // A box that shows no picture (content it cannot decode) has nothing to cut or copy: the
    // clipboard keeps what it held and the stored bytes stay.
    void nothingToCutOrCopy() {
        FocusedBox f(kIcon);
        MainWindow& mainWindow = *f.mainWindow;
        // kIcon leaves the box visible but without a picture, so Ctrl+X and Ctrl+C find nothing to
        // take.
        QVERIFY(f.box->isVisible() && f.box->picture().isNull());
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText("before");
        for (const Qt::Key key : {Qt::Key_X, Qt::Key_C}) {
            QTest::keyClick(f.box, key, Qt::ControlModifier);
            QCOMPARE(clipboard->text(), QString("before"));
            QCOMPARE(mainWindow.customers()->state(), Dataset::State::Browse);
        }
        // Moving the focus on is when a changed picture would be handed to the field. Since
        // nothing was cut, the stored bytes are still kIcon.
        mainWindow.findChild<DBEdit*>("DBEdit1")->setFocus();
        QCOMPARE(storedPicture(f.tt), kIcon);
    }

    // On a table that cannot be written, cut and paste do nothing: the clipboard does not get
    // the picture and the box keeps it. Run as a user for whom a read-only file is one.
    void cutOnReadOnlyTable() {
        // Root can write a read-only file. The same binary is therefore rerun, with this one test
        // function named, under a non-root user and group id through setpriv. This process passes
        // only if that child exits with 0 within 60 s; the child's output is forwarded into this
        // log.
        if (::geteuid() == 0) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups",
                                    QCoreApplication::applicationFilePath(), "cutOnReadOnlyTable"});
            QVERIFY(child.waitForFinished(60000));
            QCOMPARE(child.exitCode(), 0);
            return;
        }
        FocusedBox f(bitmapBytes({12, 8}), [](UiTables& tt) {
            // Owner read only, applied before the window opens Veri.db.
            QVERIFY(QFile::setPermissions(tt.path("Veri.db"), QFile::ReadOwner));
        });
        DBImage* box = f.box;
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText("before");
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QString("before"));
        QCOMPARE(box->picture().size(), QSize(12, 8));
        // A 5 × 5 picture, distinct from the 12 × 8 one in the box, so a paste that got through
        // would show in the size.
        QImage other(5, 5, QImage::Format_RGB32);
        other.fill(Qt::blue);
        clipboard->setImage(other);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->picture().size(), QSize(12, 8));
        QCOMPARE(f.mainWindow->customers()->state(), Dataset::State::Browse);
    }

    // A picture beyond the largest one shown is not pasted, and the user is told why.
    void pastedPictureTooLarge() {
        FocusedBox f(bitmapBytes({12, 8}));
        DBImage* box = f.box;
        // Every pixel is the same, so the PNG stays small while the decoded picture would be over
        // the box's limit.
        QImage huge(8200, 8200, QImage::Format_Mono); // small as a PNG
        huge.fill(0);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(huge.save(&buffer, "PNG"));
        // Releases the large image; from here on only the PNG bytes are kept.
        huge = QImage();
        auto* data = new QMimeData;
        data->setData("image/png", png);
        // The clipboard takes ownership of the QMimeData, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        // Drains earlier errors so the comparison below sees only the paste's.
        shownErrors();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shownErrors(), QStringList{"Resim çok büyük: 8200 × 8200 nokta; açıldığında en "
                                            "çok 256 MB olabilir."});
        QCOMPARE(box->picture().size(), QSize(12, 8));
        QCOMPARE(f.mainWindow->customers()->state(), Dataset::State::Browse);
    }

    // "Vazgeç" by its key after "Resim Sil" leaves the restored picture hidden, as the mouse
    // does: the key's release in the list is the command's. The list's own keys still refresh.
    void cancelByKeyLeavesTheBoxHidden_data() {
        QTest::addColumn<bool>("ctrlUpFirst");
        QTest::newRow("G up first") << false;
        QTest::newRow("Ctrl up first") << true;
    }
    void cancelByKeyLeavesTheBoxHidden() {
        QFETCH(bool, ctrlUpFirst);
        UiTables tt;
        tt.sql("Veri.db", {"INSERT INTO Veri (Isim, Resim) VALUES ('Ali', ?)"},
               bitmapBytes({12, 8}));
        MainWindow mainWindow(tt.dir.path());
        mainWindow.showFirstTime();
        // Key events sent to the window handle need the window to be active.
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
        auto* box = mainWindow.findChild<DBImage*>("DBImage1");
        QVERIFY(box->isVisible());
        mainWindow.removePicture();
        QVERIFY(box->isHidden());
        QWindow* window = mainWindow.windowHandle();
        // Both release orders are exercised, and either one must leave the restored picture
        // hidden.
        if (ctrlUpFirst) {
            QTest::keyPress(window, Qt::Key_G, Qt::ControlModifier);
            QTest::keyRelease(window, Qt::Key_Control);
            QTest::keyRelease(window, Qt::Key_G);
        } else {
            QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier);
        }
        QCOMPARE(mainWindow.customers()->state(), Dataset::State::Browse);
        QVERIFY(box->isHidden());
        // A key handled by the list itself still reloads the record and brings the box back, so
        // only the command's own release is held back.
        QTest::keyClick(window, Qt::Key_Home);
        QVERIFY(box->isVisible());
        mainWindow.close();
    }

    void viewerSizes() {
        UiTables tt;
        tt.sql("Veri.db",
               {"INSERT INTO Veri (Isim) VALUES ('Ali')",
                "INSERT INTO Veri (Isim, Resim) VALUES ('Can', ?)"},
               bitmapBytes({200, 150}));
        MainWindow mainWindow(tt.dir.path());
        PictureViewer viewer;
        mainWindow.move(300, 200);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        const WindowScale s;
        // The viewer's design size in scaled pixels; centring uses it even when the viewer is
        // sized to a picture.
        const QSize design(s(140), s(93));
        // Centred as a window of the design size with the same frame as the main window.
        const QRect outer = mainWindow.frameGeometry();
        const QSize frame = outer.size() - mainWindow.size();
        // Centres a window of the design size plus the main window's frame. For example, at scale
        // 1 with outer 800 × 600 at 300,200, frame 10 × 30 and design 140 × 93: x = 300 + (800 −
        // 140 − 10) / 2 = 625 and y = 200 + (600 − 93 − 30) / 2 = 438, integer division dropping
        // the half.
        const QPoint centred(outer.x() + (outer.width() - design.width() - frame.width()) / 2,
                             outer.y() + (outer.height() - design.height() - frame.height()) / 2);

        mainWindow.showPicture(); // no picture
        // QTRY polls, because showing and resizing happen through the event loop.
        QTRY_COMPARE(viewer.size(), QSize(s(81), s(65)));
        QVERIFY(QApplication::activeWindow() == &viewer);
        QVERIFY(viewer.holder()->picture().isNull());
        QCOMPARE(viewer.pos(), centred);

        mainWindow.customers()->next();
        mainWindow.activateWindow(); // the user goes back to the main window for the menu
        QTRY_VERIFY(QApplication::activeWindow() == &mainWindow);
        mainWindow.showPicture();
        QTRY_COMPARE(viewer.size(), QSize(200, 150));
        // The viewer grows from the same top-left corner, so it keeps its position rather than
        // centring on its new 200 × 150 size.
        QCOMPARE(viewer.pos(), centred); // grown from its corner
        QCOMPARE(viewer.holder()->geometry(), QRect(0, 0, 200, 150));
        // Moved before closing, to show that the next showing keeps the user's position.
        viewer.move(40, 60);
        viewer.close();
        QVERIFY(viewer.isHidden());
        mainWindow.customers()->first();
        mainWindow.activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == &mainWindow);
        mainWindow.showPicture(); // no picture: the last size stays
        QTRY_VERIFY(QApplication::activeWindow() == &viewer);
        QCOMPARE(viewer.size(), QSize(200, 150));
        QCOMPARE(viewer.pos(), QPoint(40, 60));
        QCOMPARE(viewer.windowTitle(), QString("Resim"));
        viewer.close();
        mainWindow.close();
    }

    // Closing the viewer never ends the program, also while the main window is hidden.
    void closingViewerKeepsRunning() {
        PictureViewer viewer;
        // Shown with no main window at all, so the viewer is the only visible window when it
        // closes.
        viewer.showViewer(nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        // Set to false only by the 50 ms timer. If closing the viewer ended the application's
        // event loops, exec would return before that timer ran and the value would stay true.
        bool quitted = true;
        QEventLoop loop;
        QTimer::singleShot(0, &viewer, &QWidget::close);
        QTimer::singleShot(50, &loop, [&] {
            quitted = false;
            loop.quit();
        });
        loop.exec();
        QVERIFY(!quitted);
        QVERIFY(viewer.isHidden());
    }
};

int main(int argc, char** argv) {
    // The program's own Application object is built instead of using QTEST_MAIN, so every test
    // runs under the same application setup as the real program.
    ravik::Application app;
    TestPictures test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pictures.moc"
