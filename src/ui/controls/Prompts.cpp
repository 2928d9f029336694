/*
 * Routes every message box, file dialog, choice list, popup menu and modal dialog through one
 * shared instance that records each prompt in asked. In scripted mode nothing is shown: each
 * prompt takes its answer from a queue, or a default when the queue is empty. Shown dialogs run
 * through exec, which keeps them in running_ so that holdBack can hide them and make exec wait,
 * and release can make them open again. openFile adds a preview pane to Qt's file dialog.
 */
#include "Prompts.h"

#include "ErrorDisplay.h"

#include <QAction>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>

namespace ravik {

Prompts& Prompts::instance() {
    // A function-local static: built on first use, kept until the program exits.
    static Prompts prompts;
    return prompts;
}

QList<Prompts::Asked> Prompts::takeAsked() {
    // Hands over the recorded prompts and empties the list, so each call sees only those since the
    // previous one.
    return std::exchange(asked, {});
}

void Prompts::showError(const QString& message, QWidget* parent) {
    const QString text = errorDisplayText(message);
    asked.append({QStringLiteral("error"), QStringLiteral("RavikPro"), text});
    if (scripted_)
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("RavikPro"), text, QMessageBox::Ok,
                    parent);
    // It may name a command to run or a file to look at: the user can select and copy it.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    exec(box);
}

QMessageBox::StandardButton Prompts::question(QWidget* parent, const QString& caption,
                                              const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton,
                                              QMessageBox::Icon icon) {
    asked.append({QStringLiteral("question"), caption, text});
    if (scripted_)
        return answers_.isEmpty() ? defaultButton : answers_.takeFirst();
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(exec(box));
}

void Prompts::message(QWidget* parent, const QString& caption, const QString& text) {
    asked.append({QStringLiteral("message"), caption, text});
    if (scripted_)
        return;
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse); // a file name to copy, say
    exec(box);
}

namespace {

// The pane beside the file list that shows the selected picture, shrunk to fit.
void addPreviewPane(QFileDialog& dialog) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return;
    auto* pane = new QLabel(&dialog);
    pane->setObjectName(QStringLiteral("PreviewPane"));
    pane->setAlignment(Qt::AlignCenter);
    pane->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The pane is a square twelve text lines high; with a 16-pixel font line, 192 pixels.
    const int side = dialog.fontMetrics().height() * 12;
    pane->setFixedSize(side, side);
    // Placed in a new column right of the dialog's grid, spanning every row but the first.
    grid->addWidget(pane, 1, grid->columnCount(), grid->rowCount() - 1, 1, Qt::AlignTop);
    QObject::connect(
        &dialog, &QFileDialog::currentChanged, pane, [pane, side](const QString& path) {
            pane->clear();
            // A folder or an empty path leaves the pane blank.
            if (!QFileInfo(path).isFile())
                return;
            QImageReader reader(path);
            const QSize size = reader.size();
            // Shrunk while reading where the format allows it; Qt's allocation limit guards the
            // rest.
            if (size.isValid() && (size.width() > side || size.height() > side))
                reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
            const QImage image = reader.read();
            // A format that ignores setScaledSize returns the full image, which is scaled here
            // instead.
            if (!image.isNull())
                pane->setPixmap(QPixmap::fromImage(
                    image.width() > side || image.height() > side
                        ? image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                        : image));
        });
}

} // namespace

