/*
 * Keeps one customer table and its side tables in an SQLite file. open makes a uniquely named Qt
 * QSQLITE connection, borrows its raw sqlite3 handle and uses the C API from then on. checkFields
 * matches each stored field to a column of a fitting type and prepares the shared read statement,
 * and prepareSideTables finds or makes the history, trash, erasure, consent and not-same tables.
 * Reads go by rowid, with pictures read as lengths until readForEdit or readAll fetch their bytes.
 * Writes compare a row's stamp of stored column bytes with the one taken when it was read, fail
 * when another program has changed it, and add history lines; a batch keeps one transaction and
 * one insert statement open from beginBatch to commitBatch or rollbackBatch.
 */
#include "SqliteStore.h"

#include "TableError.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <utility>

namespace ravik {

namespace {

QString quoteId(const QString& name) {
    return Store::quotedName(name);
}

QString nextConnectionName() {
    // Each store gets its own Qt connection name, since Qt keeps connections by name; the atomic
    // counter keeps the names apart across threads too.
    static std::atomic<int> counter{0};
    return QStringLiteral("ravik-store-%1").arg(++counter);
}

// How a declared SQL type reads back, named as the field kinds are.
QString declaredKindName(const QString& declared, bool primaryKey) {
    // Tested in this order, by substring: "BIGINT" reads as Integer, or as AutoInc when it is the
    // primary key; "VARCHAR(40)" reads as String and "DATETIME" as Date. An unknown type comes
    // back as written, so the mismatch message shows it.
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return primaryKey ? fieldKindName(FieldKind::AutoInc) : QStringLiteral("Integer");
    if (t.contains(QLatin1String("CHAR")))
        return fieldKindName(FieldKind::String);
    if (t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB")))
        return fieldKindName(FieldKind::Memo);
    if (t.startsWith(QLatin1String("DATE")))
        return fieldKindName(FieldKind::Date);
    if (t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("REAL")) ||
        t.contains(QLatin1String("FLOA")))
        return fieldKindName(FieldKind::Float);
    if (t.startsWith(QLatin1String("BOOL")))
        return fieldKindName(FieldKind::Boolean);
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return QStringLiteral("Blob");
    return declared;
}

bool compatible(FieldKind expected, const QString& actual) {
    switch (expected) {
    // A currency field lives in a floating-point column and a picture in a blob column; every
    // other kind needs a column that reads back as its own kind's name.
    case FieldKind::Currency:
        return actual == fieldKindName(FieldKind::Float);
    case FieldKind::Graphic:
        return actual == QLatin1String("Blob");
    default:
        return actual == fieldKindName(expected);
    }
}

// 0 leaves SQLite's own length limit; lowerLengthLimit sets it for every store opened afterwards.
int lengthLimit = 0;
// The tables beside the customers': the history, the trash, the erasure log.
QStringList sideTablesSql(const TableDef& def) {
    return History::createSql(def.historyTable, false) +
           Trash::createTrashSql(def, false, sqlDeclaredType) +
           Trash::createErasureSql(def.erasureTable, false) +
           Outreach::createSql(def.consentTable, false) +
           Trash::createNotSameSql(def.notSameTable, false);
}

// Set through ignoreListIndex and leaveFilesAsTheyAre; being file-wide, they hold for every store
// in the process.
bool listIndexIgnored = false;
bool filesLeftAsTheyAre = false;

// Read-ahead keeps at most 64 rows, and gives up after stepping over 256 rows that nobody asked
// for.
constexpr int kReadAheadRows = 64;
constexpr int kReadAheadSkips = 256;
// Rows stepped over before a column read seeks to the next row it wants.
constexpr int kColumnSkips = 32;

} // namespace

// Opens nothing; open must come before any read or write.
SqliteStore::SqliteStore(const TableDef& def) : def_(def) {}

SqliteStore::~SqliteStore() {
    close();
}

void SqliteStore::fail(const QString& what) const {
    throw TableError(def_.component, what);
}

QString SqliteStore::reason(int rc) const {
    // The low byte is the primary code, so an extended code such as SQLITE_BUSY_SNAPSHOT reads as
    // SQLITE_BUSY.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // The tables are shared: another copy of the program, or ravikpro-tables, is writing.
        // SQLite has already waited the busy timeout for it.
        return QStringLiteral("tablo başka bir programca kullanılıyor");
    case SQLITE_FULL:
        return QStringLiteral("disk dolu");
    case SQLITE_READONLY:
        // SQLite's own words ("attempt to write a readonly database") would blame the file.
        if (sqlite3_extended_errcode(db_) == SQLITE_READONLY_DIRECTORY)
            return QStringLiteral("tablonun klasörüne yazılamıyor");
        // A restore, or a folder deleted, while the program ran.
        if (sqlite3_extended_errcode(db_) == SQLITE_READONLY_DBMOVED)
            return QStringLiteral("tablo dosyası program açıkken değiştirildi ya da "
                                  "silindi; programı yeniden başlatın");
        break;
    default:
        break;
    }
    // Any other code gives SQLite's message for the connection's last error.
    return QString::fromUtf8(sqlite3_errmsg(db_));
}

void SqliteStore::check(int rc, const char* what) const {
    // ROW and DONE count as success too, so a step's answer can be passed straight in.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(QStringLiteral("%2 üzerinde %1 yapılamadı: %3")
                 .arg(QString::fromLatin1(what), path_, reason(rc)));
}

sqlite3_stmt* SqliteStore::prepare(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // The statement belongs to the caller, who must finalize it; a failed prepare throws instead
    // of returning.
    const int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &st, nullptr);
    if (rc != SQLITE_OK)
        fail(QStringLiteral("Tablo dosyası %1 okunamadı: %2").arg(path_, reason(rc)));
    return st;
}

