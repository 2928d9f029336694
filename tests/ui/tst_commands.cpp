// The main window's record commands: add, save, cancel, delete, search, calendar.
#include "UiFixture.h"

#include "text/ActiveSettings.h"
#include "ui/MainWindow.h"
#include "ui/controls/DBEdit.h"
#include "ui/controls/DBGrid.h"
#include "ui/controls/DBMemo.h"
#include "ui/controls/DatePicker.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace ravik;

namespace {

// "normal" or "editing": what the tool bar shows.
QString look(const MainWindow& mainWindow) {
    // The four tool buttons are found by object name and cast to const.
    const auto* add = mainWindow.findChild<QToolButton*>("SpeedButton1");
    const auto* find = mainWindow.findChild<QToolButton*>("SpeedButton2");
    const auto* save = mainWindow.findChild<QToolButton*>("SpeedButton3");
    const auto* cancel = mainWindow.findChild<QToolButton*>("SpeedButton4");
    // Browse mode means add and find are enabled while save and cancel are hidden.
    if (add->isEnabled() && find->isEnabled() && save->isHidden() && cancel->isHidden())
        return "normal";
    if (!add->isEnabled() && !find->isEnabled() && !save->isHidden() && !cancel->isHidden())
        return "editing";
    // Any other combination is reported as "mixed", so a half-switched tool bar fails the
    // comparison rather than passing as one look.
    return "mixed";
}

// The exact text deleteCustomer shows when nothing can be deleted. It is compared word for word,
// with \r as the line breaks.
const QString kNothingToDelete = "RavikPro: Silinecek Kayıt Buluamadı!\rOlmayan Kayıt nasıl "
                                 "silinir söylermisiniz!\rEhüehüehü  :->";

} // namespace

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    // Each test starts from the Turkish formats; calendar() replaces them with its own short date
    // format.
    void init() { setActiveFormat(FormatSettings::turkish()); }

    // The customer on screen deleted at another counter, taken in as the window is activated:
    // the card stays, marked; "Sil", the picture commands and printing are refused before
    // anything is asked, typing is not taken, and the customer now at its place is untouched.
    // The counter follows the view; moving on gives the next customer, who takes typing.
    void customerOnScreenDeletedElsewhere() {
        UiTables tt;
        tt.addCustomers({"Ayşe Yılmaz", "İsmail Şahin", "Mehmet Öz"});
        MainWindow mainWindow(tt.dir.path());
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        // Index 1 is İsmail Şahin, the second of the three.
        mainWindow.customers()->moveTo(1);
        // Refreshes the status panels; panel 2 holds the record count, 3 here.
        mainWindow.listKeyReleased();
        QCOMPARE(mainWindow.panelText(2), QString("3"));
        // The row is deleted straight in the database, behind the open window.
        tt.sql("Veri.db", {"DELETE FROM Veri WHERE Isim = 'İsmail Şahin'"});
        QEvent activate(QEvent::WindowActivate);
        // Activating the window is when the change is taken in. Panel 1 then shows -1, as no
        // record number belongs to the card, and panel 2 shows the new count, 2.
        QApplication::sendEvent(&mainWindow, &activate);
        QCOMPARE(mainWindow.panelText(1), QString("-1"));
        QCOMPARE(mainWindow.panelText(2), QString("2"));
        const auto* notice = mainWindow.findChild<QLabel*>("LostNotice");
        QVERIFY(notice->isVisible());
        QVERIFY2(notice->text().startsWith("İsmail Şahin başka bir kasada"),
                 qPrintable(notice->text()));
        // The deleted customer's card stays on screen with its old name.
        QCOMPARE(mainWindow.findChild<DBEdit*>("DBEdit1")->text(), QString("İsmail Şahin"));

        // Each command is called through a member pointer. It must throw Error naming the deleted
        // customer; returning normally fails the test.
        for (void (MainWindow::*command)() :
             {&MainWindow::deleteCustomer, &MainWindow::removePicture, &MainWindow::addPicture,
              &MainWindow::printCard}) {
            try {
                (mainWindow.*command)();
                QFAIL("a command on a deleted customer went through");
            } catch (const Error& e) {
                QVERIFY2(e.message().contains("'İsmail Şahin' başka bir kasada ya da başka bir "
                                              "programda silinmiş"),
                         qPrintable(e.message()));
            }
        }
        // takeAsked empties the prompt record. Zero entries means every refusal came before any
        // question or dialog.
        QCOMPARE(Prompts::instance().takeAsked().size(), 0); // no question, no dialog
        auto* address = mainWindow.findChild<DBMemo*>("DBMemo1");
        address->setFocus();
        // Typing into the address is refused: the dataset stays in Browse, the status line says
        // why and the tool bar keeps its normal look.
        QTest::keyClicks(address, "Kat 2 Daire 5");
        QCOMPARE(mainWindow.customers()->state(), Dataset::State::Browse);
        QCOMPARE(mainWindow.findChild<QLabel*>("Message")->text(),
                 QString("Bu müşteri silinmiş: kartı değiştirilemez."));
        QCOMPARE(look(mainWindow), QString("normal"));
        // Reads names and addresses back through tt.customers(), a cursor apart from the window's
        // dataset.
        const auto addresses = [&] {
            auto check = tt.customers();
            QStringList stored;
            for (check->first(); !check->eof(); check->next())
                stored << check->fieldByName("Isim")->asString() + "=" +
                              check->fieldByName("Adres")->asString();
            return stored;
        };
        // Nothing typed above reached the database: both remaining addresses are still empty.
        QCOMPARE(addresses(), (QStringList{"Ayşe Yılmaz=", "Mehmet Öz="}));

        // Moving on hides the deleted-customer notice, and the next customer takes typing again.
        mainWindow.customers()->next();
        QVERIFY(notice->isHidden());
        QCOMPARE(mainWindow.findChild<DBEdit*>("DBEdit1")->text(), QString("Mehmet Öz"));
        QTest::keyClicks(address, "Kat 2");
        QCOMPARE(look(mainWindow), QString("editing"));
        // The save reaches only Mehmet Öz's row, leaving Ayşe Yılmaz's address empty.
        mainWindow.saveCustomer();
        QCOMPARE(addresses(), (QStringList{"Ayşe Yılmaz=", "Mehmet Öz=Kat 2"}));
        mainWindow.hide();
    }

    // An added record shows as an extra view row until cancelled. Cancelling in Browse does
    // nothing and does not throw.
    void addThenCancel() {
        UiTables tt;
        tt.addCustomers({"Ali"});
        MainWindow mainWindow(tt.dir.path());
        mainWindow.addCustomer();
        QCOMPARE(look(mainWindow), QString("editing"));
        // One stored customer plus the new, unsaved record.
        QCOMPARE(mainWindow.customers()->viewRowCount(), 2);
        mainWindow.cancelEditing();
        QCOMPARE(look(mainWindow), QString("normal"));
        QCOMPARE(mainWindow.customers()->viewRowCount(), 1);
        mainWindow.cancelEditing(); // in browse: nothing
        QCOMPARE(tt.storedNames(), QStringList{"Ali"});
    }

    void typingGivesEditingLookAndMovingSaves() {
        UiTables tt;
        tt.addCustomers({"Ali", "Berk"});
        MainWindow mainWindow(tt.dir.path());
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        auto* name = mainWindow.findChild<DBEdit*>("DBEdit1");
        name->setFocus();
        name->selectAll();
        // The whole of "Ali" is selected, so "C" replaces it. The first key already switches the
        // tool bar to editing.
        QTest::keyClicks(name, "C");
        QCOMPARE(look(mainWindow), QString("editing"));
        QTest::keyClicks(name, "an");
        // Moving to another record saves the pending edit, so "Can" is stored in Ali's place.
        mainWindow.customers()->next(); // another customer chosen in the list
        QCOMPARE(look(mainWindow), QString("normal"));
        QCOMPARE(tt.storedNames(), (QStringList{"Can", "Berk"}));
        mainWindow.hide();
    }

    // A new record is filled and saved, after which saving again in Browse must throw the
    // dataset's own error.
    void saveStoresAndFailsInBrowse() {
        UiTables tt;
        MainWindow mainWindow(tt.dir.path());
        mainWindow.addCustomer();
        mainWindow.customers()->fieldByName("Isim")->setAsString("Cem");
        mainWindow.customers()->fieldByName("Ucret")->setAsString("150");
        mainWindow.saveCustomer();
        QCOMPARE(look(mainWindow), QString("normal"));
        QCOMPARE(tt.storedNames(), QStringList{"Cem"});
        // The message carries the dataset name "Table1" and is compared exactly.
        try {
            mainWindow.saveCustomer();
            QFAIL("saved in browse");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QString("Table1: Dataset not in edit or insert mode"));
        }
    }

    // "before" puts the window in a state before Sil is pressed. "answer" is the queued reply to
    // the confirmation. "messages" are the prompts after that first question.
    void deleting_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("before"); // "", "append", "edit", "filter"
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("look");
        const QStringList ab{"Ali", "Berk"};
        // No keeps both customers.
        QTest::newRow("answered No")
            << ab << "" << int(QMessageBox::No) << QStringList{} << ab << "browse"
            << "normal";
        // Yes deletes the current record, the first one, Ali, leaving Berk.
        QTest::newRow("answered Yes")
            << ab << "" << int(QMessageBox::Yes) << QStringList{} << QStringList{"Berk"} << "browse"
            << "normal";
        // Even with nothing stored, the question is asked first, followed by the nothing-to-delete
        // message.
        QTest::newRow("empty table") << QStringList{} << "" << int(QMessageBox::Yes)
                                     << QStringList{kNothingToDelete} << QStringList{} << "browse"
                                     << "normal";
        // A search for "zz" matches no one, so nothing is visible to delete and no stored row is
        // touched.
        QTest::newRow("filter hides everyone") << ab << "filter" << int(QMessageBox::Yes)
                                               << QStringList{kNothingToDelete} << ab << "browse"
                                               << "normal";
        // An unsaved new record is simply dropped, with no further message, and the two stored
        // customers remain.
        QTest::newRow("new record of a non-empty table dropped")
            << ab << "append" << int(QMessageBox::Yes) << QStringList{} << ab << "browse"
            << "normal";
        // With an empty table, the new record is not dropped. The message is shown and the dataset
        // stays in Insert with the editing look.
        QTest::newRow("first record of an empty table stays")
            << QStringList{} << "append" << int(QMessageBox::Yes) << QStringList{kNothingToDelete}
            << QStringList{} << "insert"
            << "editing";
        // Nothing is left to save or cancel, so the tool bar goes back to normal.
        QTest::newRow("record being edited") << ab << "edit" << int(QMessageBox::Yes)
                                             << QStringList{} << QStringList{"Berk"} << "browse"
                                             << "normal";
    }

    void deleting() {
        QFETCH(QStringList, stored);
        QFETCH(QString, before);
        QFETCH(int, answer);
        UiTables tt;
        tt.addCustomers(stored);
        MainWindow mainWindow(tt.dir.path());
        if (before == "append")
            mainWindow.addCustomer();
        else if (before == "edit") {
            mainWindow.customers()->edit();
            mainWindow.customers()->fieldByName("Isim")->setAsString("Changed");
        } else if (before == "filter")
            mainWindow.findChild<QLineEdit*>("Edit1")->setText("zz");
        // Clears prompts left from building the window and queues the answer to the confirmation.
        Prompts::instance().takeAsked();
        Prompts::instance().queueAnswer(QMessageBox::StandardButton(answer));
        mainWindow.deleteCustomer();
        const QList<Prompts::Asked> all = Prompts::instance().takeAsked();
        // QList::value(0) yields an empty Asked if nothing was asked, so a missing question fails
        // this comparison instead of crashing.
        QCOMPARE(all.value(0).caption + ": " + all.value(0).text,
                 QString("Mesaj: Bu Kayıt Silinecek Eminmisiniz?"));
        QStringList told;
        // Every prompt after the confirmation is compared against the row's messages.
        for (const auto& a : all.mid(1))
            told << a.caption + ": " + a.text;
        QFETCH(QStringList, messages);
        QCOMPARE(told, messages);
        QFETCH(QString, look);
        QCOMPARE(::look(mainWindow), look);
        QFETCH(QString, state);
        // Any state other than Insert, Edit included, is reported as "browse".
        const bool inserting = mainWindow.customers()->state() == Dataset::State::Insert;
        QCOMPARE(inserting ? QString("insert") : QString("browse"), state);
        QFETCH(QStringList, after);
        QCOMPARE(tt.storedNames(), after);
    }

    // Matching ignores letter case under Turkish rules: "ay" also finds AYTEN and aYdın, "ı" finds
    // only Işıl, and "i" finds only İpek.
    void search_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        const QStringList all{"ayla", "Ayşe", "AYTEN", "aYdın", "Işıl", "İpek", "O'Neil", "Zeki"};
        QTest::newRow("letter case") << "ay" << QStringList{"ayla", "Ayşe", "AYTEN", "aYdın"};
        QTest::newRow("capitals") << "AY" << QStringList{"ayla", "Ayşe", "AYTEN", "aYdın"};
        QTest::newRow("dotless") << "ı" << QStringList{"Işıl"};
        QTest::newRow("dotted") << "i" << QStringList{"İpek"};
        // The apostrophe is matched as a plain letter.
        QTest::newRow("a quote") << "o'" << QStringList{"O'Neil"};
        QTest::newRow("nothing") << "q" << QStringList{};
        QTest::newRow("empty shows all") << "" << all;
    }

    void search() {
        QFETCH(QString, typed);
        UiTables tt;
        tt.addCustomers({"ayla", "Ayşe", "AYTEN", "aYdın", "Işıl", "İpek", "O'Neil", "Zeki"});
        MainWindow mainWindow(tt.dir.path());
        auto* box = mainWindow.findChild<QLineEdit*>("Edit1");
        // The cursor is put on the last customer so the later check shows the search moving it to
        // the first match.
        mainWindow.customers()->last();
        for (int i = 1; i <= typed.size(); ++i)
            box->setText(typed.left(i)); // one change per key
        if (typed.isEmpty()) {
            // Setting "x" and then clearing the box gives a real change back to empty, which must
            // list everyone again.
            box->setText("x");
            box->setText("");
        }
        QFETCH(QStringList, shown);
        QStringList names;
        for (int row = 0; row < mainWindow.customers()->viewRowCount(); ++row)
            names << mainWindow.customers()->viewName(row);
        QCOMPARE(names, shown);
        // After a search the first shown customer is current (record 1), or -1 when nothing
        // matches.
        QCOMPARE(mainWindow.customers()->recNo(), shown.isEmpty() ? -1 : 1); // the first is current
    }

    // The search box starts hidden. Showing it must push the list down, and hiding it must end the
    // search.
    void hidingTheSearchShowsEveryone() {
        UiTables tt;
        tt.addCustomers({"Ali", "Berk", "Bora", "Can"});
        MainWindow mainWindow(tt.dir.path());
        auto* box = mainWindow.findChild<QLineEdit*>("Edit1");
        QVERIFY(box->isHidden());
        auto* grid = mainWindow.findChild<DBGrid*>("DBGrid1");
        // Where the rows begin, below the list's heading.
        const auto firstRowTop = [&] {
            return grid->viewport()->mapTo(&mainWindow, QPoint(0, 0)).y();
        };
        const int rowTop = firstRowTop();
        mainWindow.toggleSearchBox();
        QVERIFY(!box->isHidden());
        // The first name shows whole below the box.
        QCoreApplication::processEvents();
        QVERIFY2(
            firstRowTop() > box->geometry().bottom(),
            qPrintable(
                QString("row at %1, box to %2").arg(firstRowTop()).arg(box->geometry().bottom())));
        // "b" leaves Berk and Bora, and next() makes Bora current.
        box->setText("b");
        mainWindow.customers()->next();
        QCOMPARE(mainWindow.customers()->fieldByName("Isim")->asString(), QString("Bora"));
        // Hiding the box lifts the filter: all 4 customers are back, Bora stays current, and the
        // rows return to their first position.
        mainWindow.toggleSearchBox();
        // Out of sight the search is over: every customer is listed, the one found stays.
        QVERIFY(box->isHidden());
        QCOMPARE(mainWindow.customers()->recordCount(), 4);
        QCOMPARE(mainWindow.customers()->fieldByName("Isim")->asString(), QString("Bora"));
        QCoreApplication::processEvents();
        QCOMPARE(firstRowTop(), rowTop);
        // Reopening shows an empty box, so the old "b" does not filter again.
        mainWindow.toggleSearchBox();
        QCOMPARE(box->text(), QString());
        QCOMPARE(mainWindow.customers()->recordCount(), 4);
    }

    // An untouched new record does not survive a search: it is discarded rather than stored, and
    // the tool bar goes back to normal.
    void searchDropsUntouchedNewRecord() {
        UiTables tt;
        tt.addCustomers({"Ali", "Berk"});
        MainWindow mainWindow(tt.dir.path());
        mainWindow.addCustomer();
        // Typing "a" into the search box is what discards the new record.
        mainWindow.findChild<QLineEdit*>("Edit1")->setText("a");
        QCOMPARE(look(mainWindow), QString("normal"));
        QCOMPARE(mainWindow.customers()->state(), Dataset::State::Browse);
        QCOMPARE(tt.storedNames(), (QStringList{"Ali", "Berk"}));
    }

    // Each row gives the stored birthday text, the short date format, the date the calendar opens
    // on, any error shown, a date to pick (invalid means none) and the text stored afterwards.
    void calendar_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDate>("opensOn");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("reads the birthday")
            << "03.11.1980"
            << "dd.MM.yyyy" << QDate(1980, 11, 3) << "" << QDate(1980, 11, 4) << "04.11.1980";
        // An empty birthday reaches the calendar as the mask text. That is reported as invalid and
        // the calendar opens on 28.04.2005, so picking 29.04 stores "29.04.2005".
        QTest::newRow("empty birthday keeps 28 April 2005")
            << ""
            << "dd.MM.yyyy" << QDate(2005, 4, 28) << "'  .  .    ' is not a valid date."
            << QDate(2005, 4, 29) << "29.04.2005";
        // 31 February is refused the same way, and with no pick the stored text stays as it was.
        QTest::newRow("not a real date")
            << "31.02.2005"
            << "dd.MM.yyyy" << QDate(2005, 4, 28) << "'31.02.2005' is not a valid date." << QDate()
            << "31.02.2005";
        // The stored text follows the active format: 1 April 2005 under "d.M.yyyy" becomes
        // "1.4.2005".
        QTest::newRow("shorter format stores the shorter text")
            << ""
            << "d.M.yyyy" << QDate(2005, 4, 28) << "'  .  .    ' is not a valid date."
            << QDate(2005, 4, 1) << "1.4.2005";
    }

    void calendar() {
        QFETCH(QString, stored);
        QFETCH(QString, format);
        FormatSettings fs;
        fs.shortDateFormat = format;
        setActiveFormat(fs);
        UiTables tt;
        // The birthday is placed inside the SQL literal as it stands, so the empty row stores ''.
        tt.sql("Veri.db", {"INSERT INTO Veri (Isim, DogumGunu) VALUES ('Ali', '" + stored + "')"});
        MainWindow mainWindow(tt.dir.path());
        auto* picker = mainWindow.findChild<DatePicker*>("DateTimePicker1");
        Prompts::instance().takeAsked();
        // Opening the calendar reads the birthday; an unreadable one is reported through
        // shownErrors.
        picker->dropDown();
        QFETCH(QString, error);
        QCOMPARE(shownErrors(), error.isEmpty() ? QStringList{} : QStringList{error});
        QFETCH(QDate, opensOn);
        QCOMPARE(picker->calendar()->selectedDate(), opensOn);
        QFETCH(QDate, picked);
        if (picked.isValid()) {
            // Emitting clicked acts as a pick: it puts the customer into Edit with the editing
            // look, and then the save stores the date.
            emit picker->calendar()->clicked(picked);
            QCOMPARE(mainWindow.customers()->state(), Dataset::State::Edit);
            QCOMPARE(look(mainWindow), QString("editing"));
            mainWindow.saveCustomer();
        }
        QFETCH(QString, storedAfter);
        QCOMPARE(mainWindow.customers()->fieldByName("DogumGunu")->asString(), storedAfter);
        // The calendar's popup window is hidden so it does not stay open after the test.
        picker->calendar()->window()->hide();
    }

    // Alt+Down opens the calendar; only a bare arrow steps the picker's date into the birthday.
    void calendarKeys_data() {
        // Each row gives a key and its modifiers, whether the calendar opens, and the stored
        // birthday afterwards.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("birthday");
        QTest::newRow("alt+down opens")
            << int(Qt::Key_Down) << int(Qt::AltModifier) << true << "16.06.1980";
        QTest::newRow("ctrl+up") << int(Qt::Key_Up) << int(Qt::ControlModifier) << false
                                 << "16.06.1980";
        QTest::newRow("shift+down")
            << int(Qt::Key_Down) << int(Qt::ShiftModifier) << false << "16.06.1980";
        // A bare Down steps the picker's own date and writes it into the birthday as 27.04.2005,
        // not a date near the stored 16.06.1980.
        QTest::newRow("down steps the picker's date")
            << int(Qt::Key_Down) << int(Qt::NoModifier) << false << "27.04.2005";
    }

    // Digits typed into the open calendar never make up a date (Qt's typed-date overlay reads
    // them wrongly under the Turkish locale); its arrows and Enter still choose one.
    void typingInTheOpenCalendar_data() {
        // Each row gives digits to type into the open calendar, the key that follows them, and the
        // birthday stored in the end.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("birthday");
        // The digits are ignored, so Return keeps the opened date 12.03.1985.
        QTest::newRow("a day") << "15" << int(Qt::Key_Return) << "12.03.1985";
        QTest::newRow("a whole date") << "07081990" << int(Qt::Key_Return) << "12.03.1985";
        // Right moves the selection one day, to 13.03.1985, and the extra Return below takes it.
        QTest::newRow("the next day") << "" << int(Qt::Key_Right) << "13.03.1985";
    }
    void typingInTheOpenCalendar() {
        QFETCH(QString, typed);
        QFETCH(int, key);
        UiTables tt;
        tt.sql("Veri.db", {"INSERT INTO Veri (Isim, DogumGunu) VALUES ('Ali', '12.03.1985')"});
        MainWindow mainWindow(tt.dir.path());
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        auto* picker = mainWindow.findChild<DatePicker*>("DateTimePicker1");
        picker->dropDown();
        // The calendar's focus proxy is the day table that receives the keys.
        QWidget* days = picker->calendar()->focusProxy();
        QTest::keyClicks(days, typed);
        QTest::keyClick(days, Qt::Key(key));
        // Only Return chooses a date and closes the popup, so an arrow key is followed by one.
        if (key != int(Qt::Key_Return))
            QTest::keyClick(days, Qt::Key_Return);
        QVERIFY(!picker->calendar()->isVisible());
        // Save is called only when the pick put the dataset into editing.
        if (mainWindow.customers()->isEditing())
            mainWindow.saveCustomer();
        QTEST(mainWindow.customers()->fieldByName("DogumGunu")->asString(), "birthday");
        QCOMPARE(shownErrors(), QStringList{});
        mainWindow.hide();
    }

    // A key a box does not take is said in the status bar, so the user sees why "12.50" became
    // 1250 in a money box; the key rule stays.
    void refusedKeysSaid_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("said");
        // Each case gives a box by object name, the keys typed, the text the box then shows and
        // the status line message. The strings are UTF-8 for the Turkish letters.
        const struct {
            const char *tag, *box, *typed, *shown, *said;
        } cases[] = {
            {"dot in the fee", "DBEdit10", "12.50", "1250", "Kuruş için virgül kullanın: 12,50"},
            {"letter in the amount received", "DBEdit11", "5a", "5",
             "Bu kutuya yalnız tutar yazılır: 12,50"},
            {"comma taken", "DBEdit10", "12,50", "12,50",
             "Kayıt düzenleniyor: Kaydet (Ctrl+S) ya da Vazgeç (Ctrl+G)."},
            {"typing into the balance", "DBEdit12", "5", "0,00",
             "Kalan kendiliğinden hesaplanır; buraya yazılmaz."},
            {"letter in the birthday", "DBEdit4", "1x", "1_.__.____",
             "Doğum gününe yalnız rakam yazılır: 12.03.1985"},
        };
        // Each case becomes one data row, with its typed keys and message read as UTF-8.
        for (const auto& c : cases)
            QTest::newRow(c.tag) << c.box << QString::fromUtf8(c.typed) << c.shown
                                 << QString::fromUtf8(c.said);
    }
    void refusedKeysSaid() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        UiTables tt;
        tt.addCustomers({"Ali", "Berk"});
        MainWindow mainWindow(tt.dir.path());
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        auto* edit = mainWindow.findChild<DBEdit*>(box);
        // The tab page holding the box is made current so the box can take focus and keys.
        mainWindow.findChild<QTabWidget*>("PageControl1")->setCurrentWidget(edit->parentWidget());
        edit->setFocus();
        // Everything is selected so the typed keys replace the box's old content.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTEST(edit->displayText(), "shown");
        QTEST(mainWindow.findChild<QLabel*>("Message")->text(), "said");
        mainWindow.hide();
    }

    void calendarKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        UiTables tt;
        tt.sql("Veri.db", {"INSERT INTO Veri (Isim, DogumGunu) VALUES ('Ali', '16.06.1980')"});
        MainWindow mainWindow(tt.dir.path());
        auto* picker = mainWindow.findChild<DatePicker*>("DateTimePicker1");
        // The key and its modifiers are sent to the picker itself, which does not have the focus.
        QTest::keyClick(picker, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QFETCH(bool, opens);
        QCOMPARE(picker->calendar()->isVisible(), opens);
        // An opened calendar selects the stored birthday, 16.06.1980.
        if (opens)
            QCOMPARE(picker->calendar()->selectedDate(), QDate(1980, 6, 16));
        QFETCH(QString, birthday);
        // Only a bare arrow may change the stored birthday. Every other case keeps "16.06.1980".
        QCOMPARE(mainWindow.customers()->fieldByName("DogumGunu")->asString(), birthday);
        QCOMPARE(shownErrors(), QStringList{});
        picker->calendar()->window()->hide();
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
