/*
 * Saves what was typed into a customer that could not be stored as a UTF-8 text file, readable and
 * writable by its owner alone, in the given folder or the current one when none is given, and
 * reports each such file once later. writeRecoveryFile writes the time and reason, then
 * typedLines, under a name ending .yeni.txt. takeNewRecoveryFiles finds those names, renames each
 * to end in .txt and returns the paths, so that the next call no longer lists them.
 */
#include "RecoveryFile.h"

#include "Dataset.h"
#include "Field.h"
#include "text/Errors.h"

#include <QDir>
#include <QFile>

namespace ravik {

namespace {

// Every file written starts so, which is how takeNewRecoveryFiles finds them.
const QString kPrefix = QStringLiteral("Kaydedilemeyen_");
// Not yet told to the user; the name loses it when it is.
const QString kUntold = QStringLiteral(".yeni.txt");

Error cannotWrite(const QString& path, const QString& why) {
    return Error(
        QStringLiteral("Kaydedilemeyen yazılanlar %1 dosyasına da yazılamadı: %2").arg(path, why));
}

QString folder(const QString& dir) {
    return dir.isEmpty() ? QDir::currentPath() : dir;
}

} // namespace

QStringList typedLines(const Dataset& t) {
    // A customer still being added has no Id yet, so none is read.
    QStringList lines{t.state() == Dataset::State::Insert
                          ? QStringLiteral("Id: (yeni müşteri, henüz numarası yok)")
                          : QStringLiteral("Id: ") +
                                t.fieldByName(QStringLiteral("Id"))->asString()};
    for (const Field* f : t.fields()) {
        // Calculated fields are skipped, and Id is already the first line.
        if (f->isCalculated() || f->fieldName() == QLatin1String("Id"))
            continue;
        if (f->kind() == FieldKind::Graphic) {
            lines << f->fieldName() + QStringLiteral(": ") +
                         (f->isNull() ? QStringLiteral("(yok)") : QStringLiteral("(resim var)"));
            continue;
        }
        // A text of several lines keeps its lines, indented under the field's name.
        QString value = f->asString();
        // Windows line ends become a single break each before indenting: "a\r\nb" gives "a\n
        // b".
        value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        lines << f->fieldName() + QStringLiteral(": ") +
                     value.replace(QLatin1Char('\n'), QStringLiteral("\n    "));
    }
    return lines;
}

QString writeRecoveryFile(const Dataset& t, const QString& dir, const QString& reason,
                          const QDateTime& now) {
    const QStringList lines =
        QStringList{QStringLiteral("RavikPro: kapanırken kaydedilemeyen müşteri"),
                    QStringLiteral("Zaman: ") + now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                    QStringLiteral("Neden: ") + reason} +
        typedLines(t);
    // Stamped to the second; another file in the same second gets _2, then _3.
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
    const QDir here(folder(dir));
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    // A name is passed over when its told .txt form already exists, or when NewOnly finds its
    // .yeni.txt there; any other failure to open throws.
    for (int n = 1;; ++n) {
        const QString name = kPrefix + stamp + (n > 1 ? QStringLiteral("_%1").arg(n) : QString());
        const QString path = here.filePath(name + kUntold);
        if (QFile::exists(here.filePath(name + QStringLiteral(".txt"))))
            continue;
        QFile file(path);
        // New only, never over another; a customer's details are the shop's own.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            if (file.write(bytes) == bytes.size() && file.flush()) {
                file.close();
                return path;
            }
            const QString why = file.errorString();
            file.remove(); // a part of it would pass for the whole
            throw cannotWrite(path, why);
        } else if (file.exists()) {
            continue;
        }
        throw cannotWrite(path, file.errorString());
    }
}

QStringList takeNewRecoveryFiles(const QString& dir) {
    QStringList told;
    const QDir here(folder(dir));
    for (const QString& name :
         here.entryList({kPrefix + QStringLiteral("*") + kUntold}, QDir::Files, QDir::Name)) {
        // Kaydedilemeyen_<stamp>_2.yeni.txt loses its 9-character .yeni.txt and becomes
        // Kaydedilemeyen_<stamp>_2.txt.
        const QString lasting =
            here.filePath(name.chopped(kUntold.size()) + QStringLiteral(".txt"));
        // Told under the name it keeps; one that cannot be renamed is told as it is.
        told << (QFile::rename(here.filePath(name), lasting) ? lasting : here.filePath(name));
    }
    return told;
}

} // namespace ravik
