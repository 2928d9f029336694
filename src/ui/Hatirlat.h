#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace ravik {

class DBImage;
class DBText;
class TMenu1;

// The birthday reminder window, bound to the main window's customer table. The birthday scan
// fills the three labels before each showing.
class THatirlat1 : public QDialog {
    Q_OBJECT
public:
    explicit THatirlat1(TMenu1* menu);
    ~THatirlat1() override;

    QLabel* Label2; // name
    QLabel* Label3; // birthday text as stored
    QLabel* Label4; // days ahead

    // "OK".
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitTexts();

    DBText* DBText3;
    DBImage* DBImage1;
    QPushButton* BitBtn1;
    int label4Right_ = 233;
};

inline THatirlat1* Hatirlat1 = nullptr;

} // namespace ravik
