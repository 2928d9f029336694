#include "BalanceRule.h"

#include "Dataset.h"
#include "Field.h"

namespace ravik {

void applyBalanceRule(Dataset& customers) {
    // Runs for every record read: the fields are found once.
    static const int fee = customerTableDef().indexOf(QStringLiteral("Ucret"));
    static const int received = customerTableDef().indexOf(QStringLiteral("Alinan"));
    static const int rest = customerTableDef().indexOf(QStringLiteral("Kalan"));
    const Field* f = customers.field(fee);
    const Field* r = customers.field(received);
    // An amount stored as a text leaves the balance unknown, as "Alacaklar" leaves it out.
    if (f->holdsText() || r->holdsText())
        customers.field(rest)->clear();
    else
        customers.field(rest)->setAsFloat(f->asFloat() - r->asFloat());
}

} // namespace ravik
