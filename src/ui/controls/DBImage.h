#pragma once

#include "FieldControl.h"

#include <QFrame>
#include <QImage>

class QMenu;

namespace ravik {

// The picture box: shows the field's picture centred on the tooltip background, at its natural
// size or, when larger than the box, scaled down to fit with its proportions kept. Content it
// cannot decode is reported once per customer in a run, and the box says itself that it cannot
// show it; it never stops what loaded the record. With the focus it copies, cuts and pastes bitmaps
// with the clipboard; a cut or pasted picture reaches the field as a headed bitmap (or empty) when
// the record is posted or the focus moves on.
class DBImage : public QFrame, public FieldControl {
    Q_OBJECT
public:
    explicit DBImage(QWidget* parent = nullptr);
    const QImage& picture() const { return picture_; }
    // The menu a right-click or the context-menu key opens.
    void setPopupMenu(QMenu* menu) { popupMenu_ = menu; }

    void copyToClipboard() const;
    void cutToClipboard();
    void pasteFromClipboard();
    // Shows the current record's picture now, also while the dataset's controls are frozen.
    void refresh() { read(); }
    // A box that only shows: no tab stop, no cut or paste, and it reads the field only while its
    // window is on the screen, so that a hidden window reports no picture it cannot show.
    void setShowOnly(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void load();
    void read();
    // Puts the record into edit for a change; false when it cannot be changed.
    bool beginChange();
    void change(const QImage& image);

    // Once per customer and run: the box itself keeps saying it.
    void reportUnreadable(const QString& message);

    QImage picture_;
    bool unreadable_ = false;
    // The picture as drawn at the box's size, made again only when either changes.
    mutable QImage shown_;
    QMenu* popupMenu_ = nullptr;
    bool showOnly_ = false;
};

} // namespace ravik
