#pragma once

#include "GrowingControls.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QFrame;
class QMenu;
class QWindow;

namespace ravik {

class DataLink;
class Dataset;
class DataSource;
class DBEdit;
class DBGrid;
class DBImage;
class DBMemo;
class DatePicker;
class IdleAnimation;
class OpenPictureDialog;
class ProgramTray;
class SpokenLine;
class Store;
class WindowScale;

// The main window: tool bar, name list, the current customer on four tab pages, status bar.
// It owns both tables of the program. Its parts live in units of their own: MainWindow.cpp
// (building, window events, ending), MainWindowToolBar.cpp (the commands), MainWindowPages.cpp,
// MainWindowFocus.cpp, MainWindowStatusBar.cpp, MainWindowPictures.cpp,
// MainWindowBirthdayScan.cpp and MainWindowTables.cpp (backups, restore, export).
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Opens the tables in `directory` (the working directory when empty); throws when either
    // cannot be opened, customers first.
    explicit MainWindow(const QString& directory = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The customers ("Veri") and the reminder settings ("Ayar"), with the sources their
    // controls are bound to.
    Dataset* customers() const { return customers_; }
    DataSource* customerSource() const { return customerSource_; }
    Dataset* reminderSettings() const { return reminderSettings_; }
    DataSource* reminderSettingsSource() const { return reminderSettingsSource_; }

    // The first showing: the birthday scan, then centred on the screen, the name list focused.
    void showFirstTime();
    // The program back in front, from the notification area too, as a double-click on its icon
    // brings it (the program was started again).
    void comeForward();
    QString panelText(int panel) const;

    // Each reminder of a birthday on the day the settings name, for the customers of the view.
    void runBirthdayScan();
    // The window was activated at its first showing or from one of the program's own windows.
    void windowActivated();

    // The name list.
    void listCellClicked();
    void listKeyReleased();
    void listColumnMoved();
    void searchTextChanged();

    // The customer table's events.
    void calculateFields(Dataset& customers);
    void editingStarted();
    void editingEnded();

    // The commands of the tool bar and of its "…" menu.
    void addCustomer();
    void toggleSearchBox();
    void saveCustomer();
    void cancelEditing();
    void deleteCustomer();
    void openSettings();
    void remindOfBirthdays();
    void showComingBirthdays();
    void showMoreCommands();
    void showDebtors();
    void printCard();
    // "Yedekle", "Yedekten Geri Yükle…" and "Dışa Aktar…" of the "…" menu.
    void backUpTables();
    void restoreFromBackup();
    // "Yedeklerin İkinci Yeri…": a folder on another disk that each backup is copied to, or none.
    void chooseSecondPlace();
    // Customers from a phone's address book or a spreadsheet: the file, its preview, then all
    // of them in one go.
    void importCustomers();
    // An import run taken back: its customers into the trash, those changed since left.
    void undoImport();
    // The current customer and one entered twice made one card: which one, then which of the
    // values that differ stay; the other card is deleted.
    void mergeCustomers();
    // Customers `id` and `otherId` made one through the merge window, in `store`: `id` stays,
    // shown, the other goes into the trash. False when the user drew back.
    bool mergePair(Store& store, qint64 id, const QString& name, qint64 otherId,
                   const QString& otherName);
    // "Benzer Kayıtlar…": the pairs of the card file that look like one customer.
    void showLikelyPairs();
    // Who changed the current customer and what, with a way to put an old value back.
    void showHistory();
    // "Silinenler…": the customers deleted, to bring back or erase; "Kalıcı Sil…": the current
    // customer erased on request, everywhere, after a second question naming them.
    void showTrash();
    void eraseCustomer();
    // The erasure's question (the reason chosen, or none when the user drew back), and what
    // is said after it: until when the backups still hold the customer.
    std::optional<QString> askErasure(const QString& name, qint64 id);
    void tellErased(const QString& name);
    // A customer brought back from the trash, shown.
    void showRestored(qint64 id, const QString& name);
    // Forgets the customers deleted longer ago than this counter keeps them.
    void emptyOldTrash();
    // "WhatsApp'tan Yaz" and "İleti İzni…" for the current customer.
    void writeMessage();
    void editConsent();
    void exportCustomers();
    // How the program lets go of its data folder while a restore replaces the tables
    // (hold(false)) and takes it again (hold(true)).
    void setFolderHold(std::function<void(bool)> hold) { folderHold_ = std::move(hold); }

    // The birthday box's calendar.
    void calendarAboutToOpen();
    void calendarDateChosen();

    // The picture: a press or a click on the portrait opens the picture menu; its commands.
    void portraitPressed(const QPoint& at);
    void portraitClicked();
    void addPicture();
    void removePicture();
    void showPicture();

    IdleAnimation* animation() const { return animation_; }
    ProgramTray* tray() const { return tray_; }

    // Asked from outside to end (a signal, the session's logout): what is being typed is stored
    // as the close box stores it; when that fails, it goes to a recovery file, with no box, as
    // nobody may see one.
    void endRequested(bool quitting);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar(const WindowScale& s);
    void buildPages(const WindowScale& s);
    void nameForScreenReaders();
    // Which controls of the pages move and widen when the window grows.
    void letPagesGrow();
    // The name list's width: its first one and a share of what the window gained.
    int listWidth() const;
    // F6 and Shift+F6 between the name list, the boxes of the page and the search box; a key
    // of its own for the search box.
    void buildFocusKeys();
    int focusedPart() const;
    void focusPart(int part);
    void nextPart();
    void previousPart();
    void focusSearch();
    void buildStatusBar(const WindowScale& s);
    void buildPictureMenu();
    // The card's message button and the customer's consent under the birthday.
    void buildMessageControls(QWidget* page, const WindowScale& s);
    void showConsent();
    // The current customer's id, its pending edit stored first; throws for one deleted elsewhere.
    qint64 currentStoredId();
    // The picture box shows only for a customer with a picture.
    void updatePictureBox();
    // The mouse on the portrait (the placeholder under the picture box).
    bool portraitEvent(QEvent* event);
    // One reminder for the customer the walk stands on, modal.
    void remind(const QString& birthday, double days);
    void updateRecordCounter();
    // The counter follows every change of the view once it shows.
    void followRecordCounter();
    // The view took in other programs' changes: the counter and the picture box follow.
    void viewReread();
    // Shows or hides the notice of a customer deleted elsewhere whose card stays on screen.
    void showLostNotice();
    // Says in the status bar while the server cannot be reached.
    void showReachable();
    void placePages();
    // A short message in the status bar that screen readers speak; empty clears it.
    void say(const QString& text);
    // The customers' table opened anew, apart from the window's view: what it writes, the view
    // takes in as another counter's change.
    std::unique_ptr<Store> openOwnStore() const;
    // A record-counter panel's value, with what it means for screen readers.
    void showPanel(int panel, const QString& value);
    // Why a command's key did nothing.
    void refused(const QToolButton* button);
    // "Kaydet (Ctrl+S) ya da Vazgeç (Ctrl+G)."
    QString saveOrCancel() const;
    // Names the files of typing a last end could not store, once, at the start after it.
    void tellOfRecoveryFiles();
    static bool isOwnWindow(const QWindow* window);
    // The data folder, absolute.
    QString dataFolder() const;
    // Runs ravikpro-tables with `args` while a busy window says `doing`; its standard output.
    // Throws Error with `failed` and what the tool said when it fails.
    QString runTablesTool(const QStringList& args, const QString& doing, const QString& failed);
    void reopenTables();

    Dataset* customers_;
    DataSource* customerSource_;
    Dataset* reminderSettings_;
    DataSource* reminderSettingsSource_;

    QFrame* toolBar_;
    QToolButton* addButton_;
    QToolButton* deleteButton_;
    QToolButton* searchButton_;
    QToolButton* settingsButton_;
    QToolButton* birthdaysButton_; // "Kimin Doğum Günü?"
    QToolButton* comingBirthdaysButton_;
    QToolButton* moreButton_;
    QMenu* moreMenu_; // the commands of moreButton_
    QToolButton* saveButton_;
    QToolButton* cancelButton_;
    DBGrid* nameList_;
    QTabWidget* pages_;
    QLineEdit* searchBox_;
    QLabel* portrait_; // the placeholder face, under the picture box
    QLabel* smilingPortrait_;
    QLabel* twinklingPortrait_;
    DBImage* pictureBox_;
    QMenu* pictureMenu_;
    OpenPictureDialog* pictureDialog_;
    bool portraitDown_ = false;
    DBEdit* birthdayBox_;
    DatePicker* calendar_;
    QFrame* statusBar_;
    QList<QLabel*> panels_;
    std::unique_ptr<DataLink> counterFollower_;
    bool counterShown_ = false;
    SpokenLine* message_;
    QLabel* lostNotice_;
    QLabel* consentLabel_;
    std::unique_ptr<DataLink> consentFollower_;
    QString standing_;  // a message that stays until its cause ends
    int reminders_ = 0; // shown by the last birthday scan
    int toolBarHeight_ = 46;
    int statusHeight_ = 19;
    int gridWidth_ = 169;
    int searchWidth_ = 137;
    int nameWidth_ = 137; // the name list's column
    QSize firstSize_;
    GrowingControls growing_;
    bool activated_ = false;
    QPointer<QWindow> focusBefore_;
    QPointer<QWidget> lastBox_; // on the pages, for F6 to come back to
    QStringList keptTyping_;    // what the last recovery file holds

    IdleAnimation* animation_;
    ProgramTray* tray_;
    std::function<void(bool)> folderHold_;
};

} // namespace ravik
