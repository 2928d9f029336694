/*
 * Qt Test suite for the data-aware edit box, memo, check box and text label, and for the birthday
 * text helpers they rely on. Each test builds a local Form: a temporary directory holding two
 * fresh SQLite files, two datasets opened on it, their data sources, and a window for controls.
 * The test binds controls by field name, shows the window and drives keys and clicks through
 * QTest. It then checks the control text, the dataset state and the field values. Leaving a
 * control is done by moving focus to a plain line edit, and a refusal comes back as an exception
 * thrown through setFocus().
 */
#include "data/BalanceRule.h"
#include "data/DataSource.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/SqliteStore.h"
#include "data/TableDef.h"
#include "text/ActiveSettings.h"
#include "text/BirthdayText.h"
#include "text/Errors.h"
#include "ui/controls/DBCheckBox.h"
#include "ui/controls/DBEdit.h"
#include "ui/controls/DBMemo.h"
#include "ui/controls/DBText.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace ravik;

// Lets Dataset::State be a QTest data column, as firstKeyStartsEdit_data and its QFETCH need.
Q_DECLARE_METATYPE(ravik::Dataset::State)

namespace ravik {
// Names the states in failure messages.
char* toString(Dataset::State s) {
    // Indexed by the state's integer value, so the order of these names must match the enum's
    // order.
    static const char* const names[] = {"inactive", "browse", "edit", "insert"};
    // QTest frees the string it gets from toString() with delete[], so it must be a fresh heap
    // copy.
    return qstrdup(names[int(s)]);
}
} // namespace ravik

namespace {

using State = Dataset::State;

// Compared verbatim in birthdayTyping and birthdayRefusalOnPost, including the double space.
const QString kYearRefusal =
    QStringLiteral("Invalid input value.  Use escape key to abandon changes");

// Fresh customer and settings tables, their data sources, and a shown window to put controls in.
// `other` is a plain box to move the focus to.
struct Form {
    // Declared first, so it is built before the datasets and removed only after they are
    // destroyed; each Form gets its own empty files.
    QTemporaryDir dir;
    Dataset customers{customerTableDef()};
    Dataset settings{settingsTableDef()};
    DataSource customerSource;
    DataSource settingsSource;
    // Owns every control added by add() and the `other` box, so destroying the Form removes them
    // all, which cleanup() relies on.
    QWidget window;
    // Owned by the window once the constructor puts it in the window's layout.
    QLineEdit* other = new QLineEdit;

    Form() {
        // Both files are created from the same definitions the datasets are built from, and this
        // happens before the datasets are opened.
        SqliteStore::createFile(dir.filePath("Veri.db"), customerTableDef());
        SqliteStore::createFile(dir.filePath("Ayar.db"), settingsTableDef());
        customers.setDirectory(dir.path());
        // Set before open(). The tests show Kalan as Ucret minus Alinan, with an empty fee counted
        // as zero: 100 − 30 shows ₺70,00, and no fee with 30 received shows -₺30,00.
        customers.setCalcFields(applyBalanceRule);
        customers.open();
        settings.setDirectory(dir.path());
        settings.open();
        // Controls reach their dataset only through these sources; autoEdit on them is what
        // decides whether a key may start an edit.
        customerSource.setDataSet(&customers);
        settingsSource.setDataSet(&settings);
        (new QVBoxLayout(&window))->addWidget(other);
    }

    // A stored record of `table` with these values, current.
    void store(Dataset& table, const QVariantMap& values) {
        // append() puts the table in Insert, and post() returns it to Browse with the new record
        // current. A null QVariant leaves the field empty, as the "empty" rows expect.
        table.append();
        for (auto it = values.begin(); it != values.end(); ++it)
            table.fieldByName(it.key())->setValue(it.value());
        table.post();
    }
    Dataset& tableOf(const QString& fieldName) {
        // Settings is checked first, so a name it defines always resolves there; any other name is
        // assumed to be a customer field.
        return settings.def().indexOf(fieldName) >= 0 ? settings : customers;
    }

    template <class Control> Control* add(const QString& fieldName) {
        // Added to the layout before binding, so the window owns the control from the start.
        auto* c = new Control;
        window.layout()->addWidget(c);
        Dataset& table = tableOf(fieldName);
        // Compares addresses to pick the source that belongs to the chosen table.
        c->setDataSource(&table == &settings ? &settingsSource : &customerSource);
        c->setDataField(fieldName);
        return c;
    }
    DBEdit* birthdayBox() {
        auto* box = add<DBEdit>("DogumGunu");
        // Turns the edit box into the masked birthday entry: '_' marks empty places while focused,
        // and blanks are shown otherwise.
        box->setBirthdayMask(true);
        return box;
    }

