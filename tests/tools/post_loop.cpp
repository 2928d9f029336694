// Posts customers "Müşteri 1", "Müşteri 2", ... (fee = the number) into the tables in argv[1]
// one after another until killed; says "posting" after the first.
#include "../db/CustomerTable.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto table = customerTable(app.arguments().at(1));
    ravik::Dataset& t = *table;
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
