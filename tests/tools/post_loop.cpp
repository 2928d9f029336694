// Posts customers "Müşteri 1", "Müşteri 2", ... (fee = the number) into the tables in argv[1]
// one after another until killed; says "posting" after the first.
#include "data/BalanceRule.h"
#include "data/Dataset.h"
#include "data/Field.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ravik::Dataset t(ravik::customerTableDef());
    t.setCalcFields(ravik::applyBalanceRule);
    t.setDirectory(app.arguments().at(1));
    t.open();
    for (int n = 1;; ++n) {
        t.append();
        t.fieldByName(QStringLiteral("Isim"))->setAsString(QStringLiteral("Müşteri %1").arg(n));
        t.fieldByName(QStringLiteral("Ucret"))->setAsFloat(n);
        t.post();
        if (n == 1) {
            std::printf("posting\n");
            std::fflush(stdout);
        }
    }
}
