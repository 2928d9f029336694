#pragma once

#include "contacts/CustomerMerge.h"

#include <QDialog>

class QComboBox;

namespace ravik {

// Two cards of the same customer made one: for every field in which they differ, which value
// stays (this card's, the other's, both texts, the sum of the amounts); "Birleştir" confirms,
// "Vazgeç" or Escape changes nothing.
class MergeDialog : public QDialog {
    Q_OBJECT
public:
    MergeDialog(const QString& kept, const QString& other, std::vector<MergedField>& fields,
                QWidget* parent);

private:
    void accept() override;

    std::vector<MergedField>& fields_;
    QList<QComboBox*> choices_;
};

} // namespace ravik
