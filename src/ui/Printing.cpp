#include "Printing.h"

#include "PrintedPages.h"
#include "controls/Prompts.h"

#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace ravik {

bool printPages(const PrintedPages& pages, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The dialog offers the document's name as the PDF file's name: no folder or drive in it.
    QString name = pages.title();
    name.replace(QStringLiteral(": "), QStringLiteral(" - "));
    name.replace(QRegularExpression(QStringLiteral(R"([/\:*?"<>|])")), QStringLiteral("-"));
    printer.setDocName(name);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (Prompts::instance().runModal(&dialog) != QDialog::Accepted)
        return false;
    pages.print(printer);
    return true;
}

} // namespace ravik
