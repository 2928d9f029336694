#include "CustomerCard.h"

#include "data/Dataset.h"
#include "data/Field.h"

namespace ravik {

PrintedPages customerCard(const Dataset& customers, const QImage& picture) {
    const auto text = [&customers](const char* field) {
        return customers.fieldByName(QLatin1String(field))->displayText();
    };
    PrintedPages card(QStringLiteral("Müşteri Kartı: %1").arg(text("Isim")));
    card.setPicture(picture);
    const struct {
        const char* heading; // opens a group
        const char* label;
        const char* field;
    } fields[] = {
        {"Genel Bilgiler", "İsim", "Isim"}, {nullptr, "1. Adres", "Adres"},
        {nullptr, "2. Adres", "IsAdres"},   {nullptr, "Telefon 1", "Tel1"},
        {nullptr, "Telefon 2", "Tel2"},     {nullptr, "Doğum Günü", "DogumGunu"},
        {"Ücret", "Ücret", "Ucret"},        {nullptr, "Alınan", "Alinan"},
        {nullptr, "Kalan", "Kalan"},        {nullptr, "Son İşlem", "IslemTarihi"},
        {"Notlar", "Not 1", "Not1"},        {nullptr, "Not 2", "Not2"},
        {nullptr, "Not 3", "Not3"},         {nullptr, "Not 4", "Not4"},
        {nullptr, "Not 5", "Not5"},
    };
    for (const auto& f : fields) {
        if (f.heading)
            card.addHeading(QString::fromUtf8(f.heading));
        card.addField(QString::fromUtf8(f.label), text(f.field));
    }
    // The work log may run long: last, across the page.
    card.addHeading(QStringLiteral("Yapılan İşlemler"));
    card.addText(text("Detay"));
    return card;
}

} // namespace ravik
