/*
 * Binds a picture field to a framed box that draws the decoded image and lets the user replace it
 * through the clipboard. Each data change of the link runs load, which clears the picture but does
 * not decode while a show-only box's window is hidden, and read, which decodes the field's bytes
 * into picture_ or marks the box unreadable and reports the error. Cut and paste call beginChange
 * to put the record into edit, then change to replace picture_ and flag the link modified. The
 * link's update callback later writes picture_ back into the field, and paintEvent draws picture_
 * through the scaled copy kept in shown_.
 */
#include "DBImage.h"

#include "Prompts.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/Picture.h"
#include "text/Errors.h"

#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

#include <set>

namespace ravik {

namespace {

const QString kCannotShow = QStringLiteral("Bu resim gösterilemiyor");

} // namespace

DBImage::DBImage(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
    setPalette(p);
    // The update callback converts whatever picture_ holds, including the empty image a cut
    // leaves, into the field's byte form when the record is posted.
    link_.onDataChange = [this] { load(); };
    link_.onUpdateData = [this] { field()->setBytes(pictureFieldBytes(picture_)); };
}

void DBImage::setShowOnly(bool on) {
    showOnly_ = on;
    // Without the focus no copy, cut or paste shortcut reaches the box, and beginChange refuses
    // any change as well.
    setFocusPolicy(on ? Qt::NoFocus : Qt::StrongFocus);
}

void DBImage::load() {
    // A hidden show-only window decodes nothing, so it raises no error the user cannot see, and
    // the cleared picture keeps the previous record's picture from being painted; refresh reads
    // the field later.
    if (showOnly_ && !window()->isVisible()) {
        picture_ = QImage(); // its window has it read as it shows (refresh)
        update();
        return;
    }
    read();
}

void DBImage::read() {
    // All state is reset and repainted before the field is checked, so a box without a field, or a
    // failed decode, shows nothing rather than the previous record's picture.
    picture_ = QImage();
    shown_ = QImage();
    unreadable_ = false;
    setAccessibleDescription({});
    update();
    if (!link_.field())
        return;
    try {
        picture_ = readPicture(link_.field()->bytes());
    } catch (const Error& e) {
        unreadable_ = true;
        setAccessibleDescription(kCannotShow);
        // Reported here so that the move or command that loaded the record still stands.
        reportUnreadable(e.message());
    }
}

void DBImage::reportUnreadable(const QString& message) {
    // One set for the whole run, shared by every box, so a key reported from one box is not
    // reported again from another.
    static std::set<QString> reported;
    const Dataset* dataset = link_.field()->dataset();
    // The key is the dataset directory, a slash and the Id field's text, for example "d/42";
    // without an Id field or with a null id, a SHA-256 hex digest of the raw bytes takes its
    // place.
    const int idAt = dataset->def().indexOf(QStringLiteral("Id"));
    const Field* id = idAt >= 0 ? dataset->field(idAt) : nullptr;
    // A record not stored yet has no id: its bytes stand for it.
    const QString customer =
        id && !id->isNull()
            ? id->asString()
            : QString::fromLatin1(
                  QCryptographicHash::hash(link_.field()->bytes(), QCryptographicHash::Sha256)
                      .toHex());
    // insert(...).second is true only for a key not seen before, so only the first failure per key
    // shows a message.
    if (reported.insert(dataset->directory() + QLatin1Char('/') + customer).second)
        Prompts::instance().showError(message, this);
}

bool DBImage::beginChange() {
    // The show-only check comes first, so a show-only box never puts the record into edit.
    return !showOnly_ && link_.edit();
}

void DBImage::change(const QImage& image) {
    // Clearing shown_ makes paintEvent rebuild the scaled copy; the new image replaces any
    // undecodable content, so the unreadable mark goes too.
    picture_ = image;
    shown_ = QImage();
    unreadable_ = false;
    link_.setModified();
    update();
}

void DBImage::copyToClipboard() const {
    if (!picture_.isNull())
        QGuiApplication::clipboard()->setImage(picture_);
}

void DBImage::cutToClipboard() {
    // A box showing no picture has nothing to cut: what is stored stays. The edit comes first,
    // so a record that cannot be edited gives nothing to the clipboard either.
    if (picture_.isNull() || !beginChange())
        return;
    copyToClipboard();
    change(QImage());
}

void DBImage::pasteFromClipboard() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    // An image that Qt cannot decode from the clipboard leaves image null and falls through to the
    // size check of the raw formats.
    QImage image = data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
    if (image.isNull()) {
        // The image readers refuse a picture beyond the limit: say so rather than do nothing.
        for (const QString& format : data->formats()) {
            if (!format.startsWith(QLatin1String("image/")))
                continue;
            QByteArray bytes = data->data(format);
            QBuffer buffer(&bytes);
            // Each image/ format's declared size goes to checkPictureSize, as a decoded paste's
            // size does below; the paste then ends with no change.
            checkPictureSize(QImageReader(&buffer).size());
        }
        return;
    }
    // The size is checked before the record is put into edit.
    checkPictureSize(image.size());
    // A bitmap has no transparency: see-through parts of a pasted screenshot become white.
    if (image.hasAlphaChannel()) {
        // For example, a 200x100 screenshot with transparent corners becomes a 200x100 RGB32 image
        // whose corners are white.
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter(&opaque).drawImage(0, 0, image);
        image = opaque;
    }
    if (beginChange())
        change(image);
}

