#pragma once

#include "data/History.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ravik {

class MainWindow;

// "Geçmiş": who changed the current customer and what, newest first: when, at which counter,
// each field before and after. "Eski Değeri Geri Koy" puts a field's old value back, as a new
// save through the rule of saves (a picture is kept by its digest only and cannot come back).
class HistoryWindow : public QDialog {
    Q_OBJECT
public:
    HistoryWindow(MainWindow* mainWindow, const QString& customer,
                  std::vector<History::Line> lines);
    // Puts back the old value of the line chosen.
    void putBack();

    // The counter's name typed: kept for the next start.
    void counterNamed();

private:
    void lineChosen();

    MainWindow* mainWindow_;
    std::vector<History::Line> lines_;
    QTableWidget* list_;
    QPushButton* putBack_;
    QLineEdit* counterName_;
};

} // namespace ravik
