/*
 * The main window: a customer list on the left, a four-page card on the right bound to the
 * customer table through DataSource1, a tool bar above and a status bar below. The customer
 * table's signals drive the tool bar's states, the record panels and the notice for a deleted
 * customer, and clicks and keys in the list refresh the picture box and the counter. The settings
 * table supplies the birthday offset, which FormShow uses to walk the customers and raise a
 * reminder window for each match. Closing or ending the program first tries to store a pending
 * edit, and writes what was typed to a recovery file when the store is refused.
 */
#include "Menu.h"

#include "Accessibility.h"
#include "Alacak.h"
#include "Application.h"
#include "Artwork.h"
#include "CustomerCard.h"
#include "Hatirlat.h"
#include "Printing.h"
#include "Ravikayar.h"
#include "Resim.h"
#include "Tray.h"
#include "WindowScale.h"
#include "Yaklasan.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBImage.h"
#include "controls/DBMemo.h"
#include "controls/DatePicker.h"
#include "controls/FieldControl.h"
#include "controls/OpenPictureDialog.h"
#include "controls/Prompts.h"
#include "data/BalanceRule.h"
#include "data/DataSource.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/RecoveryFile.h"
#include "text/ActiveSettings.h"
#include "text/BirthdayCalendar.h"
#include "text/Clock.h"
#include "text/Conversions.h"
#include "text/Errors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ravik {

