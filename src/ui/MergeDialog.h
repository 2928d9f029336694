#pragma once

#include "contacts/CustomerMerge.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace ravik {

// Two cards of the same customer made one: for every field in which they differ, which value
// stays (this card's, the other's, both texts, the sum of the amounts); "Birleştir" confirms,
// "Vazgeç" or Escape changes nothing.
class MergeDialog : public QDialog {
    Q_OBJECT
public:
    // `keptMoney` is the kept card's fee and amount received, for the balance shown.
    MergeDialog(const QString& kept, const QString& other, std::vector<MergedField>& fields,
                std::pair<QVariant, QVariant> keptMoney, QWidget* parent);

private:
    void accept() override;
    // The balance the choices give, and "Birleştir" only once every amount is chosen.
    void choicesChanged();

    std::vector<MergedField>& fields_;
    std::pair<QVariant, QVariant> keptMoney_;
    QList<QComboBox*> choices_;
    QLabel* balance_;
    QPushButton* go_;
};

} // namespace ravik
