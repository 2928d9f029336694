#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>

namespace ravik {

// The viewer's picture holder: shows its own copy of a picture centred, and takes the size of
// every non-empty picture it receives, scaled down to the room it is given.
class PictureHolder : public QLabel {
    Q_OBJECT
public:
    explicit PictureHolder(QWidget* parent = nullptr);
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // The largest size it may take; a larger picture is shown smaller, its proportions kept.
    void fitInto(QSize room);

private:
    void showFitting();

    QImage picture_;
    QSize room_;
};

// The picture viewer ("Resim"): the current customer's picture at its natural size, or as large
// as the screen allows, in a window sized to it. Not modal; closing it only hides it.
class PictureViewer : public QWidget {
    Q_OBJECT
public:
    PictureViewer();
    ~PictureViewer() override;

    // The one window of its kind while it exists, for the main window to open.
    static PictureViewer* instance() { return instance_; }

    PictureHolder* holder() const { return holder_; }

    // Shows the viewer in front and active; the first time centred over `over`.
    void showViewer(const QWidget* over);

    // On activation: the window takes the picture's size, as the frame lets nobody resize it.
    void fitToPicture();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    PictureHolder* holder_;
    bool placed_ = false;

    static inline PictureViewer* instance_ = nullptr;
};

} // namespace ravik