namespace {

// Creates a T as a child of parent, which owns and deletes it, and gives it the object name that
// later findChild lookups use.
template <typename T> T* named(QWidget* parent, const char* name) {
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// A named label with its text and font; the caller places it.
QLabel* label(QWidget* parent, const char* name, const QString& text, const QFont& font) {
    auto* l = named<QLabel>(parent, name);
    l->setText(text);
    l->setFont(font);
    return l;
}

// Takes the font by value, so the caller's font is left unchanged.
QFont styled(QFont f, bool bold, bool italic = false) {
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// The greyed "Olvenix" mark and the rule beside it, at the foot of two pages.
void signature(QWidget* page, const WindowScale& s, const char* textName, const char* ruleName,
               int ruleWidth) {
    auto* text = label(page, textName, QStringLiteral("Olvenix"), s.windowFont());
    // Disabled, the label is drawn greyed.
    text->setEnabled(false);
    s.place(text, 16, 299, 41, 17);
    auto* rule = named<QFrame>(page, ruleName);
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    s.place(rule, 63, 304 - 1, ruleWidth, 2);
}

// The role defaults to Base, the background of edit boxes. The notice passes Window because a
// label fills with that role.
void setBackground(QWidget* w, const QColor& color, QPalette::ColorRole role = QPalette::Base) {
    QPalette p = w->palette();
    p.setColor(role, color);
    w->setPalette(p);
}

// Puts the focus in the search box; "Bul" alone leaves it where it is.
const QKeySequence kSearchKey(Qt::CTRL | Qt::SHIFT | Qt::Key_F);

} // namespace

// The order of steps matters. The data sources exist before buildPages binds the boxes to them.
// The pages exist before buildPictureMenu and IdleAnimation use Image1, Image2, Image3 and
// DBImage1. Every control exists before nameForScreenReaders looks them up by name. The tables
// open only after their signals are connected.
TMenu1::TMenu1(const QString& directory, QWidget* parent) : QWidget(parent) {
    Accessibility::setRole(this, QAccessible::Window);
    Artwork::registerResources();
    setObjectName(QStringLiteral("Menu1"));
    setWindowTitle(QStringLiteral("RavikPro 1.1"));
    const WindowScale s;
    setFont(s.windowFont());
    // The scaled heights and grid width are kept for resizeEvent and placePages to lay out the
    // window.
    toolBarHeight_ = s(46);
    statusHeight_ = s(19);
    gridWidth_ = s(169);

    Table1 = new Dataset(customerTableDef(), this);
    Table1->setDirectory(directory);
    // Each computed record passes through Table1CalcFields.
    Table1->setCalcFields([this](Dataset& customers) { Table1CalcFields(customers); });
    DataSource1 = new DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Table1);
    // The settings table holds Gun and Aktif, which FormShow and SpeedButton8Click read.
    Table2 = new Dataset(settingsTableDef(), this);
    Table2->setDirectory(directory);
    DataSource2 = new DataSource(this);
    DataSource2->setObjectName(QStringLiteral("DataSource2"));
    DataSource2->setDataSet(Table2);

    buildToolBar(s);
    DBGrid1 = named<DBGrid>(this, "DBGrid1");
    DBGrid1->setDataSource(DataSource1);
    PageControl1 = named<QTabWidget>(this, "PageControl1");
    buildPages(s);
    buildStatusBar(s);
    buildPictureMenu();
    Edit1 = named<QLineEdit>(this, "Edit1");
    setBackground(Edit1, QColor(255, 206, 254));
    // The search box lies over the top of the list, just below the 46-unit tool bar, and stays
    // hidden until Bul shows it.
    s.place(Edit1, 13, 47, 137, 21);
    Edit1->hide();
    // The notice for a customer deleted elsewhere; it takes room above the pages only while
    // showLostNotice shows it.
    lostNotice_ = named<QLabel>(this, "LostNotice");
    Accessibility::setRole(lostNotice_, QAccessible::AlertMessage);
    lostNotice_->setWordWrap(true);
    lostNotice_->setAutoFillBackground(true);
    lostNotice_->setFrameStyle(QFrame::Box | QFrame::Plain);
    lostNotice_->setMargin(s(3));
    setBackground(lostNotice_, QColor(255, 236, 179), QPalette::Window);
    lostNotice_->hide();
    nameForScreenReaders();
    buildFocusKeys();

    // Starting an insert and starting an edit share one handler, which locks new and search and
    // shows save and cancel.
    connect(Table1, &Dataset::afterInsert, this, &TMenu1::Table1AfterInsert);
    connect(Table1, &Dataset::afterEdit, this, &TMenu1::Table1AfterInsert);
    // Post, cancel and delete share the handler that undoes that.
    connect(Table1, &Dataset::afterPost, this, &TMenu1::Table1AfterPost);
    connect(Table1, &Dataset::afterCancel, this, &TMenu1::Table1AfterPost);
    // A deleted record leaves nothing to save or cancel.
    connect(Table1, &Dataset::afterDelete, this, &TMenu1::Table1AfterPost);
    // A message about the last command is stale once an edit begins or ends.
    for (auto change :
         {&Dataset::afterInsert, &Dataset::afterEdit, &Dataset::afterPost, &Dataset::afterCancel})
        connect(Table1, change, this, [this] { say({}); });
    // After the view is read again, the picture box and the counter are brought up to date.
    connect(Table1, &Dataset::viewReread, this, &TMenu1::viewReread);
    connect(Table1, &Dataset::lostChanged, this, &TMenu1::showLostNotice);
    connect(Table1, &Dataset::reachableChanged, this, &TMenu1::showReachable);
    connect(DBGrid1, &DBGrid::cellClicked, this, &TMenu1::DBGrid1CellClick);
    connect(DBGrid1, &DBGrid::keyReleased, this, &TMenu1::DBGrid1KeyUp);
    connect(DBGrid1, &DBGrid::columnMoved, this, &TMenu1::DBGrid1ColumnMoved);
    connect(Edit1, &QLineEdit::textChanged, this, &TMenu1::Edit1Change);
    // Reported after the window's activation event: until then it names the window before.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* window) { focusBefore_ = window; });

    // Scaled like every other size in the window.
    resize(s(662), s(447));

    // Animates the two face pictures made by buildPages.
    animation_ = new IdleAnimation(Image2, Image3, this);
    tray_ = new ProgramTray(this);
    // Opened only now, after every signal is connected, so the first signals reach their handlers.
    Table1->open();
    tray_->setPicture(Artwork::icon(QStringLiteral("tab-genel")));
    Table2->open();
}

// The animation goes first because it uses Image2 and Image3, which are deleted with the children.
// The tables are QObject children, not widgets, so findChildren leaves them out and they are
// deleted one by one in the order shown.
TMenu1::~TMenu1() {
    delete animation_;
    // Controls go first, then the tables: the settings table closes before the customers.
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
    delete Table2;
    delete tray_; // leaves the notification area
    delete Table1;
}

// Builds the tool bar and the "…" menu from tables. Each button is made, placed through s in
// unscaled units, wired to its member and to a window-wide key, and written into its member. Save
// and cancel start hidden.
void TMenu1::buildToolBar(const WindowScale& s) {
    ToolBar1 = new QFrame(this);
    Accessibility::setRole(ToolBar1, QAccessible::ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setAccessibleName(QStringLiteral("Araç çubuğu"));
    ToolBar1->setFrameStyle(QFrame::Box | QFrame::Plain);
    // One row per button: the member that receives it, its object name, its caption, its unscaled
    // left and width, an optional icon name, its boldness, its command and its key.
    struct Button {
        QToolButton** field;
        const char* name;
        QString caption;
        int left, width;
        const char* glyph;
        bool bold;
        void (TMenu1::*click)();
        QKeySequence key; // the buttons take no focus: each command has a key of its own
    };
    // The lefts run without overlap; 225 + 80 = 305 is where the separator placed below begins.
    const Button buttons[] = {
        {&SpeedButton1, "SpeedButton1", QStringLiteral("Yeni Ekle"), 0, 97, "yeni", false,
         &TMenu1::SpeedButton1Click, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {&SpeedButton5, "SpeedButton5", QStringLiteral("Sil"), 97, 64, "sil", false,
         &TMenu1::SpeedButton5Click, QKeySequence(Qt::Key_F8)},
        {&SpeedButton2, "SpeedButton2", QStringLiteral("Bul"), 161, 64, "bul", false,
         &TMenu1::SpeedButton2Click, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {&SpeedButton6, "SpeedButton6", QStringLiteral("Ayarlar"), 225, 80, "ayarlar", false,
         &TMenu1::SpeedButton6Click, QKeySequence(Qt::Key_F4)},
        {&SpeedButton8, "SpeedButton8", QStringLiteral("Kimin Doğum Günü?"), 313, 112, nullptr,
         false, &TMenu1::SpeedButton8Click, QKeySequence(Qt::Key_F5)},
        {&SpeedButton3, "SpeedButton3", QStringLiteral("Kaydet"), 425, 56, nullptr, true,
         &TMenu1::SpeedButton3Click, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {&SpeedButton4, "SpeedButton4", QStringLiteral("Vazgeç"), 481, 64, nullptr, true,
         &TMenu1::SpeedButton4Click, QKeySequence(Qt::CTRL | Qt::Key_G)},
        // Kaydet and Vazgeç keep their place before it, shown only while editing.
        {&SpeedButton9, "SpeedButton9", QStringLiteral("Yaklaşan\nDoğum Günleri"), 545, 88, nullptr,
         false, &TMenu1::SpeedButton9Click, QKeySequence(Qt::Key_F7)},
        // The commands that no longer fit the bar, in a menu of their own.
        {&SpeedButton10, "SpeedButton10", QStringLiteral("…"), 635, 25, nullptr, true,
         &TMenu1::SpeedButton10Click, QKeySequence(Qt::Key_F10)},
    };
    for (const Button& b : buttons) {
        auto* button = named<QToolButton>(ToolBar1, b.name);
        button->setText(b.caption);
        button->setAutoRaise(true);
        // Because the button takes no focus, a click leaves the focus in the list or in the box
        // being typed into.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(styled(s.windowFont(), b.bold));
        if (b.glyph) {
            button->setIcon(Artwork::icon(QLatin1String(b.glyph)));
            button->setIconSize(QSize(s(32), s(32)));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        } else {
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        // Every button sits at top 2 with height 39 in unscaled units.
        s.place(button, b.left, 2, b.width, 39);
        connect(button, &QToolButton::clicked, this, b.click);
        // NativeText spells the key the way the platform shows it.
        const QString key = b.key.toString(QKeySequence::NativeText);
        button->setToolTip(QStringLiteral("%1 (%2)").arg(b.caption, key));
        button->setAccessibleDescription(QStringLiteral("Kısayol: %1").arg(key));
        // A hidden or disabled button's key does nothing, as a click would not, but says why:
        // nothing else tells a screen reader that the key was refused.
        auto* shortcut = new QShortcut(b.key, this);
        // The button is the context, so the connection ends with the button. The window-wide
        // shortcut acts wherever the focus is in the window.
        connect(shortcut, &QShortcut::activated, button, [this, button] {
            if (!button->isVisible() || !button->isEnabled()) {
                refused(button);
                return;
            }
            button->click();
            // If the table is still editing after the click, the record was not stored, so "saved"
            // is spoken only when the save finished.
            if (button == SpeedButton3 && !Table1->isEditing())
                say(QStringLiteral("Kaydedildi."));
        });
        *b.field = button;
    }
    // Fills the gap between Ayarlar, which ends at 305, and the birthday button at 313.
    auto* separator = named<QFrame>(ToolBar1, "ToolButton1");
    Accessibility::setRole(separator, QAccessible::Separator);
    s.place(separator, 305, 2, 8, 39);
    SpeedButton3->hide();
    SpeedButton4->hide();
    SpeedButton9->setAccessibleName(QStringLiteral("Yaklaşan Doğum Günleri"));

    // The "…" menu; SpeedButton10Click opens it under its button.
    PopupMenu2 = named<QMenu>(this, "PopupMenu2");
    const struct {
        const char* name;
        QString caption;
        QKeySequence key;
        void (TMenu1::*click)();
    } more[] = {
        {"Alacaklar1", QStringLiteral("Alacaklar"), QKeySequence(Qt::Key_F9),
         &TMenu1::Alacaklar1Click},
        {"Yazdir1", QStringLiteral("Kartı Yazdır"), QKeySequence(QKeySequence::Print),
         &TMenu1::Yazdir1Click},
    };
    QStringList described;
    for (const auto& m : more) {
        const QString key = m.key.toString(QKeySequence::NativeText);
        // The key shows in the menu's own column; the shortcut below is the one that acts.
        QAction* action = PopupMenu2->addAction(m.caption + QLatin1Char('\t') + key);
        action->setObjectName(QLatin1String(m.name));
        connect(action, &QAction::triggered, this, m.click);
        connect(new QShortcut(m.key, this), &QShortcut::activated, this, m.click);
        described << QStringLiteral("%1 (%2)").arg(m.caption, key);
    }
    const QString moreKey = QKeySequence(Qt::Key_F10).toString(QKeySequence::NativeText);
    SpeedButton10->setAccessibleName(QStringLiteral("Diğer komutlar"));
    // The tooltip names every menu command with its key.
    SpeedButton10->setToolTip(QStringLiteral("Diğer komutlar (%1): %2")
                                  .arg(moreKey, described.join(QStringLiteral(", "))));
}

// Builds the four pages as tabs with icons, then fills each one. The boxes are bound to
// DataSource1 by field name and placed in unscaled units.
void TMenu1::buildPages(const WindowScale& s) {
    const QFont bold = styled(s.windowFont(), true);
    const struct {
        const char* name;
        QString caption;
        const char* icon;
    } pages[] = {
        {"TabSheet1", QStringLiteral("Genel Bilgiler"), "tab-genel"},
        {"TabSheet2", QStringLiteral("Yapılan İşlemler"), "tab-islem"},
        {"TabSheet3", QStringLiteral("Notlar"), "tab-notlar"},
        {"TabSheet4", QStringLiteral("Ücret"), "tab-ucret"},
    };
    QList<QWidget*> sheets;
    for (const auto& p : pages) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QLatin1String(p.name));
        PageControl1->addTab(sheet, Artwork::icon(QLatin1String(p.icon)), p.caption);
        sheets.append(sheet);
    }
    PageControl1->setIconSize(QSize(s(16), s(16)));
    // Each box reports key presses to eventFilter, which speaks the refusal on a deleted
    // customer's card, and refusedKey messages go to the status bar through say.
    const auto edit = [&](QWidget* page, const char* name, const char* field, int x, int y, int w,
                          int h) {
        auto* e = named<DBEdit>(page, name);
        e->installEventFilter(this);
        connect(e, &DBEdit::refusedKey, this, &TMenu1::say);
        e->setDataSource(DataSource1);
        e->setDataField(QLatin1String(field));
        s.place(e, x, y, w, h);
        return e;
    };
    // Like edit, without the refusedKey link, and unplaced so the caller can size it or lay it
    // out.
    const auto memo = [&](QWidget* page, const char* name, const char* field) {
        auto* m = named<DBMemo>(page, name);
        m->installEventFilter(this);
        m->setDataSource(DataSource1);
        m->setDataField(QLatin1String(field));
        return m;
    };

    QWidget* general = sheets[0];
    s.placeAuto(label(general, "Label1", QStringLiteral("İsim [Adı Soyadı veya Ünvanı]"),
                      styled(s.font(QStringLiteral("DejaVu Sans"), 11), true)),
                16, 8);
    edit(general, "DBEdit1", "Isim", 16, 24, 345, 21);
    s.placeAuto(label(general, "Label2", QStringLiteral("1. Adres"), bold), 16, 48);
    s.place(memo(general, "DBMemo1", "Adres"), 16, 64, 345, 89);
    s.placeAuto(label(general, "Label4", QStringLiteral("Telefonlar"), bold), 16, 160);
    edit(general, "DBEdit2", "Tel1", 16, 176, 177, 21);
    s.placeAuto(label(general, "Label5", QStringLiteral("Telefonlar"), bold), 200, 160);
    edit(general, "DBEdit3", "Tel2", 200, 176, 161, 21);
    s.placeAuto(label(general, "Label6", QStringLiteral("Doğum Günü"), bold), 368, 160);
    // Kept as a member so that the date picker can read and write its birthday text.
    DBEdit4 = edit(general, "DBEdit4", "DogumGunu", 368, 176, 73, 21);
    DBEdit4->setBirthdayMask(true);
    DateTimePicker1 = named<DatePicker>(general, "DateTimePicker1");
    s.place(DateTimePicker1, 440, 176, 18, 21);
    // Opening the picker loads the box's date, and picking a date writes it back.
    connect(DateTimePicker1, &DatePicker::aboutToDropDown, this, &TMenu1::DateTimePicker1DropDown);
    connect(DateTimePicker1, &DatePicker::dateChanged, this, &TMenu1::DateTimePicker1Change);
    s.placeAuto(label(general, "Label3", QStringLiteral("2. Adres"), bold), 16, 200);
    s.place(memo(general, "DBMemo2", "IsAdres"), 16, 216, 345, 81);
    s.placeAuto(
        label(general, "Label8", QStringLiteral("Resim"), styled(s.windowFont(), false, true)), 368,
        8);
    // Stacked from the bottom: the placeholder, the two animation pictures, the picture box. A
    // press reaches the topmost one that is shown: on a face it opens nothing.
    const auto portrait = [&](const char* name, const char* art) {
        auto* picture = new ArtPicture(QLatin1String(art), ArtPicture::Fit::Stretch, {}, general);
        picture->setObjectName(QLatin1String(name));
        s.place(picture, 368, 24, 113, 129);
        return picture;
    };
    // Only the placeholder is watched: eventFilter turns a press on it into the picture menu.
    Image1 = portrait("Image1", "portre");
    Image1->installEventFilter(this);
    Image2 = portrait("Image2", "portre-gulen");
    Image3 = portrait("Image3", "portre-goz-kirpan");
    // Hidden at first; the animation switches between the two faces.
    Image3->hide();
    DBImage1 = new DBImage(general);
    Accessibility::setRole(DBImage1, QAccessible::Graphic);
    DBImage1->setObjectName(QStringLiteral("DBImage1"));
    DBImage1->setDataSource(DataSource1);
    DBImage1->setDataField(QStringLiteral("Resim"));
    s.place(DBImage1, 368, 24, 113, 129);
    // Hidden until pictureBoxRule finds a picture stored for the customer.
    DBImage1->hide();
    signature(general, s, "StaticText2", "Bevel1", 417);

    // The work memo fills its whole page through a layout, so it grows with the window.
    auto* work = memo(sheets[1], "DBMemo3", "Detay");
    setBackground(work, QColor(207, 250, 254));
    auto* workLayout = new QHBoxLayout(sheets[1]);
    workLayout->setContentsMargins(0, 0, 0, 0);
    workLayout->addWidget(work);

    const struct {
        const char* name;
        const char* field;
        int top;
    } notes[] = {{"DBEdit5", "Not1", 24},
                 {"DBEdit6", "Not2", 64},
                 {"DBEdit7", "Not3", 104},
                 {"DBEdit9", "Not4", 144},
                 {"DBEdit8", "Not5", 184}};
    for (const auto& n : notes)
        edit(sheets[2], n.name, n.field, 16, n.top, 450, 21);
    signature(sheets[2], s, "StaticText1", "Bevel2", 412);

    const struct {
        const char* label;
        QString caption;
        int labelTop;
        const char* edit;
        const char* field;
        int editTop;
    } money[] = {{"Label7", QStringLiteral("Ücret"), 8, "DBEdit10", "Ucret", 24},
                 {"Label9", QStringLiteral("Alınan"), 58, "DBEdit11", "Alinan", 71},
                 {"Label10", QStringLiteral("Kalan"), 105, "DBEdit12", "Kalan", 119}};
    // Each amount gets a bold caption above a frameless yellow box at x 376.
    for (const auto& m : money) {
        s.placeAuto(label(sheets[3], m.label, m.caption, bold), 376, m.labelTop);
        auto* e = edit(sheets[3], m.edit, m.field, 376, m.editTop, 90, 19);
        e->setFrame(false);
        setBackground(e, Qt::yellow);
    }
}

// Sets accessible names on the controls by object name; a name with no matching child is skipped.
// Each tab page takes its tab's text as its name. Each caption is then made the buddy of its box.
void TMenu1::nameForScreenReaders() {
    // The caption next to each control; where there is none, what it holds.
    const struct {
        const char* control;
        QString name;
    } names[] = {
        {"DBGrid1", QStringLiteral("Müşteriler")},
        {"Edit1", QStringLiteral("Bul")},
        {"DBEdit1", QStringLiteral("İsim [Adı Soyadı veya Ünvanı]")},
        {"DBMemo1", QStringLiteral("1. Adres")},
        {"DBEdit2", QStringLiteral("Telefonlar 1")},
        {"DBEdit3", QStringLiteral("Telefonlar 2")},
        {"DBEdit4", QStringLiteral("Doğum Günü")},
        {"DateTimePicker1", QStringLiteral("Doğum Günü takvimi")},
        {"DBMemo2", QStringLiteral("2. Adres")},
        {"DBImage1", QStringLiteral("Resim")},
        {"DBMemo3", QStringLiteral("Yapılan İşlemler")},
        {"DBEdit5", QStringLiteral("Not 1")},
        {"DBEdit6", QStringLiteral("Not 2")},
        {"DBEdit7", QStringLiteral("Not 3")},
        {"DBEdit9", QStringLiteral("Not 4")},
        {"DBEdit8", QStringLiteral("Not 5")},
        {"DBEdit10", QStringLiteral("Ücret")},
        {"DBEdit11", QStringLiteral("Alınan")},
        {"DBEdit12", QStringLiteral("Kalan")},
        {"PageControl1", QStringLiteral("Sayfalar")},
    };
    for (const auto& n : names)
        if (auto* w = findChild<QWidget*>(QLatin1String(n.control)))
            w->setAccessibleName(n.name);
    // Each page is named after its tab.
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->widget(i)->setAccessibleName(PageControl1->tabText(i));
    // Each caption names its box for the screen reader (a label-for relation).
    const struct {
        const char* label;
        const char* box;
    } captions[] = {{"Label1", "DBEdit1"},  {"Label2", "DBMemo1"},  {"Label4", "DBEdit2"},
                    {"Label5", "DBEdit3"},  {"Label6", "DBEdit4"},  {"Label3", "DBMemo2"},
                    {"Label8", "DBImage1"}, {"Label7", "DBEdit10"}, {"Label9", "DBEdit11"},
                    {"Label10", "DBEdit12"}};
    // setBuddy ties each caption to its box.
    for (const auto& c : captions)
        findChild<QLabel*>(QLatin1String(c.label))
            ->setBuddy(findChild<QWidget*>(QLatin1String(c.box)));
}

// --- moving the focus ----------------------------------------------------------------------

void TMenu1::buildFocusKeys() {
    // The name list keeps Tab for its rows; F6 moves on between the window's three parts.
    const struct {
        QKeySequence key;
        void (TMenu1::*move)();
    } keys[] = {{QKeySequence(Qt::Key_F6), &TMenu1::nextPart},
                {QKeySequence(Qt::SHIFT | Qt::Key_F6), &TMenu1::previousPart},
                {kSearchKey, &TMenu1::focusSearch}};
    // These shortcuts are children of the window, so they act anywhere inside it.
    for (const auto& k : keys)
        connect(new QShortcut(k.key, this), &QShortcut::activated, this, k.move);
    // Remembers the last box that took focus inside the pages, so that F6 can return to it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && PageControl1->isAncestorOf(now))
            lastBox_ = now;
    });
}

// Gives the part that holds the focus: 1 for the pages, 2 for the search box, and 0 for the list
// or anything else.
int TMenu1::focusedPart() const {
    const QWidget* focused = focusWidget();
    if (focused && PageControl1->isAncestorOf(focused))
        return 1;
    if (focused == Edit1)
        return 2;
    return 0;
}

// Moves the focus to the given part. The pages get the remembered box when it is still usable and
// on the current page, then the first focusable box of that page, and the tab widget itself when
// the page has none.
void TMenu1::focusPart(int part) {
    if (part == 2) {
        Edit1->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    if (part == 0) {
        DBGrid1->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    QWidget* page = PageControl1->currentWidget();
    // Back to the box last used on this page, else the page's first box.
    if (lastBox_ && lastBox_->isVisible() && lastBox_->isEnabled() &&
        page->isAncestorOf(lastBox_)) {
        lastBox_->setFocus(Qt::TabFocusReason);
        return;
    }
    // Follows the focus chain from the page until it comes back round to the page, taking the
    // first visible, enabled box inside it that accepts Tab.
    for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    PageControl1->setFocus(Qt::TabFocusReason);
}

// Moves forward through list, pages and search box, skipping the box while it is hidden. From the
// pages, (1 + 1) % 3 = 2, which becomes 0 when the box is hidden.
void TMenu1::nextPart() {
    const int part = (focusedPart() + 1) % 3;
    focusPart(part == 2 && Edit1->isHidden() ? 0 : part);
}

// Adding 2 modulo 3 steps back by one. From the list, (0 + 2) % 3 = 2, which becomes 1 when the
// box is hidden.
void TMenu1::previousPart() {
    const int part = (focusedPart() + 2) % 3;
    focusPart(part == 2 && Edit1->isHidden() ? 1 : part);
}

// When the box is hidden, clicking Bul toggles it into view. While a record is edited the button
// is disabled, and refused says why.
void TMenu1::focusSearch() {
    // Showing the box is what "Bul" does, refused the same way while a record is edited.
    if (Edit1->isHidden()) {
        if (!SpeedButton2->isEnabled()) {
            refused(SpeedButton2);
            return;
        }
        SpeedButton2->click();
    }
    Edit1->setFocus(Qt::ShortcutFocusReason);
}

// Six panels: 0 holds the fixed caption, 1 the record number, 2 the record count, 3 a blank
// spacer, 4 is unused, and 5 stretches to hold the spoken messages. The first five are 50 units
// wide.
void TMenu1::buildStatusBar(const WindowScale& s) {
    StatusBar1 = new QFrame(this);
    Accessibility::setRole(StatusBar1, QAccessible::StatusBar);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setAccessibleName(QStringLiteral("Durum çubuğu"));
    auto* row = new QHBoxLayout(StatusBar1);
    row->setContentsMargins(0, s(2), 0, s(1));
    row->setSpacing(s(2));
    const struct {
        QString text;
        Qt::Alignment align;
        bool sunken;
    } panels[] = {{QStringLiteral("Kayıt"), Qt::AlignRight, false},
                  {{}, Qt::AlignLeft, true},
                  {{}, Qt::AlignLeft, true},
                  {QStringLiteral(" "), Qt::AlignHCenter, false},
                  {{}, Qt::AlignLeft, true},
                  {{}, Qt::AlignLeft, true}};
    for (int i = 0; i < 6; ++i) {
        auto* panel = new QLabel(StatusBar1);
        // The blank spacer and the unused panels say nothing.
        if (i >= 3)
            Accessibility::setRole(panel, QAccessible::Separator);
        panel->setText(panels[i].text);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setAlignment(panels[i].align | Qt::AlignVCenter);
        if (panels[i].sunken)
            panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i < 5)
            panel->setFixedWidth(s(50));
        panel->setFixedHeight(s(16));
        row->addWidget(panel, i == 5 ? 1 : 0);
        panels_.append(panel);
    }
    // Panels 1 and 2 start empty, but showPanel already gives them their accessible names.
    showPanel(1, {});
    showPanel(2, {});
    // The last panel carries the messages of the keyboard commands.
    message_ = new QLabel(panels_[5]);
    Accessibility::setRole(message_, QAccessible::Notification);
    message_->setObjectName(QStringLiteral("Message"));
    auto* inside = new QHBoxLayout(panels_[5]);
    inside->setContentsMargins(s(2), 0, s(2), 0);
    inside->addWidget(message_);
    message_->hide();
}

// Only panels 0 to 2 have a meaning in the table. showPanel(2, "17") shows 17 and names the panel
// "Kayıt sayısı: 17", while an empty value names it with the meaning alone.
void TMenu1::showPanel(int panel, const QString& value) {
    static const QString meaning[] = {
        {}, QStringLiteral("Kayıt numarası"), QStringLiteral("Kayıt sayısı")};
    panels_[panel]->setText(value);
    panels_[panel]->setAccessibleName(
        value.isEmpty() ? meaning[panel] : meaning[panel] + QStringLiteral(": ") + value);
}

// The picture menu is opened by a right click on the picture, a press on the placeholder, or
// Ctrl+R.
void TMenu1::buildPictureMenu() {
    PopupMenu1 = named<QMenu>(this, "PopupMenu1");
    const struct {
        const char* name;
        QString caption;
        void (TMenu1::*click)();
    } items[] = {{"ResimEkle1", QStringLiteral("Resim Ekle"), &TMenu1::ResimEkle1Click},
                 {"ResimSil1", QStringLiteral("Resim Sil"), &TMenu1::ResimSil1Click},
                 {"Gster1", QStringLiteral("Göster"), &TMenu1::Gster1Click}};
    for (const auto& item : items) {
        QAction* action = PopupMenu1->addAction(item.caption);
        action->setObjectName(QLatin1String(item.name));
        connect(action, &QAction::triggered, this, item.click);
    }
    DBImage1->setPopupMenu(PopupMenu1);
    // From the keyboard too, also for a customer without a picture, whose place takes no focus:
    // the menu opens at the picture's corner.
    auto* pictureKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    // Opens at the top-left corner of the placeholder, which always lies under the picture box.
    connect(pictureKey, &QShortcut::activated, this,
            [this] { Prompts::instance().popup(PopupMenu1, Image1->mapToGlobal(QPoint(0, 0))); });
    OpenPictureDialog1 = new OpenPictureDialog(this);
    OpenPictureDialog1->setObjectName(QStringLiteral("OpenPictureDialog1"));
}

// The tool bar takes the top, the status bar the bottom, the list the left side of the middle, and
// the pages the rest. At scale 1 and 662 × 447, the middle is 447 − 46 − 19 = 382 high.
void TMenu1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    ToolBar1->setGeometry(0, 0, w, toolBarHeight_);
    StatusBar1->setGeometry(0, h - statusHeight_, w, statusHeight_);
    const int middle = h - toolBarHeight_ - statusHeight_;
    DBGrid1->setGeometry(0, toolBarHeight_, gridWidth_, middle);
    placePages();
    // Raised on every resize so that the search box stays above the list it covers.
    Edit1->raise();
}

// The notice's height comes from its text wrapped to the pages' width, plus 2, and the pages move
// down and shrink by that amount. A hidden notice takes 0.
void TMenu1::placePages() {
    const int w = width(), h = height();
    const int middle = h - toolBarHeight_ - statusHeight_;
    // The notice takes its room above the pages while it shows.
    const int notice =
        lostNotice_->isHidden() ? 0 : lostNotice_->heightForWidth(w - gridWidth_) + 2;
    lostNotice_->setGeometry(gridWidth_, toolBarHeight_, w - gridWidth_, notice);
    PageControl1->setGeometry(gridWidth_, toolBarHeight_ + notice, w - gridWidth_, middle - notice);
}

// Returns the text of the given status panel.
QString TMenu1::panelText(int panel) const {
    return panels_.value(panel)->text();
}

// An error from the birthday walk is shown but does not stop the window from opening. When the
// application is already ending, the window is never shown.
void TMenu1::showFirstTime() {
    try {
        FormShow(this);
    } catch (...) {
        Application::showCurrentException();
    }
    if (Application::isEnding())
        return;
    centreOnScreen(this);
    show();
    DBGrid1->setFocus();
    activateWindow();
    tellOfRecoveryFiles();
}

// Each recovery file found since the last start is listed on a line of its own; with none, nothing
// is shown.
void TMenu1::tellOfRecoveryFiles() {
    const QStringList files = takeNewRecoveryFiles(Table1->directory());
    if (files.isEmpty())
        return;
    Prompts::instance().message(
        this, QStringLiteral("RavikPro"),
        QStringLiteral("RavikPro geçen sefer kapanırken bir müşteriye yazılanları kaydedemedi. "
                       "Yazılanlar şurada duruyor; müşterinin kartına yeniden yazın:\n") +
            files.join(QLatin1Char('\n')));
}

// Refreshes the customers every time the window is activated. FormActivate runs on the first
// activation, and again only when the focus comes back from one of the program's own windows.
bool TMenu1::event(QEvent* event) {
    // Coming back to the window, the user sees what other programs stored meanwhile.
    if (event->type() == QEvent::WindowActivate)
        Table1->refresh();
    // The picture box rule runs at the first showing and when the focus comes back from one of
    // the program's own windows, not when the user returns from another program.
    if (event->type() == QEvent::WindowActivate && (!activated_ || isOwnForm(focusBefore_))) {
        activated_ = true;
        FormActivate();
    }
    return QWidget::event(event);
}

// Compares the window's handle with those of the five named forms, skipping any that is null. A
// null window is never one of them.
bool TMenu1::isOwnForm(const QWindow* window) {
    if (!window)
        return false;
    for (const QWidget* form : {static_cast<QWidget*>(Resim1), static_cast<QWidget*>(Ayarlar1),
                                static_cast<QWidget*>(Hatirlat1), static_cast<QWidget*>(Yaklasan1),
                                static_cast<QWidget*>(Alacak1)})
        if (form && form->windowHandle() == window)
            return true;
    return false;
}

// If the store is refused, ignoring the event keeps the window open, and the error goes on to the
// caller. Once accepted, the whole program quits.
void TMenu1::closeEvent(QCloseEvent* event) {
    // What was typed is not thrown away: the record is stored as a move would store it.
    if (Table1->isEditing()) {
        try {
            Table1->checkBrowseMode();
        } catch (...) {
            event->ignore();
            throw;
        }
    }
    event->accept();
    // The program ends with its main window, whatever other windows are open.
    QCoreApplication::quit();
}

// Does nothing unless a record is being edited, and returns as soon as the edit is stored.
// Otherwise the refusal's text becomes the reason, what was typed is written to a recovery file,
// and the reason and file are printed to standard error. The edit is cancelled only when quitting.
void TMenu1::endRequested(bool quitting) {
    if (!Table1->isEditing())
        return;
    QString why;
    try {
        Table1->checkBrowseMode();
        return;
    } catch (const Error& e) {
        why = e.message();
    } catch (const std::exception& e) {
        why = QString::fromLocal8Bit(e.what());
    }
    // The save was refused or the table is gone: what was typed goes to a file of its own, and
    // the next start names it. No box: nobody may be there to answer it.
    try {
        try {
            Table1->updateRecord(); // what a box still holds, where it takes it
        } catch (const Error& e) {
            // A box that refuses its text keeps it out of the file: the file says so.
            if (e.message() != why)
                why += QStringLiteral("; ") + e.message();
        }
        // writeRecoveryFile returns where the file was written, and that path is printed below.
        const QString kept =
            writeRecoveryFile(*Table1, Table1->directory(), why, QDateTime::currentDateTime());
        std::fprintf(stderr, "ravikpro: %s; what was typed is in %s\n", qUtf8Printable(why),
                     qUtf8Printable(kept));
        // When the program is quitting, the edit now kept in the file is thrown away.
        if (quitting)
            Table1->cancel();
    } catch (const Error& e) {
        // The file could not be written either, so both reasons are printed.
        std::fprintf(stderr, "ravikpro: %s; %s\n", qUtf8Printable(why),
                     qUtf8Printable(e.message()));
    }
}

// Every watched box passes through the first check. Only the placeholder's mouse events are
// handled here; its other events go on unhandled.
bool TMenu1::eventFilter(QObject* watched, QEvent* event) {
    // The boxes of a deleted customer's card take no typing: say why, where it is typed.
    if (watched != Image1 && event->type() == QEvent::KeyPress && Table1->isCurrentLost() &&
        changesText(static_cast<QKeyEvent*>(event)))
        say(QStringLiteral("Bu müşteri silinmiş: kartı değiştirilemez."));
    if (watched != Image1)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* e = static_cast<QMouseEvent*>(event);
        // Notes whether the left button went down on the placeholder, so that a release counts as
        // a click only after a press there.
        image1Down_ = e->button() == Qt::LeftButton;
        const QPoint at = e->position().toPoint();
        Image1MouseDown(Image1, e->button(), e->modifiers(), at.x(), at.y());
        // Consumed, so nothing under the placeholder sees the press.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The menu opened by the press normally takes this release itself.
        const auto* e = static_cast<QMouseEvent*>(event);
        // std::exchange reads the flag and clears it, so one press gives at most one click; a
        // release outside the picture gives none.
        if (e->button() == Qt::LeftButton && std::exchange(image1Down_, false) &&
            Image1->rect().contains(e->position().toPoint()))
            Image1Click(Image1);
        return true;
    }
    default:
        // Other events reach the placeholder as usual.
        return false;
    }
}

