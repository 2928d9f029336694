/*
 * Reads and writes one column of the dataset's current record by its index: values come from
 * Dataset::slot and go back through Dataset::setSlotValue, which Field can call as a friend of
 * Dataset. The text conversions use the active format settings for numbers, dates and money, and
 * throw ConvertError when typed text does not read. Graphic fields hold raw bytes, and their
 * emptiness is judged by the stored size, not by the slot's value.
 */
#include "Field.h"

#include "Dataset.h"
#include "Picture.h"
#include "text/ActiveSettings.h"
#include "text/Conversions.h"
#include "text/Errors.h"

#include <QFile>
#include <QFileInfo>

namespace ravik {

// The dataset is the Qt parent, so the field is deleted with it.
Field::Field(Dataset* dataset, int index) : QObject(dataset), dataset_(dataset), index_(index) {
    setObjectName(dataset->def().component + def().name);
}

// Looked up on every call, so index_ must stay a valid position in the table's field list.
const FieldDef& Field::def() const {
    return dataset_->def().fields[index_];
}

// An AutoInc field is the record id, which is never typed in; the dataset adds its own checks of
// active, writable and not lost.
bool Field::canModify() const {
    return !isCalculated() && kind() != FieldKind::AutoInc && dataset_->canModify();
}

bool Field::isNull() const {
    // Asks the dataset for the stored size rather than reading the slot's value.
    if (kind() == FieldKind::Graphic)
        return blobSize() == 0;
    return dataset_->slot(index_).value.isNull();
}

QVariant Field::value() const {
    if (kind() == FieldKind::Graphic)
        return bytes();
    return dataset_->slot(index_).value;
}

void Field::setValue(const QVariant& value) {
    QVariant v = value;
    // For a String of size 20, a 25-character text keeps its first 20 characters; a text cut to
    // nothing is also stored as null.
    if (!v.isNull() && (kind() == FieldKind::String || kind() == FieldKind::Memo)) {
        QString s = v.toString();
        if (kind() == FieldKind::String)
            s.truncate(size());
        // An empty text is stored as an empty field.
        v = s.isEmpty() ? QVariant() : QVariant(s);
    }
    // An empty picture is stored as null, the same as an empty text.
    if (kind() == FieldKind::Graphic && v.toByteArray().isEmpty())
        v = QVariant();
    dataset_->setSlotValue(index_, v);
}

QString Field::asString() const {
    const QVariant v = value();
    if (v.isNull())
        return {};
    switch (kind()) {
    case FieldKind::Currency:
    case FieldKind::Float:
        // A text that another program stored in a number field is passed on as it is rather than
        // converted to 0.
        if (holdsText())
            return v.toString();
        return floatToStr(v.toDouble(), activeFormat());
    case FieldKind::Date:
        return dateToStr(v.toDate(), activeFormat());
    case FieldKind::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Graphic:
        return QStringLiteral("(GRAPHIC)");
    default:
        return v.toString();
    }
}

QString Field::peekString() const {
    return dataset_->peekText(index_);
}

// For number, date and truth fields, blank text clears the field instead of failing to convert.
void Field::setAsString(const QString& text) {
    switch (kind()) {
    case FieldKind::Currency:
    case FieldKind::Float: {
        if (text.trimmed().isEmpty()) {
            clear();
            return;
        }
        const auto number = textToFloat(text, activeFormat());
        if (!number)
            throw ConvertError(
                QStringLiteral("'%1' is not a valid floating point value for field '%2'")
                    .arg(text, fieldName()));
        setValue(*number);
        return;
    }
    case FieldKind::Date:
        if (text.trimmed().isEmpty())
            clear();
        else
            setValue(strToDate(text, activeFormat()));
        return;
    case FieldKind::Boolean: {
        const QString t = text.trimmed();
        if (t.isEmpty())
            clear();
        else if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                 t == QLatin1String("1"))
            setValue(true);
        else if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
                 t == QLatin1String("0"))
            setValue(false);
        else
            throw ConvertError(QStringLiteral("'%1' is not a valid boolean value for field '%2'")
                                   .arg(text, fieldName()));
        return;
    }
    case FieldKind::AutoInc:
        setValue(strToInt(text));
        return;
    case FieldKind::Graphic:
        // A picture set from text stores the text's UTF-8 bytes.
        setBytes(text.toUtf8());
        return;
    default:
        setValue(text);
    }
}

bool Field::holdsText() const {
    // A stored QString in a money or number field marks a value that is not an amount.
    return (kind() == FieldKind::Currency || kind() == FieldKind::Float) &&
           value().typeId() == QMetaType::QString;
}

double Field::asFloat() const {
    const QVariant v = value();
    return v.isNull() ? 0.0 : v.toDouble();
}

void Field::setAsFloat(double value) {
    setValue(value);
}

bool Field::asBoolean() const {
    const QVariant v = value();
    return !v.isNull() && v.toBool();
}

void Field::setAsBoolean(bool value) {
    setValue(value);
}

QString Field::displayText() const {
    // Money is formatted only when it is an amount; a null value or a stored text goes through
    // asString.
    if (kind() == FieldKind::Currency && !isNull() && !holdsText())
        return formatCurrency(asFloat(), activeFormat());
    return asString();
}

QString Field::editText() const {
    if (kind() == FieldKind::Currency && !isNull() && !holdsText())
        return formatMoneyEdit(asFloat(), activeFormat());
    return asString();
}

QByteArray Field::bytes() const {
    if (kind() != FieldKind::Graphic)
        return value().toByteArray();
    return dataset_->slot(index_).value.toByteArray();
}

void Field::setBytes(const QByteArray& bytes) {
    setValue(bytes);
}

void Field::loadFromFile(const QString& path) {
    const QString full = QFileInfo(path).absoluteFilePath();
    // Regular files only: a named pipe would wait for a writer, a device never ends.
    if (!QFileInfo(path).isFile())
        throw Error(QStringLiteral("Cannot open file %1").arg(full));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1").arg(full));
    // Refused before reading: the table could not store it anyway.
    const qint64 largest = dataset_->largestValue();
    // The size is compared before readAll, so a file that is too large is never loaded into
    // memory.
    if (file.size() > largest)
        throw Error(
            QStringLiteral("Cannot open file %1: %2 bytes, a picture takes at most %3 bytes")
                .arg(full)
                .arg(file.size())
                .arg(largest));
    const QByteArray bytes = file.readAll();
    // readAll can stop early on an error, so the error state is checked rather than trusting the
    // length.
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Cannot read file %1: %2").arg(full, file.errorString()));
    // Picture bytes pass through storedPictureBytes before they reach the record.
    setBytes(kind() == FieldKind::Graphic ? storedPictureBytes(bytes) : bytes);
}

qint64 Field::blobSize() const {
    return dataset_->blobSize(index_);
}

} // namespace ravik
