// ravikpro-bench: times the data layer against stock Qt SQL on generated customer tables.
// Each way runs in a child process of its own so that its peak memory is its own.
#include "ParadoxWriter.h"
#include "data/BalanceRule.h"
#include "data/CardFolder.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/PgStore.h"
#include "data/Picture.h"
#include "data/SqliteStore.h"
#include "data/TableDef.h"
#include "paradox/ParadoxImport.h"
#include "paradox/ParadoxTable.h"
#include "text/Clock.h"
#include "text/Conversions.h"
#include "text/Errors.h"
#include "ui/ComingBirthdaysWindow.h"
#include "ui/DebtorsWindow.h"
#include "ui/MainWindow.h"
#include "ui/ReminderWindow.h"
#include "ui/controls/Prompts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;
using ravik::Error;

namespace {

using Figures = QMap<QString, QString>;

// Three typed letters each; every one begins common first names below.
const QStringList kPrefixes{u"Ayş"_s, u"Meh"_s, u"Şen"_s, u"Fat"_s, u"Mus"_s, u"Zey"_s,
                            u"Hüs"_s, u"Emi"_s, u"Özg"_s, u"Çağ"_s, u"İbr"_s, u"Gül"_s};
// Telephone numbers typed into the same box, in the ways people write them.
const QStringList kNumbers{u"0532 41"_s,    u"444 55 66"_s, u"0216 3"_s,
                           u"+90 505 12"_s, u"0555 987"_s,  u"12 34 5"_s};
// printSize expects stock's first read of Tel1 to show tel(kPosts). That is the value left by the
// last of ours' posts, because runParent runs the ours child before the stock child.
constexpr int kPosts = 5;
// Runs of the measurements whose median counts against a goal.
constexpr int kRuns = 3;

// Converts nanoseconds to milliseconds as a double, so sub-millisecond times keep their fraction.
double msSince(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

// Takes the vector by value and sorts the copy. An even count averages the two middle values, so
// {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5; an empty vector gives 0.
double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Stock SQLite LIKE folds ASCII letters only, and Turkish I/İ differ from ASCII: counts of both
// ways must agree for prefixes free of these.
bool sameForLike(const QString& prefix) {
    // True only when every character is ASCII and is neither i nor I: "Meh" and "Fat" qualify,
    // while "Emi" fails on i and "Ayş" on ş.
    return std::all_of(prefix.begin(), prefix.end(), [](QChar c) {
        return c.unicode() < 128 && c.toLower() != QLatin1Char('i');
    });
}

// Reads the process's peak resident size in kB from the VmHWM line, so "VmHWM:   52340 kB" yields
// 52340. It returns -1 when the file cannot be read or the line is missing.
qint64 peakKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Pads k to two digits: tel(5) is "0555 000 00 05" and tel(15) is "0555 000 00 15".
QString tel(int k) {
    return QStringLiteral("0555 000 00 %1").arg(k, 2, 10, QLatin1Char('0'));
}

// --- generating a table --------------------------------------------------------------------

const char* const kFirstNames[] = {
    "Ayşe",   "Ayşegül", "Ayla",  "Aylin",  "Ayhan", "Mehmet",  "Mehtap",  "Melek",   "Şenay",
    "Şener",  "Şengül",  "Şeyma", "Fatma",  "Fatih", "Mustafa", "Zeynep",  "Hüseyin", "Hüsnü",
    "Emine",  "Emir",    "Özge",  "Özgür",  "Çağla", "Çağrı",   "İbrahim", "İsmail",  "İlknur",
    "Gülşen", "Gülay",   "Gül",   "Gökhan", "Ömer",  "Ünal",    "Ümit",    "Ali",     "Ahmet",
    "Hasan",  "Hatice",  "Murat", "Kübra",  "Ebru",  "Canan",   "Cem",     "Oğuz",    "Tuğba",
    "Yiğit",  "Burak",   "Büşra", "Elif",   "Eda",   "Derya",   "Deniz",   "Sevgi",   "Serkan",
    "Selin",  "Irmak",   "Işıl",  "Ilgaz",  "Şükrü", "Nurhan",  "Sibel",   "Barış",   "Doğan",
};
const char* const kSurnames[] = {
    "Yılmaz", "Kaya",    "Demir",  "Şahin",    "Çelik",   "Yıldız",  "Yıldırım", "Öztürk",
    "Aydın",  "Özdemir", "Arslan", "Doğan",    "Kılıç",   "Aslan",   "Çetin",    "Kara",
    "Koç",    "Kurt",    "Özkan",  "Şimşek",   "Polat",   "Öz",      "Güneş",    "Erdoğan",
    "Çakır",  "Aktaş",   "Işık",   "Akgül",    "Ünal",    "Bozkurt", "Uçar",     "Gök",
    "Güler",  "Ateş",    "Tekin",  "Türkmen",  "Karagöz", "Çiftçi",  "Ağca",     "Sarıgül",
    "İnce",   "İpek",    "Üstün",  "Gündoğdu",
};
const char* const kStreets[] = {
    "Atatürk Cad.", "İnönü Sok.",      "Cumhuriyet Mah. Gül Sok.", "Çiçek Sok.",
    "Bağdat Cad.",  "Şehit Ömer Sok.", "Fevzi Çakmak Cad.",        "Işıklar Mah. Üzüm Sok."};
const char* const kTowns[] = {"Kadıköy/İstanbul",  "Çankaya/Ankara",    "Karşıyaka/İzmir",
                              "Osmangazi/Bursa",   "Muratpaşa/Antalya", "Şahinbey/Gaziantep",
                              "Ortahisar/Trabzon", "Eskişehir"};
const char* const kNotes[] = {"Kontrol randevusu",      "Taksit ödemesi bekleniyor",
                              "Ödeme peşin yapıldı",    "Şubat ayında tekrar gelecek",
                              "Özel indirim uygulandı", "Çağrılacak"};

// N is deduced from the array, so each list is converted whole from its UTF-8 literals.
template <size_t N> QStringList texts(const char* const (&list)[N]) {
    QStringList out;
    for (const char* s : list)
        out.append(QString::fromUtf8(s));
    return out;
}

// Deterministic across runs and platforms: one fixed seed, plain modulo.
class Rng {
public:
    // n must be non-zero. chance(15) is true for 15 of the 100 values that below(100) can return.
    quint64 below(quint64 n) { return gen_() % n; }
    bool chance(int percent) { return below(100) < quint64(percent); }
    // Draws one number and indexes the list with it, so each pick uses up exactly one draw.
    template <typename L> const auto& pick(const L& list) {
        return list[qsizetype(below(quint64(list.size())))];
    }

private:
    // The fixed seed, together with the fixed order of draws in generateCustomers, is what makes
    // every run produce the same rows.
    std::mt19937_64 gen_{19750428};
};

// Uses Turkish casing: i becomes İ, ı becomes I, and everything else goes through toUpper, so
// "Emir Işık" becomes "EMİR IŞIK".
QString upperTurkish(QString s) {
    for (QChar& c : s)
        c = c == u'i' ? QChar(u'İ') : c == u'ı' ? QChar(u'I') : c.toUpper();
    return s;
}

// A 24-bit 128x133 BMP, about 50 KB, its colours varied by `seed`.
QByteArray bitmap(quint64 seed) {
    // Rows of 128 × 3 = 384 bytes are already a multiple of four, so they need no padding. The 133
    // rows give 51,072 pixel bytes, and with the 54 header bytes the file is 51,126 bytes.
    constexpr int w = 128, h = 133, stride = w * 3, pixels = stride * h, size = 54 + pixels;
    QByteArray b(size, '\0');
    // Writes the header fields little-endian.
    auto put = [&b](int at, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, w, 4);
    put(22, h, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, pixels, 4);
    put(38, 2835, 4);
    put(42, 2835, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            char* p = b.data() + 54 + y * stride + x * 3;
            // char() wraps each value modulo 256, so seed only shifts the colours.
            p[0] = char(x * 2 + int(seed));
            p[1] = char(y * 2);
            p[2] = char(x + y + int(seed * 7));
        }
    return b;
}

using Db = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Stmt = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// SQLITE_DONE and SQLITE_ROW count as success too, so step results can go through the same check.
void sqlCheck(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw Error(QStringLiteral("%1 failed: %2")
                        .arg(QString::fromLatin1(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

// The handle goes into Db before the result is checked, so sqlite3_close runs even when opening
// failed. A null handle is reported as out of memory.
Db openDb(const QString& path, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    Db db(raw, &sqlite3_close);
    if (rc != SQLITE_OK)
        throw Error(QStringLiteral("Cannot open %1: %2")
                        .arg(path, QString::fromUtf8(raw ? sqlite3_errmsg(raw) : "out of memory")));
    return db;
}

// Empty text is stored as NULL, not as an empty string. SQLITE_TRANSIENT makes SQLite copy the
// bytes, since utf8 is gone when this call returns.
void bindText(sqlite3_stmt* st, int at, const QString& text) {
    if (text.isEmpty()) {
        sqlite3_bind_null(st, at);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(st, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Written back now, the new file's dirty pages do not slow the timed work down later.
void flushToDisk(const QString& path) {
    // Opens the file read-only just to get a descriptor for fsync; a failed open or a failed fsync
    // throws.
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly) || ::fsync(written.handle()) != 0)
        throw Error(QStringLiteral("Cannot flush %1 to disk").arg(path));
}

// One generated customer; the random numbers come in a fixed order, so every run makes the
// same table.
struct Customer {
    QString name, adres, isAdres, tel1, tel2, dogumGunu, detay, not1;
    QDate visit;
    double fee = 0, paid = 0;
    QByteArray picture; // a bare BMP, or empty
};

// Every customer draws its random numbers in the same order, so changing or reordering one draw
// changes every later row. Because tableFolder compares only row counts, tables kept in a --dir
// folder would then be reused with the old data.
template <typename Each> void generateCustomers(qint64 count, Each&& each) {
    const QStringList first = texts(kFirstNames), last = texts(kSurnames),
                      streets = texts(kStreets), towns = texts(kTowns), notes = texts(kNotes);
    Rng rng;
    auto phone = [&rng] {
        return QString::asprintf("05%02d %03d %02d %02d", int(rng.below(60)), int(rng.below(1000)),
                                 int(rng.below(100)), int(rng.below(100)));
    };
    auto address = [&] {
        return QStringLiteral("%1 No: %2 %3")
            .arg(rng.pick(streets))
            .arg(rng.below(150) + 1)
            .arg(rng.pick(towns));
    };
    for (qint64 i = 0; i < count; ++i) {
        Customer c;
        // The name is one first name, plus a second first name 15 times in 100, plus a surname.
        // Ten in 100 names are then upper-cased the Turkish way.
        c.name = rng.pick(first);
        if (rng.chance(15))
            c.name += QLatin1Char(' ') + rng.pick(first);
        c.name += QLatin1Char(' ') + rng.pick(last);
        if (rng.chance(10))
            c.name = upperTurkish(c.name);
        // Birth years run from 1940 to 2010, with a day 0 to 364 after 1 January, kept as
        // dd.MM.yyyy text; 29 February occurs only in leap years.
        const int year = 1940 + int(rng.below(71));
        c.dogumGunu = QDate(year, 1, 1)
                          .addDays(qint64(rng.below(365)))
                          .toString(QStringLiteral("dd.MM.yyyy"));
        // Visits fall on one of the 3,650 days starting 1 January 2015.
        c.visit = QDate(2015, 1, 1).addDays(qint64(rng.below(3650)));
        // Fees run from 50 to 5,000 in steps of 50. The amount paid is a multiple of 50 from 0 up
        // to the fee: a fee of 150 gives fee / 50 = 3, so paid is one of 0, 50, 100 or 150.
        c.fee = double(rng.below(100) + 1) * 50;
        c.paid = double(rng.below(quint64(c.fee / 50) + 1)) * 50;
        c.adres = address();
        c.isAdres = rng.chance(30) ? address() : QString();
        c.tel1 = phone();
        c.tel2 = rng.chance(40) ? phone() : QString();
        c.detay = rng.chance(30) ? rng.pick(notes) : QString();
        c.not1 = rng.chance(10) ? rng.pick(notes) : QString();
        // Customers 50, 150, 250 and so on get a picture, one in every hundred, so 10,000
        // customers carry 100 pictures.
        if (i % 100 == 50)
            c.picture = bitmap(quint64(i));
        each(c);
    }
}

// Fills a new table file under a temporary name, so an interrupted run leaves no table behind.
void generateTable(const QString& path, qint64 count) {
    // A .part file left by an interrupted run is removed before the table is created anew.
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    ravik::SqliteStore::createFile(part, ravik::customerTableDef());
    {
        Db db = openDb(part, SQLITE_OPEN_READWRITE);
        sqlite3* d = db.get();
        // With sync and journal off the bulk insert runs faster. An interrupted run only loses the
        // .part file, which the next run deletes.
        sqlCheck(d, sqlite3_exec(d, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr), "pragma");
        sqlCheck(d, sqlite3_exec(d, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr),
                 "pragma");
        // All rows go into one transaction rather than being committed one by one.
        sqlCheck(d, sqlite3_exec(d, "BEGIN", nullptr, nullptr, nullptr), "BEGIN");
        const char* sql = "INSERT INTO Veri (Isim, Adres, IsAdres, Tel1, Tel2, DogumGunu, "
                          "IslemTarihi, Detay, Ucret, Alinan, Not1, Resim) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)";
        sqlite3_stmt* raw = nullptr;
        sqlCheck(d, sqlite3_prepare_v2(d, sql, -1, &raw, nullptr), "prepare");
        Stmt st(raw, &sqlite3_finalize);
        generateCustomers(count, [&](const Customer& c) {
            sqlite3_stmt* s = st.get();
            // Resetting before binding lets one prepared statement serve every row; slots 1 to 12
            // are all bound again each time, so nothing carries over from the previous row.
            sqlite3_reset(s);
            bindText(s, 1, c.name);
            bindText(s, 2, c.adres);
            bindText(s, 3, c.isAdres);
            bindText(s, 4, c.tel1);
            bindText(s, 5, c.tel2);
            bindText(s, 6, c.dogumGunu);
            bindText(s, 7, c.visit.toString(Qt::ISODate));
            bindText(s, 8, c.detay);
            sqlite3_bind_double(s, 9, c.fee);
            sqlite3_bind_double(s, 10, c.paid);
            bindText(s, 11, c.not1);
            if (!c.picture.isEmpty())
                sqlite3_bind_blob(s, 12, c.picture.constData(), int(c.picture.size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(s, 12);
            sqlCheck(d, sqlite3_step(s), "INSERT");
        });
        // Finalizes the statement before COMMIT, so no statement is left open on the connection.
        st.reset();
        sqlCheck(d, sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr), "COMMIT");
    }
    // The closing brace above has closed the connection, so the complete file is renamed and only
    // then flushed.
    if (!QFile::rename(part, path))
        throw Error(QStringLiteral("Cannot rename %1 to %2").arg(part, path));
    flushToDisk(path);
}

// The old program's Veri.db, Veri.MB and Ayar.db with the same customers, in code page 1254;
// pictures carry the 8-byte graphic header as the old picture box wrote them.
void generateParadox(const QString& folder, qint64 count) {
    // The tables are built in a .part folder and renamed at the end, as generateTable does for a
    // single file.
    const QString part = folder + QStringLiteral(".part");
    QDir(part).removeRecursively();
    if (!QDir().mkpath(part))
        throw Error(QStringLiteral("Cannot create folder %1").arg(part));
    {
        // 8 KB blocks: 4 records each, so 100,000 need 25,000 of at most 65,535 blocks.
        ParadoxWriter veri(part + QStringLiteral("/Veri.db"), ParadoxWriter::customerFields(), 1254,
                           8);
        // Ids start at 1, and the last one is passed to finish as the auto-increment value.
        qint64 id = 0;
        generateCustomers(count, [&](const Customer& c) {
            // Empty texts become null, so their fields stay blank in the record and nothing goes
            // to the .MB.
            auto text = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
            const QVariant none;
            // One value per field of customerFields, in its order: Id, name, the two addresses,
            // two telephones, birthday, visit, Detay, fee, paid and Not1. Not2 to Not5 are empty,
            // then come the picture and an empty Bag1.
            veri.add({QVariant(++id), c.name, text(c.adres), text(c.isAdres), c.tel1, text(c.tel2),
                      c.dogumGunu, c.visit, text(c.detay), c.fee, c.paid, text(c.not1), none, none,
                      none, none,
                      c.picture.isEmpty() ? none : QVariant(ravik::withGraphicHeader(c.picture)),
                      none});
        });
        // finish writes the header and closes both files before Ayar.db is written and before the
        // flushes below open them again.
        veri.finish(quint32(id));
        ParadoxWriter ayar(part + QStringLiteral("/Ayar.db"), ParadoxWriter::settingsFields());
        // Writes one settings record with Gun 3 and Aktif true, leaving the other fields empty.
        ayar.add({QVariant(3.0), QVariant(), QVariant(), QVariant(true), QVariant()});
        ayar.finish();
    }
    // Veri.db's companion is Veri.mb, the lower-case name the writer chooses for a ".db" suffix.
    for (const QString& name : {u"Veri.db"_s, u"Veri.mb"_s, u"Ayar.db"_s})
        flushToDisk(part + u'/' + name);
    if (!QDir().rename(part, folder))
        throw Error(QStringLiteral("Cannot rename %1 to %2").arg(part, folder));
}

// Counts rows over a read-only connection; tableFolder uses this to decide whether a kept table
// has the wanted size.
qint64 rowCount(const QString& path) {
    Db db = openDb(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* raw = nullptr;
    sqlCheck(db.get(), sqlite3_prepare_v2(db.get(), "SELECT count(*) FROM Veri", -1, &raw, nullptr),
             "count");
    Stmt st(raw, &sqlite3_finalize);
    sqlCheck(db.get(), sqlite3_step(raw), "count");
    return sqlite3_column_int64(raw, 0);
}

// Progress and elapsed seconds go to stderr, so stdout carries only the figures.
void generateTimed(const QString& what, qint64 count, const QString& where,
                   const std::function<void()>& make) {
    std::fprintf(stderr, "generating %lld %s in %s ...\n", count, qPrintable(what),
                 qPrintable(where));
    QElapsedTimer clock;
    clock.start();
    make();
    std::fprintf(stderr, "  done in %.1f s\n", msSince(clock) / 1000);
}

// The folder holding the table of `count` records, made unless a complete one is there.
QString tableFolder(const QString& root, qint64 count) {
    // Tables are kept per size under root, such as root/100000.
    const QString folder = QDir(root).filePath(QString::number(count));
    const QString path = QDir(folder).filePath(ravik::customerTableDef().fileName);
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Cannot create folder %1").arg(folder));
    if (QFileInfo::exists(path)) {
        // A table of any other size is deleted and rebuilt, and generateTable writes the new one
        // under a .part name first.
        if (rowCount(path) == count) {
            std::fprintf(stderr, "reusing %s\n", qPrintable(path));
            return folder;
        }
        std::fprintf(stderr, "%s holds another size; making it again\n", qPrintable(path));
        QFile::remove(path);
    }
    generateTimed(u"records"_s, count, path, [&] { generateTable(path, count); });
    return folder;
}

// The folder holding the Paradox tables of `count` customers, made unless they are there.
QString paradoxFolder(const QString& root, qint64 count) {
    // The folder is named like root/paradox-25000. A complete one is recognised by the record
    // count in Veri.db's header, and any other is removed whole.
    const QString folder = QDir(root).filePath(u"paradox-"_s + QString::number(count));
    if (QFileInfo::exists(folder + u"/Veri.db"_s)) {
        if (ravik::paradox::Table(folder + u"/Veri.db"_s).info().records == count) {
            std::fprintf(stderr, "reusing %s\n", qPrintable(folder));
            return folder;
        }
        QDir(folder).removeRecursively();
    }
    generateTimed(u"Paradox records"_s, count, folder, [&] { generateParadox(folder, count); });
    return folder;
}

// Both ways then start from a warm page cache.
void readThrough(const QString& path) {
    // Reads in 1 MiB pieces and discards the data; only the cache filling matters.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read %1").arg(path));
    while (!f.read(1 << 20).isEmpty()) {
    }
}

// --- the two ways, each run in a child process ----------------------------------------------

// What each way does for the four timed steps.
struct Way {
    std::function<void()> open;
    // Shows the records whose name begins with `text` (all of them for an empty text); returns
    // how many match.
    std::function<int(const QString& text)> key;
    // Reads DogumGunu of every record; returns the records and the characters read.
    std::function<std::pair<qint64, qint64>()> walk;
    // Changes Tel1 of the first record and saves it, the `k`th time.
    std::function<void(int k)> post;
};

// Runs open, the name keystrokes, the walk and the posts in that order, each timed on its own. The
// peak is read last, so it covers all of them.
Figures measure(const Way& way) {
    Figures f;
    QElapsedTimer clock;
    clock.start();
    way.open();
    f[u"open"_s] = QString::number(msSince(clock));

    // One keystroke for each letter typed, then for each one deleted back to an empty box.
    std::vector<double> keys;
    QStringList counts;
    // Each three-letter prefix is typed letter by letter and then deleted back to empty. That is 3
    // + 3 keystrokes per prefix, or 72 for the 12 prefixes.
    for (const QString& prefix : kPrefixes) {
        for (int n = 1; n <= prefix.size(); ++n) {
            clock.start();
            const int matched = way.key(prefix.left(n));
            keys.push_back(msSince(clock));
            // Only the count after the whole prefix is kept, and printSize compares these counts
            // between the two ways.
            if (n == prefix.size())
                counts.append(QString::number(matched));
        }
        // Deleting goes down to n = 0, the empty text, which shows the whole table again before
        // the next prefix.
        for (qsizetype n = prefix.size() - 1; n >= 0; --n) {
            clock.start();
            way.key(prefix.left(n));
            keys.push_back(msSince(clock));
        }
    }
    f[u"key"_s] = QString::number(median(keys));
    // keys is never empty here, since kPrefixes holds twelve prefixes.
    f[u"keymax"_s] = QString::number(*std::max_element(keys.begin(), keys.end()));
    f[u"keys"_s] = QString::number(keys.size());
    f[u"counts"_s] = counts.join(QLatin1Char(','));

    clock.start();
    const auto [walked, chars] = way.walk();
    f[u"walk"_s] = QString::number(msSince(clock));
    f[u"walked"_s] = QString::number(walked);
    f[u"chars"_s] = QString::number(chars);

    std::vector<double> posts;
    for (int k = 1; k <= kPosts; ++k) {
        clock.start();
        way.post(k);
        posts.push_back(msSince(clock));
    }
    f[u"post"_s] = QString::number(median(posts));
    f[u"peak"_s] = QString::number(peakKb());
    return f;
}

// The numbers typed digit by digit and deleted back: the median of the keystrokes that search
// telephones (three digits or more), and the matches of each whole number.
void measureNumbers(Figures& f, const std::function<int(const QString&)>& key) {
    std::vector<double> keys;
    QStringList counts;
    QElapsedTimer clock;
    // Every keystroke is made and timed, but only texts with at least three digits are counted.
    // For "0532 41" those are "053" through the whole number while typing (5) and "0532 4" back to
    // "053" while deleting (4), 9 of its 14 keystrokes.
    const auto type = [&](const QString& text) {
        clock.start();
        const int matched = key(text);
        const double ms = msSince(clock);
        if (std::count_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) >= 3)
            keys.push_back(ms);
        return matched;
    };
    for (const QString& number : kNumbers) {
        for (qsizetype n = 1; n <= number.size(); ++n) {
            const int matched = type(number.left(n));
            if (n == number.size())
                counts.append(QString::number(matched));
        }
        for (qsizetype n = number.size() - 1; n >= 0; --n)
            type(number.left(n));
    }
    // keys cannot be empty, since every entry in kNumbers has at least three digits.
    f[u"telkey"_s] = QString::number(median(keys));
    f[u"telkeymax"_s] = QString::number(*std::max_element(keys.begin(), keys.end()));
    f[u"telkeys"_s] = QString::number(keys.size());
    f[u"telcounts"_s] = counts.join(QLatin1Char(','));
}

// The one Dataset stays open through all the timed steps, so each step starts from where the
// previous one left the table.
Figures measureOurs(const QString& folder) {
    ravik::Dataset t(ravik::customerTableDef());
    t.setCalcFields(ravik::applyBalanceRule);
    t.setDirectory(folder);
    // An empty text switches the filter off rather than filtering on an empty pattern; otherwise
    // the typed text with * added becomes an Isim filter. recordCount gives the number of matches.
    const auto key = [&t](const QString& text) {
        if (text.isEmpty()) {
            t.setFiltered(false);
        } else {
            t.setFilterText(u"[Isim]="_s + ravik::quotedStr(text + QLatin1Char('*')));
            t.setFiltered(true);
        }
        return t.recordCount();
    };
    Figures f = measure({
        [&t] { t.open(); },
        key,
        [&t] {
            // Walks from the first record to eof over the unfiltered table, because the last
            // keystroke measured deleted back to an empty text.
            qint64 records = 0, chars = 0;
            t.first();
            while (!t.eof()) {
                chars += t.fieldByName(u"DogumGunu"_s)->asString().size();
                ++records;
                t.next();
            }
            return std::pair{records, chars};
        },
        [&t](int k) {
            // Always edits the first record, so each post rewrites the field the previous post
            // wrote. tel(k) differs every time, so every post changes the value.
            t.first();
            t.edit();
            t.fieldByName(u"Tel1"_s)->setAsString(tel(k));
            t.post();
        },
    });
    // What a key in the list and an activation add: the look at whether another program
    // changed the file, which finds nothing here; and an arrow key's move with it.
    std::vector<double> checks, moves;
    QElapsedTimer clock;
    // Makes sure the checks and moves below run over the whole table.
    t.setFiltered(false);
    for (int k = 0; k < 1000; ++k) {
        clock.start();
        t.refresh();
        checks.push_back(msSince(clock));
    }
    // Each iteration refreshes, calls moveTo(k) and reads Isim, and the time covers all three.
    for (int k = 1; k <= 1000; ++k) {
        clock.start();
        t.refresh();
        t.moveTo(k);
        (void)t.fieldByName(u"Isim"_s)->asString();
        moves.push_back(msSince(clock));
    }
    f[u"check"_s] = QString::number(median(checks));
    f[u"move"_s] = QString::number(median(moves));
    f[u"telbytes"_s] = QString::number(t.phoneIndexBytes());
    // The telephone keystrokes reuse the same key function and run after the unfiltered
    // measurements.
    measureNumbers(f, key);
    return f;
}

// Opening alone, as the main window does it, and what the view then holds.
Figures measureOpen(const QString& folder) {
    // Unlike measureOurs, this sets no calculated fields; only open is timed, and the peak, view
    // size and count are read after the timed span.
    ravik::Dataset t(ravik::customerTableDef());
    t.setDirectory(folder);
    QElapsedTimer clock;
    clock.start();
    t.open();
    Figures f;
    f[u"open"_s] = QString::number(msSince(clock));
    f[u"peak"_s] = QString::number(peakKb());
    f[u"view"_s] = QString::number(t.viewBytes());
    f[u"records"_s] = QString::number(t.recordCount());
    return f;
}

// The least any program reading the table spends on what the list shows: sqlite3 itself reading
// every id and name, the way its planner picks.
Figures measureBaseline(const QString& folder) {
    // The time includes opening the connection and preparing the statement as well as stepping
    // through every row.
    const auto timed = [&folder](const char* sql) {
        QElapsedTimer clock;
        clock.start();
        Db db =
            openDb(QDir(folder).filePath(ravik::customerTableDef().fileName), SQLITE_OPEN_READONLY);
        sqlite3_stmt* raw = nullptr;
        sqlCheck(db.get(), sqlite3_prepare_v2(db.get(), sql, -1, &raw, nullptr), "prepare");
        Stmt st(raw, &sqlite3_finalize);
        qint64 bytes = 0;
        int rc;
        // Column 0 is read as an integer and every other column is converted to text, so each
        // value is actually produced.
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            (void)sqlite3_column_int64(raw, 0);
            for (int c = 1; c < sqlite3_column_count(raw); ++c) {
                (void)sqlite3_column_text(raw, c);
                bytes += sqlite3_column_bytes(raw, c);
            }
        }
        // Only SQLITE_DONE ends the loop cleanly; any other code throws.
        sqlCheck(db.get(), rc == SQLITE_DONE ? SQLITE_OK : rc, "SELECT");
        return msSince(clock);
    };
    Figures f;
    f[u"baseline"_s] = QString::number(timed("SELECT rowid, Isim FROM Veri"));
    // What the view needs besides: the telephones and the birthday.
    f[u"listed"_s] = QString::number(
        timed("SELECT rowid, Isim, Tel1, Tel2, DogumGunu FROM Veri ORDER BY rowid"));
    return f;
}

Figures measureStock(const QString& folder) {
    // A named connection, so it does not become the default one.
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bench"_s);
    db.setDatabaseName(QDir(folder).filePath(ravik::customerTableDef().fileName));
    QSqlTableModel model(nullptr, db);
    QString telSeen;
    Figures f = measure({
        [&] {
            if (!db.open())
                throw Error(u"Cannot open the table: "_s + db.lastError().text());
            // With OnManualSubmit, setData changes only the model's cache until submitAll writes
            // it.
            model.setEditStrategy(QSqlTableModel::OnManualSubmit);
            model.setTable(u"Veri"_s);
            if (!model.select())
                throw Error(u"select() failed: "_s + model.lastError().text());
        },
        [&model](const QString& text) {
            QString like = text;
            // Doubling single quotes keeps a quote in the text inside the SQL literal, and the
            // trailing % makes LIKE match prefixes.
            like.replace(QLatin1Char('\''), u"''"_s);
            // setFilter selects again by itself once the model is populated.
            model.setFilter(text.isEmpty() ? QString() : u"Isim LIKE '"_s + like + u"%'"_s);
            // select() is called only when setFilter left no active query.
            if (!model.query().isActive() && !model.select())
                throw Error(u"select() failed: "_s + model.lastError().text());
            // An empty box shows the whole table: a view fetches it lazily, batch by batch.
            while (!text.isEmpty() && model.canFetchMore())
                model.fetchMore();
            return model.rowCount();
        },
        [&db] {
            // A forward-only query over all columns, reading DogumGunu by the index found in the
            // result's record.
            qint64 records = 0, chars = 0;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.exec(u"SELECT * FROM Veri"_s))
                throw Error(u"SELECT failed: "_s + q.lastError().text());
            const int born = q.record().indexOf(u"DogumGunu"_s);
            while (q.next()) {
                chars += q.value(born).toString().size();
                ++records;
            }
            return std::pair{records, chars};
        },
        [&](int k) {
            // Read before the first stock post, so it holds what the ours child's last post left;
            // printSize checks it against tel(kPosts).
            if (k == 1)
                telSeen = model.record(0).value(u"Tel1"_s).toString();
            // Other numbers than ours, so the next run sees whose post came last.
            model.setData(model.index(0, model.fieldIndex(u"Tel1"_s)), tel(10 + k));
            if (!model.submitAll())
                throw Error(u"submitAll() failed: "_s + model.lastError().text());
        },
    });
    f[u"tel"_s] = telSeen;
    return f;
}

// The birthday scan of the main window on 29 February, the rarest birthday of the generated
// table: reminders are counted, not shown, so the figure is the walk and the matches' reads.
// The import of the Paradox tables in `folder` into a fresh folder beside it, as
// `ravikpro-tables import` runs it.
Figures measureImport(const QString& folder) {
    // The import target sits beside the Paradox folder and is removed before and after, so every
    // run imports into an empty folder and leaves nothing behind.
    const QString target = folder + QStringLiteral(".imported");
    QDir(target).removeRecursively();
    QElapsedTimer clock;
    // Only importParadoxTables is timed; the removals fall outside the span.
    clock.start();
    const ravik::ImportSummary s = ravik::importParadoxTables(folder, target);
    const double ms = msSince(clock);
    Figures f;
    f[u"import"_s] = QString::number(ms);
    f[u"peak"_s] = QString::number(peakKb());
    f[u"customers"_s] = QString::number(s.customers);
    f[u"pictures"_s] = QString::number(s.pictures);
    f[u"read"_s] = QString::number(s.bytesRead);
    QDir(target).removeRecursively();
    return f;
}

Figures measureScan(const QString& folder) {
    const QString settings = QDir(folder).filePath(ravik::settingsTableDef().fileName);
    // Creates the settings table with one record (Gun 1, Aktif true) only when it is missing;
    // later runs reuse it.
    if (!QFileInfo::exists(settings)) {
        ravik::SqliteStore::createFile(settings, ravik::settingsTableDef());
        ravik::Dataset t(ravik::settingsTableDef());
        t.setDirectory(folder);
        t.open();
        t.append();
        t.fieldByName(u"Gun"_s)->setAsFloat(1);
        t.fieldByName(u"Aktif"_s)->setAsBoolean(true);
        t.post();
    }
    // Fixes the date the scan works from, so every run finds the same birthdays.
    ravik::Clock::setToday(QDate(2028, 2, 28));
    ravik::MainWindow mainWindow(folder);
    ravik::ReminderWindow reminder(&mainWindow);
    int reminders = 0;
    // Counts each dialog instead of showing it and returns 0 at once, so the scan never waits for
    // input.
    ravik::Prompts::instance().modalRunner = [&reminders](QDialog*) {
        ++reminders;
        return 0;
    };
    QElapsedTimer clock;
    clock.start();
    mainWindow.runBirthdayScan();
    Figures f;
    f[u"scan"_s] = QString::number(msSince(clock));
    f[u"reminders"_s] = QString::number(reminders);
    // printSize expects the customers' current record after the scan to be the last one, equal to
    // the table size.
    f[u"last"_s] = QString::number(mainWindow.customers()->recNo());
    return f;
}

// Opening the coming birthdays window (30 days) over the whole table, shown off screen.
Figures measureComing(const QString& folder) {
    // The window reads its number of days from the program's settings: not the user's.
    QTemporaryDir config;
    // Points user-scope INI settings at an empty temporary folder, so the window reads default
    // values and not saved ones.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    ravik::Clock::setToday(QDate(2028, 2, 28));
    ravik::MainWindow mainWindow(folder);
    ravik::ComingBirthdaysWindow list(&mainWindow);
    // Dialogs return 0 at once, so nothing waits for input.
    ravik::Prompts::instance().modalRunner = [](QDialog*) { return 0; };
    QElapsedTimer clock;
    clock.start();
    mainWindow.showComingBirthdays();
    Figures f;
    f[u"coming"_s] = QString::number(msSince(clock));
    f[u"listed"_s] = QString::number(list.entries().size());
    f[u"unreadable"_s] = QString::number(list.unreadable());
    return f;
}

// Opening the list of balances over the whole table, shown off screen.
Figures measureDebts(const QString& folder) {
    ravik::MainWindow mainWindow(folder);
    ravik::DebtorsWindow list(&mainWindow);
    ravik::Prompts::instance().modalRunner = [](QDialog*) { return 0; };
    QElapsedTimer clock;
    clock.start();
    mainWindow.showDebtors();
    Figures f;
    f[u"debts"_s] = QString::number(msSince(clock));
    f[u"listed"_s] = QString::number(list.entries().size());
    f[u"unreadable"_s] = QString::number(list.totals().unreadable);
    return f;
}

// --- the parent: runs the children and prints the figures ----------------------------------

Figures runChild(const QString& way, const QString& folder) {
    // Starts this same executable with --child and the way, so each measurement gets a fresh
    // process and its own VmHWM.
    QProcess p;
    // The child's stderr passes straight through, while its stdout is kept for parsing.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {u"--child"_s, way, u"--table"_s, folder});
    // -1 means waiting with no timeout.
    if (!p.waitForFinished(-1))
        throw Error(QStringLiteral("The %1 measurement did not run: %2").arg(way, p.errorString()));
    // A crashed child is reported with exit code -1.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw Error(QStringLiteral("The %1 measurement failed (exit code %2)")
                        .arg(way)
                        .arg(p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1));
    Figures f;
    // Each "key=value" line becomes one figure. Only the first = splits, so a value may contain
    // more; lines with no = or starting with one are skipped.
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            f[QString::fromUtf8(line.left(eq))] = QString::fromUtf8(line.mid(eq + 1));
    }
    return f;
}

// A missing or non-numeric figure reads as 0.
double num(const Figures& f, const QString& key) {
    return f.value(key).toDouble();
}

// Inserts a comma every three digits from the right: "1234567" gets one at index 4 and one at
// index 1, giving "1,234,567".
QString grouped(qint64 n) {
    QString s = QString::number(n);
    for (qsizetype i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, QLatin1Char(','));
    return s;
}

struct Target {
    QString what;
    double value, limit;
    QString unit;
    bool below; // met when value < limit, else when value >= limit
};

// The list index of the table at `path`: added when the table has none, as 'ravikpro-tables
// index' does, and timed; and its size, when SQLite can tell.
struct IndexFacts {
    // -1 means the index was already there and not added, or that its size could not be read.
    double addedMs = -1;
    qint64 bytes = -1;
};

// The store is closed at the end of its block, before the read-only connection below opens the
// same file.
IndexFacts ensureListIndex(const QString& path) {
    IndexFacts facts;
    {
        ravik::SqliteStore store(ravik::customerTableDef());
        store.open(path);
        if (!store.hasListIndex()) {
            std::fprintf(stderr, "adding the list index to %s ...\n", qPrintable(path));
            QElapsedTimer clock;
            clock.start();
            store.addListIndex();
            facts.addedMs = msSince(clock);
        }
    }
    Db db = openDb(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* raw = nullptr;
    // dbstat is a virtual table that SQLite may be built without. In that case prepare fails and
    // bytes stays -1 rather than throwing.
    if (sqlite3_prepare_v2(db.get(), "SELECT sum(pgsize) FROM dbstat WHERE name = 'Veri_list'", -1,
                           &raw, nullptr) == SQLITE_OK) {
        Stmt st(raw, &sqlite3_finalize);
        if (sqlite3_step(raw) == SQLITE_ROW)
            facts.bytes = sqlite3_column_int64(raw, 0);
    }
    return facts;
}

// The run whose `key` is the median of `runs` runs of a measurement.
Figures medianRun(const QString& way, const QString& folder, const QString& key, int runs) {
    // Returns the whole Figures of the median run, so every figure in it comes from that same run;
    // with runs = 3 it is the middle one after sorting.
    QList<Figures> all;
    for (int k = 0; k < runs; ++k)
        all.append(runChild(way, folder));
    std::sort(all.begin(), all.end(),
              [&key](const Figures& a, const Figures& b) { return num(a, key) < num(b, key); });
    return all[runs / 2];
}

// Every measurement of one table.
struct Measured {
    Figures ours, stock, scan, coming, debts, open, plain, baseline;
    IndexFacts index;
};

void printSize(qint64 size, const QString& path, const Measured& m) {
    const Figures &ours = m.ours, &stock = m.stock, &scan = m.scan, &coming = m.coming,
                  &debts = m.debts;
    // The file size gives the MB shown in the heading and the index's share of the file.
    const double fileBytes = double(QFileInfo(path).size());
    std::printf("\n### %s records (Veri.db %.0f MB)\n\n", qPrintable(grouped(size)),
                fileBytes / (1 << 20));
    std::printf("| measure | ours | stock Qt | stock/ours |\n|---|---:|---:|---:|\n");
    const struct {
        const char* label;
        QString key;
        const char* unit;
        double scale;
    } rows[] = {
        {"open", u"open"_s, "ms", 1},
        {"filter keystroke, median", u"key"_s, "ms", 1},
        {"full walk reading DogumGunu", u"walk"_s, "ms", 1},
        {"post one changed record, median", u"post"_s, "ms", 1},
        {"peak memory (VmHWM)", u"peak"_s, "MB", 1.0 / 1024},
    };
    for (const auto& r : rows) {
        // Peak figures are in kB, so the 1/1024 scale turns them into MB; the ratio is 0 when
        // ours' figure is not positive.
        const double a = num(ours, r.key) * r.scale, b = num(stock, r.key) * r.scale;
        std::printf("| %s | %.2f %s | %.2f %s | %.2f |\n", r.label, a, r.unit, b, r.unit,
                    a > 0 ? b / a : 0.0);
    }
    std::printf("| open alone, median of %d runs | %.2f ms | | |\n", kRuns, num(m.open, u"open"_s));
    std::printf("| open without the list index (a table made before it) | %.2f ms | | |\n",
                num(m.plain, u"open"_s));
    std::printf("| sqlite3 reading every id and name, median of %d runs | %.2f ms | | |\n", kRuns,
                num(m.baseline, u"baseline"_s));
    std::printf("| sqlite3 reading every id, name, telephone and birthday (what the view keeps) | "
                "%.2f ms | | |\n",
                num(m.baseline, u"listed"_s));
    std::printf("| open / that sqlite3 read of ids and names | %.2f | | |\n",
                num(m.open, u"open"_s) / num(m.baseline, u"baseline"_s));
    std::printf("| peak memory of open alone; the view's own, per customer | %.1f MB; %.1f bytes "
                "| | |\n",
                num(m.open, u"peak"_s) / 1024, num(m.open, u"view"_s) / double(size));
    if (m.index.bytes >= 0)
        std::printf("| list index: size, share of the file | %.1f MB, %.1f %% | | |\n",
                    double(m.index.bytes) / (1 << 20), 100.0 * double(m.index.bytes) / fileBytes);
    if (m.index.addedMs >= 0)
        std::printf("| adding the list index to this table (once) | %.2f s | | |\n",
                    m.index.addedMs / 1000);
    std::printf("| look for other programs' changes, median | %.4f ms | | |\n",
                num(ours, u"check"_s));
    std::printf("| arrow-key move with that look, median | %.4f ms | | |\n", num(ours, u"move"_s));
    std::printf("| birthday scan, reminders counted (%s), median of %d runs | %.2f ms | | |\n",
                qPrintable(scan.value(u"reminders"_s)), kRuns, num(scan, u"scan"_s));
    std::printf("| telephone keystroke, median (%s keystrokes) | %.2f ms | | |\n",
                qPrintable(ours.value(u"telkeys"_s)), num(ours, u"telkey"_s));
    std::printf("| slowest keystroke: name, telephone | %.2f ms, %.2f ms | | |\n",
                num(ours, u"keymax"_s), num(ours, u"telkeymax"_s));
    std::printf("| memory held for the telephones' digits | %.1f MB | | |\n",
                num(ours, u"telbytes"_s) / (1 << 20));
    std::printf("| coming birthdays window, 30 days (%s listed, %s unreadable) | %.2f ms | | |\n",
                qPrintable(coming.value(u"listed"_s)), qPrintable(coming.value(u"unreadable"_s)),
                num(coming, u"coming"_s));
    std::printf("| Alacaklar window (%s listed, %s unreadable) | %.2f ms | | |\n",
                qPrintable(debts.value(u"listed"_s)), qPrintable(debts.value(u"unreadable"_s)),
                num(debts, u"debts"_s));
    std::printf("\nMatches of the whole numbers (%s): %s.\n", qPrintable(kNumbers.join(u", "_s)),
                qPrintable(ours.value(u"telcounts"_s)));
    // The scan should leave the current record on the last customer, and any other record number
    // is reported.
    if (scan.value(u"last"_s) != QString::number(size))
        std::printf("FAULT: the scan ended on record %s, not on the last\n",
                    qPrintable(scan.value(u"last"_s)));
    const QStringList oc = ours.value(u"counts"_s).split(QLatin1Char(','));
    const QStringList sc = stock.value(u"counts"_s).split(QLatin1Char(','));
    QStringList mismatched;
    // Only prefixes that sameForLike accepts are compared, since stock SQLite's LIKE folds case
    // for ASCII letters only and the two ways can differ on the others.
    for (qsizetype i = 0; i < kPrefixes.size(); ++i)
        if (sameForLike(kPrefixes[i]) && oc.value(i) != sc.value(i))
            mismatched.append(QStringLiteral("%1: ours %2, stock %3")
                                  .arg(kPrefixes[i], oc.value(i), sc.value(i)));
    std::printf("\n%s keystrokes each way. Matches after three letters (%s): ours %s; stock %s.\n",
                qPrintable(ours.value(u"keys"_s)), qPrintable(kPrefixes.join(u", "_s)),
                qPrintable(oc.join(u" "_s)), qPrintable(sc.join(u" "_s)));
    if (!mismatched.isEmpty())
        std::printf("FAULT: counts differ where they must agree: %s\n",
                    qPrintable(mismatched.join(u"; "_s)));
    // Both walks must read every record and the same number of birthday characters.
    if (ours.value(u"walked"_s) != QString::number(size) ||
        stock.value(u"walked"_s) != QString::number(size) ||
        ours.value(u"chars"_s) != stock.value(u"chars"_s))
        std::printf("FAULT: the walks differ: ours %s records / %s characters, stock %s / %s\n",
                    qPrintable(ours.value(u"walked"_s)), qPrintable(ours.value(u"chars"_s)),
                    qPrintable(stock.value(u"walked"_s)), qPrintable(stock.value(u"chars"_s)));
    // Stock's Tel1 read must match ours' last post, which shows that stock Qt sees what ours
    // wrote.
    if (stock.value(u"tel"_s) != tel(kPosts))
        std::printf("FAULT: stock Qt read Tel1 '%s' after our last post wrote '%s'\n",
                    qPrintable(stock.value(u"tel"_s)), qPrintable(tel(kPosts)));
}

// For each size it makes or reuses the Paradox tables, warms the cache, runs one import child, and
// prints and flushes its row at once.
int runImport(const QList<qint64>& sizes, const QString& root) {
    std::printf("| customers | pictures | Paradox files | import | peak memory |\n"
                "|---:|---:|---:|---:|---:|\n");
    for (qint64 size : sizes) {
        const QString folder = paradoxFolder(root, size);
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            readThrough(QDir(folder).filePath(name));
        std::fprintf(stderr, "importing %lld customers ...\n", size);
        const Figures f = runChild(u"import"_s, folder);
        // A short import is reported, but its row is still printed.
        if (qint64(num(f, u"customers"_s)) != size)
            std::printf("FAULT: %lld customers imported of %lld\n", qint64(num(f, u"customers"_s)),
                        size);
        std::printf("| %s | %s | %.0f MB | %.2f s | %.0f MB |\n", qPrintable(grouped(size)),
                    qPrintable(grouped(qint64(num(f, u"pictures"_s)))), num(f, u"read"_s) / 1048576,
                    num(f, u"import"_s) / 1000, num(f, u"peak"_s) / 1024);
        std::fflush(stdout);
    }
    return 0;
}

// The same table on a PostgreSQL server, in a folder of its own whose Sunucu.conf names it:
// copied there by ravikpro-tables the first time (timed), then opened, searched, walked and
// posted to as the files were.
void measureServer(qint64 size, const QString& root, const QString& connection,
                   const Measured& files, QList<Target>& targets) {
    // The server folder sits beside the files' folder, as in root/100000-server.
    const QString folder = QDir(root).filePath(QString::number(size) + u"-server"_s);
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Cannot create folder %1").arg(folder));
    QFile link(QDir(folder).filePath(ravik::kServerFile));
    // Written with owner-only permissions, since it holds the connection string.
    if (!link.open(QIODevice::WriteOnly | QIODevice::Truncate,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        link.write(connection.toUtf8()) < 0)
        throw Error(QStringLiteral("Cannot write %1").arg(link.fileName()));
    link.close();
    double copied = -1;
    // The table is copied, and the copy timed, only when the server lacks it; otherwise copied
    // stays -1 and its row is left out.
    if (!ravik::PgStore::hasTable(connection, ravik::customerTableDef())) {
        std::fprintf(stderr, "copying %lld records to the server ...\n", size);
        QElapsedTimer clock;
        clock.start();
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        // Copies from the files' folder for this size, which runParent made before calling here.
        p.start(QCoreApplication::applicationDirPath() + u"/ravikpro-tables"_s,
                {u"copy"_s, QDir(root).filePath(QString::number(size)), folder});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            throw Error(u"The copy to the server failed"_s);
        copied = msSince(clock);
    }
    std::fprintf(stderr, "measuring %lld records on the server ...\n", size);
    const Figures ours = runChild(u"ours"_s, folder);
    const Figures open = medianRun(u"open"_s, folder, u"open"_s, kRuns);
    // The server must give the same name matches and walk every record, as the files did.
    if (ours.value(u"counts"_s) != files.ours.value(u"counts"_s) ||
        ours.value(u"walked"_s) != QString::number(size))
        std::printf("FAULT: the server's matches or walk differ from the files'\n");
    std::printf("\n### %s records on a PostgreSQL server, beside the files\n\n"
                "| measure | files | server | server/files |\n|---|---:|---:|---:|\n",
                qPrintable(grouped(size)));
    const struct {
        const char* label;
        // rows holds references to Figures that all live until this function returns.
        const Figures &a, &b;
        QString key;
        const char* unit;
        double scale;
    } rows[] = {
        {"open, median", files.open, open, u"open"_s, "ms", 1},
        {"filter keystroke, median", files.ours, ours, u"key"_s, "ms", 1},
        {"telephone keystroke, median", files.ours, ours, u"telkey"_s, "ms", 1},
        {"full walk reading DogumGunu", files.ours, ours, u"walk"_s, "ms", 1},
        {"post one changed record, median", files.ours, ours, u"post"_s, "ms", 1},
        {"peak memory (VmHWM)", files.ours, ours, u"peak"_s, "MB", 1.0 / 1024},
    };
    for (const auto& r : rows) {
        const double a = num(r.a, r.key) * r.scale, b = num(r.b, r.key) * r.scale;
        std::printf("| %s | %.2f %s | %.2f %s | %.2f |\n", r.label, a, r.unit, b, r.unit,
                    a > 0 ? b / a : 0.0);
    }
    if (copied >= 0)
        std::printf("| copying the table to the server (once) | | %.1f s | |\n", copied / 1000);
    const QString at = grouped(size) + u" records on the server: "_s;
    // The server's open may take at most twice the files' median open, and its median post at most
    // 5 ms.
    targets += {at + u"open over the files' open"_s,
                num(open, u"open"_s) / num(files.open, u"open"_s), 2, u"x"_s, true};
    targets += {at + u"post median"_s, num(ours, u"post"_s), 5, u"ms"_s, true};
}

int runParent(const QList<qint64>& sizes, const QString& root, const QString& server) {
    QList<Target> targets;
    std::printf("## Benchmark figures\n");
    for (qint64 size : sizes) {
        const QString folder = tableFolder(root, size);
        const QString path = QDir(folder).filePath(ravik::customerTableDef().fileName);
        Measured m;
        // The index is added before the cache is warmed, so readThrough reads the file in the form
        // it is measured in.
        m.index = ensureListIndex(path);
        readThrough(path);
        const auto step = [size](const char* what) {
            std::fprintf(stderr, "measuring %lld records: %s ...\n", size, what);
        };
        step("ours");
        m.ours = runChild(u"ours"_s, folder);
        step("opening");
        // Open and the baseline run three times and keep the median run; the other ways run once.
        m.open = medianRun(u"open"_s, folder, u"open"_s, kRuns);
        m.plain = runChild(u"open-plain"_s, folder);
        step("sqlite3 reading ids and names");
        m.baseline = medianRun(u"baseline"_s, folder, u"baseline"_s, kRuns);
        step("stock Qt");
        m.stock = runChild(u"stock"_s, folder);
        step("birthday scan");
        m.scan = medianRun(u"scan"_s, folder, u"scan"_s, kRuns);
        step("coming birthdays");
        m.coming = runChild(u"coming"_s, folder);
        step("Alacaklar");
        m.debts = runChild(u"debts"_s, folder);
        printSize(size, path, m);
        std::fflush(stdout);
        const QString at = grouped(size) + u" records: "_s;
        const double open = num(m.open, u"open"_s);
        const double peak = num(m.ours, u"peak"_s) / 1024;
        // Limits apply only to sizes 100,000, 1,000,000 and 10,000,000; other sizes print figures
        // only.
        if (size == 1000000) {
            targets += {at + u"open"_s, open, 500, u"ms"_s, true};
            targets += {at + u"open over the sqlite3 read"_s, open / num(m.baseline, u"baseline"_s),
                        1.5, u"x"_s, true};
            targets += {at + u"filter keystroke median"_s, num(m.ours, u"key"_s), 5, u"ms"_s, true};
            targets += {at + u"birthday scan"_s, num(m.scan, u"scan"_s), 300, u"ms"_s, true};
            targets += {at + u"post median"_s, num(m.ours, u"post"_s), 2, u"ms"_s, true};
            targets += {at + u"peak memory"_s, peak, 100, u"MB"_s, true};
            targets += {at + u"full walk"_s, num(m.ours, u"walk"_s), 1500, u"ms"_s, true};
            targets +=
                {at + u"telephone keystroke median"_s, num(m.ours, u"telkey"_s), 30, u"ms"_s, true};
            targets += {at + u"coming birthdays window"_s, num(m.coming, u"coming"_s), 1000,
                        u"ms"_s, true};
            targets += {at + u"Alacaklar window"_s, num(m.debts, u"debts"_s), 1000, u"ms"_s, true};
        }
        if (size == 10000000) {
            targets += {at + u"open"_s, open, 5000, u"ms"_s, true};
            targets +=
                {at + u"filter keystroke median"_s, num(m.ours, u"key"_s), 50, u"ms"_s, true};
            targets += {at + u"birthday scan"_s, num(m.scan, u"scan"_s), 3000, u"ms"_s, true};
            targets += {at + u"post median"_s, num(m.ours, u"post"_s), 2, u"ms"_s, true};
            targets += {at + u"peak memory"_s, peak, 1024, u"MB"_s, true};
        }
        // The one target met from below: stock's median keystroke must take at least three times
        // as long as ours.
        if (size == 100000)
            targets += {at + u"keystroke speed-up over stock"_s,
                        num(m.stock, u"key"_s) / num(m.ours, u"key"_s), 3, u"x"_s, false};
        if (!server.isEmpty())
            measureServer(size, root, server, m, targets);
    }
    if (!targets.isEmpty()) {
        std::printf("\n### Targets\n\n| target | measured | limit | |\n|---|---:|---:|---|\n");
        for (const Target& t : targets) {
            // A value equal to its limit counts as met in either direction.
            const bool met = t.below ? t.value <= t.limit : t.value >= t.limit;
            std::printf("| %s | %.2f %s | %s %g %s | %s |\n", qPrintable(t.what), t.value,
                        qPrintable(t.unit), t.below ? "<=" : ">=", t.limit, qPrintable(t.unit),
                        met ? "met" : "NOT MET");
        }
    }
    return 0;
}

// Each comma-separated part is trimmed and must be a whole number from 1 to 100,000,000. "10000,
// 100000" gives both, while an empty part, as after a trailing comma, throws.
QList<qint64> parseSizes(const QString& text) {
    QList<qint64> sizes;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 n = part.trimmed().toLongLong(&ok);
        if (!ok || n <= 0 || n > 100000000)
            throw Error(QStringLiteral("--sizes: '%1' is not a record count from 1 to 100000000")
                            .arg(part.trimmed()));
        sizes.append(n);
    }
    return sizes;
}

int run(QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Times RavikPro's table layer against stock Qt SQL on generated customer tables."_s);
    parser.addHelpOption();
    const QCommandLineOption sizesOpt(u"sizes"_s, u"Comma-separated record counts."_s, u"list"_s,
                                      u"10000,100000,1000000"_s);
    const QCommandLineOption dirOpt(
        u"dir"_s, u"Folder for the tables, kept and reused (default: a temporary one)."_s,
        u"folder"_s);
    // Internal options that runChild passes; they are not const because their flags are set below.
    QCommandLineOption childOpt(u"child"_s, u"internal"_s, u"way"_s);
    QCommandLineOption tableOpt(u"table"_s, u"internal"_s, u"folder"_s);
    const QCommandLineOption importOpt(
        u"import"_s, u"Time the import of generated Paradox tables instead (sizes default "
                     "25000,50000,100000)."_s);
    childOpt.setFlags(QCommandLineOption::HiddenFromHelp);
    tableOpt.setFlags(QCommandLineOption::HiddenFromHelp);
    const QCommandLineOption serverOpt(
        u"server"_s,
        u"Also time the table on this PostgreSQL server (a libpq connection to a database that is "
        "empty, or that an earlier run filled with the same size), beside the files; one size."_s,
        u"connection"_s);
    parser.addOptions({sizesOpt, dirOpt, childOpt, tableOpt, importOpt, serverOpt});
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        throw Error(u"Unexpected argument: "_s + parser.positionalArguments().first());

    // In a child, only the named way runs, and its figures go to stdout as key=value lines for
    // runChild to parse.
    if (parser.isSet(childOpt)) {
        const QString way = parser.value(childOpt);
        const QString folder = parser.value(tableOpt);
        Figures f;
        if (way == u"ours"_s)
            f = measureOurs(folder);
        else if (way == u"open"_s)
            f = measureOpen(folder);
        else if (way == u"open-plain"_s) {
            // Set before measureOpen opens the table, so this child opens it as if the index were
            // absent.
            ravik::SqliteStore::ignoreListIndex(true);
            f = measureOpen(folder);
        } else if (way == u"baseline"_s)
            f = measureBaseline(folder);
        else if (way == u"stock"_s)
            f = measureStock(folder);
        else if (way == u"scan"_s)
            f = measureScan(folder);
        else if (way == u"coming"_s)
            f = measureComing(folder);
        else if (way == u"debts"_s)
            f = measureDebts(folder);
        else if (way == u"import"_s)
            f = measureImport(folder);
        else
            throw Error(u"--child: unknown way "_s + way);
        // QMap iterates in key order, so the figures come out sorted by name.
        for (auto it = f.cbegin(); it != f.cend(); ++it)
            std::printf("%s=%s\n", qPrintable(it.key()), it.value().toUtf8().constData());
        return 0;
    }

    // --server needs --sizes given with exactly one size; any comma is refused.
    if (parser.isSet(serverOpt) &&
        (!parser.isSet(sizesOpt) || parser.value(sizesOpt).contains(QLatin1Char(','))))
        throw Error(u"--server takes one size: name it with --sizes"_s);
    // --import without --sizes uses its own defaults; otherwise the option's value, or its
    // default, applies.
    const QList<qint64> sizes =
        parseSizes(parser.isSet(importOpt) && !parser.isSet(sizesOpt) ? u"25000,50000,100000"_s
                                                                      : parser.value(sizesOpt));
    const auto runAll = [&](const QString& root) {
        return parser.isSet(importOpt) ? runImport(sizes, root)
                                       : runParent(sizes, root, parser.value(serverOpt));
    };
    // A picture the generator writes must be one Qt reads.
    if (QImage::fromData(bitmap(0), "BMP").size() != QSize(128, 133))
        throw Error(u"The generated bitmap does not read back"_s);
    // With --dir the tables are kept and reused across runs. Without it a temporary folder is made
    // and removed when tmp goes out of scope.
    if (parser.isSet(dirOpt)) {
        const QString root = QFileInfo(parser.value(dirOpt)).absoluteFilePath();
        if (!QDir().mkpath(root))
            throw Error(QStringLiteral("Cannot create folder %1").arg(root));
        return runAll(root);
    }
    QTemporaryDir tmp(QDir::tempPath() + u"/ravikpro-bench-XXXXXX"_s);
    if (!tmp.isValid())
        throw Error(u"Cannot create a temporary folder: "_s + tmp.errorString());
    return runAll(tmp.path());
}

} // namespace

// Only the scan, coming and debts children create windows, and for those the offscreen platform is
// set before QApplication is built. argv is checked directly because no Qt parser exists yet,
// which relies on runChild passing --child and the way first.
int main(int argc, char** argv) {
    // The scan and the two lists run the main window, off screen.
    const bool windows =
        argc > 2 && std::strcmp(argv[1], "--child") == 0 &&
        (std::strcmp(argv[2], "scan") == 0 || std::strcmp(argv[2], "coming") == 0 ||
         std::strcmp(argv[2], "debts") == 0);
    if (windows)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app(windows ? new QApplication(argc, argv)
                                                  : new QCoreApplication(argc, argv));
    try {
        // A std::exception from the parent or a child is printed and becomes exit code 1, which a
        // parent's runChild reports as a failed measurement.
        return run(*app);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ravikpro-bench: %s\n", e.what());
        return 1;
    }
}