// --- navigation ----------------------------------------------------------------------------

void TMenu1::pictureBoxRule() {
    // The picture box shows only when the Resim field holds bytes; otherwise the placeholder
    // beneath it shows through.
    DBImage1->setVisible(Table1->fieldByName(QStringLiteral("Resim"))->blobSize() > 0);
}

void TMenu1::recordCounter() {
    // The record number goes in panel 1 and the count in panel 2.
    showPanel(1, QString::number(Table1->recNo()));
    // A card kept on screen after its customer was deleted elsewhere is no longer counted.
    showPanel(2, QString::number(Table1->recordCount() - (Table1->isCurrentLost() ? 1 : 0)));
}

void TMenu1::viewReread() {
    pictureBoxRule();
    recordCounter();
}

// Fills the notice with the customer's name, or a general wording when the name is empty.
// placePages then gives it room or takes it back.
void TMenu1::showLostNotice() {
    const bool lost = Table1->isCurrentLost();
    if (lost) {
        const QString name = Table1->fieldByName(QStringLiteral("Isim"))->asString();
        lostNotice_->setText(
            QStringLiteral("%1 başka bir kasada ya da başka bir programda silinmiş. Kart yalnızca "
                           "gösteriliyor: değiştirilemez, silinemez; listeden bir müşteri seçin.")
                .arg(name.isEmpty() ? QStringLiteral("Bu müşteri") : name));
        lostNotice_->setAccessibleName(lostNotice_->text());
    }
    lostNotice_->setVisible(lost);
    placePages();
}

