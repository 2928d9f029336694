#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ravik {

class Dataset;

// What was typed into a customer and could not be stored when the program had to end (the
// save refused, the table gone): written as a text file in the data folder, so nothing typed is
// lost, and named to the user at the next start.
//
// Writes the record being edited in `t`, with `reason`, and returns the file's path; throws
// when it cannot be written.
QString writeRecoveryFile(const Dataset& t, const QString& dir, const QString& reason,
                          const QDateTime& now);
// The customer's lines of such a file: the Id, then each field typed, as "Name: value".
QStringList typedLines(const Dataset& t);
// The recovery files written since the last call, under their lasting names (each is told
// once); empty when there are none.
QStringList takeNewRecoveryFiles(const QString& dir);

} // namespace ravik
