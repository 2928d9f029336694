#pragma once

#include <QAccessible>

class QWidget;

namespace ravik {

// What screen readers are told beyond what the widget classes say by themselves.
namespace Accessibility {

// The role the screen reader gets for `w` in place of the one its class gives (a plain widget
// as the main window reads as a "filler"). Set it as the widget is built, before it shows.
void setRole(QWidget* w, QAccessible::Role role);

} // namespace Accessibility

} // namespace ravik