// --- birthday scan -------------------------------------------------------------------------

namespace {

// The day on which the moment `days` after the start of `today` falls: a fraction moves the
// moment within a day, so 2.5 is the day after tomorrow and -1.5 the day before yesterday.
QDate reminderDate(QDate today, double days, const FormatSettings& fs) {
    // Floor rounds toward minus infinity, so 2.5 gives 2 and −1.5 gives −2.
    const double whole = std::floor(days);
    const double first = double(today.daysTo(QDate(1, 1, 1)));
    const double last = double(today.daysTo(QDate(9999, 12, 31)));
    // The negated test also rejects NaN, since every comparison with NaN is false. first and last
    // are the day offsets from today to the earliest and latest days checked here.
    if (!(whole >= first && whole <= last))
        throw Error(QStringLiteral("%1 days from today lies outside the years 1 to 9999")
                        .arg(floatToStr(days, fs)));
    return today.addDays(qint64(whole));
}

// Day and month of a short-date text, at characters 1-2 and 4-5.
QString daySlice(const QString& text) {
    // Takes the first two characters, e.g. "dd" from a text written "dd.mm.yyyy".
    return text.mid(0, 2);
}
QString monthSlice(const QString& text) {
    return text.mid(3, 2);
}

// Birthday texts that do not read as dates: the walk goes past them and reports them at the end.
struct Unreadable {
    // How many texts could not be read in this walk.
    int count = 0;
    int position = -1; // of the first, in the view
    QString message;   // of the first

