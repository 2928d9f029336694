/*
 * Holds the filter list and the last confirmed file and filter for the picture file dialog that
 * Prompts::openFile runs.
 */
#include "OpenPictureDialog.h"

#include "Prompts.h"
#include "data/Picture.h"

namespace ravik {

namespace {

// Every picture the box shows, the photos of phones first.
QString allPictures() {
    // Common extensions come first, then each pattern from pictureFilePatterns not already listed,
    // so a pattern such as "*.png" appears once.
    QStringList patterns{QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"),
                         QStringLiteral("*.bmp")};
    for (const QString& p : pictureFilePatterns())
        if (!patterns.contains(p))
            patterns << p;
    return QStringLiteral("Resimler (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

OpenPictureDialog::OpenPictureDialog(QObject* parent)
    : QObject(parent), filters_{allPictures(), QStringLiteral("Bitmaps (*.bmp)"),
                                QStringLiteral("Icons (*.ico)"),
                                QStringLiteral("Enhanced Metafiles (*.emf)"),
                                QStringLiteral("Metafiles (*.wmf)")},
      filter_(filters_.first()) {}

bool OpenPictureDialog::execute(QWidget* parent) {
    // A working copy, so a cancelled dialog leaves filter_ as it was.
    QString filter = filter_;
    const QString path = Prompts::instance().openFile(parent, filters_, &filter, fileName_);
    if (path.isEmpty())
        return false;
    fileName_ = path;
    filter_ = filter;
    return true;
}

} // namespace ravik
