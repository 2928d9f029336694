#pragma once

#include <QDialog>

class QComboBox;

namespace ravik {

// The second, explicit question before a customer is erased for good: it names the customer
// and says what goes, and takes a reason from a fixed list (the erasure log keeps no words a
// user typed). "Vazgeç" is the default: Enter alone erases nothing.
class ErasureDialog : public QDialog {
    Q_OBJECT
public:
    ErasureDialog(QWidget* parent, const QString& name, qint64 id);
    QString reason() const;

private:
    QComboBox* reason_;
};

} // namespace ravik
