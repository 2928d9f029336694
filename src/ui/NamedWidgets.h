#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace ravik {

// Every control carries its layout name as its object name: tests and the accessibility tree
// find it by that name.
template <typename T> T* named(QWidget* parent, const char* name) {
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

inline QLabel* namedLabel(QWidget* parent, const char* name, const QString& text,
                          const QFont& font) {
    auto* l = named<QLabel>(parent, name);
    l->setText(text);
    l->setFont(font);
    return l;
}

inline QFont styled(QFont f, bool bold, bool italic = false) {
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

inline void setBackground(QWidget* w, const QColor& color,
                          QPalette::ColorRole role = QPalette::Base) {
    QPalette p = w->palette();
    p.setColor(role, color);
    w->setPalette(p);
}

} // namespace ravik
