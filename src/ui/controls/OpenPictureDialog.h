#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

namespace ravik {

// The picture dialog's settings. It remembers the last confirmed file and filter while it
// lives, so each opening starts from them.
class OpenPictureDialog : public QObject {
    Q_OBJECT
public:
    explicit OpenPictureDialog(QObject* parent = nullptr);

    const QStringList& filters() const { return filters_; }
    QString fileName() const { return fileName_; }
    QString filter() const { return filter_; }

    // Runs the dialog; false when cancelled, which changes nothing.
    bool execute(QWidget* parent);

private:
    QStringList filters_;
    QString fileName_;
    QString filter_;
};

} // namespace ravik