void SqliteStore::open(const QString& path) {
    // Reopening drops the previous connection and statements first.
    close();
    path_ = QFileInfo(path).absoluteFilePath();
    const QFileInfo info(path_);
    if (!info.exists())
        fail(QStringLiteral("Tablo dosyası %1 açılamadı: dosya yok").arg(path_));
    if (!info.isFile() || !info.isReadable())
        fail(QStringLiteral("Tablo dosyası %1 açılamadı: dosya okunamıyor").arg(path_));
    // A file that cannot be written is opened read-only, and prepareSideTables then creates
    // nothing.
    readOnly_ = !info.isWritable();

    connection_ = nextConnectionName();
    qdb_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    qdb_.setDatabaseName(path_);
    // Another writer is waited for up to 3000 ms before SQLite answers busy.
    qdb_.setConnectOptions(readOnly_
                               ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=3000")
                               : QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
    if (!qdb_.open()) {
        const QString why = qdb_.lastError().text();
        close();
        fail(QStringLiteral("Tablo dosyası %1 açılamadı: %2").arg(path_, why));
    }
    const QVariant handle = qdb_.driver()->handle();
    // The Qt driver hands out its sqlite3 handle as a QVariant of type "sqlite3*"; any other type
    // means another driver answered for QSQLITE.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        close();
        fail(QStringLiteral("Tablo dosyası %1 açılamadı: SQLite sürücüsü yok").arg(path_));
    }
    // Borrowed from the Qt connection: it is valid only until close removes that connection.
    db_ = *static_cast<sqlite3* const*>(handle.constData());
    try {
        // A rollback journal keeps the table in one file; FULL makes each commit durable.
        if (!filesLeftAsTheyAre)
            sqlite3_exec(db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        if (lengthLimit > 0)
            sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, lengthLimit);
        const int rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            fail(QStringLiteral("Tablo dosyası %1 açılamadı: %2").arg(path_, reason(rc)));
        checkFields();
        prepareSideTables();
    } catch (...) {
        // Whatever fails once the connection exists leaves the store closed, not half open.
        close();
        throw;
    }
}

void SqliteStore::prepareSideTables() {
    // Cleared first, so that a definition without a history table leaves trash and consent off.
    keepsTrash_ = keepsConsent_ = false;
    if (def_.historyTable.isEmpty())
        return;
    QStringList there;
    const QStringList names{def_.historyTable, def_.trashTable, def_.erasureTable,
                            def_.consentTable, def_.notSameTable};
    // Lists which of the five side tables the file holds; $1 to $5 become ?1 to ?5 in prepareSide.
    const auto look = [&] {
        there.clear();
        sideQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                 "IN ($1, $2, $3, $4, $5)"),
                  {names[0], names[1], names[2], names[3], names[4]},
                  [&](const QVariantList& row) { there << row[0].toString(); });
    };
    look();
    // A table looked into, or one that takes no writes, stays as it is: nothing is saved.
    if (there.size() < names.size() && !readOnly_ && !filesLeftAsTheyAre) {
        // Every side table is made in one write transaction, then the file is looked at again to
        // see what now exists.
        inWriteTransaction([this] {
            for (const QString& sql : sideTablesSql(def_))
                exec(prepare(sql));
        });
        look();
    }
    // A backup made before the trash still tells its history.
    if (there.contains(def_.historyTable))
        historyStmt_ = prepare(QStringLiteral("INSERT INTO %1 (\"Zaman\", \"Kasa\", \"MusteriId\", "
                                              "\"Islem\", \"Alan\", \"Eski\", \"Yeni\") VALUES "
                                              "(?1, ?2, ?3, ?4, ?5, ?6, ?7)")
                                   .arg(quoteId(def_.historyTable)));
    // Trash needs its three tables together; one missing turns it off without an error.
    keepsTrash_ = there.contains(def_.trashTable) && there.contains(def_.erasureTable) &&
                  there.contains(def_.notSameTable);
    keepsConsent_ = there.contains(def_.consentTable);
}

sqlite3_stmt* SqliteStore::prepareSide(const QString& sql, const QVariantList& params) {
    // Side SQL names its parameters $1, $2 and so on; they are rewritten to SQLite's ?1, ?2 and
    // matched to `params` in order.
    static const QRegularExpression place(QStringLiteral("\\$(\\d+)"));
    sqlite3_stmt* st = prepare(QString(sql).replace(place, QStringLiteral("?\\1")));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        int rc;
        // Binding follows the value's type: null as NULL, Int and LongLong as integers, byte
        // arrays as blobs, and anything else as its toString() text.
        if (v.isNull()) {
            rc = sqlite3_bind_null(st, i + 1);
        } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
            rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
        } else if (v.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = v.toByteArray();
            rc = sqlite3_bind_blob64(st, i + 1, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
        } else {
            const QByteArray utf8 = v.toString().toUtf8();
            rc = sqlite3_bind_text64(st, i + 1, utf8.constData(), sqlite3_uint64(utf8.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        // The statement is finalized before check throws, since no caller gets it back.
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            check(rc, "Writing");
        }
    }
    return st;
}

int SqliteStore::sideExec(const QString& sql, const QVariantList& params) {
    // Returns the number of rows changed, as exec reports it.
    return exec(prepareSide(sql, params));
}

void SqliteStore::sideQuery(const QString& sql, const QVariantList& params,
                            const std::function<void(const QVariantList& row)>& row) {
    sqlite3_stmt* st = prepareSide(sql, params);
    QVariantList values;
    int rc;
    try {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            values.clear();
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // Values come back by their stored type; a REAL falls to the default branch and
                // arrives as SQLite's text of it, 2.5 as "2.5".
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_NULL:
                    values.append(QVariant());
                    break;
                case SQLITE_INTEGER:
                    values.append(qint64(sqlite3_column_int64(st, c)));
                    break;
                case SQLITE_BLOB:
                    values.append(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)),
                                             sqlite3_column_bytes(st, c)));
                    break;
                default:
                    values.append(
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                          sqlite3_column_bytes(st, c)));
                }
            }
            row(values);
        }
    } catch (...) {
        // An exception from the row callback still finalizes the statement.
        sqlite3_finalize(st);
        throw;
    }
    sqlite3_finalize(st);
    // After the loop rc is DONE when every row was read, else the error that stopped the read.
    check(rc, "Reading");
}

