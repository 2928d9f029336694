#include "Accessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace ravik::Accessibility {

namespace {

constexpr char kRole[] = "ravikAccessibleRole";

QAccessibleInterface* withOwnRole(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(kRole);
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Role(role.toInt()));
}

} // namespace

void setRole(QWidget* w, QAccessible::Role role) {
    QAccessible::installFactory(withOwnRole); // once: a second install is ignored
    w->setProperty(kRole, int(role));
    // A description made before (a text set while the bridge listens) is made anew.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(w);
    if (made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace ravik::Accessibility
