#include "Store.h"

#include <QDate>

namespace ravik {

QVariant Store::decodeText(FieldKind kind, const char* utf8, int bytes) {
    const QString text = QString::fromUtf8(utf8, bytes);
    if (kind != FieldKind::Date)
        return text;
    // A date another program stored in some other form reads as empty.
    const QDate d = QDate::fromString(text, Qt::ISODate);
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace ravik
