#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QFrame;
class QMenu;
class QWindow;

namespace ravik {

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
class WindowScale;

// The main window: tool bar, name list, the current customer on four tab pages, status bar.
// It owns every table of the program.
class TMenu1 : public QWidget {
    Q_OBJECT
public:
    // Opens the tables in `directory` (the working directory when empty); throws when either
    // cannot be opened, customers first.
    explicit TMenu1(const QString& directory = {}, QWidget* parent = nullptr);
    ~TMenu1() override;

    Dataset* Table1;
    DataSource* DataSource1;
    Dataset* Table2;
    DataSource* DataSource2;

    // The first showing: the show handler, then centred on the screen, the name list focused.
    void showFirstTime();
    QString panelText(int panel) const;

    // Handlers.
    void FormShow(QObject* sender);
    void FormActivate();
    void DBGrid1CellClick();
    void DBGrid1KeyUp();
    void DBGrid1ColumnMoved();
    void Table1CalcFields(Dataset& customers);
    void Table1AfterInsert();
    void Table1AfterPost();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void SpeedButton10Click();
    void Alacaklar1Click();
    void Yazdir1Click();
    void Edit1Change();
    void DateTimePicker1DropDown();
    void DateTimePicker1Change();
    void Image1MouseDown(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                         int x, int y);
    void Image1Click(QObject* sender);
    void ResimEkle1Click();
    void ResimSil1Click();
    void Gster1Click();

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
    void pictureBoxRule();
    // One reminder for the customer the walk stands on, modal.
    void remind(const QString& birthday, double days);
    void recordCounter();
    // The view took in other programs' changes: the counter and the picture box follow.
    void viewReread();
    // Shows or hides the notice of a customer deleted elsewhere whose card stays on screen.
    void showLostNotice();
    // Says in the status bar while the server cannot be reached.
    void showReachable();
    void placePages();
    // A short message in the status bar that screen readers speak; empty clears it.
    void say(const QString& text);
    // A record-counter panel's value, with what it means for screen readers.
    void showPanel(int panel, const QString& value);
    // Why a command's key did nothing.
    void refused(const QToolButton* button);
    // Names the files of typing a last end could not store, once, at the start after it.
    void tellOfRecoveryFiles();
    static bool isOwnForm(const QWindow* window);

    QFrame* ToolBar1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton6;
    QToolButton* SpeedButton8;
    QToolButton* SpeedButton9;
    QToolButton* SpeedButton10;
    QMenu* PopupMenu2; // the commands of SpeedButton10
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    DBGrid* DBGrid1;
    QTabWidget* PageControl1;
    QLineEdit* Edit1;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Image3;
    DBImage* DBImage1;
    QMenu* PopupMenu1;
    OpenPictureDialog* OpenPictureDialog1;
    bool image1Down_ = false;
    DBEdit* DBEdit4;
    DatePicker* DateTimePicker1;
    QFrame* StatusBar1;
    QList<QLabel*> panels_;
    QLabel* message_;
    QLabel* lostNotice_;
    QString standing_;  // a message that stays until its cause ends
    int reminders_ = 0; // shown by the last birthday scan
    int toolBarHeight_ = 46;
    int statusHeight_ = 19;
    int gridWidth_ = 169;
    bool activated_ = false;
    QPointer<QWindow> focusBefore_;
    QPointer<QWidget> lastBox_; // on the pages, for F6 to come back to

    IdleAnimation* animation_;
    ProgramTray* tray_;
};

} // namespace ravik
