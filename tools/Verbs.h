#pragma once

#include <QString>

// The verbs of ravikpro-tables; each throws ravik::Error and returns the exit status.
int initVerb(const QString& dir);
int importVerb(const QString& source, const QString& dir);
int dumpVerb(const QString& file);

// One line on standard error.
void say(const QString& text);