QString Prompts::openFile(QWidget* parent, const QStringList& filters, QString* selectedFilter,
                          const QString& startFile) {
    // The selected filter and start file are recorded; a scripted run returns the next queued
    // path, or an empty string that callers take as cancelled.
    asked.append({QStringLiteral("file"), *selectedFilter, startFile});
    if (scripted_)
        return files_.isEmpty() ? QString() : files_.takeFirst();
    // Qt's own dialog on every desktop: it has room for the preview pane.
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("OpenPictureDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile also accepts a typed name of a file that does not exist.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setSizeGripEnabled(true);
    addPreviewPane(dialog);
    // An empty filter falls back to the first entry; value(0) gives an empty string for an empty
    // list.
    dialog.selectNameFilter(selectedFilter->isEmpty() ? filters.value(0) : *selectedFilter);
    if (!startFile.isEmpty())
        dialog.selectFile(startFile);
    if (exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().first();
}

QString Prompts::openDocument(QWidget* parent, const QString& caption, const QStringList& filters,
                              const QString& startFolder) {
    asked.append({QStringLiteral("open"), caption, startFolder});
    if (scripted_)
        return files_.isEmpty() ? QString() : files_.takeFirst();
    QFileDialog dialog(parent, caption, startFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Unlike openFile, only an existing file can be chosen.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString Prompts::saveFile(QWidget* parent, const QString& caption, const QStringList& filters,
                          QString* selectedFilter, const QString& startFile) {
    asked.append({QStringLiteral("save"), caption, startFile});
    if (scripted_)
        return files_.isEmpty() ? QString() : files_.takeFirst();
    QFileDialog dialog(parent, caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(selectedFilter->isEmpty() ? filters.value(0) : *selectedFilter);
    dialog.selectFile(startFile);
    if (exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().first();
}

QString Prompts::chooseFolder(QWidget* parent, const QString& caption, const QString& startFolder) {
    asked.append({QStringLiteral("folder"), caption, startFolder});
    if (scripted_)
        return files_.isEmpty() ? QString() : files_.takeFirst();
    QFileDialog dialog(parent, caption, startFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString Prompts::papersFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the documents location is unknown or is not a folder.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

int Prompts::choose(QWidget* parent, const QString& caption, const QString& label,
                    const QStringList& items) {
    asked.append({QStringLiteral("choice"), caption, label});
    if (scripted_)
        return choices_.isEmpty() ? -1 : choices_.takeFirst();
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setComboBoxItems(items);
    dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
    dialog.setOkButtonText(QStringLiteral("Tamam"));
    dialog.setCancelButtonText(QStringLiteral("Vazgeç"));
    if (exec(dialog) != QDialog::Accepted)
        return -1;
    // Returns the index of the chosen text, the first such index when items repeat; -1 on cancel.
    return int(items.indexOf(dialog.textValue()));
}

void Prompts::popup(QMenu* menu, const QPoint& at, FirstItem first) {
    asked.append({QStringLiteral("menu"), menu->objectName(),
                  QStringLiteral("%1,%2").arg(at.x()).arg(at.y())});
    if (!scripted_) {
        // Once the menu shows: exec() itself starts with no item selected.
        if (first == FirstItem::Selected && !menu->actions().isEmpty())
            QTimer::singleShot(0, menu, [menu] { menu->setActiveAction(menu->actions().first()); });
        menu->exec(at);
        return;
    }
    if (menuChoices_.isEmpty())
        return;
    const QString choice = menuChoices_.takeFirst();
    // Scripted: every action with the queued object name is triggered; no match does nothing, and
    // the choice is used up either way.
    for (QAction* action : menu->actions())
        if (action->objectName() == choice)
            action->trigger();
}

int Prompts::runModal(QDialog* dialog) {
    asked.append({QStringLiteral("modal"), dialog->windowTitle(), QString()});
    // A set modalRunner replaces showing the dialog; the prompt is recorded either way.
    return modalRunner ? modalRunner(dialog) : exec(*dialog);
}

int Prompts::exec(QDialog& dialog) {
    running_.append(&dialog);
    // The guard takes the dialog out of running_ on every return path.
    const auto done = qScopeGuard([&] { running_.removeOne(&dialog); });
    for (;;) {
        // Hiding a dialog in holdBack ends this exec; a held dialog then waits here and is
        // executed again, which shows it anew.
        const int result = dialog.exec();
        if (!held_.contains(&dialog))
            return result;
        if (holding_) {
            QEventLoop wait;
            waits_.append(&wait);
            wait.exec();
            waits_.removeOne(&wait);
            // The wait ended without release, so the dialog is not reopened.
            if (holding_)
                return result; // the program ends meanwhile
        }
        // Cleared before the dialog runs again, so a later holdBack can hold it again.
        held_.removeAll(&dialog);
    }
}

void Prompts::holdBack() {
    holding_ = true;
    for (QDialog* dialog : std::as_const(running_)) {
        // Skips dialogs not on screen and those already held.
        if (!dialog->isVisible() || held_.contains(dialog))
            continue;
        held_.append(dialog);
        dialog->hide();
        // A window manager may have minimised it with the main window.
        dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
    }
}

void Prompts::release() {
    holding_ = false;
    // Each quit wait lets its exec loop run its dialog again.
    for (QEventLoop* wait : std::as_const(waits_))
        wait->quit();
}

} // namespace ravik