std::vector<History::Line> SqliteStore::history(qint64 id) {
    std::vector<History::Line> lines;
    if (!historyStmt_)
        return lines;
    // Newest first, by the history row's own Id.
    sqlite3_stmt* st = prepare(QStringLiteral("SELECT \"Zaman\", \"Kasa\", \"Islem\", \"Alan\", "
                                              "\"Eski\", \"Yeni\" FROM %1 WHERE \"MusteriId\" = ?1 "
                                              "ORDER BY \"Id\" DESC")
                                   .arg(quoteId(def_.historyTable)));
    sqlite3_bind_int64(st, 1, id);
    const auto text = [st](int column) {
        if (sqlite3_column_type(st, column) == SQLITE_NULL)
            return QVariant();
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                              sqlite3_column_bytes(st, column)));
    };
    int rc;
    // Zaman holds ISO text, as recordHistory writes it; Eski and Yeni stay null when they are
    // stored null.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        lines.push_back({QDateTime::fromString(text(0).toString(), Qt::ISODate), text(1).toString(),
                         text(2).toString(), text(3).toString(), text(4), text(5)});
    sqlite3_finalize(st);
    check(rc, "Reading the history");
    return lines;
}

void SqliteStore::recordHistory(qint64 id, const char* what,
                                const std::vector<History::Change>& changes) {
    if (!historyStmt_)
        return;
    // One timestamp, in UTC, serves every line of this change.
    const QByteArray when = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8();
    const QByteArray counter = History::counterName().toUtf8();
    const auto text = [&](int at, const QVariant& v) {
        if (v.isNull()) {
            sqlite3_bind_null(historyStmt_, at);
            return;
        }
        const QByteArray utf8 = v.toString().toUtf8();
        // SQLITE_TRANSIENT copies the bytes, as `utf8` is gone once the lambda returns.
        sqlite3_bind_text(historyStmt_, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    };
    // An addition or a deletion with no field to tell is still one line.
    const std::vector<History::Change> lines =
        changes.empty() ? std::vector<History::Change>{{}} : changes;
    // An empty change gives one line whose field and values are null.
    for (const History::Change& c : lines) {
        sqlite3_bind_text(historyStmt_, 1, when.constData(), int(when.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(historyStmt_, 2, counter.constData(), int(counter.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int64(historyStmt_, 3, id);
        sqlite3_bind_text(historyStmt_, 4, what, -1, SQLITE_STATIC);
        text(5, c.field.isEmpty() ? QVariant() : QVariant(c.field));
        text(6, c.before);
        text(7, c.after);
        const int rc = sqlite3_step(historyStmt_);
        // Reset at once, so the shared statement is never left running between writes.
        sqlite3_reset(historyStmt_);
        if (rc != SQLITE_DONE)
            fail(QStringLiteral("%1 dosyasına yazılamadı: %2").arg(path_, reason(rc)));
    }
}

void SqliteStore::checkFields() {
    struct Column {
        QString name, type;
        bool pk;
    };
    QList<Column> columns;
    sqlite3_stmt* st =
        prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteId(def_.sqlTable())));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        columns.append(
            {QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
             QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))),
             sqlite3_column_int(st, 5) != 0});
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("Tablo dosyası %1 açılamadı: %2").arg(path_, reason(rc)));
    if (columns.isEmpty())
        fail(QStringLiteral("Tablo dosyası %1 açılamadı: içinde %2 adlı tablo yok")
                 .arg(path_, def_.sqlTable()));
    // Only INTEGER PRIMARY KEY, alone, names the row number itself.
    idIsRowid_ =
        std::count_if(columns.begin(), columns.end(), [](const Column& c) { return c.pk; }) == 1 &&
        std::any_of(columns.begin(), columns.end(), [](const Column& c) {
            // Id and rowid are one only for a single key column declared INTEGER; "INT PRIMARY
            // KEY" or a two-column key is a column apart.
            return c.pk &&
                   c.type.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        });

    // Column 0 of every read is rowid, and columnOf_[i] is where field i sits in readStmt_, -1 for
    // a calculated field. Fields Id, Name, Photo (a picture) and Sum (calculated) give "rowid, Id,
    // Name, length(Photo)" and columnOf_ 1, 2, 3, -1.
    QStringList select{QStringLiteral("rowid")}, whole = select;
    columnOf_.fill(-1, def_.fields.size());
    for (int i = 0; i < def_.fields.size(); ++i) {
        const FieldDef& f = def_.fields[i];
        if (f.calculated)
            continue;
        auto it = std::find_if(columns.begin(), columns.end(), [&](const Column& c) {
            return c.name.compare(f.name, Qt::CaseInsensitive) == 0;
        });
        if (it == columns.end())
            fail(QStringLiteral("Field '%1' not found").arg(f.name));
        const QString actual = declaredKindName(it->type, it->pk);
        if (!compatible(f.kind, actual))
            fail(QStringLiteral("Type mismatch for field '%1', expecting: %2 actual: %3")
                     .arg(f.name, fieldKindName(f.kind), actual));
        columnOf_[i] = int(select.size());
        // A picture is read as its length only, and its bytes come later through readBlob; `whole`
        // keeps the bytes, for readAll.
        select.append(f.kind == FieldKind::Graphic
                          ? QStringLiteral("length(%1)").arg(quoteId(f.name))
                          : quoteId(f.name));
        whole.append(quoteId(f.name));
    }
    wholeColumns_ = whole.join(QLatin1String(", "));
    // Seeks to a rowid and goes on from there, so one statement serves a single row and the rows
    // after it.
    readStmt_ = prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid >= ?1 ORDER BY rowid")
                            .arg(select.join(QLatin1String(", ")), quoteId(def_.sqlTable())));
    // data_version changes when another connection commits to the file.
    versionStmt_ = prepare(QStringLiteral("PRAGMA data_version"));
    listIndexed_ = listIndexUsable();
}

