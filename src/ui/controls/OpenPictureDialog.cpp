#include "OpenPictureDialog.h"

#include "Prompts.h"

namespace ravik {

OpenPictureDialog::OpenPictureDialog(QObject* parent)
    : QObject(parent), filters_{QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("Icons (*.ico)"),
                                QStringLiteral("Enhanced Metafiles (*.emf)"),
                                QStringLiteral("Metafiles (*.wmf)")},
      filter_(filters_.first()) {}

bool OpenPictureDialog::execute(QWidget* parent) {
    QString filter = filter_;
    const QString path = Prompts::instance().openFile(parent, filters_, &filter, fileName_);
    if (path.isEmpty())
        return false;
    fileName_ = path;
    filter_ = filter;
    return true;
}

} // namespace ravik
