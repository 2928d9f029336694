/*
 * Builds the reminder settings dialog: an "Aktif" box and a "Gün" edit bound to the main window's
 * reminder settings source, "Kaydet" to store, and "Mesajlar…" to open the message settings.
 * "Kaydet" puts the table in edit, posts it, and closes the window. Escape is swallowed, and
 * Return presses "Kaydet" only while the focus is on it or on "Gün". The constructor registers the
 * window as instance_, and the destructor clears it.
 */
#include "SettingsWindow.h"

#include "Accessibility.h"
#include "Artwork.h"
#include "MainWindow.h"
#include "MessageSettingsWindow.h"
#include "WindowScale.h"
#include "controls/DBCheckBox.h"
#include "controls/DBEdit.h"
#include "controls/Prompts.h"
#include "data/Dataset.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace ravik {

SettingsWindow::SettingsWindow(MainWindow* mainWindow) : mainWindow_(mainWindow) {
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

    activeBox_ = new DBCheckBox(QStringLiteral("Aktif:"), this);
    activeBox_->setObjectName(QStringLiteral("DBCheckBox1"));
    activeBox_->setCaptionLeft(true);
    activeBox_->setAccessibleName(QStringLiteral("Aktif"));
    activeBox_->setDataSource(mainWindow->reminderSettingsSource());
    activeBox_->setDataField(QStringLiteral("Aktif"));
    // The caption needs more room in the free fonts: it grows to the left, the box stays put.
    const int boxWidth = std::max(s(41), activeBox_->sizeHint().width());
    // The right edge stays at scaled 85: with scale 1 and a size hint of 55, the box starts at 30;
    // with a hint under 41, it is 41 wide and starts at 44.
    activeBox_->setGeometry(s(44 + 41) - boxWidth, s(48), boxWidth, s(17));

    auto* days = new QLabel(QStringLiteral("Gün:"), this);
    days->setObjectName(QStringLiteral("Label2"));
    s.placeAuto(days, 46, 76);
    daysBox_ = new DBEdit(this);
    daysBox_->setObjectName(QStringLiteral("DBEdit1"));
    daysBox_->setDataSource(mainWindow->reminderSettingsSource());
    daysBox_->setDataField(QStringLiteral("Gun"));
    daysBox_->setAccessibleName(QStringLiteral("Gün"));
    s.place(daysBox_, 72, 72, 49, 21);
    days->setBuddy(daysBox_);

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
    // Disabled, so it shows greyed out.
    mark->setEnabled(false);
    s.place(mark, 24, 99, 41, 17);

    saveButton_ = new QPushButton(QStringLiteral("Kaydet"), this);
    saveButton_->setObjectName(QStringLiteral("Button1"));
    // Not a default button: Return presses it only while it has the focus (keyPressEvent).
    saveButton_->setAutoDefault(false);
    s.place(saveButton_, 176, 112, 75, 25);
    connect(saveButton_, &QPushButton::clicked, this, &SettingsWindow::saveSettings);
    auto* messages = new QPushButton(QStringLiteral("Mesajlar…"), this);
    messages->setObjectName(QStringLiteral("Button2"));
    // Neither button is a default, so Return reaches keyPressEvent and presses "Kaydet" only from
    // the two places it checks.
    messages->setAutoDefault(false);
    s.place(messages, 88, 112, 80, 25);
    connect(messages, &QPushButton::clicked, this, &SettingsWindow::openMessageSettings);

    // Tab order: Kaydet, Gün, Aktif; the first opening starts on Kaydet.
    setTabOrder(saveButton_, daysBox_);
    setTabOrder(daysBox_, activeBox_);
    // Set only here, so later openings keep the focus where it was last left.
    saveButton_->setFocus();
    instance_ = this;
}

SettingsWindow::~SettingsWindow() {
    instance_ = nullptr;
}

void SettingsWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // Does not close the window: only "Kaydet" stores, and the close box keeps the edit.
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button is pressed by Return, as on the desktops our users come from; so is
        // "Kaydet" after a number typed into "Gün".
        if (focusWidget() == saveButton_ || focusWidget() == daysBox_)
            saveButton_->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void SettingsWindow::openMessageSettings() {
    // The window lives on this method's stack and is destroyed when the method returns, so
    // runModal has to be done with it by then.
    MessageSettingsWindow window(this);
    Prompts::instance().runModal(&window);
}

void SettingsWindow::saveSettings() {
    // Edit first, then post, so the posting step always works on a record in edit.
    mainWindow_->reminderSettings()->edit();
    mainWindow_->reminderSettings()->post();
    // The window closes only after the post call has returned.
    close();
}

} // namespace ravik