    // With one unreadable text the message stands alone; with 3, the first message is followed by
    // "2 more birthday texts are not valid dates".
    QString report() const {
        if (count == 1)
            return message;
        const int more = count - 1;
        return message + QLatin1Char('\n') +
               (more == 1 ? QStringLiteral("1 more birthday text is not a valid date")
                          : QStringLiteral("%1 more birthday texts are not valid dates").arg(more));
    }
};

} // namespace

// Does nothing when reminding is off. The target is today plus Gun days, and a customer is
// reminded when their birthday has the target's day and month. Texts are judged once per distinct
// value through the view's tags when possible, with a plain walk as the fallback. Controls are
// disabled for the walk and enabled again on every exit, and unreadable texts are reported only at
// the end.
void TMenu1::FormShow(QObject*) {
    const FormatSettings& fs = activeFormat();
    const double days = Table2->fieldByName(QStringLiteral("Gun"))->asFloat();
    if (!Table2->fieldByName(QStringLiteral("Aktif"))->asBoolean())
        return;
    const QDate targetDate = reminderDate(Clock::today(), days, fs);
    const QString target = dateToStr(targetDate, fs);
    const QString targetDay = daySlice(target), targetMonth = monthSlice(target);
    Field* born = Table1->fieldByName(QStringLiteral("DogumGunu"));

    enum class Verdict { None, Remind, Unreadable };
    // Empty or invalid dates never remind. A birthday is rewritten in the active format so that
    // both day and month sit in the same places as in the target. strToInt lets "05" and "5"
    // compare equal, and leapDayKeptOn gives the last chance to match.
    const auto judge = [&](const QString& text, QString& why) {
        if (text.isEmpty())
            return Verdict::None;
        QDate date;
        try {
            date = strToDate(text, fs);
        } catch (const ConvertError& e) {
            why = e.message();
            return Verdict::Unreadable;
        }
        if (!date.isValid())
            return Verdict::None;
        const QString rewritten = dateToStr(date, fs);
        if ((strToInt(targetDay) == strToInt(daySlice(rewritten)) &&
             strToInt(targetMonth) == strToInt(monthSlice(rewritten))) ||
            leapDayKeptOn(date, targetDate))
            return Verdict::Remind;
        return Verdict::None;
    };
    Unreadable unreadable;
    // Runs the judgement on the current customer's text and acts on the verdict.
    const auto visit = [&](const QString& text) {
        QString why;
        switch (judge(text, why)) {
        case Verdict::Remind:
            // Deleted elsewhere since the walk began: no reminder of nobody.
            if (Table1->reloadCurrent())
                remind(text, days);
            break;
        case Verdict::Unreadable:
            if (unreadable.count++ == 0) {
                // The view position of the first unreadable text, taken as recNo() − 1; the walk
                // moves back there at the end.
                unreadable.position = Table1->recNo() - 1;
                unreadable.message = why;
            }
            break;
        case Verdict::None:
            break;
        }
    };
    // The view tags each distinct birthday text: judged once each, the customers holding none
    // that matters are not read at all. A text the view did not keep is judged on the visit.
    const auto wantedTags = [&]() -> std::optional<std::vector<char>> {
        // Tags are used only when the view scans the birthday field. The vector has one flag per
        // tag, up to kUntagged. The untagged flag is always set, so texts without a tag are judged
        // on their visit.
        if (Table1->def().scanField != born->fieldName())
            return std::nullopt;
        const TextTags& tags = Table1->scanTags();
        std::vector<char> wanted(size_t(TextTags::kUntagged) + 1, 0);
        wanted[TextTags::kUntagged] = 1;
        QString why;
        try {
            for (size_t t = 1; t < tags.count(); ++t) {
                const std::string_view text = tags.text(quint16(t));
                wanted[t] = judge(QString::fromUtf8(text.data(), qsizetype(text.size())), why) !=
                            Verdict::None;
            }
        } catch (const Error&) {
            // On a conversion error the tags are not used, and the full walk below reports it.
            return std::nullopt; // the walk below meets it where a full walk would
        }
        return wanted;
    };

    // Stores or drops a pending edit; a refusal ends the scan before anything is frozen.
    Table1->first();
    // Brings in other programs' changes before the walk starts.
    Table1->refresh();
    // With controls disabled, the moves below do not redraw the card each time.
    Table1->disableControls();
    try {
        int from = 0;
        std::optional<std::vector<char>> wanted = wantedTags();
        // One pass per view generation. A pass that sees the generation change re-reads tags and
        // positions and starts again from the customer after the current one.
        while (wanted) {
            const quint64 generation = Table1->viewGeneration();
            const std::vector<int> positions = Table1->viewPositionsTagged(*wanted);
            bool reread = false;
            // lower_bound skips every position before from, which relies on the positions being
            // sorted.
            for (auto at = std::lower_bound(positions.begin(), positions.end(), from);
                 at != positions.end() && !reread; ++at) {
                Table1->moveTo(*at);
                visit(Table1->scanText(*at, Table1->viewScanTag(*at)));
                // A reminder's window let the view take in another program's changes: the
                // positions and tags are read again, on from the customer after this one.
                if (Table1->viewGeneration() != generation) {
                    // By place in the view: a customer deleted meanwhile keeps its own there.
                    from = Table1->currentViewRow() + 1;
                    wanted = wantedTags();
                    reread = true;
                }
            }
            if (!reread)
                break;
        }
        // A tag walk that finished, or one whose next start lies past the end, leaves the table on
        // the last customer. Otherwise the rest is walked plainly from from.
        if (wanted || from >= Table1->recordCount()) {
            Table1->last(); // where a walk ends
        } else {
            Table1->moveTo(from);
            while (!Table1->eof()) {
                // peekString reads the field as it is held in the record.
                visit(born->peekString());
                Table1->next();
            }
        }
        // Leaves the first unreadable customer on screen for the error that follows.
        if (unreadable.count > 0)
            Table1->moveTo(unreadable.position);
    } catch (...) {
        // Re-enables the controls before the error goes on, so the window is never left frozen.
        Table1->enableControls();
        throw;
    }
    Table1->enableControls();
    // Raised only after the walk has finished, so every reminder has already been shown.
    if (unreadable.count > 0)
        throw ConvertError(unreadable.report());
}