    bool show() {
        window.show();
        window.activateWindow();
        // Key events and focus changes reach the controls only once the window is active; callers
        // QVERIFY this so a test stops rather than sending keys nowhere.
        return QTest::qWaitForWindowActive(&window);
    }

    // Moves the focus away; the refusal a control raises on leaving, if any. In the program the
    // application's notify() shows it; here it comes back through setFocus().
    QString leave() {
        // Tab focus on `other` makes the current control lose focus, which is where it hands its
        // text to the field or raises an Error. An empty string therefore means the value was
        // accepted.
        try {
            other->setFocus(Qt::TabFocusReason);
        } catch (const Error& e) {
            return e.message();
        }
        return {};
    }
};

// Whether Escape got past a control to its window.
struct EscapeWatch : QObject {
    bool reached = false;
    // Installed on the window, the filter sees a key press only when the focused control lets it
    // propagate to its parent.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
            reached = true;
        // Returns false so the event goes on as usual; the filter only records it.
        return false;
    }
};

} // namespace

// QtTest runs each private slot as a test, feeding it every row that the matching _data slot adds.
class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    // Turkish formats: comma as decimal point, dot between thousands, ₺ before money, as the
    // expected texts below show.
    void initTestCase() { setActiveFormat(FormatSettings::turkish()); }
    // Runs after every test row; the Form is local, so its window should already be gone. A
    // leftover visible window is reported by its objectName.
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }

    void fitBirthday_data();
    void fitBirthday();
    void fillBirthdayTemplate_data();
    void fillBirthdayTemplate();

    void numberBoxShows_data();
    void numberBoxShows();
    void typedKeys_data();
    void typedKeys();
    void handOverOnLeaving_data();
    void handOverOnLeaving();
    void handOverOnPost();
    void firstKeyStartsEdit_data();
    void firstKeyStartsEdit();
    void escape_data();
    void escape();
    void balanceFollowsFee();
    void calculatedBoxNeverEdits();

    void birthdayDisplay_data();
    void birthdayDisplay();
    void birthdayTyping_data();
    void birthdayTyping();
    void birthdayRefusalOnPost();
    void birthdayEscapeRestores();
    void birthdayKeepsTenCharacters();

    void memoHandsOverOnLeaving();
    void memoEscapeAndRefusedEdit();

    void checkBoxShows_data();
    void checkBoxShows();
    void checkBoxClicks_data();
    void checkBoxClicks();
    void checkBoxHandsOverOnPost();
    void checkBoxEscapeAndRefusedEdit();

    void textLabelFollowsRecord();
};

// --- birthday text ---------------------------------------------------------------------------

void ControlsTest::fitBirthday_data() {
    // The rows show the rule: split on the separator, keep the last three groups, right-align each
    // into 2, 2 and 4 places cut to their right end, and leave missing groups blank.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("fitted");
    const auto row = [](const char* name, const char* stored, const char* fitted) {
        QTest::newRow(name) << QString(stored) << QString(fitted);
    };
    row("full", "28.04.2005", "28.04.2005");
    row("single digits", "1.4.2005", " 1. 4.2005");
    row("empty", "", "  .  .    ");
    row("year only", "2005", "  .  .2005");
    row("month and year", "4.2005", "  . 4.2005");
    row("blanks kept", "  .  .2005", "  .  .2005");
    // 123 keeps its right two digits "23", 4567 gives "67", and 20051 gives "0051".
    row("long groups show their right end", "123.4567.20051", "23.67.0051");
    row("short year", "1.4.05", " 1. 4.  05");
    row("trailing separator", "1.4.", " 1. 4.    ");
    // Only the last three groups count, so the leading 9 is dropped.
    row("extra group on the left", "9.1.4.2005", " 1. 4.2005");
    // With no '.', the whole text is a single group taken as the year, and its right four
    // characters are "2005".
    row("other separator is no separator", "1/4/2005", "  .  .2005");
}

void ControlsTest::fitBirthday() {
    QFETCH(QString, stored);
    QFETCH(QString, fitted);
    // Qualified, because this test slot has the same name as the helper it tests.
    QCOMPARE(ravik::fitBirthday(stored, QLatin1Char('.')), fitted);
}

