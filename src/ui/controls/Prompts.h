#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;
class QDialog;
class QEventLoop;
class QMenu;
class QPoint;

namespace ravik {

// Every message box, file dialog and modal run of the program goes through here, so tests can
// give the answers and read what was asked without anything blocking.
class Prompts {
public:
    struct Asked {
        QString kind; // "error", "question", "message", "file", "open", "save", "choice", "modal",
                      // "menu", "folder"
        QString caption;
        QString text;
    };

    static Prompts& instance();

    // The default error display: caption "RavikPro", stop icon, OK; the full-stop rule applied.
    void showError(const QString& message, QWidget* parent = nullptr);
    // A question with the given buttons; returns the button pressed.
    QMessageBox::StandardButton question(QWidget* parent, const QString& caption,
                                         const QString& text, QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton,
                                         QMessageBox::Icon icon = QMessageBox::NoIcon);
    // A message with one OK button, no icon.
    void message(QWidget* parent, const QString& caption, const QString& text);
    // A picture file to open, through Qt's own dialog with a preview pane; empty when cancelled.
    // Starts from `startFile` and the filter in `selectedFilter` (the first when empty), which
    // takes the filter confirmed. A name typed for a file that does not exist is accepted.
    QString openFile(QWidget* parent, const QStringList& filters, QString* selectedFilter,
                     const QString& startFile);
    // A file to read (not a picture), through Qt's own dialog; empty when cancelled.
    QString openDocument(QWidget* parent, const QString& caption, const QStringList& filters,
                         const QString& startFolder);
    // A file to write, through Qt's own dialog, which asks before replacing one; empty when
    // cancelled. `selectedFilter` starts the dialog and takes the filter confirmed.
    QString saveFile(QWidget* parent, const QString& caption, const QStringList& filters,
                     QString* selectedFilter, const QString& startFile);
    // An existing folder, through Qt's own dialog; empty when cancelled.
    QString chooseFolder(QWidget* parent, const QString& caption, const QString& startFolder);
    // Where a file the shop keeps (an export, a printed PDF) is offered: Documents, or the home
    // folder without one. Never the data folder, the program's working folder.
    static QString papersFolder();
    // One of `items`, from a list; -1 when cancelled.
    int choose(QWidget* parent, const QString& caption, const QString& label,
               const QStringList& items);
    // Opens a popup menu with its top-left corner at the screen point and returns when it has
    // closed (its chosen action has run). Opened from the keyboard, its first item is selected,
    // so that a screen reader says where the user stands.
    enum class FirstItem { None, Selected };
    void popup(QMenu* menu, const QPoint& at, FirstItem first = FirstItem::None);
    // Shows a dialog modally and returns its result.
    int runModal(QDialog* dialog);
    // Tests may run modal dialogs themselves (show, drive, close) instead of exec().
    std::function<int(QDialog*)> modalRunner;

    // The program hides in the notification area: the dialogs running now are hidden, which
    // ends their loops; each runs again, where it stood, after release().
    void holdBack();
    void release();

    // --- for tests ---
    // While scripted no box or file dialog is shown: answers come from the queue (the default
    // button or a cancelled dialog when it is empty).
    void setScripted(bool on) { scripted_ = on; }
    bool scripted() const { return scripted_; }
    void queueAnswer(QMessageBox::StandardButton answer) { answers_.append(answer); }
    // The file or folder the next file dialog or folder chooser takes (none: cancelled).
    void queueFile(const QString& path) { files_.append(path); }
    // The item choose() takes next (none: cancelled).
    void queueChoice(int item) { choices_.append(item); }
    // The object name of the menu item to choose at the next popup (none: the menu is dismissed).
    void queueMenuChoice(const QString& item) { menuChoices_.append(item); }
    QList<Asked> asked;
    // What was asked since the last call, and forgets it.
    QList<Asked> takeAsked();

private:
    // Runs the dialog's loop, again after each holdBack() and release().
    int exec(QDialog& dialog);

    bool scripted_ = false;
    QList<QDialog*> running_;
    QList<QDialog*> held_;
    bool holding_ = false;
    QList<QEventLoop*> waits_;
    QList<QMessageBox::StandardButton> answers_;
    QStringList files_;
    QList<int> choices_;
    QStringList menuChoices_;
};

} // namespace ravik
