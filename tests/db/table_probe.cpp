// Opens the customer table in argv[1], changes the first customer's telephone and posts it.
// Prints what happened, one line: "posted", or "refused: <the error>" and the state after it.
// Run by the tests as another user, where a read-only file or folder really is read-only.
#include "CustomerTable.h"
#include "text/Errors.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto table = customerTable(app.arguments().at(1), false);
    ravik::Dataset& t = *table;
    try {
        t.open();
        t.edit();
        t.fieldByName(QStringLiteral("Tel1"))->setAsString(QStringLiteral("0555 000 00 00"));
        t.post();
        std::printf("posted\n");
    } catch (const ravik::Error& e) {
        const bool editing =
            t.isEditing() && t.fieldByName(QStringLiteral("Tel1"))->asString() == "0555 000 00 00";
        std::printf("refused: %s%s\n", e.what(), editing ? " (still in edit)" : "");
    }
    return 0;
}