void ControlsTest::fillBirthdayTemplate_data() {
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QString>("stored");
    // Index of the first '_' among the year places 6..9, or -1 when the year is full.
    QTest::addColumn<int>("firstEmptyYear");
    const auto row = [](const char* name, const char* boxText, const char* stored, int gap) {
        QTest::newRow(name) << QString(boxText) << QString(stored) << gap;
    };
    row("full", "28.04.2005", "28.04.2005", -1);
    // A full year gives -1 even when the day and month are empty, since only year gaps are
    // searched.
    row("year only", "__.__.2005", "  .  .2005", -1);
    row("gaps in day and month", "_1._4.2005", " 1. 4.2005", -1);
    row("no year", "28.04.____", "28.04.    ", 6);
    row("half a year", "28.04.20__", "28.04.20  ", 8);
    row("gap inside the year", "28.04.2_05", "28.04.2 05", 7);
    // A short text is padded with blanks; its year is all empty, so the first gap is at 6.
    row("short text", "28.04", "28.04.    ", 6);
    // The output always uses '.', whatever separators the box text holds.
    row("separators put in place", "28-04-2005", "28.04.2005", -1);
}

void ControlsTest::fillBirthdayTemplate() {
    QFETCH(QString, boxText);
    QFETCH(QString, stored);
    QFETCH(int, firstEmptyYear);
    QCOMPARE(ravik::fillBirthdayTemplate(boxText, QLatin1Char('.')), stored);
    QCOMPARE(firstEmptyYearPosition(boxText), firstEmptyYear);
}

// --- edit boxes ------------------------------------------------------------------------------

void ControlsTest::numberBoxShows_data() {
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("edited");
    const auto row = [](const char* name, const char* field, QVariant value, const char* shown,
                        const char* edited) {
        QTest::newRow(name) << QString(field) << value << QString(shown) << QString(edited);
    };
    // Money is shown with currency and thousands dots but edited as a plain number with two
    // decimals; days keep the decimals they have.
    row("money", "Ucret", 1234.5, "₺1.234,50", "1234,50");
    row("negative money", "Alinan", -5.0, "-₺5,00", "-5,00");
    row("empty money", "Ucret", {}, "", "");
    row("days", "Gun", 2.5, "2,5", "2,5");
    row("empty days", "Gun", {}, "", "");
}

void ControlsTest::numberBoxShows() {
    QFETCH(QString, fieldName);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    QFETCH(QString, edited);
    // Each row gets its own Form, files and window.
    Form f;
    f.store(f.tableOf(fieldName), {{fieldName, value}});
    auto* box = f.add<DBEdit>(fieldName);
    QVERIFY(f.show());
    QCOMPARE(box->text(), shown);
    // Taking focus swaps the display text for the edit text and selects all of it, so typing
    // replaces the whole value.
    box->setFocus(Qt::TabFocusReason);
    QCOMPARE(box->text(), edited);
    QCOMPARE(box->selectedText(), edited);
    QCOMPARE(f.leave(), QString());
    // Leaving without a change is accepted, and the display format returns.
    QCOMPARE(box->text(), shown);
}

void ControlsTest::typedKeys_data() {
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("accepted");
    const auto row = [](const char* name, const char* field, const char* typed,
                        const char* accepted) {
        QTest::newRow(name) << QString(field) << QString(typed) << QString(accepted);
    };
    // Money keeps digits, comma, sign and exponent letters; space, dot, slash and other letters
    // are swallowed. A text field passes every key.
    row("money takes number characters", "Ucret", "-12,5E+3e", "-12,5E+3e");
    row("money drops other keys", "Ucret", "1a2 .3/", "123");
    row("days drop letters", "Gun", "x7y", "7");
    row("text takes everything", "Tel1", "0(212) 555-12.34/a", "0(212) 555-12.34/a");
}

void ControlsTest::typedKeys() {
    QFETCH(QString, fieldName);
    QFETCH(QString, typed);
    QFETCH(QString, accepted);
    Form f;
    auto* box = f.add<DBEdit>(fieldName);
    QVERIFY(f.show());
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), accepted);
}

