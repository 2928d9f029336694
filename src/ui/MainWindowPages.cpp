// The customer's four pages: the boxes, their captions and names, the birthday calendar.
#include "MainWindow.h"

#include "Accessibility.h"
#include "Artwork.h"
#include "NamedWidgets.h"
#include "WindowScale.h"
#include "controls/DBEdit.h"
#include "controls/DBImage.h"
#include "controls/DBMemo.h"
#include "controls/DatePicker.h"
#include "data/DataSource.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "text/ActiveSettings.h"
#include "text/BirthdayText.h"
#include "text/Conversions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>

namespace ravik {

namespace {

// The greyed "Olvenix" mark and the rule beside it, at the foot of two pages.
void signature(QWidget* page, const WindowScale& s, const char* textName, const char* ruleName,
               int ruleWidth) {
    // Disabling the caption draws it greyed. It covers x 16 to 57 (16 + 41), and the rule starts
    // at 63, which leaves a gap of 6 between them.
    auto* text = namedLabel(page, textName, QStringLiteral("Olvenix"), s.windowFont());
    text->setEnabled(false);
    s.place(text, 16, 299, 41, 17);
    auto* rule = named<QFrame>(page, ruleName);
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    s.place(rule, 63, 304 - 1, ruleWidth, 2);
}

} // namespace

// Builds the four tab sheets and every bound control on them. letPagesGrow and
// nameForScreenReaders look up the object names given here, so both must run after this, and a
// rename must be made in all three tables. Coordinates are design units handed to s.place and
// s.placeAuto.
void MainWindow::buildPages(const WindowScale& s) {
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
    // The sheets follow the order of the table above. The code below reaches them by index 0 to 3,
    // so reordering the table also moves their contents.
    QList<QWidget*> sheets;
    for (const auto& p : pages) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QLatin1String(p.name));
        pages_->addTab(sheet, Artwork::icon(QLatin1String(p.icon)), p.caption);
        sheets.append(sheet);
    }
    pages_->setIconSize(QSize(s(16), s(16)));
    // Makes a bound one-line box. The window filters its events, and its refusedKey goes to say,
    // so the status line tells the user why a key did nothing. The box shows and edits the named
    // field of customerSource_, and it is returned so a caller can adjust it further.
    const auto edit = [&](QWidget* page, const char* name, const char* field, int x, int y, int w,
                          int h) {
        auto* e = named<DBEdit>(page, name);
        e->installEventFilter(this);
        connect(e, &DBEdit::refusedKey, this, &MainWindow::say);
        e->setDataSource(customerSource_);
        e->setDataField(QLatin1String(field));
        s.place(e, x, y, w, h);
        return e;
    };
    // Works like edit, but the memo is neither placed nor connected to say. Each caller places it
    // or puts it in a layout.
    const auto memo = [&](QWidget* page, const char* name, const char* field) {
        auto* m = named<DBMemo>(page, name);
        m->installEventFilter(this);
        m->setDataSource(customerSource_);
        m->setDataField(QLatin1String(field));
        return m;
    };

    QWidget* general = sheets[0];
    // Only this caption uses its own bold 11-point DejaVu Sans; the others share the bold window
    // font.
    s.placeAuto(namedLabel(general, "Label1", QStringLiteral("İsim [Adı Soyadı veya Ünvanı]"),
                           styled(s.font(QStringLiteral("DejaVu Sans"), 11), true)),
                16, 8);
    // The box is 345 wide, so the name ends at x 361, short of the picture column that starts at
    // 368.
    edit(general, "DBEdit1", "Isim", 16, 24, 345, 21);
    s.placeAuto(namedLabel(general, "Label2", QStringLiteral("1. Adres"), bold), 16, 48);
    s.place(memo(general, "DBMemo1", "Adres"), 16, 64, 345, 89);
    s.placeAuto(namedLabel(general, "Label4", QStringLiteral("Telefonlar"), bold), 16, 160);
    edit(general, "DBEdit2", "Tel1", 16, 176, 177, 21);
    // Both telephone captions read the same; nameForScreenReaders tells the boxes apart as
    // Telefonlar 1 and 2.
    s.placeAuto(namedLabel(general, "Label5", QStringLiteral("Telefonlar"), bold), 200, 160);
    edit(general, "DBEdit3", "Tel2", 200, 176, 161, 21);
    s.placeAuto(namedLabel(general, "Label6", QStringLiteral("Doğum Günü"), bold), 368, 160);
    // Kept so that calendarAboutToOpen can read the birthday as typed.
    birthdayBox_ = edit(general, "DBEdit4", "DogumGunu", 368, 176, 73, 21);
    birthdayBox_->setBirthdayMask(true);
    calendar_ = named<DatePicker>(general, "DateTimePicker1");
    // Placed at x 440, against the birthday box, which runs from 368 to 441.
    s.place(calendar_, 440, 176, 18, 21);
    // Before the drop-down opens, the picker is set from the box; a date picked in it is written
    // back to the record.
    connect(calendar_, &DatePicker::aboutToDropDown, this, &MainWindow::calendarAboutToOpen);
    connect(calendar_, &DatePicker::dateChanged, this, &MainWindow::calendarDateChosen);
    s.placeAuto(namedLabel(general, "Label3", QStringLiteral("2. Adres"), bold), 16, 200);
    s.place(memo(general, "DBMemo2", "IsAdres"), 16, 216, 345, 81);
    s.placeAuto(
        namedLabel(general, "Label8", QStringLiteral("Resim"), styled(s.windowFont(), false, true)),
        368, 8);
    // Stacked from the bottom: the placeholder, the two animation pictures, the picture box. A
    // press reaches the topmost one that is shown: on a face it opens nothing.
    const auto portrait = [&](const char* name, const char* art) {
        // Every portrait and the picture box share the rectangle 368, 24, 113 by 129, stretched to
        // fit, so they overlap exactly. Each portrait is named as having no picture.
        auto* picture = new ArtPicture(QLatin1String(art), ArtPicture::Fit::Stretch, {}, general);
        picture->setObjectName(QLatin1String(name));
        picture->setAccessibleName(QStringLiteral("Resim yok"));
        s.place(picture, 368, 24, 113, 129);
        return picture;
    };
    portrait_ = portrait("Image1", "portre");
    portrait_->installEventFilter(this);
    smilingPortrait_ = portrait("Image2", "portre-gulen");
    twinklingPortrait_ = portrait("Image3", "portre-goz-kirpan");
    // The twinkling picture starts hidden, while the smiling one stays shown above the plain one.
    twinklingPortrait_->hide();
    // Created last, so it lies on top of the three portraits. It stays hidden until
    // updatePictureBox finds a stored picture in the Resim field.
    pictureBox_ = new DBImage(general);
    Accessibility::setRole(pictureBox_, QAccessible::Graphic);
    pictureBox_->setObjectName(QStringLiteral("DBImage1"));
    pictureBox_->setDataSource(customerSource_);
    pictureBox_->setDataField(QStringLiteral("Resim"));
    s.place(pictureBox_, 368, 24, 113, 129);
    pictureBox_->hide();
    // The rule runs from x 63 to 480 (63 + 417).
    signature(general, s, "StaticText2", "Bevel1", 417);
    buildMessageControls(general, s);

    // Only the work memo is laid out instead of placed. The zero-margin layout makes it fill its
    // sheet, so letPagesGrow has no entry for it.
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
    // Five note boxes sit 40 units apart. DBEdit9 holds Not4 and DBEdit8 holds Not5, the same
    // pairing the other tables use.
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
    // Each amount gets a bold caption and a frameless yellow box, 90 by 19, at x 376.
    for (const auto& m : money) {
        s.placeAuto(namedLabel(sheets[3], m.label, m.caption, bold), 376, m.labelTop);
        auto* e = edit(sheets[3], m.edit, m.field, 376, m.editTop, 90, 19);
        e->setFrame(false);
        setBackground(e, Qt::yellow);
    }
}

