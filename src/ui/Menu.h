#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <random>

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
class OpenPictureDialog;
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
    void Edit1Change();
    void DateTimePicker1DropDown();
    void DateTimePicker1Change();
    void Image1MouseDown(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                         int x, int y);
    void Image1Click(QObject* sender);
    void ResimEkle1Click();
    void ResimSil1Click();
    void Gster1Click();
    void Timer1Timer(QObject* sender);

    // What the notification-area icon reports: a double-click with any button brings the
    // program back; nothing else does anything.
    void trayIconActivated(QSystemTrayIcon::ActivationReason reason);
    // The program back from the notification area or the task bar: former place and size, in
    // front, the focus where it was.
    void restoreProgram();
    // Hidden in the notification area after a minimise: no window and no task-bar button.
    bool isInTray() const { return inTray_; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar(const WindowScale& s);
    void buildPages(const WindowScale& s);
    void nameForScreenReaders();
    void buildStatusBar(const WindowScale& s);
    void buildPictureMenu();
    void pictureBoxRule();
    // One reminder for the customer the walk stands on, modal.
    void remind(const QString& birthday, double days);
    void recordCounter();
    static bool isOwnForm(const QWindow* window);
    // A draw from 0 to 99 of the animation's generator.
    int nextDraw();
    void hideInTray();
    void watchTray();

    QFrame* ToolBar1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton6;
    QToolButton* SpeedButton8;
    QToolButton* SpeedButton9;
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
    int toolBarHeight_ = 46;
    int statusHeight_ = 19;
    int gridWidth_ = 169;
    bool activated_ = false;
    QPointer<QWindow> focusBefore_;

    QTimer* Timer1;
    // Fixed seed: every start shows the same sequence of faces.
    std::mt19937 draws_{19};
    QSystemTrayIcon* TrayIcon1;
    bool inTray_ = false;
    QPointer<QWidget> focusInTray_;
    // While hidden in the notification area: should the area go away, the window must get its
    // task-bar button back.
    QTimer trayWatch_;
    // The area reports right and middle clicks singly; two within the double-click time count.
    QSystemTrayIcon::ActivationReason lastTrayClick_ = QSystemTrayIcon::Unknown;
    QElapsedTimer trayClickClock_;
};

} // namespace ravik