void ControlsTest::handOverOnLeaving_data() {
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("after");
    QTest::addColumn<QString>("refusal");
    const auto row = [](const char* name, const char* field, QVariant before, const QString& typed,
                        QVariant after) {
        // An empty refusal column means the typed text is accepted and `after` is stored.
        QTest::newRow(name) << QString(field) << before << typed << after << QString();
    };
    const auto refused = [](const char* name, const char* field, QVariant before,
                            const char* typed) {
        // A refused text leaves the stored value as `before` and produces this message, naming the
        // typed text and the field.
        QTest::newRow(name)
            << QString(field) << before << QString(typed) << before
            << QString("'%1' is not a valid floating point value for field '%2'").arg(typed, field);
    };
    row("money", "Ucret", {}, "12,5", 12.5);
    row("empty text empties money", "Ucret", 7.0, "", {});
    // Every key of "1-2" passes the money key filter, so the refusal comes only from conversion on
    // leaving.
    refused("money not a number", "Alinan", 7.0, "1-2");
    row("negative days", "Gun", {}, "-3", -3.0);
    row("fractional days", "Gun", {}, "2,5", 2.5);
    refused("days not a number", "Gun", 1.0, "E");
    // Text longer than the field is cut to the field size: 60 typed, 50 stored.
    row("name stops at 50", "Isim", {}, QString(60, 'a'), QString(50, 'a'));
    row("note stops at 255", "Not1", {}, QString(300, 'n'), QString(255, 'n'));
}

void ControlsTest::handOverOnLeaving() {
    QFETCH(QString, fieldName);
    QFETCH(QVariant, before);
    QFETCH(QString, typed);
    QFETCH(QVariant, after);
    QFETCH(QString, refusal);
    Form f;
    Dataset& table = f.tableOf(fieldName);
    f.store(table, {{fieldName, before}});
    auto* box = f.add<DBEdit>(fieldName);
    QVERIFY(f.show());
    box->setFocus(Qt::TabFocusReason);
    if (typed.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, typed);
    // The first key starts an edit, but the field keeps its old value until the box is left.
    QCOMPARE(table.state(), State::Edit);
    QCOMPARE(table.fieldByName(fieldName)->value(), before); // nothing handed over yet

    QCOMPARE(f.leave(), refusal);
    QCOMPARE(table.fieldByName(fieldName)->value(), after);
    // A refusal keeps focus in the box and selects the typed text for correction; an acceptance
    // lets focus move to `other`.
    QCOMPARE(box->hasFocus(), !refusal.isEmpty());
    if (!refusal.isEmpty()) {
        QCOMPARE(box->selectedText(), typed);
        QCOMPARE(table.state(), State::Edit);
    }
}

void ControlsTest::handOverOnPost() {
    Form f;
    auto* fee = f.add<DBEdit>("Ucret");
    QVERIFY(f.show());
    fee->setFocus(Qt::TabFocusReason);
    // Each character is one the money filter lets through, so only conversion can reject the text.
    QTest::keyClicks(fee, "1,2,3");
    try {
        // Posting hands over the focused box's text first; a conversion failure throws and the
        // record stays in Insert.
        f.customers.post();
        QFAIL("post took a text that is not a number");
    } catch (const ConvertError& e) {
        QCOMPARE(e.message(), "'1,2,3' is not a valid floating point value for field 'Ucret'");
    }
    // Insert, because typing on an empty table appended a record.
    QCOMPARE(f.customers.state(), State::Insert);
    QVERIFY(fee->hasFocus());
    QCOMPARE(fee->selectedText(), "1,2,3");

    // Replaces the selected "1,2,3", so the text handed over is "45".
    QTest::keyClicks(fee, "45");
    f.customers.post();
    QCOMPARE(f.customers.state(), State::Browse);
    QCOMPARE(f.customers.fieldByName("Ucret")->asFloat(), 45.0);
    QCOMPARE(fee->text(), "45,00"); // still focused: the edit text
}

void ControlsTest::firstKeyStartsEdit_data() {
    QTest::addColumn<bool>("hasRecord");
    QTest::addColumn<bool>("autoEdit");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<State>("state");
    // On a record, the first typed key starts Edit; on an empty table it starts Insert.
    QTest::newRow("typing on a record") << true << true << int(Qt::Key_X) << "Alix" << State::Edit;
    QTest::newRow("typing on an empty table")
        << false << true << int(Qt::Key_X) << "x" << State::Insert;
    QTest::newRow("backspace") << true << true << int(Qt::Key_Backspace) << "Al" << State::Edit;
    // Delete at the end of the text removes nothing, yet it is still a change and starts Edit.
    QTest::newRow("delete") << true << true << int(Qt::Key_Delete) << "Ali" << State::Edit;
    QTest::newRow("cursor keys are no change")
        << true << true << int(Qt::Key_Left) << "Ali" << State::Browse;
    // With autoEdit off, the data source refuses to start an edit and the key is dropped.
    QTest::newRow("edit refused drops the key")
        << true << false << int(Qt::Key_X) << "Ali" << State::Browse;
}