// Read each entry's four shares as move across, widen, move down and grow taller, as the named
// sets suggest. The first address takes half the extra height, and the telephones and captions
// under it move down by that half. The second address moves by half and takes the other half, and
// the signature moves down by all of it.
void MainWindow::letPagesGrow() {
    using Shares = GrowingControls::Shares;
    const Shares widens{0, 1, 0, 0}, toTheRight{1, 0, 0, 0}, toTheFoot{0, 0, 1, 0};
    // Across: the name, addresses and notes widen, the telephones share the width, the picture
    // and the birthday keep to the right. Down: the two addresses share the height.
    const struct {
        const char* control;
        Shares shares;
    } rules[] = {
        {"DBEdit1", widens},
        {"Label8", toTheRight},
        {"Image1", toTheRight},
        {"Image2", toTheRight},
        {"Image3", toTheRight},
        {"DBImage1", toTheRight},
        {"DBMemo1", {0, 1, 0, 0.5}},
        {"Label4", {0, 0, 0.5, 0}},
        {"DBEdit2", {0, 0.5, 0.5, 0}},
        {"Label5", {0.5, 0, 0.5, 0}},
        {"DBEdit3", {0.5, 0.5, 0.5, 0}},
        {"Label6", {1, 0, 0.5, 0}},
        {"DBEdit4", {1, 0, 0.5, 0}},
        {"DateTimePicker1", {1, 0, 0.5, 0}},
        {"Label3", {0, 0, 0.5, 0}},
        {"DBMemo2", {0, 1, 0.5, 0.5}},
        {"StaticText2", toTheFoot},
        {"Bevel1", {0, 1, 1, 0}},
        {"DBEdit5", widens},
        {"DBEdit6", widens},
        {"DBEdit7", widens},
        {"DBEdit9", widens},
        {"DBEdit8", widens},
        {"StaticText1", toTheFoot},
        {"Bevel2", {0, 1, 1, 0}},
        {"Label7", toTheRight},
        {"DBEdit10", toTheRight},
        {"Label9", toTheRight},
        {"DBEdit11", toTheRight},
        {"Label10", toTheRight},
        {"DBEdit12", toTheRight},
    };
    // Controls are found by object name among the children of pages_. This must run after
    // buildPages, and every name must match one given there.
    for (const auto& r : rules)
        growing_.add(pages_->findChild<QWidget*>(QLatin1String(r.control)), r.shares);
}

