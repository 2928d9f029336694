#pragma once

#include "data/BalanceRule.h"
#include "data/Dataset.h"
#include "data/Field.h"

#include <QString>

#include <memory>

// The customer table of the folder `dir` as the program sets it up (balance rule included),
// for the tests and their child programs; opened unless `open` is false.
inline std::unique_ptr<ravik::Dataset> customerTable(const QString& dir, bool open = true) {
    auto t = std::make_unique<ravik::Dataset>(ravik::customerTableDef());
    t->setCalcFields(ravik::applyBalanceRule);
    t->setDirectory(dir);
    if (open)
        t->open();
    return t;
}
