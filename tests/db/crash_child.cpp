// The crash trials' child: posts a stream of customers (new ones, edits, deletes, pictures) into
// the tables in argv[1], with the random seed argv[2], until it is killed. Before each post it
// prints what it is about to store ("B ..."), and after the post returns, "D ..." with the id.
#include "CustomerTable.h"
#include "TrialPicture.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Prints one line and flushes at once, so the parent, which reads this process's output only after
// the SIGKILL, gets every "B" and "D" line written before the kill; anything left in the stdio
// buffer would die with the process.
void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The seed comes from the parent and drives both the choice of operations and the customer
    // names, so each child's stream can be told apart and replayed.
    const unsigned seed = app.arguments().at(2).toUInt();
    const auto table = customerTable(app.arguments().at(1));
    ravik::Dataset& t = *table;
    std::mt19937 rng(seed);
    auto field = [&](const char* name) { return t.fieldByName(QLatin1String(name)); };
    const auto currentId = [&] { return qint64(field("Id")->asFloat()); };
    for (int step = 0;; ++step) {
        const int count = t.recordCount();
        // An empty table has no record to edit, delete or give a picture, so only an insert is
        // drawn. Otherwise 0–3 insert, 4–6 edit, 7 delete, 8–9 picture.
        const int op = count == 0 ? 0 : int(rng() % 10);
        // Tel1 and Ucret values are drawn at every step, even for deletes and pictures. The fee is
        // in hundredths: a draw of 123456 gives 1234.56.
        const QString tel = QString::number(rng() % 100000000);
        const double fee = double(rng() % 1000000) / 100;
        if (op < 4) {
            const QString name = QStringLiteral("Müşteri %1-%2 İğüşöç").arg(seed).arg(step);
            // One insert in four carries a picture of 1 to 6000 bytes. Size 0 means none, and the
            // parent hashes it as empty.
            const int size = rng() % 4 == 0 ? int(rng() % 6000) + 1 : 0;
            const unsigned picture = rng();
            // Ucret is printed with 17 significant digits so the parent parses back the very same
            // double. The picture goes out as size and seed, which is enough for trialPicture to
            // rebuild its bytes.
            say(QStringLiteral("B I %1|%2|%3|%4|%5")
                    .arg(name, tel, QString::number(fee, 'g', 17))
                    .arg(size)
                    .arg(picture));
            t.append();
            field("Isim")->setAsString(name);
            field("Tel1")->setAsString(tel);
            field("Ucret")->setAsFloat(fee);
            if (size > 0)
                field("Resim")->setBytes(trialPicture(size, picture));
            t.post();
            // The Id is read only after post returns, because the storage assigns it during the
            // post.
            say(QStringLiteral("D I %1").arg(currentId()));
            continue;
        }
        // moveTo takes a 0-based position below count.
        t.moveTo(int(rng() % unsigned(count)));
        const qint64 id = currentId();
        if (op < 7) {
            say(QStringLiteral("B E %1|%2|%3").arg(id).arg(tel, QString::number(fee, 'g', 17)));
            t.edit();
            field("Tel1")->setAsString(tel);
            field("Ucret")->setAsFloat(fee);
            t.post();
        } else if (op == 7) {
            say(QStringLiteral("B X %1").arg(id));
            t.deleteRecord();
        } else {
            // Here one picture change in three clears the field (size 0 sets an empty array)
            // instead of storing bytes.
            const int size = rng() % 3 == 0 ? 0 : int(rng() % 6000) + 1;
            const unsigned picture = rng();
            say(QStringLiteral("B P %1|%2|%3").arg(id).arg(size).arg(picture));
            t.edit();
            field("Resim")->setBytes(size > 0 ? trialPicture(size, picture) : QByteArray());
            t.post();
        }
        // The id was read before the operation, so even a delete reports the record it removed.
        say(QStringLiteral("D %1").arg(id));
    }
}