// Sets accessible names on controls found by object name anywhere in the window; a name that is
// not found is skipped.
void MainWindow::nameForScreenReaders() {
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
    for (int i = 0; i < pages_->count(); ++i)
        pages_->widget(i)->setAccessibleName(pages_->tabText(i));
    // Each caption names its box for the screen reader (a label-for relation).
    const struct {
        const char* label;
        const char* box;
    } captions[] = {{"Label1", "DBEdit1"},  {"Label2", "DBMemo1"},  {"Label4", "DBEdit2"},
                    {"Label5", "DBEdit3"},  {"Label6", "DBEdit4"},  {"Label3", "DBMemo2"},
                    {"Label8", "DBImage1"}, {"Label7", "DBEdit10"}, {"Label9", "DBEdit11"},
                    {"Label10", "DBEdit12"}};
    // Every label and box listed here must exist when this runs, under the names given in
    // buildPages.
    for (const auto& c : captions)
        findChild<QLabel*>(QLatin1String(c.label))
            ->setBuddy(findChild<QWidget*>(QLatin1String(c.box)));
}

void MainWindow::calendarAboutToOpen() {
    // Parses the box's text in the active format, so the picker opens on the stored day.
    calendar_->setDate(strToBirthday(birthdayBox_->birthdayText(), activeFormat()));
}

void MainWindow::calendarDateChosen() {
    // The dataset is put into editing first; then the chosen date is stored as text in the active
    // format.
    customers_->edit();
    customers_->fieldByName(QStringLiteral("DogumGunu"))
        ->setAsString(dateToStr(calendar_->date(), activeFormat()));
}

} // namespace ravik
