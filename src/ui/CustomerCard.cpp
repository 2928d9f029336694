/*
 * Builds a printable card for the current customer record. The title carries the name, then come
 * the picture and the fields in three headed groups, in a fixed order. Each field is labelled with
 * its caption and shows its display text. The long work log comes last as free text.
 */
#include "CustomerCard.h"

#include "FieldCaptions.h"
#include "data/Dataset.h"
#include "data/Field.h"

namespace ravik {

PrintedPages customerCard(const Dataset& customers, const QImage& picture) {
    // fieldByName's result is used directly, so each name in the table must be a field of the
    // customers' dataset.
    const auto text = [&customers](const char* field) {
        return customers.fieldByName(QLatin1String(field))->displayText();
    };
    PrintedPages card(QStringLiteral("Müşteri Kartı: %1").arg(text("Isim")));
    card.setPicture(picture);
    // A non-null heading opens a group before its own field; the entries after it fall under that
    // heading.
    const struct {
        const char* heading; // opens a group
        const char* field;
    } fields[] = {
        {"Genel Bilgiler", "Isim"}, {nullptr, "Adres"},  {nullptr, "IsAdres"},
        {nullptr, "Tel1"},          {nullptr, "Tel2"},   {nullptr, "DogumGunu"},
        {"Ücret", "Ucret"},         {nullptr, "Alinan"}, {nullptr, "Kalan"},
        {nullptr, "IslemTarihi"},   {"Notlar", "Not1"},  {nullptr, "Not2"},
        {nullptr, "Not3"},          {nullptr, "Not4"},   {nullptr, "Not5"},
    };
    for (const auto& f : fields) {
        if (f.heading)
            card.addHeading(QString::fromUtf8(f.heading));
        card.addField(fieldCaption(QLatin1String(f.field)), text(f.field));
    }
    // The work log may run long: last, across the page.
    card.addHeading(fieldCaption(QStringLiteral("Detay")));
    card.addText(text("Detay"));
    return card;
}

} // namespace ravik
