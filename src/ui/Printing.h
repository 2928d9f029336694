#pragma once

class QWidget;

namespace ravik {

class PrintedPages;

// Qt's print dialog (A4, a PDF file among the printers), then the pages on the printer chosen.
// False when the user cancelled; throws Error when printing failed.
bool printPages(const PrintedPages& pages, QWidget* parent);

} // namespace ravik