void ControlsTest::firstKeyStartsEdit() {
    QFETCH(bool, hasRecord);
    QFETCH(bool, autoEdit);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(State, state);
    Form f;
    if (hasRecord)
        f.store(f.customers, {{"Isim", "Ali"}});
    f.customerSource.setAutoEdit(autoEdit);
    auto* box = f.add<DBEdit>("Isim");
    QVERIFY(f.show());
    // Mouse focus does not select the text the way tab focus does; end(false) then puts the caret
    // after "Ali" with no selection, so each key acts at the end.
    box->setFocus(Qt::MouseFocusReason);
    box->end(false);
    QTest::keyClick(box, Qt::Key(key));
    QCOMPARE(f.customers.state(), state);
    QCOMPARE(box->text(), text);
}

void ControlsTest::escape_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("passedOn");
    // Escape undoes typed text and is consumed; with nothing to undo it goes on to the window.
    QTest::newRow("undoes a change") << "zz" << false;
    QTest::newRow("nothing to undo") << "" << true;
}

void ControlsTest::escape() {
    QFETCH(QString, typed);
    QFETCH(bool, passedOn);
    Form f;
    // Only Ucret is set, so Tel1 starts empty and must stay null after Escape.
    f.store(f.customers, {{"Ucret", 10.0}});
    auto* box = f.add<DBEdit>("Tel1");
    EscapeWatch watch;
    f.window.installEventFilter(&watch);
    QVERIFY(f.show());
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(watch.reached, passedOn);
    QCOMPARE(box->text(), "");
    QCOMPARE(f.leave(), QString());
    QVERIFY(f.customers.fieldByName("Tel1")->isNull());
}

void ControlsTest::balanceFollowsFee() {
    Form f;
    f.store(f.customers, {{"Isim", "Ali"}, {"Alinan", 30.0}});
    auto* fee = f.add<DBEdit>("Ucret");
    auto* balance = f.add<DBEdit>("Kalan");
    QVERIFY(f.show());
    QCOMPARE(balance->text(), QString::fromUtf8("-₺30,00"));

    fee->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(fee, "100");
    // Typing alone does not recalculate the balance; it changes only once the fee is handed over
    // on leaving.
    QCOMPARE(balance->text(), QString::fromUtf8("-₺30,00"));
    QCOMPARE(f.leave(), QString());
    QCOMPARE(balance->text(), QString::fromUtf8("₺70,00"));

    fee->setFocus(Qt::TabFocusReason);
    // Erases the whole selected fee text, so leaving hands over an empty fee, which counts as zero
    // again.
    QTest::keyClick(fee, Qt::Key_Backspace);
    QCOMPARE(f.leave(), QString());
    QCOMPARE(balance->text(), QString::fromUtf8("-₺30,00"));
}

void ControlsTest::calculatedBoxNeverEdits() {
    Form f;
    f.store(f.customers, {{"Ucret", 5.0}});
    auto* balance = f.add<DBEdit>("Kalan");
    QVERIFY(f.show());
    balance->setFocus(Qt::TabFocusReason);
    // Typing, Backspace and Ctrl+V paste are all ignored on a calculated field, and no edit
    // starts.
    QTest::keyClicks(balance, "12");
    QTest::keyClick(balance, Qt::Key_Backspace);
    QTest::keyClick(balance, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.customers.state(), State::Browse);
    // "5,00" is the edit format, since the box still has focus.
    QCOMPARE(balance->text(), "5,00");
    // Shown like the other boxes: not disabled, so the text is not greyed.
    QVERIFY(balance->isEnabled());
}

// --- birthday box ----------------------------------------------------------------------------

void ControlsTest::birthdayDisplay_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("focused");
    const auto row = [](const char* name, QVariant stored, const char* shown, const char* focused) {
        QTest::newRow(name) << stored << QString(shown) << QString(focused);
    };
    // Unfocused, blanks fill the empty places; focused, the mask shows '_' instead. birthdayText()
    // keeps the blank form either way.
    row("single digits", "1.4.2005", " 1. 4.2005", "_1._4.2005");
    row("empty", {}, "  .  .    ", "__.__.____");
    row("year only", "  .  .2005", "  .  .2005", "__.__.2005");
}

