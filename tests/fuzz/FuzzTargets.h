#pragma once

// The inputs the fuzz targets and their replay test share: each reads the bytes the way one part
// of the program meets untrusted data, and must either manage or throw ravik::Error.
#include "contacts/ContactImport.h"
#include "data/BalanceRule.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/Picture.h"
#include "data/TableDef.h"
#include "text/BirthdayText.h"
#include "text/Conversions.h"
#include "text/Errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

inline QByteArray fuzzBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A picture field's bytes as the picture box reads them.
inline void fuzzPicture(const uint8_t* data, size_t size) {
    try {
        (void)ravik::readPicture(fuzzBytes(data, size));
    } catch (const ravik::Error&) {
    }
}

// A typed or stored text through the date, number and birthday conversions, under the Turkish
// settings and a short date format without leading zeros.
inline void fuzzText(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(fuzzBytes(data, size));
    ravik::FormatSettings loose = ravik::FormatSettings::turkish();
    loose.shortDateFormat = QStringLiteral("d.M.yyyy");
    for (const ravik::FormatSettings& fs : {ravik::FormatSettings::turkish(), loose}) {
        try {
            (void)ravik::dateToStr(ravik::strToDate(text, fs), fs);
        } catch (const ravik::ConvertError&) {
        }
        if (const auto value = ravik::textToFloat(text, fs)) {
            (void)ravik::floatToStr(*value, fs);
            (void)ravik::formatCurrency(*value, fs);
        }
        const QString filled = ravik::fillBirthdayTemplate(text, fs.dateSeparator);
        (void)ravik::firstEmptyYearPosition(filled);
        (void)ravik::fitBirthday(text, fs.dateSeparator);
    }
    try {
        (void)ravik::strToInt(text);
    } catch (const ravik::ConvertError&) {
    }
}

// A customer table file: opened, its first record read whole, a walk over the rest.
inline void fuzzTable(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_table";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    static QTemporaryDir dir;
    {
        QFile file(dir.filePath(QStringLiteral("Veri.db")));
        QFile::remove(file.fileName());
        QFile::remove(file.fileName() + QStringLiteral("-journal"));
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(fuzzBytes(data, size));
    }
    ravik::Dataset t(ravik::customerTableDef());
    t.setCalcFields(ravik::applyBalanceRule);
    t.setDirectory(dir.path());
    try {
        t.open();
        for (ravik::Field* f : t.fields())
            (void)f->displayText();
        (void)ravik::readPicture(t.fieldByName(QStringLiteral("Resim"))->bytes());
        for (int i = 0; i < 64 && !t.eof(); ++i, t.next())
            (void)t.fieldByName(QStringLiteral("DogumGunu"))->peekString();
    } catch (const ravik::Error&) {
    }
}

// A file of contacts as "İçe Aktar…" meets it: a phone's vCard, a workbook, a CSV file; each
// contact then made a card, as the preview does.
inline void fuzzContacts(const uint8_t* data, size_t size) {
    try {
        const ravik::ContactFile file = ravik::readContacts(fuzzBytes(data, size));
        for (const ravik::Contact& c : file.contacts) {
            QStringList remarks;
            (void)ravik::cardRow(c, ravik::customerTableDef(), remarks);
        }
    } catch (const ravik::Error&) {
    }
}