// Fills the reminder window with the current customer's name, the birthday text and the offset in
// days, counts the reminder, and waits for the modal window to close.
void TMenu1::remind(const QString& birthday, double days) {
    if (!Hatirlat1)
        throw Error(QStringLiteral("The reminder window is missing"));
    Hatirlat1->Label2->setText(Table1->fieldByName(QStringLiteral("Isim"))->asString());
    Hatirlat1->Label3->setText(birthday);
    Hatirlat1->Label4->setText(floatToStr(days, activeFormat()) + QStringLiteral(" Gün sonra!"));
    ++reminders_;
    Prompts::instance().runModal(Hatirlat1);
}

// Shows or hides the picture box for the current customer.
void TMenu1::FormActivate() {
    pictureBoxRule();
}

// A click may select another customer, so the picture box and counter are refreshed.
void TMenu1::DBGrid1CellClick() {
    pictureBoxRule();
    recordCounter();
}

// Keys move through the list, so both are refreshed as for a click.
void TMenu1::DBGrid1KeyUp() {
    pictureBoxRule();
    recordCounter();
}

// Moving a column changes only what the counter shows.
void TMenu1::DBGrid1ColumnMoved() {
    recordCounter();
}

// --- what the keyboard user hears ---------------------------------------------------------

void TMenu1::showReachable() {
    // standing_ is empty exactly while the server was reachable at the last change, so an
    // unchanged state returns early. On losing the server, standing_ takes the notice and say({})
    // shows it; on reaching it again, standing_ is cleared and the reconnection is said once.
    const QString down =
        QStringLiteral("Sunucuya ulaşılamıyor; yeniden bağlanmaya çalışılıyor. Başka kasaların "
                       "değişiklikleri şimdilik görünmüyor.");
    // The reason is updated even when nothing is said.
    message_->setToolTip(Table1->unreachableReason());
    const bool reachable = Table1->isReachable();
    if (reachable == standing_.isEmpty())
        return; // another try that failed: said already
    standing_ = reachable ? QString() : down;
    say(reachable ? QStringLiteral("Sunucuya yeniden bağlanıldı.") : QString());
}

