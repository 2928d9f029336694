/*
 * Carries contacts from a file into the card table in three steps. readContacts picks the reader
 * by the file's content. planImport sorts each contact as new, known or skipped, against the
 * stored customers and the file's earlier contacts, and builds its card once. writeImport writes
 * the chosen cards in one batch. cardRow fits a contact into the table's fields, cutting texts
 * longer than their boxes and moving surplus notes and phones into notes and the work log. Its
 * remarks stay with the entry, so the preview and the write see the same card.
 */
#include "ContactImport.h"

#include "CsvContacts.h"
#include "VCard.h"
#include "XlsxContacts.h"
#include "data/PhoneDigits.h"
#include "data/Picture.h"
#include "data/Store.h"
#include "data/TableDef.h"
#include "text/Conversions.h"
#include "text/Errors.h"

#include <QDateTime>
#include <QScopeGuard>

#include <QHash>

#include <string>

namespace ravik {

// vCard is tried first, then workbook; anything else is read as CSV, which throws when the heading
// row has no name or phone column.
ContactFile readContacts(const QByteArray& bytes, const std::vector<ColumnMeaning>& chosen) {
    if (looksLikeVCard(bytes))
        return readVCards(bytes);
    if (looksLikeWorkbook(bytes))
        return readXlsxContacts(bytes, chosen);
    return readCsvContacts(bytes, chosen);
}

// Counted afresh on each call by walking every entry.
int ImportPlan::count(Kind k) const {
    return int(
        std::count_if(entries.begin(), entries.end(), [k](const Entry& e) { return e.kind == k; }));
}

// The file is taken by value so its contacts can be moved into the entries instead of copied.
ImportPlan planImport(ContactFile file, Store& store, const TableDef& def) {
    ImportPlan plan;
    plan.kind = file.kind;
    plan.leftOut = file.leftOut;
    plan.headings = file.headings;
    plan.columns = file.columns;
    // Who is there already, by telephone digits and by folded name.
    QHash<QByteArray, QString> byPhone;
    QHash<QString, QString> byName;
    store.scanList([&](const Store::Listed& row) {
        const QString name = QString::fromUtf8(row.name.data(), qsizetype(row.name.size()));
        for (std::string_view phone : row.phones)
            if (const QByteArray key = phoneKey(phone); !key.isEmpty())
                byPhone.insert(key, name);
        if (!name.trimmed().isEmpty())
            byName.insert(nameKey(name), name);
    });
    for (Contact& c : file.contacts) {
        ImportPlan::Entry e;
        QList<QByteArray> digits;
        for (const QString& phone : c.phones)
            if (const QByteArray key = phoneKey(phone.toStdString()); !key.isEmpty())
                digits << key;
        // A skipped entry keeps that kind, because the matching below acts only while kind is New.
        if (c.name.trimmed().isEmpty() && digits.isEmpty()) {
            e.kind = ImportPlan::Kind::Skipped;
            e.why = QStringLiteral("ne isim ne telefon var");
        }
        // The first matching phone decides; once kind is Known the remaining phones change
        // nothing. A phone match also comes before any name match.
        for (const QByteArray& d : digits)
            if (e.kind == ImportPlan::Kind::New && byPhone.contains(d)) {
                e.kind = ImportPlan::Kind::Known;
                e.why = QStringLiteral("telefonu %1 ile aynı").arg(byPhone.value(d));
            }
        // The name is compared only when no phone matched.
        if (e.kind == ImportPlan::Kind::New && !c.name.trimmed().isEmpty() &&
            byName.contains(nameKey(c.name))) {
            e.kind = ImportPlan::Kind::Known;
            e.why = QStringLiteral("ismi %1 ile aynı").arg(byName.value(nameKey(c.name)));
        }
        // Later contacts of the file are compared with this one too.
        const QString as = c.name.trimmed().isEmpty() ? c.where : c.name;
        for (const QByteArray& d : digits)
            byPhone.insert(d, as);
        if (!c.name.trimmed().isEmpty())
            byName.insert(nameKey(c.name), as);
        // Moved only after the last use of c; from here on e.contact is the one read.
        e.contact = std::move(c);
        // Made once: the preview says what the card cannot hold, the import writes it.
        if (e.kind != ImportPlan::Kind::Skipped)
            e.card = cardRow(e.contact, def, e.contact.remarks);
        plan.entries.push_back(std::move(e));
    }
    return plan;
}

// A field name that def lacks is passed over by both helpers below, so the same contact fits a
// table with fewer fields.
RowValues cardRow(const Contact& c, const TableDef& def, QStringList& remarks) {
    // One value per field of def, in def's order; a field no step sets keeps RowValues' default.
    RowValues row(def.fields.size());
    QStringList work;
    const auto put = [&](const char* name, const QVariant& value) {
        const int i = def.indexOf(QLatin1String(name));
        if (i >= 0)
            row[i].value = value;
    };
    // A text longer than its box is cut there and kept whole in the work log.
    const auto text = [&](const char* name, const QString& value, const QString& label) {
        const int i = def.indexOf(QLatin1String(name));
        if (i < 0 || value.isEmpty())
            return;
        const FieldDef& f = def.fields[i];
        // Only String fields are cut, counting QChars. A 60-letter name in a box of 50 keeps its
        // first 50, trimmed, and the whole name goes to the work log with a remark.
        if (f.kind == FieldKind::String && value.size() > f.size) {
            work << label + QStringLiteral(": ") + value;
            remarks << QStringLiteral("%1 %2 harften uzun: kesildi, tamamı İşlemler'de")
                           .arg(label)
                           .arg(f.size);
            row[i].value = value.left(f.size).trimmed();
        } else {
            row[i].value = value;
        }
    };
    text("Isim", c.name, QStringLiteral("İsim"));
    text("Tel1", c.phones.value(0), QStringLiteral("Telefon"));
    text("Tel2", c.phones.value(1), QStringLiteral("Telefon"));
    QStringList notes = c.notes;
    QStringList otherPhones;
    for (qsizetype i = 2; i < c.phones.size(); ++i)
        if (!c.phones[i].isEmpty())
            otherPhones << c.phones[i];
    if (!otherPhones.isEmpty())
        notes << QStringLiteral("Diğer telefonlar: ") + otherPhones.join(QStringLiteral(", "));
    // Five notes: more go into the last one's place, or the work log.
    while (notes.size() > 5)
        work << notes.takeLast();
    // notes holds at most five here, so i stays inside noteFields.
    const char* noteFields[] = {"Not1", "Not2", "Not3", "Not4", "Not5"};
    for (qsizetype i = 0; i < notes.size(); ++i)
        text(noteFields[i], notes[i], QStringLiteral("Not %1").arg(i + 1));
    // put rather than text: addresses are stored whole, with no length check.
    if (!c.address.isEmpty())
        put("Adres", c.address);
    if (!c.workAddress.isEmpty())
        put("IsAdres", c.workAddress);
    text("DogumGunu", c.birthday, QStringLiteral("Doğum günü"));
    text("Bag1", c.bag, QStringLiteral("Bag1"));
    if (c.fee)
        put("Ucret", *c.fee);
    if (c.paid)
        put("Alinan", *c.paid);
    if (c.lastWork.isValid())
        put("IslemTarihi", c.lastWork);
    // The contact's own work log comes first, then what was cut or moved above, one per line.
    QStringList log;
    if (!c.work.isEmpty())
        log << c.work;
    log += work;
    if (!log.isEmpty())
        put("Detay", log.join(QLatin1Char('\n')));
    if (!c.picture.isEmpty()) {
        // Only Error is caught: bytes that are not a picture leave the card without Resim and a
        // remark saying why; other exceptions pass on.
        try {
            // Kept only when it shows: the box would say it cannot show the rest.
            const QByteArray stored = storedPictureBytes(c.picture);
            readPicture(stored);
            put("Resim", stored);
        } catch (const Error& e) {
            remarks << QStringLiteral("resim okunamadı (%1): alınmadı").arg(e.message());
        }
    }
    return row;
}

int writeImport(const ImportPlan& plan, Store& store, const TableDef& def, bool withKnown,
                const QString& source) {
    // The cards were built by planImport already, so def is not needed here.
    Q_UNUSED(def);
    // Pointers into plan.entries; plan is const for the whole call, so they stay valid.
    std::vector<const RowValues*> rows;
    for (const ImportPlan::Entry& e : plan.entries)
        if (e.kind == ImportPlan::Kind::New || (withKnown && e.kind == ImportPlan::Kind::Known))
            rows.push_back(&e.card);
    // Nothing chosen: no batch is begun and no history is set.
    if (rows.empty())
        return 0;
    // Set before the batch; the guard resets it to nullptr on every exit, a throw included.
    store.setBatchHistory(
        History::kImported,
        QStringLiteral("%1, %2").arg(
            source, QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))));
    const auto plain = qScopeGuard([&] { store.setBatchHistory(nullptr); });
    store.beginBatch();
    try {
        for (const RowValues* row : rows)
            store.appendBatchRow(*row);
        store.commitBatch();
    } catch (...) {
        store.rollbackBatch();
        throw;
    }
    return int(rows.size());
}

} // namespace ravik