void ControlsTest::birthdayDisplay() {
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    QFETCH(QString, focused);
    Form f;
    f.store(f.customers, {{"DogumGunu", stored}, {"Isim", "Ali"}});
    auto* box = f.birthdayBox();
    QVERIFY(f.show());
    QCOMPARE(box->displayText(), shown);
    QCOMPARE(box->birthdayText(), shown);
    box->setFocus(Qt::TabFocusReason);
    QCOMPARE(box->displayText(), focused);
    QCOMPARE(box->birthdayText(), shown);
    // Leaving without a change stores nothing new, so the original value, even a null one, stays
    // as it was.
    QCOMPARE(f.leave(), QString()); // unchanged: an empty year is no reason to refuse
    QCOMPARE(box->displayText(), shown);
    QCOMPARE(f.customers.fieldByName("DogumGunu")->value(), stored);
}

void ControlsTest::birthdayTyping_data() {
    QTest::addColumn<int>("start"); // where the caret stands before typing
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::addColumn<int>("cursor");     // where a refusal puts the cursor
    const auto row = [](const char* name, int start, const char* typed, const char* stored,
                        int cursor) {
        QTest::newRow(name) << start << QString(typed) << QString(stored) << cursor;
    };
    // Digits fill the mask in order, with no separators needed.
    row("digits only", 0, "28042005", "28.04.2005", 0);
    row("separators after full groups", 0, "28.04.2005", "28.04.2005", 0);
    // A separator after one digit right-aligns that digit and jumps to the next group.
    row("single-digit day and month", 0, "1.4.2005", " 1. 4.2005", 0);
    row("single-digit month", 0, "28.4.2005", "28. 4.2005", 0);
    row("year only", 0, "..2005", "  .  .2005", 0);
    // Caret at 6 is the first year place, so the digits go straight into the year.
    row("year typed in its place", 6, "2005", "  .  .2005", 0);
    row("letters and blanks dropped", 0, "2a8 0x4-2005", "28.04.2005", 0);
    // Inside the year a '.' has no next group to jump to and is ignored.
    row("separator in the year does nothing", 0, "1.4.20.05", " 1. 4.2005", 0);
    // Many customers tell no year.
    row("day and month only", 0, "2804", "28.04.    ", 0);
    row("single-digit day and month only", 0, "1.4.", " 1. 4.    ", 0);
    // A day with no month or year leaves the month and year empty and is refused; the cursor goes
    // to the first empty year place, 6.
    row("day alone", 0, "28", "", 6);
    // "20" fills places 6 and 7, so the first empty year place is 8.
    row("half a year", 0, "1.4.20", "", 8);
}

void ControlsTest::birthdayTyping() {
    QFETCH(int, start);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(int, cursor);
    Form f; // an empty table: the first key inserts a record and shows it again
    auto* box = f.birthdayBox();
    QVERIFY(f.show());
    box->setFocus(Qt::TabFocusReason);
    box->setCursorPosition(start);
    QTest::keyClicks(box, typed);
    QCOMPARE(f.customers.state(), State::Insert);

    const QString refusal = f.leave();
    // An empty `stored` marks a row where leaving must be refused and nothing stored.
    if (stored.isEmpty()) {
        QCOMPARE(refusal, kYearRefusal);
        QVERIFY(box->hasFocus());
        QCOMPARE(box->cursorPosition(), cursor);
        QVERIFY(f.customers.fieldByName("DogumGunu")->isNull());
    } else {
        QCOMPARE(refusal, QString());
        QCOMPARE(f.customers.fieldByName("DogumGunu")->asString(), stored);
        QCOMPARE(box->displayText(), stored);
    }
}

void ControlsTest::birthdayRefusalOnPost() {
    Form f;
    auto* box = f.birthdayBox();
    QVERIFY(f.show());
    box->setFocus(Qt::TabFocusReason);
    // Fills "01.02.195_": the year lacks one digit, which post() refuses just as leaving does.
    QTest::keyClicks(box, "0102195");
    QCOMPARE(f.customers.state(), State::Insert);
    try {
        f.customers.post();
        QFAIL("post took an incomplete year");
    } catch (const ConvertError& e) {
        QCOMPARE(e.message(), kYearRefusal);
    }
    QCOMPARE(f.customers.state(), State::Insert);
    // Post puts the cursor on the first empty year place, 9, so the next digit completes the year.
    QCOMPARE(box->cursorPosition(), 9);
    QTest::keyClicks(box, "7");
    f.customers.post();
    QCOMPARE(f.customers.fieldByName("DogumGunu")->asString(), "01.02.1957");
}