// Puts the message in the status bar and its accessible name. An empty message brings back the
// standing one, which is empty too while the server is reachable.
void TMenu1::say(const QString& message) {
    // A standing message comes back when a passing one is cleared.
    const QString text = message.isEmpty() ? standing_ : message;
    message_->setText(text);
    message_->setAccessibleName(text);
    // Screen readers speak a notification as it appears: shown anew for every message.
    message_->hide();
    message_->setVisible(!text.isEmpty());
}

// Save and cancel are refused only when there is no edit. Any other button is refused because an
// edit is pending, and the message names save and cancel with their keys.
void TMenu1::refused(const QToolButton* button) {
    const auto key = [](QKeyCombination k) {
        return QKeySequence(k).toString(QKeySequence::NativeText);
    };
    if (button == SpeedButton3)
        say(QStringLiteral("Kaydedilecek bir değişiklik yok."));
    else if (button == SpeedButton4)
        say(QStringLiteral("Geri alınacak bir değişiklik yok."));
    else
        say(QStringLiteral("Kayıt düzenleniyor: önce %1 (%2) ya da %3 (%4).")
                .arg(SpeedButton3->text(), key(Qt::CTRL | Qt::Key_S), SpeedButton4->text(),
                     key(Qt::CTRL | Qt::Key_G)));
}

