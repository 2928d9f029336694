#pragma once

#include <QLabel>

namespace ravik {

// A line of text that a screen reader speaks whenever it says something: a notification, shown
// anew for every text, since screen readers speak a notification as it appears. Empty, it hides.
class SpokenLine : public QLabel {
    Q_OBJECT
public:
    explicit SpokenLine(QWidget* parent = nullptr);
    void say(const QString& text);
};

} // namespace ravik
