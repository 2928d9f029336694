#pragma once

#include "contacts/ContactImport.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace ravik {

// What an import would do, shown before anything is written: the counts, then every contact of
// the file with what becomes of it and why; for a table, what each column is taken for, which
// the user may change. "İçe Aktar" confirms, "Vazgeç" or Escape writes nothing. The contacts
// that look like customers already there are added only when asked.
class ImportPreview : public QDialog {
    Q_OBJECT
public:
    // The file read again with the columns taken as given, and sorted against the card file.
    using Replan = std::function<ImportPlan(const std::vector<ColumnMeaning>&)>;

    ImportPreview(const QString& fileName, ImportPlan plan, Replan replan, QWidget* parent);
    // The plan as it stands when confirmed.
    ImportPlan& plan() { return plan_; }
    // Whether the user asked for the look-alikes too.
    bool withKnown() const;

private:
    void showPlan();
    void columnsChanged();

    ImportPlan plan_;
    Replan replan_;
    QLabel* summary_;
    QLabel* problem_;
    QTableWidget* list_;
    QTableWidget* columns_ = nullptr;
    QCheckBox* withKnown_;
    QPushButton* go_;
};

} // namespace ravik
