#include "DatePicker.h"

#include "SpokenLine.h"
#include "text/Errors.h"
#include "ui/Application.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace ravik {

namespace {
const QDate kFirstDay(1601, 1, 1);
const QDate kLastDay(9999, 12, 31);
} // namespace

DatePicker::DatePicker(QWidget* parent) : QToolButton(parent) {
    setArrowType(Qt::DownArrow);
    setFocusPolicy(Qt::StrongFocus);
    popup_ = new QWidget(this, Qt::Popup);
    calendar_ = new QCalendarWidget(popup_);
    // Turkish month and day names whatever the system's language, like the program's dates.
    calendar_->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    calendar_->setAccessibleName(QStringLiteral("Takvim"));
    // The day grid takes the focus in the calendar's place.
    if (QWidget* days = calendar_->focusProxy()) {
        days->setAccessibleName(QStringLiteral("Günler"));
        days->installEventFilter(this);
    }
    calendar_->setDateRange(kFirstDay, kLastDay);
    // Qt's typed-date overlay misreads digits under the Turkish locale (it made 15.12.2026 of
    // "15"); the arrows, Page Up/Down and Enter choose a date instead.
    calendar_->setDateEditEnabled(false);
    auto* layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(calendar_);
    // A day cell reads as its number alone: the whole date is said below the month.
    dateLine_ = new SpokenLine(popup_);
    dateLine_->setAlignment(Qt::AlignCenter);
    layout->addWidget(dateLine_);
    connect(calendar_, &QCalendarWidget::selectionChanged, this, &DatePicker::sayDate);
    connect(this, &QToolButton::clicked, this, &DatePicker::dropDown);
    connect(calendar_, &QCalendarWidget::clicked, this, &DatePicker::pick);
    connect(calendar_, &QCalendarWidget::activated, this, &DatePicker::pick);
}

void DatePicker::setDate(QDate date) {
    if (!date.isValid() || date < kFirstDay || date > kLastDay)
        throw Error(QStringLiteral("Failed to set calendar date or time"));
    date_ = date;
}

void DatePicker::dropDown() {
    // What goes wrong before opening is reported; the calendar still opens on the old value.
    try {
        emit aboutToDropDown();
    } catch (...) {
        Application::showCurrentException();
    }
    calendar_->setSelectedDate(date_);
    sayDate();
    popup_->adjustSize();
    const QPoint below = mapToGlobal(QPoint(width() - popup_->width(), height()));
    popup_->move(below);
    popup_->show();
    calendar_->setFocus();
}

void DatePicker::pick(QDate date) {
    popup_->hide();
    if (date == date_)
        return;
    date_ = date;
    emit dateChanged();
}

void DatePicker::sayDate() {
    dateLine_->say(calendar_->locale().toString(calendar_->selectedDate(),
                                                QStringLiteral("d MMMM yyyy, dddd")));
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event) {
    // Page Up and Down turn a month in the day grid; with Ctrl, a year.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int years = key->modifiers() != Qt::ControlModifier ? 0
                          : key->key() == Qt::Key_PageUp          ? -1
                          : key->key() == Qt::Key_PageDown        ? 1
                                                                  : 0;
        const QDate to = calendar_->selectedDate().addYears(years);
        if (years != 0) {
            if (to >= kFirstDay && to <= kLastDay)
                calendar_->setSelectedDate(to);
            return true;
        }
    }
    return QToolButton::eventFilter(watched, event);
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Alt+Down opens the calendar, as on every date box of the desktop.
    if (mods == Qt::AltModifier && event->key() == Qt::Key_Down) {
        dropDown();
        event->accept();
        return;
    }
    // Only the bare arrows step the date: nothing changes a birthday by a modified key.
    const int step = mods != Qt::NoModifier         ? 0
                     : event->key() == Qt::Key_Up   ? 1
                     : event->key() == Qt::Key_Down ? -1
                                                    : 0;
    if (step == 0 || date_.addDays(step) < kFirstDay || date_.addDays(step) > kLastDay) {
        QToolButton::keyPressEvent(event);
        return;
    }
    date_ = date_.addDays(step);
    emit dateChanged();
}

} // namespace ravik