// --- record commands -----------------------------------------------------------------------

void TMenu1::Table1CalcFields(Dataset& customers) {
    // Runs for each record the table computes; applyBalanceRule fills the computed fields.
    applyBalanceRule(customers);
}

// Also runs when an edit starts. New and search are locked, so their keys go to refused, and save
// and cancel appear.
void TMenu1::Table1AfterInsert() {
    SpeedButton1->setEnabled(false);
    SpeedButton2->setEnabled(false);
    SpeedButton3->show();
    SpeedButton4->show();
}

// Also runs after a cancel or delete, bringing the buttons back to browsing.
void TMenu1::Table1AfterPost() {
    SpeedButton1->setEnabled(true);
    SpeedButton2->setEnabled(true);
    SpeedButton3->hide();
    SpeedButton4->hide();
}

// Appends a new customer record.
void TMenu1::SpeedButton1Click() {
    Table1->append();
}

// Posts first; if the post throws, the flush does not run.
void TMenu1::SpeedButton3Click() {
    Table1->post();
    Table1->flushBuffers();
}

void TMenu1::SpeedButton4Click() {
    Table1->cancel();
}

// checkCurrentStored runs before the question, so its refusal comes first. Yes is the default, and
// any other answer keeps the record.
void TMenu1::SpeedButton5Click() {
    Table1->checkCurrentStored();
    Prompts& prompts = Prompts::instance();
    if (prompts.question(this, QStringLiteral("Mesaj"),
                         QStringLiteral("Bu Kayıt Silinecek Eminmisiniz?"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
        return;
    if (Table1->recordCount() > 0)
        Table1->deleteRecord();
    else
        prompts.message(nullptr, QStringLiteral("RavikPro"),
                        QStringLiteral("Silinecek Kayıt Buluamadı!\rOlmayan Kayıt nasıl silinir "
                                       "söylermisiniz!\rEhüehüehü  :->"));
}

// Toggles the search box; the filter is left as it is.
void TMenu1::SpeedButton2Click() {
    Edit1->setVisible(Edit1->isHidden());
}

// Keeps the customers whose name starts with the text: "Ay" becomes [Isim]='Ay*'. An empty box
// switches the filter off.
void TMenu1::Edit1Change() {
    Table1->setFilterText(QStringLiteral("[Isim]=") + quotedStr(Edit1->text() + QLatin1Char('*')));
    Table1->setFiltered(true);
    if (Edit1->text().isEmpty())
        Table1->setFiltered(false);
}

void TMenu1::DateTimePicker1DropDown() {
    // strToDate may throw on a text that does not read as a date.
    DateTimePicker1->setDate(strToDate(DBEdit4->birthdayText(), activeFormat()));
}

// Puts the table in edit mode before writing the picked date, in the active format, as the
// birthday text.
void TMenu1::DateTimePicker1Change() {
    Table1->edit();
    Table1->fieldByName(QStringLiteral("DogumGunu"))
        ->setAsString(dateToStr(DateTimePicker1->date(), activeFormat()));
}

// Opens nothing when the settings form is missing.
void TMenu1::SpeedButton6Click() {
    if (Ayarlar1)
        Prompts::instance().runModal(Ayarlar1);
}

// reminders_ counts the reminders FormShow raises. When there are none, the user hears that none
// are due, or that reminding is off, naming the settings button.
void TMenu1::SpeedButton8Click() {
    reminders_ = 0;
    FormShow(SpeedButton8);
    if (reminders_ > 0)
        return;
    say(Table2->fieldByName(QStringLiteral("Aktif"))->asBoolean()
            ? QStringLiteral("Hatırlatılacak doğum günü yok.")
            : QStringLiteral("Doğum günü hatırlatması kapalı (%1).").arg(SpeedButton6->text()));
}

// Opens under the button's bottom-left corner.
void TMenu1::SpeedButton10Click() {
    Prompts::instance().popup(PopupMenu2,
                              SpeedButton10->mapToGlobal(QPoint(0, SpeedButton10->height())));
}

// Shows the debtors' list when its form exists.
void TMenu1::Alacaklar1Click() {
    if (Alacak1)
        Alacak1->showList();
}

// checkCurrentStored comes first; the print is spoken only when printPages reports true.
void TMenu1::Yazdir1Click() {
    Table1->checkCurrentStored();
    // The card shows what is on screen, the box still being typed into included.
    Table1->updateRecord();
    // The picture the box holds: none when the box could not show it.
    if (printPages(customerCard(*Table1, DBImage1->picture()), this))
        say(QStringLiteral("Kart yazdırıldı."));
}

// Shows the coming birthdays when that form exists.
void TMenu1::SpeedButton9Click() {
    if (Yaklasan1)
        Yaklasan1->showList();
}

// --- picture commands ----------------------------------------------------------------------

void TMenu1::Image1MouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    // The window's outer corner plus the two offsets inside it: the frame, the caption bar and
    // the tab row are left out, so the menu opens up and to the left of the pointer.
    Prompts::instance().popup(PopupMenu1,
                              pos() + PageControl1->pos() + Image1->pos() + QPoint(x, y));
}

void TMenu1::Image1Click(QObject*) {
    Prompts::instance().popup(PopupMenu1, QPoint(0, 0));
}

// A cancelled dialog changes nothing. Otherwise the file is loaded into the record being edited,
// and the picture box is shown.
void TMenu1::ResimEkle1Click() {
    Table1->checkCurrentStored();
    if (!OpenPictureDialog1->execute(this))
        return;
    Table1->edit();
    Table1->fieldByName(QStringLiteral("Resim"))->loadFromFile(OpenPictureDialog1->fileName());
    DBImage1->show();
}

// Clears the stored picture in the edited record and hides the box, so the placeholder shows.
void TMenu1::ResimSil1Click() {
    Table1->checkCurrentStored();
    Table1->edit();
    Table1->fieldByName(QStringLiteral("Resim"))->clear();
    DBImage1->hide();
}

// Shows the picture box's picture in the viewer, and does nothing when the viewer form is missing.
void TMenu1::Gster1Click() {
    Table1->checkCurrentStored();
    if (!Resim1)
        return;
    Resim1->Image1->setPicture(DBImage1->picture());
    Resim1->showViewer(this);
}

} // namespace ravik