bool SqliteStore::listIndexUsable() {
    const QString index = def_.listIndex();
    // Needs an Id that is the rowid; ignoreListIndex turns the index off for every store.
    if (index.isEmpty() || !idIsRowid_ || listIndexIgnored)
        return false;
    // Another program may have made one of that name: only ours lists every row in id order.
    bool whole = false;
    sqlite3_stmt* st =
        prepare(QStringLiteral("PRAGMA index_list(%1)").arg(quoteId(def_.sqlTable())));
    int rc;
    // index_list gives the index name in column 1 and, in column 4, whether the index is partial.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        if (QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))
                .compare(index, Qt::CaseInsensitive) == 0)
            whole = sqlite3_column_int(st, 4) == 0; // not partial
    sqlite3_finalize(st);
    check(rc, "Reading the table's indexes");
    if (!whole)
        return false;
    QStringList columns;
    bool ascending = true;
    st = prepare(QStringLiteral("PRAGMA index_xinfo(%1)").arg(quoteId(index)));
    // index_xinfo gives each entry's column name in column 2 (null for an expression), whether it
    // is descending in column 3, and whether it belongs to the key in column 5.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_int(st, 5) == 0) // the row number every entry ends with
            continue;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        columns.append(name ? QString::fromUtf8(name) : QString());
        ascending = ascending && sqlite3_column_int(st, 3) == 0;
    }
    sqlite3_finalize(st);
    check(rc, "Reading the table's indexes");
    const QStringList wanted = def_.listIndexColumns();
    // Usable only when its key columns are exactly the list columns, in order and all ascending;
    // an expression column reads as an empty name and never matches.
    if (!ascending || columns.size() != wanted.size())
        return false;
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(wanted[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

namespace {

QString listIndexSql(const TableDef& def) {
    QStringList columns;
    for (const QString& c : def.listIndexColumns())
        columns.append(quoteId(c));
    // IF NOT EXISTS leaves any index of that name alone, whatever it lists; listIndexUsable then
    // decides.
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(quoteId(def.listIndex()), quoteId(def.sqlTable()), columns.join(QLatin1String(", ")));
}

} // namespace

void SqliteStore::addListIndex() {
    // Nothing is done when the index is already usable or none is defined.
    if (listIndexed_ || def_.listIndex().isEmpty())
        return;
    if (!idIsRowid_)
        fail(QStringLiteral("Cannot index %1: its Id column is not the table's row number")
                 .arg(path_));
    inWriteTransaction([this] {
        sqlite3_stmt* st = prepare(listIndexSql(def_));
        exec(st);
    });
    // Checked again after creating, since an index of the same name may already have been there
    // with other columns.
    listIndexed_ = listIndexUsable();
    if (!listIndexed_)
        fail(QStringLiteral("Cannot index %1: it has an index named %2 that lists other columns")
                 .arg(path_, def_.listIndex()));
}

size_t SqliteStore::rowsHint() {
    // The span of ids, not a count: rows 5 to 104 give 100 whether or not some were deleted. An
    // empty table gives NULL, read as 0.
    sqlite3_stmt* st = prepare(
        QStringLiteral("SELECT max(rowid) - min(rowid) + 1 FROM %1").arg(quoteId(def_.sqlTable())));
    const int rc = sqlite3_step(st);
    const qint64 span = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    check(rc, "Reading the table");
    // Ids far apart would ask for more than the file can hold: a row takes some 32 bytes.
    const qint64 most = QFileInfo(path_).size() / 32;
    // A 64 KB file holding only ids 1 and 1,000,000 is held to 65536 / 32 = 2048.
    return size_t(std::clamp<qint64>(span, 0, most));
}

void SqliteStore::close() {
    keepsTrash_ = keepsConsent_ = false;
    // The batch is rolled back while db_ is still set, since rollbackBatch needs it.
    rollbackBatch();
    dropReadAhead();
    for (sqlite3_stmt** st : {&readStmt_, &versionStmt_, &historyStmt_}) {
        // Finalizing a null statement does nothing, so statements never prepared pass through.
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    db_ = nullptr;
    if (!connection_.isEmpty()) {
        // qdb_ is closed and emptied before removeDatabase, which expects no QSqlDatabase still to
        // name the connection.
        qdb_.close();
        qdb_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
        connection_.clear();
    }
}

void SqliteStore::scanList(const std::function<void(const Listed&)>& row) {
    // Columns: rowid, name, one per phone field, then the scan field; a name or scan field left
    // undefined reads as NULL. With two phones the scan field is column 4.
    QStringList columns{def_.nameField.isEmpty() ? QStringLiteral("NULL")
                                                 : quoteId(def_.nameField)};
    for (const QString& phone : def_.phoneFields)
        columns.append(quoteId(phone));
    columns.append(def_.scanField.isEmpty() ? QStringLiteral("NULL") : quoteId(def_.scanField));
    // Another program may have dropped the index since: the read would then fail every time.
    if (listIndexed_)
        listIndexed_ = listIndexUsable();
    // The index holds these columns in id order: a fraction of the file to read.
    const QString indexed =
        listIndexed_ ? QStringLiteral(" INDEXED BY %1").arg(quoteId(def_.listIndex())) : QString();
    sqlite3_stmt* st =
        prepare(QStringLiteral("SELECT rowid, %1 FROM %2%3 ORDER BY rowid")
                    .arg(columns.join(QLatin1String(", ")), quoteId(def_.sqlTable()), indexed));
    // Views point into SQLite's own buffer and hold only until the next step: the callback must
    // copy whatever it keeps.
    const auto text = [st](int c) {
        const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        return utf8 ? std::string_view(utf8, size_t(sqlite3_column_bytes(st, c)))
                    : std::string_view();
    };
    const int phones = int(def_.phoneFields.size());
    std::vector<std::string_view> phoneTexts;
    // One vector serves every row; only its views change.
    phoneTexts.resize(size_t(phones));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int k = 0; k < phones; ++k)
            phoneTexts[size_t(k)] = text(k + 2);
        row(Listed{sqlite3_column_int64(st, 0), text(1), phoneTexts, text(phones + 2)});
    }
    sqlite3_finalize(st);
    check(rc, "Reading the table");
}

namespace {

// One column as stored, before any conversion can change its type.
void appendStamp(QByteArray& stamp, sqlite3_stmt* st, int c) {
    // Each column adds its type byte, then an integer or double in native byte order, or a 32-bit
    // length and the bytes; two stamps are equal only when every column has the same type and
    // bytes.
    const int type = sqlite3_column_type(st, c);
    stamp.append(char(type));
    switch (type) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(st, c);
        stamp.append(reinterpret_cast<const char*>(&v), sizeof v);
        break;
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(st, c);
        stamp.append(reinterpret_cast<const char*>(&v), sizeof v);
        break;
    }
    default: {
        // A text column's bytes are taken as a blob, unconverted.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, c));
        const qint32 n = sqlite3_column_bytes(st, c);
        stamp.append(reinterpret_cast<const char*>(&n), sizeof n);
        stamp.append(bytes, n);
    }
    }
}

} // namespace

