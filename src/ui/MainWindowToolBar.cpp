// The tool bar, the "…" menu, and the commands they run on the customer on screen.
#include "MainWindow.h"

#include "Accessibility.h"
#include "Artwork.h"
#include "ComingBirthdaysWindow.h"
#include "CustomerCard.h"
#include "DebtorsWindow.h"
#include "NamedWidgets.h"
#include "Printing.h"
#include "SettingsWindow.h"
#include "WindowScale.h"
#include "controls/DBGrid.h"
#include "controls/DBImage.h"
#include "controls/Prompts.h"
#include "data/BalanceRule.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "text/Conversions.h"

#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>

namespace ravik {

// Builds the tool bar from a table of buttons, then the "…" menu from a table of commands. Each
// button is made, styled and placed through s in unscaled units, wired to its member command and
// to a window-wide key, and then written into the member that its field points at. The members are
// set only after this runs, and editingStarted, editingEnded and the key handlers rely on them.
void MainWindow::buildToolBar(const WindowScale& s) {
    toolBar_ = new QFrame(this);
    Accessibility::setRole(toolBar_, QAccessible::ToolBar);
    toolBar_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar_->setAccessibleName(QStringLiteral("Araç çubuğu"));
    toolBar_->setFrameStyle(QFrame::Box | QFrame::Plain);
    // One row per button. field points at the member that receives the button, left and width are
    // unscaled values passed to s.place, a null glyph makes the button text-only, and click is the
    // member run by a click or by the key.
    struct Button {
        QToolButton** field;
        const char* name;
        QString caption;
        int left, width;
        const char* glyph;
        bool bold;
        void (MainWindow::*click)();
        QKeySequence key; // the buttons take no focus: each command has a key of its own
    };
    // The lefts follow one another without overlap. Ayarlar starts at 225 and is 80 wide, so it
    // ends at 305. The 8-wide separator placed below fills 305 to 313, and the birthday button
    // begins at 313.
    const Button buttons[] = {
        {&addButton_, "SpeedButton1", QStringLiteral("Yeni Ekle"), 0, 97, "yeni", false,
         &MainWindow::addCustomer, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {&deleteButton_, "SpeedButton5", QStringLiteral("Sil"), 97, 64, "sil", false,
         &MainWindow::deleteCustomer, QKeySequence(Qt::Key_F8)},
        {&searchButton_, "SpeedButton2", QStringLiteral("Bul"), 161, 64, "bul", false,
         &MainWindow::toggleSearchBox, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {&settingsButton_, "SpeedButton6", QStringLiteral("Ayarlar"), 225, 80, "ayarlar", false,
         &MainWindow::openSettings, QKeySequence(Qt::Key_F4)},
        {&birthdaysButton_, "SpeedButton8", QStringLiteral("Kimin Doğum Günü?"), 313, 112, nullptr,
         false, &MainWindow::remindOfBirthdays, QKeySequence(Qt::Key_F5)},
        {&saveButton_, "SpeedButton3", QStringLiteral("Kaydet"), 425, 56, nullptr, true,
         &MainWindow::saveCustomer, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {&cancelButton_, "SpeedButton4", QStringLiteral("Vazgeç"), 481, 64, nullptr, true,
         &MainWindow::cancelEditing, QKeySequence(Qt::CTRL | Qt::Key_G)},
        // Kaydet and Vazgeç keep their place before it, shown only while editing.
        {&comingBirthdaysButton_, "SpeedButton9", QStringLiteral("Yaklaşan\nDoğum Günleri"), 545,
         88, nullptr, false, &MainWindow::showComingBirthdays, QKeySequence(Qt::Key_F7)},
        // The commands that no longer fit the bar, in a menu of their own.
        {&moreButton_, "SpeedButton10", QStringLiteral("…"), 635, 25, nullptr, true,
         &MainWindow::showMoreCommands, QKeySequence(Qt::Key_F10)},
    };
    for (const Button& b : buttons) {
        // named makes a child of the bar with the given object name, so the bar owns the button
        // and deletes it.
        auto* button = named<QToolButton>(toolBar_, b.name);
        button->setText(b.caption);
        button->setAutoRaise(true);
        // Because the button takes no focus, a click leaves the focus in the list or in the box
        // being typed into.
        button->setFocusPolicy(Qt::NoFocus);
        // styled works on a copy of the window font, so the bold of Kaydet, Vazgeç and "…" does
        // not reach the other buttons.
        button->setFont(styled(s.windowFont(), b.bold));
        if (b.glyph) {
            button->setIcon(Artwork::icon(QLatin1String(b.glyph)));
            // s scales the 32-unit icon the same way it scales the places below.
            button->setIconSize(QSize(s(32), s(32)));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        } else {
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        // Every button sits at top 2 with height 39 inside the bar, in unscaled units.
        s.place(button, b.left, 2, b.width, 39);
        connect(button, &QToolButton::clicked, this, b.click);
        // NativeText spells the key the way the platform shows it, and the same text goes to both
        // the tooltip and the accessible description.
        const QString key = b.key.toString(QKeySequence::NativeText);
        // A caption on two lines is one line in its tooltip.
        button->setToolTip(
            QStringLiteral("%1 (%2)").arg(QString(b.caption).replace(u'\n', u' '), key));
        button->setAccessibleDescription(QStringLiteral("Kısayol: %1").arg(key));
        // A hidden or disabled button's key does nothing, as a click would not, but says why:
        // nothing else tells a screen reader that the key was refused.
        auto* shortcut = new QShortcut(b.key, this);
        // The button is the connection's context, so the connection ends when the button is
        // deleted. The shortcut is a child of the window and acts wherever the focus is inside it.
        connect(shortcut, &QShortcut::activated, button, [this, button] {
            if (!button->isVisible() || !button->isEnabled()) {
                refused(button);
                return;
            }
            // click() emits clicked, so the key runs the same member that a mouse click would.
            button->click();
            // If the table is still editing after a save, the record was not stored, so "saved" is
            // spoken only when the save finished.
            if (button == saveButton_ && !customers_->isEditing())
                say(QStringLiteral("Kaydedildi."));
        });
        *b.field = button;
    }
    // The separator fills the gap between Ayarlar and the birthday button.
    auto* separator = named<QFrame>(toolBar_, "ToolButton1");
    Accessibility::setRole(separator, QAccessible::Separator);
    s.place(separator, 305, 2, 8, 39);
    // Save and cancel stay hidden until editingStarted shows them.
    saveButton_->hide();
    cancelButton_->hide();
    // The caption holds a line break, so the accessible name gives the same words on one line.
    comingBirthdaysButton_->setAccessibleName(QStringLiteral("Yaklaşan Doğum Günleri"));

    moreMenu_ = named<QMenu>(this, "PopupMenu2");
    // One row per menu command: its object name, caption, key, and the member it runs.
    const struct {
        const char* name;
        QString caption;
        QKeySequence key;
        void (MainWindow::*click)();
    } more[] = {
        {"Alacaklar1", QStringLiteral("Alacaklar"), QKeySequence(Qt::Key_F9),
         &MainWindow::showDebtors},
        {"Yazdir1", QStringLiteral("Kartı Yazdır"), QKeySequence(QKeySequence::Print),
         &MainWindow::printCard},
        {"Yedekle1", QStringLiteral("Yedekle"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Y),
         &MainWindow::backUpTables},
        {"GeriYukle1", QStringLiteral("Yedekten Geri Yükle…"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), &MainWindow::restoreFromBackup},
        {"IkinciYer1", QStringLiteral("Yedeklerin İkinci Yeri…"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), &MainWindow::chooseSecondPlace},
        {"DisaAktar1", QStringLiteral("Dışa Aktar…"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), &MainWindow::exportCustomers},
        {"IceAktar1", QStringLiteral("İçe Aktar…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I),
         &MainWindow::importCustomers},
        {"AktarmaGeriAl1", QStringLiteral("İçe Aktarmayı Geri Al…"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U), &MainWindow::undoImport},
        {"BenzerKayitlar1", QStringLiteral("Benzer Kayıtlar…"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J), &MainWindow::showLikelyPairs},
        {"Birlestir1", QStringLiteral("Birleştir…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B),
         &MainWindow::mergeCustomers},
        {"Gecmis2", QStringLiteral("Geçmiş…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H),
         &MainWindow::showHistory},
        {"Silinenler2", QStringLiteral("Silinenler…"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), &MainWindow::showTrash},
        {"KaliciSil2", QStringLiteral("Kalıcı Sil…"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), &MainWindow::eraseCustomer},
        {"Mesaj2", QStringLiteral("WhatsApp'tan Yaz…"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), &MainWindow::writeMessage},
        {"Izin3", QStringLiteral("İleti İzni…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
         &MainWindow::editConsent},
    };
    // Collects each command as "caption (key)"; they are joined into the tooltip of the "…" button
    // below.
    QStringList described;
    for (const auto& m : more) {
        const QString key = m.key.toString(QKeySequence::NativeText);
        // The key shows in the menu's own column, and a screen reader says it apart from the
        // name; the window's shortcut below is the one that acts while the menu is closed.
        QAction* action = moreMenu_->addAction(m.caption);
        // Setting the key on the action puts it in the menu's key column.
        action->setShortcut(m.key);
        // Limited to the menu itself, the action's key does not compete with the window shortcut
        // for the same key made below. Two window-wide shortcuts on one key would be ambiguous,
        // and neither would act.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setObjectName(QLatin1String(m.name));
        connect(action, &QAction::triggered, this, m.click);
        // This window shortcut is what runs the command while the menu is closed.
        connect(new QShortcut(m.key, this), &QShortcut::activated, this, m.click);
        described << QStringLiteral("%1 (%2)").arg(m.caption, key);
    }
    // The same F10 that the "…" button's row in the table above uses.
    const QString moreKey = QKeySequence(Qt::Key_F10).toString(QKeySequence::NativeText);
    moreButton_->setAccessibleName(QStringLiteral("Diğer komutlar"));
    moreMenu_->setAccessibleName(QStringLiteral("Diğer komutlar"));
    // The tooltip names every menu command with its key, in the form "Diğer komutlar (F10):
    // Alacaklar (F9), …".
    moreButton_->setToolTip(QStringLiteral("Diğer komutlar (%1): %2")
                                .arg(moreKey, described.join(QStringLiteral(", "))));
}

// Runs each time the dataset computes a record; applyBalanceRule fills in the computed fields.
void MainWindow::calculateFields(Dataset& customers) {
    applyBalanceRule(customers);
}

// While a record is being edited, new and search are disabled, so their keys go to refused, and
// save and cancel appear.
void MainWindow::editingStarted() {
    addButton_->setEnabled(false);
    searchButton_->setEnabled(false);
    saveButton_->show();
    cancelButton_->show();
}

// Reverses editingStarted: new and search are enabled again, and save and cancel are hidden.
void MainWindow::editingEnded() {
    addButton_->setEnabled(true);
    searchButton_->setEnabled(true);
    saveButton_->hide();
    cancelButton_->hide();
}

// Appends a new customer record.
void MainWindow::addCustomer() {
    customers_->append();
}

// Posts the edit and then flushes the customers' buffers. If post throws, the flush is never
// reached.
void MainWindow::saveCustomer() {
    customers_->post();
    customers_->flushBuffers();
}

// Throws away the pending edit.
void MainWindow::cancelEditing() {
    customers_->cancel();
}

// checkCurrentStored runs before the question, so its refusal comes before anything is asked. Yes
// is the default answer, and any other answer leaves the record in place.
void MainWindow::deleteCustomer() {
    customers_->checkCurrentStored();
    Prompts& prompts = Prompts::instance();
    if (prompts.question(this, QStringLiteral("Mesaj"),
                         QStringLiteral("Bu Kayıt Silinecek Eminmisiniz?"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
        return;
    // With an empty view there is nothing to delete, and a message box says so instead.
    if (customers_->recordCount() > 0)
        customers_->deleteRecord();
    else
        prompts.message(nullptr, QStringLiteral("RavikPro"),
                        QStringLiteral("Silinecek Kayıt Buluamadı!\rOlmayan Kayıt nasıl silinir "
                                       "söylermisiniz!\rEhüehüehü  :->"));
}

// Shows or hides the search box, which lies over the top of the name list.
void MainWindow::toggleSearchBox() {
    QHeaderView* heading = nameList_->horizontalHeader();
    // Worked example: a box whose bottom is at 67, over a list at y 46 with a 1-pixel frame, makes
    // the heading at least 67 + 1 − 46 − 1 = 21 high.
    if (searchBox_->isHidden()) {
        searchBox_->show();
        // The box lies over the list's heading: the rows move down below it, so that it covers
        // no letter of the first name.
        heading->setMinimumHeight(searchBox_->geometry().bottom() + 1 - nameList_->y() -
                                  nameList_->frameWidth());
        return;
    }
    // With the minimum back at 0, the heading takes its own height again.
    heading->setMinimumHeight(0);
    // A search out of sight would hide customers with nothing on screen to say so: hiding the
    // box ends the search, and the customer found stays on screen.
    const int row = customers_->currentViewRow();
    // The id is read before the box is cleared, while the row still names the customer found. With
    // no current row it is 0 and is not used.
    const qint64 id = row >= 0 ? customers_->viewId(row) : 0;
    searchBox_->hide();
    searchBox_->clear();
    // The customer's position is looked up again because it may differ once the search has ended.
    // A customer no longer in the view gives −1, and the current row then stays where it is.
    if (const int pos = row >= 0 ? customers_->viewPositionOf(id) : -1; pos >= 0)
        customers_->moveTo(pos);
}

// Filters the customers to names that start with the typed text: "Ay" becomes [Isim]='Ay*', with
// quotedStr adding the quotes. An empty box switches the filter off, so the count that follows
// covers all customers.
void MainWindow::searchTextChanged() {
    customers_->setFilterText(QStringLiteral("[Isim]=") +
                              quotedStr(searchBox_->text() + QLatin1Char('*')));
    customers_->setFiltered(true);
    if (searchBox_->text().isEmpty())
        customers_->setFiltered(false);
    // The list narrows out of a screen reader's sight: the count is said.
    const int found = customers_->recordCount();
    // One of three messages: all customers when the box is empty, none found, or how many match.
    if (searchBox_->text().isEmpty())
        say(QStringLiteral("Tüm müşteriler: %1.").arg(found));
    else if (found == 0)
        say(QStringLiteral("Bu adla başlayan müşteri yok."));
    else
        say(QStringLiteral("%1 müşteri bulundu.").arg(found));
}

// instance() may return null, and then nothing opens.
void MainWindow::openSettings() {
    if (SettingsWindow* settings = SettingsWindow::instance())
        Prompts::instance().runModal(settings);
}

// reminders_ counts the reminders that runBirthdayScan shows. When none are shown, the user still
// hears why: either none is due, or reminding is switched off, with the settings button named by
// its caption.
void MainWindow::remindOfBirthdays() {
    reminders_ = 0;
    runBirthdayScan();
    if (reminders_ > 0)
        return;
    say(reminderSettings_->fieldByName(QStringLiteral("Aktif"))->asBoolean()
            ? QStringLiteral("Hatırlatılacak doğum günü yok.")
            : QStringLiteral("Doğum günü hatırlatması kapalı (%1).").arg(settingsButton_->text()));
}

// The menu opens under the button's bottom-left corner with its first item selected, so the arrow
// keys start there.
void MainWindow::showMoreCommands() {
    Prompts::instance().popup(moreMenu_, moreButton_->mapToGlobal(QPoint(0, moreButton_->height())),
                              Prompts::FirstItem::Selected);
}

// When instance() gives no window, nothing is shown.
void MainWindow::showDebtors() {
    if (DebtorsWindow* debtors = DebtorsWindow::instance())
        debtors->showList();
}

// checkCurrentStored comes first, so a customer it refuses is not printed; updateRecord then takes
// in the text of the box still being typed into. The print is spoken only when printPages reports
// true.
void MainWindow::printCard() {
    customers_->checkCurrentStored();
    // The card shows what is on screen, the box still being typed into included.
    customers_->updateRecord();
    // The picture the box holds: none when the box could not show it.
    if (printPages(customerCard(*customers_, pictureBox_->picture()), this))
        say(QStringLiteral("Kart yazdırıldı."));
}

// As with showDebtors, nothing happens when instance() gives null.
void MainWindow::showComingBirthdays() {
    if (ComingBirthdaysWindow* coming = ComingBirthdaysWindow::instance())
        coming->showList();
}

} // namespace ravik