void ControlsTest::birthdayEscapeRestores() {
    Form f;
    f.store(f.customers, {{"DogumGunu", "28.04.2005"}});
    auto* box = f.birthdayBox();
    QVERIFY(f.show());
    box->setFocus(Qt::TabFocusReason);
    // The mask overwrites rather than inserts, so "11" replaces the day "28".
    QTest::keyClicks(box, "11");
    QCOMPARE(box->displayText(), "11.04.2005");
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_Escape);
    // Escape restores the whole stored value, not just the last key, and selects it.
    QCOMPARE(box->displayText(), "28.04.2005");
    QCOMPARE(box->selectedText(), "28.04.2005");
    QCOMPARE(f.leave(), QString());
    QCOMPARE(f.customers.fieldByName("DogumGunu")->asString(), "28.04.2005");
}

void ControlsTest::birthdayKeepsTenCharacters() {
    Form f;
    f.store(f.customers, {{"Isim", "Ali"}});
    auto* box = f.birthdayBox();
    QVERIFY(f.show());
    f.customers.edit();
    // The field cuts the text to ten characters, and the unfocused box follows the data change
    // without being touched.
    f.customers.fieldByName("DogumGunu")->setAsString("12.03.2004 and more!");
    QCOMPARE(f.customers.fieldByName("DogumGunu")->asString(), "12.03.2004");
    QCOMPARE(box->displayText(), "12.03.2004");
}

// --- memo ------------------------------------------------------------------------------------

void ControlsTest::memoHandsOverOnLeaving() {
    Form f;
    // A non-breaking space elsewhere in the text must come back as it was.
    const QString first = QString("ilk") + QChar(0xA0) + "kat";
    f.store(f.customers, {{"Detay", first}});
    auto* memo = f.add<DBMemo>("Detay");
    QVERIFY(f.show());
    memo->setFocus(Qt::TabFocusReason);
    // Puts the caret after the stored text, so Return and the new line are appended.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "ikinci");
    QCOMPARE(f.customers.state(), State::Edit);
    // The memo, too, hands over only on leaving, and the field keeps the old text meanwhile.
    QCOMPARE(f.customers.fieldByName("Detay")->asString(), first);
    QCOMPARE(f.leave(), QString());
    QCOMPARE(f.customers.fieldByName("Detay")->asString(), first + "\nikinci");
    f.customers.post();
    // Post keeps the handed-over text unchanged, including the non-breaking space.
    QCOMPARE(f.customers.fieldByName("Detay")->asString(), first + "\nikinci");
}

void ControlsTest::memoEscapeAndRefusedEdit() {
    Form f;
    auto* memo = f.add<DBMemo>("Adres");
    QVERIFY(f.show());
    memo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(memo, "Cad.");
    QCOMPARE(f.customers.state(), State::Insert);
    QCOMPARE(memo->toPlainText(), "Cad.");
    // Escape brings the memo back to the field's value, which is still empty in the inserted
    // record.
    QTest::keyClick(memo, Qt::Key_Escape);
    QCOMPARE(memo->toPlainText(), "");
    // Drops the inserted record, so the next part starts from Browse on an empty table.
    f.customers.cancel();

    f.customerSource.setAutoEdit(false);
    // With autoEdit off, the key is dropped and no record is inserted.
    QTest::keyClicks(memo, "x");
    QCOMPARE(memo->toPlainText(), "");
    QCOMPARE(f.customers.state(), State::Browse);
}

// --- check box -------------------------------------------------------------------------------

void ControlsTest::checkBoxShows_data() {
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<Qt::CheckState>("shown");
    QTest::newRow("true") << true << QVariant(true) << Qt::Checked;
    QTest::newRow("false") << true << QVariant(false) << Qt::Unchecked;
    // An empty field, or no record at all, shows the third, partly checked state.
    QTest::newRow("empty") << true << QVariant() << Qt::PartiallyChecked;
    QTest::newRow("no row") << false << QVariant() << Qt::PartiallyChecked;
}

void ControlsTest::checkBoxShows() {
    QFETCH(bool, hasRow);
    QFETCH(QVariant, stored);
    QFETCH(Qt::CheckState, shown);
    Form f;
    if (hasRow)
        f.store(f.settings, {{"Aktif", stored}});
    auto* box = f.add<DBCheckBox>("Aktif");
    // Read right after binding, without showing the window: the state comes from the record, not
    // from focus or painting.
    QCOMPARE(box->checkState(), shown);
}