RowValues SqliteStore::rowFrom(sqlite3_stmt* st, bool wholePictures) const {
    RowValues row(def_.fields.size());
    row.raw.reserve(512);
    // The stamp covers every column after rowid and is taken before any value is read. In
    // readStmt_ a picture's column is its length, so a picture swapped for one of the same length
    // leaves the stamp as it was; updateWithin compares pictures on their own.
    for (int c = 1; c < sqlite3_column_count(st); ++c)
        appendStamp(row.stamp, st, c);
    for (int i = 0; i < def_.fields.size(); ++i) {
        const int c = columnOf_[i];
        if (c < 0)
            continue;
        Slot& s = row[i];
        const FieldKind kind = def_.fields[i].kind;
        // Whole pictures, as readAll reads them: the bytes themselves; an empty or NULL picture
        // stays a null value with blobSize 0.
        if (kind == FieldKind::Graphic && wholePictures) {
            const QByteArray bytes(static_cast<const char*>(sqlite3_column_blob(st, c)),
                                   sqlite3_column_bytes(st, c));
            s.blobSize = bytes.size();
            if (!bytes.isEmpty())
                s.value = bytes;
            continue;
        }
        if (kind == FieldKind::Graphic) {
            // Only the length is known here; blobPending tells readForEdit to fetch the bytes.
            s.blobSize = sqlite3_column_int64(st, c);
            s.blobPending = s.blobSize > 0;
            continue;
        }
        const bool number = kind == FieldKind::AutoInc || kind == FieldKind::Currency ||
                            kind == FieldKind::Float || kind == FieldKind::Boolean;
        // A NULL number stays a null value, not 0.
        if (number && sqlite3_column_type(st, c) == SQLITE_NULL)
            continue;
        // An amount another program stored as a text ("on lira") stays that text: read as 0
        // it would show, print and export a wrong amount.
        const bool amountText = (kind == FieldKind::Currency || kind == FieldKind::Float) &&
                                sqlite3_column_type(st, c) == SQLITE_TEXT;
        switch (amountText ? FieldKind::String : kind) {
        case FieldKind::AutoInc:
            s.value = sqlite3_column_int64(st, c);
            break;
        case FieldKind::Currency:
        case FieldKind::Float:
            s.value = sqlite3_column_double(st, c);
            break;
        case FieldKind::Boolean:
            // Any nonzero integer is true.
            s.value = sqlite3_column_int(st, c) != 0;
            break;
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            if (!text) // empty
                break;
            // Text kinds, dates among them, are kept as UTF-8 bytes in row.raw, rawSize bytes from
            // rawAt; decodeTexts turns them into values where they are needed.
            s.rawAt = int(row.raw.size());
            s.rawSize = sqlite3_column_bytes(st, c);
            row.raw.append(text, s.rawSize);
        }
        }
    }
    return row;
}

std::optional<RowValues> SqliteStore::readRow(qint64 id, std::span<const qint64> upcoming) {
    RowValues ahead;
    // A row cached by an earlier readRow is taken without touching the file.
    if (takeReadAhead(id, ahead))
        return ahead;

    // Read this row and, in the same pass, the upcoming ones that lie close behind it.
    dropReadAhead();
    sqlite3_reset(readStmt_);
    sqlite3_bind_int64(readStmt_, 1, id);
    // `upcoming` must be sorted ascending; `next` is the first wanted id after `id`.
    auto next = std::upper_bound(upcoming.begin(), upcoming.end(), id);
    RowValues wanted;
    bool found = false;
    int skipped = 0;
    int rc;
    while ((rc = sqlite3_step(readStmt_)) == SQLITE_ROW) {
        const qint64 rowId = sqlite3_column_int64(readStmt_, 0);
        if (!found) {
            // The first row at or after `id` must be `id` itself; otherwise the row is gone.
            if (rowId != id)
                break;
            found = true;
            wanted = rowFrom(readStmt_);
            continue;
        }
        // Worked example: id 10, upcoming 11, 12 and 40, rows 10 to 50 stored. 11 and 12 are
        // cached, rows 13 to 39 are 27 skips, and 40 is cached; row 41 then moves `next` past the
        // end and stops the read.
        while (next != upcoming.end() && *next < rowId)
            ++next;
        if (next == upcoming.end() || aheadIds_.size() >= kReadAheadRows)
            break;
        if (*next == rowId) {
            aheadIds_.append(rowId);
            aheadRows_.append(rowFrom(readStmt_));
        } else if (++skipped > kReadAheadSkips) {
            break;
        }
    }
    // A statement left running would hold the commit of the next write back.
    sqlite3_reset(readStmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // A failed read keeps no half-filled read-ahead.
        dropReadAhead();
        check(rc, "Reading a record");
    }
    if (!found)
        return std::nullopt;
    return wanted;
}

std::optional<RowValues> SqliteStore::readOne(qint64 id) {
    // A single step with no read-ahead: the first row at or after `id`, taken only when it is
    // `id`.
    sqlite3_reset(readStmt_);
    sqlite3_bind_int64(readStmt_, 1, id);
    const int rc = sqlite3_step(readStmt_);
    std::optional<RowValues> row;
    if (rc == SQLITE_ROW && sqlite3_column_int64(readStmt_, 0) == id)
        row = rowFrom(readStmt_);
    sqlite3_reset(readStmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        check(rc, "Reading a record");
    return row;
}

std::optional<RowValues> SqliteStore::readForEdit(qint64 id) {
    dropReadAhead();
    // One read transaction: the pictures belong to the same state of the row as the rest.
    check(sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr), "Reading a record");
    std::optional<RowValues> row;
    try {
        row = readOne(id);
        for (int i = 0; row && i < def_.fields.size(); ++i) {
            Slot& s = (*row)[i];
            if (!s.blobPending)
                continue;
            const std::optional<QByteArray> bytes = readBlob(id, i);
            // A picture whose row readBlob cannot find becomes null.
            s.value = bytes ? QVariant(*bytes) : QVariant();
            s.blobPending = false;
        }
    } catch (...) {
        // Ended on failure too; left open, the next BEGIN on this connection would fail.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    return row;
}

std::optional<QByteArray> SqliteStore::readBlob(qint64 id, int field) {
    // Prepared anew for each call: only the picture's column, by rowid.
    sqlite3_stmt* st =
        prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1")
                    .arg(quoteId(def_.fields[field].name), quoteId(def_.sqlTable())));
    sqlite3_bind_int64(st, 1, id);
    QByteArray bytes;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        bytes = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                           sqlite3_column_bytes(st, 0));
    sqlite3_finalize(st);
    // DONE means no such row, hence nullopt; a NULL picture gives an empty array instead.
    if (rc == SQLITE_DONE)
        return std::nullopt;
    check(rc, "Reading a picture");
    return bytes;
}

