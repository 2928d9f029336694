#pragma once

#include <QIcon>
#include <QLabel>
#include <QSvgRenderer>

namespace ravik {

// The program's artwork: SVG sources drawn at whatever scale the screen has, so that glyphs,
// icons and portraits stay sharp at 150 % and 200 %.
namespace Artwork {

// Makes the artwork of this static library reachable; safe to call more than once.
void registerResources();
// The resource path of a picture, by its stem ("yeni", "tab-genel").
QString path(const QString& name);
QIcon icon(const QString& name);
// The program's own icon (window, task bar, desktop).
QIcon programIcon();

} // namespace Artwork

// A fixed picture: an SVG drawn either stretched over the whole box or centred in it at its
// design size.
class ArtPicture : public QLabel {
    Q_OBJECT
public:
    enum class Fit { Stretch, Centre };
    ArtPicture(const QString& name, Fit fit, QSize designSize, QWidget* parent = nullptr);
    QString artName() const { return name_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    Fit fit_;
    QSize designSize_;
    QSvgRenderer renderer_;
};

} // namespace ravik
