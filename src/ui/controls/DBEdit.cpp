#include "DBEdit.h"

#include "data/Field.h"
#include "text/ActiveSettings.h"
#include "text/BirthdayText.h"
#include "text/Errors.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>
#include <utility>

namespace ravik {

namespace {

// Empty template positions while the birthday box is focused.
constexpr QChar kBlank = u'_';

QString birthdayInputMask(QChar separator) {
    // Qt's '0' is an optional digit; the complete year is checked on hand-over so that the
    // refusal can say how to get out of it.
    const QString sep = QLatin1Char('\\') + separator;
    return QStringLiteral("00") + sep + QStringLiteral("00") + sep + QStringLiteral("0000;") +
           kBlank;
}

// The day or month group starting at `start` moved to the right end of its two places.
QString alignGroupRight(QString filled, int start) {
    QString digits = filled.mid(start, 2);
    digits.remove(kBlank);
    filled.replace(start, 2, QString(2 - digits.size(), kBlank) + digits);
    return filled;
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The birthday box as a screen reader reads it. Qt's own description gives the template's
// separators of an empty box as its text (".."); here an empty box has no text, and a filled one
// the text as shown, blanks included, so that offsets match the caret's.
class BirthdayBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit BirthdayBoxAccessible(QLineEdit* box)
        : QAccessibleWidget(box, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !box()->isReadOnly();
        s.readOnly = box()->isReadOnly();
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? shown() : QAccessibleWidget::text(t);
    }

    QString text(int start, int end) const override {
        return start > end ? QString() : shown().mid(start, end - start);
    }
    int characterCount() const override { return int(shown().size()); }
    int cursorPosition() const override { return shown().isEmpty() ? 0 : box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && box()->hasSelectedText()) {
            *start = box()->selectionStart();
            *end = box()->selectionEnd();
        }
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { box()->deselect(); }
    void setSelection(int, int start, int end) override { box()->setSelection(start, end - start); }
    QRect characterRect(int offset) const override {
        const QString text = shown();
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics fm(box()->font());
        const QRect inside = box()->contentsRect().marginsRemoved(box()->textMargins());
        const QRect r(inside.left() + fm.horizontalAdvance(text.left(offset)), inside.top(),
                      fm.horizontalAdvance(text.at(offset)), inside.height());
        return r.translated(box()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
    QString shown() const {
        const QString text = box()->displayText();
        return std::any_of(text.begin(), text.end(), isAsciiDigit) ? text : QString();
    }
};

QAccessibleInterface* birthdayBoxAccessible(const QString&, QObject* object) {
    auto* box = qobject_cast<DBEdit*>(object);
    return box && box->birthdayMask() ? new BirthdayBoxAccessible(box) : nullptr;
}

} // namespace

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent) {
    link_.onDataChange = [this] { showValue(); };
    link_.onUpdateData = [this] { handOver(); };
    link_.onEditingChange = [this] { fitToField(); };
    connect(this, &QLineEdit::textEdited, this, &DBEdit::userEdited);
    connect(this, &QLineEdit::textChanged, this, &DBEdit::describeBirthday);
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { skipped_ = false; });
    fitToField();
}

void DBEdit::setBirthdayMask(bool on) {
    birthday_ = on;
    QAccessible::installFactory(birthdayBoxAccessible); // once: a second install is ignored
    // A description made before is made anew, by the factory that fits now.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(this))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    fitToField();
    showValue();
    describeBirthday();
}

// The template's separators read as ".." on an empty box: say that it is empty, and its form.
void DBEdit::describeBirthday() {
    if (!birthday_)
        return;
    const QString sep = activeFormat().dateSeparator;
    const QString form = QStringLiteral("GG%1AA%1YYYY biçiminde gün, ay, yıl").arg(sep);
    QString digits = content();
    digits.remove(sep).remove(kBlank);
    setAccessibleDescription(digits.trimmed().isEmpty() ? QStringLiteral("Boş; ") + form : form);
}

bool DBEdit::isNumeric() const {
    const Field* f = field();
    return f && (f->kind() == FieldKind::Currency || f->kind() == FieldKind::Float);
}

bool DBEdit::accepts(const QString& typed) const {
    if (birthday_)
        return std::all_of(typed.begin(), typed.end(), isAsciiDigit);
    if (!isNumeric())
        return true;
    const QChar decimal = activeFormat().decimalSeparator;
    return std::all_of(typed.begin(), typed.end(), [decimal](QChar c) {
        return isAsciiDigit(c) || c == u'+' || c == u'-' || c == u'E' || c == u'e' || c == decimal;
    });
}

QString DBEdit::refusal(const QString& typed) const {
    const FormatSettings& fs = activeFormat();
    if (birthday_) {
        const QString sep(fs.dateSeparator);
        return QStringLiteral("Doğum gününe yalnız rakam yazılır: 12") + sep +
               QStringLiteral("03") + sep + QStringLiteral("1985");
    }
    const QChar decimal = fs.decimalSeparator;
    const QString example = QStringLiteral("12") + decimal + QStringLiteral("50");
    if (typed != QStringLiteral(".") && typed != QStringLiteral(","))
        return QStringLiteral("Bu kutuya yalnız tutar yazılır: ") + example;
    const QString mark = decimal == u','   ? QStringLiteral("virgül")
                         : decimal == u'.' ? QStringLiteral("nokta")
                                           : QString(decimal);
    return QStringLiteral("Kuruş için %1 kullanın: ").arg(mark) + example;
}

void DBEdit::fitToField() {
    const Field* f = field();
    // Read-only keeps the text black, unlike a disabled box.
    setReadOnly(!link_.canModify());
    setAlignment((isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (!masked_)
        setMaxLength(f && f->kind() == FieldKind::String ? f->size() : 32767);
}

QString DBEdit::birthdayText() const {
    return masked_ ? fillBirthdayTemplate(content(), activeFormat().dateSeparator) : text();
}

QString DBEdit::content() const {
    // A masked box's text() drops the blanks; the positions matter here.
    return masked_ ? displayText() : text();
}

void DBEdit::showValue() {
    const Field* f = field();
    const QChar sep = activeFormat().dateSeparator;
    if (birthday_ && editView_) {
        const QString mask = birthdayInputMask(sep);
        if (!masked_ || inputMask() != mask)
            setInputMask(mask);
        masked_ = true;
        setText(fillBirthdayTemplate(fitBirthday(f ? f->asString() : QString(), sep), sep, kBlank));
        setCursorPosition(0);
        return;
    }
    if (masked_) {
        setInputMask(QString());
        masked_ = false;
        fitToField();
    }
    if (birthday_)
        setText(fitBirthday(f ? f->asString() : QString(), sep));
    else
        setText(!f ? QString() : editView_ ? f->editText() : f->displayText());
}

// Starts the edit before the user's change is applied. Entering insert on an empty table shows
// the (equally empty) new record again, which would lose the caret.
bool DBEdit::beginChange() {
    const QString before = content();
    const int cursor = cursorPosition();
    const int start = selectionStart();
    const int length = selectionLength();
    if (!link_.edit())
        return false;
    if (content() == before) {
        if (length > 0 && cursor == start)
            setSelection(start + length, -length);
        else if (length > 0)
            setSelection(start, length);
        else
            setCursorPosition(cursor);
    }
    return true;
}

void DBEdit::userEdited() {
    if (!link_.isEditing()) {
        // A change that came past the keyboard (context menu, drop, input method): start the
        // edit now, or drop the change.
        const QString changed = content();
        const int cursor = cursorPosition();
        if (!link_.edit()) {
            link_.reset();
            return;
        }
        if (content() != changed) {
            setText(changed);
            setCursorPosition(cursor);
        }
    }
    link_.setModified();
}

void DBEdit::handOver() {
    Field* f = field();
    try {
        if (birthday_) {
            const FormatSettings& fs = activeFormat();
            const QString filled = fillBirthdayTemplate(content(), fs.dateSeparator);
            // Many customers give the day and month alone: that is a birthday too.
            if (firstEmptyYearPosition(filled) >= 0 && !tellsNoYear(filled, fs))
                throw ConvertError(
                    QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
            f->setAsString(filled);
        } else {
            f->setAsString(text());
        }
    } catch (...) {
        takeFocusBack();
        throw;
    }
}

void DBEdit::takeFocusBack() {
    setFocus();
    const int gap = birthday_ ? firstEmptyYearPosition(content()) : -1;
    if (gap >= 0)
        setCursorPosition(gap);
    else
        selectAll();
}

void DBEdit::typeSeparator() {
    const int pos = hasSelectedText() ? selectionStart() : cursorPosition();
    if (std::exchange(skipped_, false))
        return; // the last digit already moved past this separator
    if (pos >= kBirthdayYearStart) {
        QApplication::beep();
        return;
    }
    const int group = pos < 3 ? 0 : 3;
    if (alignGroupRight(content(), group) != content()) {
        if (!beginChange())
            return;
        setText(alignGroupRight(content(), group));
        link_.setModified();
    }
    setCursorPosition(group + 3);
}

void DBEdit::keyPressEvent(QKeyEvent* e) {
    if (handleEscape(e)) {
        if (e->isAccepted())
            selectAll();
        return;
    }
    if (isReadOnly()) {
        // A worked-out value refuses typing without a sign on screen: say why.
        if (link_.field() && link_.field()->isCalculated() && changesText(e))
            emit refusedKey(QStringLiteral("%1 kendiliğinden hesaplanır; buraya yazılmaz.")
                                .arg(accessibleName()));
        QLineEdit::keyPressEvent(e);
        return;
    }
    const bool typing = typesText(e);
    if (typing && masked_ && e->text() == QString(activeFormat().dateSeparator)) {
        typeSeparator();
        return;
    }
    if (typing && !accepts(e->text())) {
        QApplication::beep();
        emit refusedKey(refusal(e->text()));
        return;
    }
    if (changesText(e) && !beginChange())
        return;
    const int before = cursorPosition();
    QLineEdit::keyPressEvent(e);
    skipped_ = masked_ && typing && (before == 1 || before == 4) && cursorPosition() == before + 2;
}

void DBEdit::focusInEvent(QFocusEvent* e) {
    if (!editView_) {
        editView_ = true;
        if (!link_.isModified())
            showValue();
    }
    QLineEdit::focusInEvent(e);
}

void DBEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (!movesOn(e))
        return;
    link_.updateRecord();
    editView_ = false;
    showValue();
}

} // namespace ravik
