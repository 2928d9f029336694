#include "Ravikayar.h"

#include "Accessibility.h"
#include "Artwork.h"
#include "Menu.h"
#include "WindowScale.h"
#include "controls/DBCheckBox.h"
#include "controls/DBEdit.h"
#include "data/Dataset.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace ravik {

TAyarlar1::TAyarlar1(TMenu1* menu) : menu_(menu) {
    setObjectName(QStringLiteral("Ayarlar1"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    const WindowScale s;
    setFont(s.windowFont());
    setFixedSize(s(259), s(148));

    addHeadingBand(this, s, 259, 41);
    auto* heading = new QLabel(QStringLiteral("Doğum günü  hatırlatma ayarları. "), this);
    heading->setObjectName(QStringLiteral("Label1"));
    Accessibility::setRole(heading, QAccessible::Heading);
    heading->setAccessibleName(heading->text().simplified());
    s.placeAuto(heading, 16, 8);

    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("Bevel2"));
    box->setFrameStyle(QFrame::Panel | QFrame::Raised);
    s.place(box, 0, 41, 259, 107);

    DBCheckBox1 = new DBCheckBox(QStringLiteral("Aktif:"), this);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox1->setCaptionLeft(true);
    DBCheckBox1->setAccessibleName(QStringLiteral("Aktif"));
    DBCheckBox1->setDataSource(menu->DataSource2);
    DBCheckBox1->setDataField(QStringLiteral("Aktif"));
    // The caption needs more room in the free fonts: it grows to the left, the box stays put.
    const int boxWidth = std::max(s(41), DBCheckBox1->sizeHint().width());
    DBCheckBox1->setGeometry(s(44 + 41) - boxWidth, s(48), boxWidth, s(17));

    auto* days = new QLabel(QStringLiteral("Gün:"), this);
    days->setObjectName(QStringLiteral("Label2"));
    s.placeAuto(days, 46, 76);
    DBEdit1 = new DBEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setDataSource(menu->DataSource2);
    DBEdit1->setDataField(QStringLiteral("Gun"));
    DBEdit1->setAccessibleName(QStringLiteral("Gün"));
    s.place(DBEdit1, 72, 72, 49, 21);
    days->setBuddy(DBEdit1);

    auto* note =
        new ArtPicture(QStringLiteral("not"), ArtPicture::Fit::Centre, {s(32), s(32)}, this);
    note->setObjectName(QStringLiteral("Image1"));
    note->setAccessibleName(QStringLiteral("Not simgesi"));
    s.place(note, 200, 48, 41, 41);

    auto* rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("Bevel1"));
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    s.place(rule, 65, 104, 193, 2);
    auto* mark = new QLabel(QStringLiteral("Olvenix"), this);
    mark->setObjectName(QStringLiteral("StaticText1"));
    mark->setEnabled(false);
    s.place(mark, 24, 99, 41, 17);

    Button1 = new QPushButton(QStringLiteral("Kaydet"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Not a default button: Return presses it only while it has the focus (keyPressEvent).
    Button1->setAutoDefault(false);
    s.place(Button1, 176, 112, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TAyarlar1::Button1Click);

    // Tab order: Kaydet, Gün, Aktif; the first opening starts on Kaydet.
    setTabOrder(Button1, DBEdit1);
    setTabOrder(DBEdit1, DBCheckBox1);
    Button1->setFocus();
    Ayarlar1 = this;
}

TAyarlar1::~TAyarlar1() {
    Ayarlar1 = nullptr;
}

void TAyarlar1::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // Does not close the window: only "Kaydet" stores, and the close box keeps the edit.
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button is pressed by Return, as on the desktops our users come from.
        if (focusWidget() == Button1)
            Button1->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TAyarlar1::Button1Click() {
    menu_->Table2->edit();
    menu_->Table2->post();
    close();
}

} // namespace ravik