void SqliteStore::readAll(const std::function<void(RowValues& row)>& row) {
    dropReadAhead();
    // One read transaction: one state of the table, however long the reading takes.
    check(sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr), "Reading the table");
    sqlite3_stmt* st = nullptr;
    try {
        // wholeColumns_ is rowid and every stored column, pictures whole, so each row arrives
        // complete and decoded.
        st = prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                         .arg(wholeColumns_, quoteId(def_.sqlTable())));
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            RowValues values = rowFrom(st, true);
            decodeTexts(def_, values);
            row(values);
        }
        check(rc, "Reading the table");
    } catch (...) {
        sqlite3_finalize(st);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    sqlite3_finalize(st);
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
}

void SqliteStore::forEachText(
    std::span<const int> fields, std::span<const qint64> ids,
    const std::function<void(size_t k, std::span<const std::string_view> texts)>& row) {
    // Ids are paired with their place in `ids` and sorted, so the table is read once in rowid
    // order, and a repeated id calls back once for each place. Ids 7, 3, 7 give (3, 1), (7, 0),
    // (7, 2).
    std::vector<std::pair<qint64, size_t>> wanted;
    wanted.reserve(ids.size());
    for (size_t k = 0; k < ids.size(); ++k)
        wanted.emplace_back(ids[k], k);
    std::sort(wanted.begin(), wanted.end());
    QString columns;
    for (int field : fields)
        columns += QStringLiteral(", ") + quoteId(def_.fields[field].name);
    sqlite3_stmt* st =
        prepare(QStringLiteral("SELECT rowid%1 FROM %2 WHERE rowid >= ?1 ORDER BY rowid")
                    .arg(columns, quoteId(def_.sqlTable())));
    std::vector<std::string_view> texts(fields.size());
    // 32 chars hold the shortest form of any double or 64-bit integer; a buffer for each column
    // keeps every view valid until the callback returns.
    std::vector<std::array<char, 32>> numbers(fields.size());
    // One pass in rowid order; a gap wider than a few rows (a filtered view) seeks again.
    auto next = wanted.begin();
    int rc = SQLITE_DONE;
    while (next != wanted.end()) {
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, next->first);
        int skipped = 0;
        // More than 32 unwanted rows in a row end this pass, and the outer loop seeks straight to
        // the next wanted id.
        while (next != wanted.end() && skipped <= kColumnSkips &&
               (rc = sqlite3_step(st)) == SQLITE_ROW) {
            const qint64 rowId = sqlite3_column_int64(st, 0);
            while (next != wanted.end() && next->first < rowId)
                ++next; // gone from storage
            if (next == wanted.end() || next->first != rowId) {
                ++skipped;
                continue;
            }
            skipped = 0;
            for (size_t c = 0; c < texts.size(); ++c) {
                const int at = int(c) + 1;
                const int type = sqlite3_column_type(st, at);
                if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
                    // SQLite's own text of a number goes through its printf, which costs more
                    // than the rest of the row; the shortest form reads back exactly.
                    char* from = numbers[c].data();
                    const auto made = type == SQLITE_FLOAT
                                          ? std::to_chars(from, from + numbers[c].size(),
                                                          sqlite3_column_double(st, at))
                                          : std::to_chars(from, from + numbers[c].size(),
                                                          sqlite3_column_int64(st, at));
                    texts[c] = std::string_view(from, size_t(made.ptr - from));
                    continue;
                }
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, at));
                texts[c] = text ? std::string_view(text, size_t(sqlite3_column_bytes(st, at)))
                                : std::string_view();
            }
            for (; next != wanted.end() && next->first == rowId; ++next)
                row(next->second, texts);
        }
        // Stepping gave DONE at the end of the table, or an error; check below tells them apart.
        // With no ids at all, rc stays DONE.
        if (rc != SQLITE_ROW)
            break;
    }
    sqlite3_finalize(st);
    check(rc, "Reading the table");
}

