#pragma once

#include "contacts/ContactImport.h"

#include <QDialog>

class QCheckBox;

namespace ravik {

// What an import would do, shown before anything is written: the counts, then every contact of
// the file with what becomes of it and why; "İçe Aktar" confirms, "Vazgeç" or Escape writes
// nothing. The contacts that look like customers already there are added only when asked.
class ImportPreview : public QDialog {
    Q_OBJECT
public:
    ImportPreview(const QString& fileName, const ImportPlan& plan, QWidget* parent);
    // Whether the user asked for the look-alikes too.
    bool withKnown() const;

private:
    QCheckBox* withKnown_;
};

} // namespace ravik