void ControlsTest::checkBoxClicks_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("bySpace");
    QTest::addColumn<Qt::CheckState>("shown");
    // Clicking cycles only between checked and unchecked; from empty the first click checks, and
    // the partial state never comes back.
    QTest::newRow("empty to checked") << QVariant() << 1 << false << Qt::Checked;
    QTest::newRow("unchecked to checked") << QVariant(false) << 1 << false << Qt::Checked;
    QTest::newRow("checked to unchecked") << QVariant(true) << 1 << false << Qt::Unchecked;
    QTest::newRow("empty, twice") << QVariant() << 2 << false << Qt::Unchecked;
    QTest::newRow("empty, three times") << QVariant() << 3 << false << Qt::Checked;
    QTest::newRow("space") << QVariant(false) << 1 << true << Qt::Checked;
}

void ControlsTest::checkBoxClicks() {
    QFETCH(QVariant, stored);
    QFETCH(int, clicks);
    QFETCH(bool, bySpace);
    QFETCH(Qt::CheckState, shown);
    Form f;
    f.store(f.settings, {{"Aktif", stored}});
    auto* box = f.add<DBCheckBox>("Aktif");
    box->setText("Aktif:");
    box->setCaptionLeft(true);
    QVERIFY(f.show());
    QStyleOptionButton option;
    option.initFrom(box);
    // The click is aimed at the centre of the rectangle the style reports for the indicator.
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    box->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < clicks; ++i) {
        if (bySpace)
            QTest::keyClick(box, Qt::Key_Space);
        else
            QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
    }
    QCOMPARE(box->checkState(), shown);
    QCOMPARE(f.settings.state(), State::Edit);
    // The click only changes what the box shows; the field changes when focus leaves.
    QCOMPARE(f.settings.fieldByName("Aktif")->value(), stored); // not yet handed over
    QCOMPARE(f.leave(), QString());
    // The stored value is a bool matching what was shown: true only for Checked.
    QCOMPARE(f.settings.fieldByName("Aktif")->value(), QVariant(shown == Qt::Checked));
}

void ControlsTest::checkBoxHandsOverOnPost() {
    Form f;
    auto* box = f.add<DBCheckBox>("Aktif");
    QVERIFY(f.show());
    box->setFocus(Qt::TabFocusReason);
    // On an empty settings table, Space inserts a record, but the field stays null until post.
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(f.settings.state(), State::Insert);
    QVERIFY(f.settings.fieldByName("Aktif")->isNull());
    f.settings.post();
    QCOMPARE(f.settings.fieldByName("Aktif")->value(), QVariant(true));
    // Post stores a single record; the other field, Gun, stays null.
    QCOMPARE(f.settings.recordCount(), 1);
    QVERIFY(f.settings.fieldByName("Gun")->isNull());
}

void ControlsTest::checkBoxEscapeAndRefusedEdit() {
    Form f;
    f.store(f.settings, {{"Aktif", false}});
    auto* box = f.add<DBCheckBox>("Aktif");
    EscapeWatch watch;
    f.window.installEventFilter(&watch);
    QVERIFY(f.show());
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Space);
    // The first Escape undoes the Space and is consumed; the second has nothing to undo and
    // reaches the window.
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(box->checkState(), Qt::Unchecked);
    QVERIFY(!watch.reached);
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(watch.reached);
    // Ends the edit so the next part starts from Browse.
    f.settings.cancel();

    f.settingsSource.setAutoEdit(false);
    // With autoEdit off, Space neither toggles the box nor starts an edit.
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(box->checkState(), Qt::Unchecked);
    QCOMPARE(f.settings.state(), State::Browse);
}

// --- text label ------------------------------------------------------------------------------

void ControlsTest::textLabelFollowsRecord() {
    Form f;
    f.store(f.customers, {{"Tel1", "555 <b>1</b>"}, {"Ucret", 1234.5}});
    // The second record leaves Ucret null, so the label shows an empty text there.
    f.store(f.customers, {{"Tel1", "212"}});
    f.customers.first();
    auto* phone = f.add<DBText>("Tel1");
    auto* fee = f.add<DBText>("Ucret");
    QCOMPARE(phone->text(), "555 <b>1</b>");
    // Plain text format shows the markup literally instead of rendering it.
    QCOMPARE(phone->textFormat(), Qt::PlainText);
    QCOMPARE(fee->text(), QString::fromUtf8("₺1.234,50"));
    f.customers.edit();
    // The label follows a field change made in code at once, without a post.
    f.customers.fieldByName("Ucret")->setAsFloat(2);
    QCOMPARE(fee->text(), QString::fromUtf8("₺2,00"));
    f.customers.next();
    QCOMPARE(phone->text(), "212");
    QCOMPARE(fee->text(), "");
}

// Creates the QApplication the widgets need and runs every test slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"