namespace {

// Returns SQLite's answer: a value over its length limit is refused here, not on the write.
int bindSlot(sqlite3_stmt* st, int at, const FieldDef& f, const Slot& s) {
    if (s.value.isNull())
        return sqlite3_bind_null(st, at);
    switch (f.kind) {
    case FieldKind::AutoInc:
        return sqlite3_bind_int64(st, at, s.value.toLongLong());
    case FieldKind::String:
    case FieldKind::Memo: {
        const QByteArray utf8 = s.value.toString().toUtf8();
        return sqlite3_bind_text64(st, at, utf8.constData(), sqlite3_uint64(utf8.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    case FieldKind::Date: {
        // Dates are stored as ISO text, yyyy-MM-dd.
        const QByteArray iso = s.value.toDate().toString(Qt::ISODate).toLatin1();
        return sqlite3_bind_text(st, at, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
    }
    case FieldKind::Currency:
    case FieldKind::Float:
        // A text read from the column goes back as that text (a copy keeps it).
        if (s.value.typeId() == QMetaType::QString) {
            const QByteArray utf8 = s.value.toString().toUtf8();
            return sqlite3_bind_text64(st, at, utf8.constData(), sqlite3_uint64(utf8.size()),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        return sqlite3_bind_double(st, at, s.value.toDouble());
    case FieldKind::Boolean:
        return sqlite3_bind_int(st, at, s.value.toBool() ? 1 : 0);
    case FieldKind::Graphic: {
        const QByteArray bytes = s.value.toByteArray();
        if (bytes.isEmpty())
            return sqlite3_bind_null(st, at);
        return sqlite3_bind_blob64(st, at, bytes.constData(), sqlite3_uint64(bytes.size()),
                                   SQLITE_TRANSIENT);
    }
    }
    // Reached only for a kind the switch does not list.
    return SQLITE_MISUSE;
}

qint64 valueSize(const FieldDef& f, const Slot& s) {
    // The size named in the too-large message: a picture's bytes, else the text's UTF-8 bytes.
    return f.kind == FieldKind::Graphic ? s.value.toByteArray().size()
                                        : s.value.toString().toUtf8().size();
}

} // namespace

qint64 SqliteStore::largestValue() const {
    // A limit of -1 only reads the current value; 0 when no file is open.
    return db_ ? sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, -1) : 0;
}

void SqliteStore::lowerLengthLimit(int bytes) {
    // Takes effect at the next open, for every store.
    lengthLimit = bytes;
}

void SqliteStore::ignoreListIndex(bool ignore) {
    listIndexIgnored = ignore;
}

bool SqliteStore::leaveFilesAsTheyAre(bool leave) {
    // Returns the earlier setting, so the caller can put it back.
    return std::exchange(filesLeftAsTheyAre, leave);
}

void SqliteStore::bindFields(sqlite3_stmt* st, const RowValues& row, const QList<int>& fields,
                             bool finalizeOnFailure) {
    // Parameters are numbered ?1, ?2 and on in the order of `fields`.
    for (int k = 0; k < fields.size(); ++k) {
        const FieldDef& f = def_.fields[fields[k]];
        // A value nulReason objects to is refused before it is bound.
        if (const QString nul = nulReason(f, row[fields[k]]); !nul.isEmpty()) {
            // The batch statement is not finalized here; rollbackBatch does it.
            if (finalizeOnFailure)
                sqlite3_finalize(st);
            fail(nul);
        }
        const int rc = bindSlot(st, k + 1, f, row[fields[k]]);
        if (rc == SQLITE_OK)
            continue;
        const QString why = QString::fromUtf8(sqlite3_errstr(rc));
        if (finalizeOnFailure)
            sqlite3_finalize(st);
        // Unchecked, SQLite would store the column empty and the post would seem to succeed.
        if (rc == SQLITE_TOOBIG)
            fail(QStringLiteral("'%1' alanı saklanamayacak kadar büyük: %2 bayt, tablo en "
                                "çok %3 bayt alır")
                     .arg(f.name)
                     .arg(valueSize(f, row[fields[k]]))
                     .arg(sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, -1)));
        fail(QStringLiteral("%1 dosyasına yazılamadı: %2").arg(path_, why));
    }
}

int SqliteStore::exec(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    // The reason is read before finalize, which can change the connection's last error. The
    // statement is always finalized, so callers never use it again.
    const QString why = reason(rc);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("%1 dosyasına yazılamadı: %2").arg(path_, why));
    // sqlite3_changes counts the rows the last INSERT, UPDATE or DELETE changed; insertRow and
    // updateWithin expect 1.
    return sqlite3_changes(db_);
}

void SqliteStore::failGone() const {
    fail(goneReason(path_));
}

void SqliteStore::failChanged(bool sinceEdit) const {
    fail(changedReason(path_, sinceEdit));
}

void SqliteStore::inWriteTransaction(const std::function<void()>& write) {
    dropReadAhead();
    // IMMEDIATE takes the write lock at the start, within the busy timeout, so a writer waits its
    // turn before writing instead of failing midway.
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(QStringLiteral("%1 dosyasına yazılamadı: %2").arg(path_, reason(rc)));
    try {
        write();
        check(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), "Committing");
    } catch (...) {
        // A failed statement or COMMIT may already have ended the transaction, so ROLLBACK is sent
        // only while one is open.
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

qint64 SqliteStore::dataVersion() {
    // Reset before and after, so the prepared statement never stays running.
    sqlite3_reset(versionStmt_);
    const int rc = sqlite3_step(versionStmt_);
    const qint64 version = rc == SQLITE_ROW ? sqlite3_column_int64(versionStmt_, 0) : -1;
    sqlite3_reset(versionStmt_);
    check(rc, "Reading the table");
    return version;
}

qint64 SqliteStore::insertRow(const RowValues& row) {
    dropReadAhead();
    QStringList names, params;
    QList<int> fields;
    for (int i = 0; i < def_.fields.size(); ++i) {
        // Null values and calculated fields are left out, so the table's defaults apply, and a row
        // with every value null is added as DEFAULT VALUES. Name and Phone set give "INSERT INTO t
        // ("Name", "Phone") VALUES (?1, ?2)".
        if (columnOf_[i] < 0 || row[i].value.isNull())
            continue;
        fields.append(i);
        names.append(quoteId(def_.fields[i].name));
        params.append(QStringLiteral("?%1").arg(fields.size()));
    }
    const QString table = quoteId(def_.sqlTable());
    const QString sql =
        fields.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, names.join(QLatin1String(", ")), params.join(QLatin1String(", ")));
    qint64 id = 0;
    inWriteTransaction([&] {
        sqlite3_stmt* st = prepare(sql);
        bindFields(st, row, fields);
        // A trigger of a foreign-made table may drop the row without an error.
        if (exec(st) != 1)
            fail(QStringLiteral("%1 dosyasına yazılamadı: tablo yeni kaydı almadı").arg(path_));
        // The rowid SQLite gave the new row is the id returned.
        id = sqlite3_last_insert_rowid(db_);
        RowValues added = row;
        // History holds decoded values, not the raw bytes.
        decodeTexts(def_, added);
        recordHistory(id, History::kAdded, History::changes(def_, nullptr, &added));
    });
    return id;
}

void SqliteStore::updateWithin(qint64 id, const RowValues& row, const QList<bool>& changed,
                               const RowValues& base, const char* what) {
    QStringList sets;
    QList<int> fields;
    for (int i = 0; i < def_.fields.size(); ++i) {
        // changed.value(i) is false past the end of `changed`, so a short list changes nothing
        // further.
        if (columnOf_[i] < 0 || !changed.value(i))
            continue;
        fields.append(i);
        sets.append(
            QStringLiteral("%1 = ?%2").arg(quoteId(def_.fields[i].name)).arg(fields.size()));
    }
    // Nothing changed still rewrites the row, so that a row deleted meanwhile is noticed.
    if (fields.isEmpty())
        sets.append(QStringLiteral("rowid = rowid"));
    // Changed fields A and B give "UPDATE t SET "A" = ?1, "B" = ?2 WHERE rowid = ?3".
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                            .arg(quoteId(def_.sqlTable()), sets.join(QLatin1String(", ")))
                            .arg(fields.size() + 1);
    // The tables are shared: another program may have changed or deleted the row, or, in a
    // table that numbers anew, given its id to another customer.
    const std::optional<RowValues> now = readOne(id);
    if (!now)
        failGone();
    // Any difference in the stored columns since `base` was read means another program wrote the
    // row.
    if (now->stamp != base.stamp)
        failChanged(true);
    for (int i = 0; i < def_.fields.size(); ++i) {
        // Pictures are compared byte for byte, since the stamp holds only their lengths; only
        // those that `base` holds whole are checked.
        if (def_.fields[i].kind != FieldKind::Graphic || columnOf_[i] < 0 || base[i].value.isNull())
            continue;
        if (readBlob(id, i).value_or(QByteArray()) != base[i].value.toByteArray())
            failChanged(true);
    }
    sqlite3_stmt* st = prepare(sql);
    bindFields(st, row, fields);
    sqlite3_bind_int64(st, int(fields.size()) + 1, id);
    // No row changed means the row is gone.
    if (exec(st) != 1)
        failGone();
    RowValues was = base, is = row;
    decodeTexts(def_, was);
    decodeTexts(def_, is);
    recordHistory(id, what, History::changes(def_, &was, &is, &changed));
}

bool SqliteStore::deleteWithin(qint64 id, const QByteArray& stamp, const char* what) {
    // A row already gone is no error: the answer is false.
    const std::optional<RowValues> now = readOne(id);
    if (!now)
        return false;
    if (now->stamp != stamp)
        failChanged(false);
    // What the customer held goes into the history, pictures by their digest.
    const RowValues was = rowForHistory(def_, id, *now);
    // Trash takes its copy while the row is still there.
    keepInTrash(id);
    sqlite3_stmt* st =
        prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quoteId(def_.sqlTable())));
    sqlite3_bind_int64(st, 1, id);
    // History is written only when the row was really deleted.
    const bool deleted = exec(st) == 1;
    if (deleted)
        recordHistory(id, what, History::changes(def_, &was, nullptr));
    return deleted;
}

void SqliteStore::beginBatch() {
    // Any unfinished batch is rolled back first.
    rollbackBatch();
    dropReadAhead();
    QStringList names, params;
    batchFields_.clear();
    // Unlike insertRow, every stored field is bound, null ones as NULL, so that one statement
    // serves every row.
    for (int i = 0; i < def_.fields.size(); ++i) {
        if (columnOf_[i] < 0)
            continue;
        batchFields_.append(i);
        names.append(quoteId(def_.fields[i].name));
        params.append(QStringLiteral("?%1").arg(names.size()));
    }
    // The transaction stays open until commitBatch or rollbackBatch.
    check(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), "Starting a write");
    batchStmt_ = prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(quoteId(def_.sqlTable()), names.join(QLatin1String(", ")),
                                  params.join(QLatin1String(", "))));
}

