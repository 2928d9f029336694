#include "Printing.h"

#include "PrintedPages.h"
#include "controls/Prompts.h"

#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

namespace ravik {

bool printPages(const PrintedPages& pages, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(pages.title());
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (Prompts::instance().runModal(&dialog) != QDialog::Accepted)
        return false;
    pages.print(printer);
    return true;
}

} // namespace ravik
