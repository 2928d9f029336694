#include "Printing.h"

#include "PrintedPages.h"
#include "controls/Prompts.h"

#include <QDir>
#include <QLineEdit>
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
    // Qt offers the PDF file in the working folder, which is the data folder: a shop keeps its
    // papers in Documents.
    if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
        file->setText(QDir(Prompts::papersFolder()).filePath(name + QStringLiteral(".pdf")));
    if (Prompts::instance().runModal(&dialog) != QDialog::Accepted)
        return false;
    pages.print(printer);
    return true;
}

} // namespace ravik