void SqliteStore::appendBatchRow(const RowValues& row) {
    bindFields(batchStmt_, row, batchFields_, false);
    const int rc = sqlite3_step(batchStmt_);
    // Reset, so that the same statement takes the next row.
    sqlite3_reset(batchStmt_);
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("%1 dosyasına yazılamadı: %2").arg(path_, reason(rc)));
    // noteBatchRow is given the rowid SQLite gave the new row.
    noteBatchRow(sqlite3_last_insert_rowid(db_), row);
}

void SqliteStore::commitBatch(qint64 lastId) {
    sqlite3_finalize(batchStmt_);
    batchStmt_ = nullptr;
    // A lastId of 0 or less leaves the counter as it is.
    if (lastId > 0) {
        // AUTOINCREMENT keeps its counter here; a row may not be there yet.
        sqlite3_stmt* st = prepare(
            QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2"));
        const QByteArray table = def_.sqlTable().toUtf8();
        sqlite3_bind_int64(st, 1, lastId);
        sqlite3_bind_text(st, 2, table.constData(), int(table.size()), SQLITE_TRANSIENT);
        // max keeps a higher counter already there: lastId 90 against seq 120 leaves 120. With no
        // row for the table yet, 0 rows change and one is inserted.
        if (exec(st) == 0) {
            st = prepare(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?2, ?1)"));
            sqlite3_bind_int64(st, 1, lastId);
            sqlite3_bind_text(st, 2, table.constData(), int(table.size()), SQLITE_TRANSIENT);
            exec(st);
        }
    }
    // A failed commit leaves the open transaction to rollbackBatch.
    check(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), "Committing");
}

void SqliteStore::rollbackBatch() {
    if (batchStmt_) {
        sqlite3_finalize(batchStmt_);
        batchStmt_ = nullptr;
    }
    // Also when the batch failed between its BEGIN and its COMMIT, with no statement left.
    if (db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteStore::createFile(const QString& path, const TableDef& def) {
    const QString abs = QFileInfo(path).absoluteFilePath();
    auto refuse = [&](const QString& why) {
        throw Error(QStringLiteral("Cannot create %1: %2").arg(abs, why));
    };
    QFile file(abs);
    // Creating the file ourselves makes an existing one an error and sets owner-only rights.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        refuse(file.exists() ? QStringLiteral("the file already exists") : file.errorString());
    file.close();

    QStringList columns;
    // Only stored fields become columns, typed by sqlDeclaredType.
    for (const FieldDef& f : def.fields)
        if (!f.calculated)
            columns.append(quoteId(f.name) + QLatin1Char(' ') + sqlDeclaredType(f));
    const QString connection = nextConnectionName();
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(abs);
        if (!db.open()) {
            why = db.lastError().text();
        } else {
            QSqlQuery q(db);
            // The statements run in order, and the first failure stops the rest; its error becomes
            // `why`.
            if (!q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) ||
                !q.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                            .arg(quoteId(def.sqlTable()), columns.join(QLatin1String(", ")))) ||
                (!def.listIndex().isEmpty() && !q.exec(listIndexSql(def))))
                why = q.lastError().text();
            if (why.isEmpty() && !def.historyTable.isEmpty())
                for (const QString& sql : sideTablesSql(def))
                    if (why.isEmpty() && !q.exec(sql))
                        why = q.lastError().text();
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    if (!why.isEmpty()) {
        // A file that failed halfway is removed, so that NewOnly can create it anew on a later
        // try.
        QFile::remove(abs);
        refuse(why);
    }
}

} // namespace ravik
