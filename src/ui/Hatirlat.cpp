/*
 * Builds the birthday reminder window. The telephone comes from Tel1 and the picture from Resim,
 * both bound to the menu's DataSource1. A heading, three plain labels left empty here, and OK,
 * which closes the window, complete it. Sizes go through WindowScale, given in unscaled units.
 * fitTexts sizes the labels to their text and keeps Label4 right-aligned against label4Right_.
 * Hatirlat1 points to the window while it exists. Escape alone is swallowed, so it closes only by
 * OK or the title bar.
 */
#include "Hatirlat.h"

#include "Accessibility.h"
#include "Artwork.h"
#include "Menu.h"
#include "WindowScale.h"
#include "controls/DBImage.h"
#include "controls/DBText.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace ravik {

namespace {

const QString kSerif = QStringLiteral("Liberation Serif");
const QString kSans = QStringLiteral("Liberation Sans");

QFont bold(QFont f) {
    f.setBold(true);
    return f;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QFont& font) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    // Whatever text is set later is shown as it is, never read as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

THatirlat1::THatirlat1(TMenu1* menu) {
    setObjectName(QStringLiteral("Hatirlat1"));
    setWindowTitle(QStringLiteral("Hatırlatıcı"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    const WindowScale s;
    setFont(s.windowFont());
    // 342 by 207 before scaling; the window cannot be resized.
    setFixedSize(s(342), s(207));
    // The right edge Label4 keeps, whatever width its text gives it.
    label4Right_ = s(233);

    addHeadingBand(this, s, 342, 169);

    auto* art =
        new ArtPicture(QStringLiteral("hatirlat"), ArtPicture::Fit::Centre, {s(48), s(48)}, this);
    art->setObjectName(QStringLiteral("Image1"));
    art->setAccessibleName(QStringLiteral("Hatırlatma simgesi"));
    s.place(art, 280, 8, 57, 57);

    auto* heading = label(this, "Label1", QStringLiteral("Doğum Günü!"), bold(s.font(kSerif, 40)));
    QPalette purple = heading->palette();
    purple.setColor(QPalette::WindowText, QColor(200, 0, 200));
    heading->setPalette(purple);
    Accessibility::setRole(heading, QAccessible::Heading);
    heading->setAccessibleName(heading->text());
    s.place(heading, 8, 8, 242, 45);

    DBText3 = new DBText(this);
    DBText3->setObjectName(QStringLiteral("DBText3"));
    DBText3->setFont(bold(s.font(kSerif, 16)));
    DBText3->setDataSource(menu->DataSource1);
    DBText3->setDataField(QStringLiteral("Tel1"));
    DBText3->move(s(16), s(104));

    Label2 = label(this, "Label2", QString(), bold(s.font(kSans, 20)));
    Label2->move(s(24), s(72));
    Label3 = label(this, "Label3", QString(), bold(s.font(kSans, 16)));
    // Four pixels lower than the telephone's 16-pixel line allows in the old fonts: in the free
    // ones the two lines would touch.
    Label3->move(s(24), s(119));
    Label4 = label(this, "Label4", QString(), bold(s.font(kSans, 13)));
    Label4->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Only its height counts here: fitTexts moves it left by its own width. With a width of 60, x
    // becomes label4Right_ − 60.
    Label4->move(label4Right_, s(51));

    BitBtn1 = new QPushButton(Artwork::icon(QStringLiteral("ok")), QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    s.place(BitBtn1, 136, 176, 75, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &THatirlat1::BitBtn1Click);

    DBImage1 = new DBImage(this);
    DBImage1->setObjectName(QStringLiteral("DBImage1"));
    DBImage1->setFrameStyle(QFrame::Box | QFrame::Plain);
    DBImage1->setLineWidth(1);
    QPalette white = DBImage1->palette();
    white.setColor(QPalette::Window, Qt::white);
    DBImage1->setPalette(white);
    // Only shows: the customer's picture is never cut from here.
    DBImage1->setShowOnly(true);
    DBImage1->setDataSource(menu->DataSource1);
    DBImage1->setDataField(QStringLiteral("Resim"));
    s.place(DBImage1, 248, 64, 89, 97);

    BitBtn1->setFocus();
    fitTexts();
    // Cleared again by the destructor.
    Hatirlat1 = this;
}

THatirlat1::~THatirlat1() {
    Hatirlat1 = nullptr;
}

void THatirlat1::BitBtn1Click() {
    close();
}

void THatirlat1::fitTexts() {
    // Each label takes the size of its present text.
    for (QLabel* l : {static_cast<QLabel*>(DBText3), Label2, Label3})
        l->adjustSize();
    Label4->adjustSize();
    Label4->move(label4Right_ - Label4->width(), Label4->y());
}

void THatirlat1::showEvent(QShowEvent* event) {
    // The walk freezes the customer display; this window shows the customer it stands on.
    DBText3->refresh();
    DBImage1->refresh();
    // Run again after the refreshes, since the bound texts may have changed length.
    fitTexts();
    // Centred the first time; later it comes back where the user left it.
    if (!testAttribute(Qt::WA_Moved))
        centreOnScreen(this);
    QDialog::showEvent(event);
}

void THatirlat1::keyPressEvent(QKeyEvent* event) {
    // Escape alone would make QDialog reject and close the window; here it does nothing. Escape
    // with a modifier still goes to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ravik
