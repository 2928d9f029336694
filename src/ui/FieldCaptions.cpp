/*
 * Maps stored field names to the captions the card shows, through one fixed table. A name the
 * table lacks comes back unchanged.
 */
#include "FieldCaptions.h"

#include <QHash>

namespace ravik {

QString fieldCaption(const QString& field) {
    // Built once, on the first call, and shared by every later call.
    static const QHash<QString, QString> captions{
        {QStringLiteral("Isim"), QStringLiteral("İsim")},
        {QStringLiteral("Adres"), QStringLiteral("1. Adres")},
        {QStringLiteral("IsAdres"), QStringLiteral("2. Adres")},
        {QStringLiteral("Tel1"), QStringLiteral("Telefon 1")},
        {QStringLiteral("Tel2"), QStringLiteral("Telefon 2")},
        {QStringLiteral("DogumGunu"), QStringLiteral("Doğum Günü")},
        {QStringLiteral("IslemTarihi"), QStringLiteral("Son İşlem")},
        {QStringLiteral("Detay"), QStringLiteral("Yapılan İşlemler")},
        {QStringLiteral("Ucret"), QStringLiteral("Ücret")},
        {QStringLiteral("Alinan"), QStringLiteral("Alınan")},
        {QStringLiteral("Kalan"), QStringLiteral("Kalan")},
        {QStringLiteral("Not1"), QStringLiteral("Not 1")},
        {QStringLiteral("Not2"), QStringLiteral("Not 2")},
        {QStringLiteral("Not3"), QStringLiteral("Not 3")},
        {QStringLiteral("Not4"), QStringLiteral("Not 4")},
        {QStringLiteral("Not5"), QStringLiteral("Not 5")},
        {QStringLiteral("Resim"), QStringLiteral("Resim")},
        {QStringLiteral("Izin"), QStringLiteral("İleti İzni")},
        {QStringLiteral("Aktarma"), QStringLiteral("İçe aktarılan dosya")},
        {QStringLiteral("Birlesen"), QStringLiteral("Birleşen kartın numarası")},
    };
    // The second argument is the fallback, so an unknown field name is returned as given.
    return captions.value(field, field);
}

} // namespace ravik
