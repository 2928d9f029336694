#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>

namespace ravik {

// The viewer's picture holder: shows its own copy of a picture centred, and takes the size of
// every non-empty picture it receives.
class PictureHolder : public QLabel {
    Q_OBJECT
public:
    explicit PictureHolder(QWidget* parent = nullptr);
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

private:
    QImage picture_;
};

// The picture viewer: the current customer's picture at its natural size, in a window sized to
// it. Not modal; closing it only hides it.
class TResim1 : public QWidget {
    Q_OBJECT
public:
    TResim1();
    ~TResim1() override;

    PictureHolder* Image1;

    // Shows the viewer in front and active; the first time centred over `over`.
    void showViewer(const QWidget* over);

    void FormActivate();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool placed_ = false;
};

inline TResim1* Resim1 = nullptr;

} // namespace ravik
