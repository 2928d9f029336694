// Deleted customers: the trash of the "…" menu, bringing one back, and erasure on request.
#include "MainWindow.h"

#include "ErasureDialog.h"
#include "ProgramSettings.h"
#include "TrashWindow.h"
#include "controls/Prompts.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/Store.h"
#include "text/ActiveSettings.h"
#include "text/Clock.h"
#include "text/Conversions.h"
#include "text/Errors.h"

#include <QLineEdit>

namespace ravik {

namespace {

// The title of the box that tellErased shows.
const QString kErase = QStringLiteral("Kalıcı Sil");

} // namespace

// checkBrowseMode settles any pending edit first. The store opened here belongs to this call and
// is freed when the call returns, even on a throw. A store that keeps no trash makes the command
// fail with an error instead of opening the window.
void MainWindow::showTrash() {
    customers_->checkBrowseMode();
    const std::unique_ptr<Store> store = openOwnStore();
    if (!store->keepsTrash())
        throw Error(QStringLiteral("Bu müşteri tablosu silinenleri saklamıyor: yalnız "
                                   "okunabiliyor"));
    TrashWindow window(this, *store);
    Prompts::instance().runModal(&window);
}

// The name and id are taken from the current customer before the dialog opens. A cancelled dialog
// erases nothing.
void MainWindow::eraseCustomer() {
    customers_->checkCurrentStored();
    customers_->checkBrowseMode();
    if (customers_->recordCount() == 0)
        throw Error(QStringLiteral("Kalıcı silinecek müşteri yok"));
    const QString name = customers_->fieldByName(QStringLiteral("Isim"))->asString();
    const qint64 id = customers_->fieldByName(QStringLiteral("Id"))->value().toLongLong();
    const std::optional<QString> reason = askErasure(name, id);
    if (!reason)
        return;
    customers_->eraseCurrent(*reason);
    tellErased(name);
}

// Returns the dialog's reason when the dialog is accepted, and nullopt otherwise.
std::optional<QString> MainWindow::askErasure(const QString& name, qint64 id) {
    ErasureDialog dialog(this, name, id);
    if (Prompts::instance().runModal(&dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.reason();
}

void MainWindow::tellErased(const QString& name) {
    // The date shown is today plus Trash::kBackupDaysAtMost days, written in the active date
    // format. The same news is also spoken after the box closes.
    const QString until =
        dateToStr(Clock::today().addDays(Trash::kBackupDaysAtMost), activeFormat());
    Prompts::instance().message(
        this, kErase,
        QStringLiteral("“%1” kalıcı olarak silindi.\n\nBugüne kadar alınan yedeklerde en geç %2 "
                       "tarihine kadar kalır (her gün yedek alındıkça eskileri silinir). O "
                       "tarihe kadar bir yedek geri yüklenirse bu müşteri yine silinir.")
            .arg(name, until));
    say(QStringLiteral("“%1” kalıcı olarak silindi.").arg(name));
}

void MainWindow::showRestored(qint64 id, const QString& name) {
    // The view is refreshed first so that it holds the customer brought back; only then can the
    // customer's position be found.
    customers_->refresh();
    // A search that hides the customer brought back ends, as the box's hiding ends it.
    if (customers_->viewPositionOf(id) < 0 && !searchBox_->isHidden()) {
        searchBox_->hide();
        searchBox_->clear();
    }
    // A customer still missing from the view gives −1, and the current row stays where it is.
    if (const int pos = customers_->viewPositionOf(id); pos >= 0)
        customers_->moveTo(pos);
    say(QStringLiteral("“%1” geri alındı.").arg(name));
}

// Does nothing while the table is closed or read-only. emptyTrash is given a cutoff of the current
// UTC time less trashKeepDays() days; with 30 days, the cutoff is 30 days before now.
void MainWindow::emptyOldTrash() {
    if (!customers_->isActive() || !customers_->canModify())
        return;
    // The window's own store: no second open at every start, and the view shows no trash.
    customers_->store().emptyTrash(QDateTime::currentDateTimeUtc().addDays(-trashKeepDays()));
}

} // namespace ravik
