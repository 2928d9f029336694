/*
 * Builds the birthday reminder dialog at a fixed size scaled by WindowScale: a heading, the
 * customer's telephone and picture bound to the main window's customer source, three plain labels
 * that other code fills, and a default "Tamam" button. Each showing refreshes the bound controls
 * and refits every text, and the first showing also centres the window. A bare Escape is
 * swallowed, so only "Tamam" or the close box end it. The constructor registers the window as
 * instance_, and the destructor clears it.
 */
#include "ReminderWindow.h"

#include "Accessibility.h"
#include "Artwork.h"
#include "MainWindow.h"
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

// Takes the font by value and returns a bold copy, so the caller's font is left as it was.
QFont bold(QFont f) {
    f.setBold(true);
    return f;
}

// Plain text format, so any markup in a customer's data shows exactly as typed.
QLabel* label(QWidget* parent, const char* name, const QString& text, const QFont& font) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

ReminderWindow::ReminderWindow(MainWindow* mainWindow) {
    setObjectName(QStringLiteral("Hatirlat1"));
    setWindowTitle(QStringLiteral("Hatırlatıcı"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    const WindowScale s;
    setFont(s.windowFont());
    setFixedSize(s(342), s(207));
    // Kept in scaled pixels as the fixed right edge of daysLabel, which fitTexts lines up against
    // whatever its width turns out to be.
    daysLabelRight_ = s(233);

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

    telephone_ = new DBText(this);
    telephone_->setObjectName(QStringLiteral("DBText3"));
    telephone_->setFont(bold(s.font(kSerif, 16)));
    telephone_->setDataSource(mainWindow->customerSource());
    telephone_->setDataField(QStringLiteral("Tel1"));
    // Only moved, not sized: fitTexts gives it the size of its current text.
    telephone_->move(s(16), s(104));

    nameLabel = label(this, "Label2", QString(), bold(s.font(kSans, 20)));
    nameLabel->move(s(24), s(72));
    birthdayLabel = label(this, "Label3", QString(), bold(s.font(kSans, 16)));
    // Four pixels lower than the telephone's 16-pixel line allows in the old fonts: in the free
    // ones the two lines would touch.
    birthdayLabel->move(s(24), s(119));
    daysLabel = label(this, "Label4", QString(), bold(s.font(kSans, 13)));
    daysLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // For now this puts the label's left edge on the right edge; fitTexts, called at the end of
    // the constructor, shifts it left by its own width.
    daysLabel->move(daysLabelRight_, s(51));

    okButton_ = new QPushButton(Artwork::icon(QStringLiteral("ok")), QStringLiteral("Tamam"), this);
    okButton_->setObjectName(QStringLiteral("BitBtn1"));
    // Return presses "Tamam", while keyPressEvent swallows a bare Escape.
    okButton_->setDefault(true);
    s.place(okButton_, 136, 176, 75, 25);
    connect(okButton_, &QPushButton::clicked, this, &ReminderWindow::okClicked);

    picture_ = new DBImage(this);
    Accessibility::setRole(picture_, QAccessible::Graphic);
    picture_->setAccessibleName(QStringLiteral("Müşterinin resmi"));
    picture_->setObjectName(QStringLiteral("DBImage1"));
    picture_->setFrameStyle(QFrame::Box | QFrame::Plain);
    picture_->setLineWidth(1);
    QPalette white = picture_->palette();
    white.setColor(QPalette::Window, Qt::white);
    picture_->setPalette(white);
    // Only shows: the customer's picture is never cut from here.
    picture_->setShowOnly(true);
    picture_->setDataSource(mainWindow->customerSource());
    picture_->setDataField(QStringLiteral("Resim"));
    s.place(picture_, 248, 64, 89, 97);

    okButton_->setFocus();
    fitTexts();
    instance_ = this;
}

ReminderWindow::~ReminderWindow() {
    instance_ = nullptr;
}

void ReminderWindow::okClicked() {
    close();
}

// The cast lets the DBText be adjusted in the same loop as the labels; each control then shrinks
// or grows to its current text.
void ReminderWindow::fitTexts() {
    for (QLabel* l : {static_cast<QLabel*>(telephone_), nameLabel, birthdayLabel})
        l->adjustSize();
    daysLabel->adjustSize();
    // Keeps the right edge fixed: with scale 1 and a label 60 pixels wide, x becomes 233 − 60 =
    // 173.
    daysLabel->move(daysLabelRight_ - daysLabel->width(), daysLabel->y());
}

void ReminderWindow::showEvent(QShowEvent* event) {
    // The walk freezes the customer display; this window shows the customer it stands on.
    telephone_->refresh();
    picture_->refresh();
    // Runs after the refreshes and after the scan has filled the labels, because new texts change
    // the widths.
    fitTexts();
    // Centred the first time; later it comes back where the user left it.
    if (!testAttribute(Qt::WA_Moved))
        centreOnScreen(this);
    QDialog::showEvent(event);
}

void ReminderWindow::keyPressEvent(QKeyEvent* event) {
    // Only Escape with no modifier is swallowed; every other key goes to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ravik