void DBImage::keyPressEvent(QKeyEvent* event) {
    if (handleEscape(event))
        return;
    if (event->matches(QKeySequence::Copy))
        copyToClipboard();
    else if (event->matches(QKeySequence::Cut))
        cutToClipboard();
    else if (event->matches(QKeySequence::Paste))
        pasteFromClipboard();
    else
        QFrame::keyPressEvent(event);
}

void DBImage::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    // Repainted so that the focus rectangle drawn at the end of paintEvent appears or goes.
    update();
}

void DBImage::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    update();
    // The record is posted only when movesOn accepts this focus loss.
    if (movesOn(event))
        link_.updateRecord();
}

void DBImage::contextMenuEvent(QContextMenuEvent* event) {
    if (!popupMenu_)
        return;
    // A menu opened from the keyboard has no pointer position, so it opens at the box's top-left
    // corner and selects its first item.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                  : mapToGlobal(QPoint(0, 0));
    Prompts::instance().popup(popupMenu_, at,
                              event->reason() == QContextMenuEvent::Mouse
                                  ? Prompts::FirstItem::None
                                  : Prompts::FirstItem::Selected);
}

void DBImage::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.setClipRect(inside);
    if (!picture_.isNull()) {
        // A picture that fits is drawn as it is; a larger one, say 800x600 in a 400x400 box, is
        // scaled once to 400x300 and reused until the box's size changes the target.
        if (picture_.width() <= inside.width() && picture_.height() <= inside.height())
            shown_ = picture_;
        else if (shown_.isNull() ||
                 shown_.size() != picture_.size().scaled(inside.size(), Qt::KeepAspectRatio))
            shown_ = picture_.scaled(inside.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Centred in the contents: the 400x300 example is drawn 50 pixels below the top edge.
        const QPoint at(inside.x() + (inside.width() - shown_.width()) / 2,
                        inside.y() + (inside.height() - shown_.height()) / 2);
        painter.drawImage(at, shown_);
    } else if (unreadable_) {
        painter.setPen(palette().color(QPalette::ToolTipText));
        painter.drawText(inside.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap,
                         kCannotShow);
    }
    // The frame marks the window's active control, also while another window has the focus.
    if (window() && window()->focusWidget() == this) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(inside.adjusted(0, 0, -1, -1));
    }
}

} // namespace ravik
