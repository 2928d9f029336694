// Who changed the current customer: the history window of the "…" menu.
#include "MainWindow.h"

#include "HistoryWindow.h"
#include "controls/Prompts.h"
#include "data/CardFolder.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/Store.h"
#include "data/TableDef.h"

namespace ravik {

void MainWindow::showHistory() {
    customers_->checkCurrentStored();
    customers_->checkBrowseMode();
    const qint64 id = customers_->fieldByName(QStringLiteral("Id"))->value().toLongLong();
    // A store of its own: the history is read as it stands now, other counters' lines included.
    const std::unique_ptr<Store> store = openOwnStore();
    HistoryWindow window(this, customers_->fieldByName(QStringLiteral("Isim"))->asString(),
                         store->history(id));
    store->close();
    if (Prompts::instance().runModal(&window) == QDialog::Accepted)
        say(QStringLiteral("Eski değer geri kondu ve kaydedildi."));
}

std::unique_ptr<Store> MainWindow::openOwnStore() const {
    const CardFolder folder = CardFolder::of(dataFolder());
    std::unique_ptr<Store> store = folder.store(customerTableDef());
    store->open(folder.location(customerTableDef()));
    return store;
}

} // namespace ravik
