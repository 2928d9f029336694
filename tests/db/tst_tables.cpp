// Opening table files, the settings table, and creating tables with ravikpro-tables.
#include "Fixture.h"

#include "text/Errors.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRandomGenerator>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace ravik;

namespace {

// Hashes the whole file with SHA-256 so a later call can show the content is unchanged; any path
// that cannot be opened for reading yields the literal "missing" instead, which the callers also
// use to tell whether there was a file at all.
QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "missing";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The customer table's columns, with one changed or left out.
QString customerSql(const QString& replace, const QString& by) {
    // Builds a CREATE TABLE for Veri from the non-calculated fields of customerTableDef, each as
    // its quoted name and declared type, except that the field named replace is written as the
    // text by. For example, customerSql("Isim", "Isim INTEGER") keeps every other column and
    // declares Isim as INTEGER.
    QStringList columns;
    for (const FieldDef& f : customerTableDef().fields)
        if (!f.calculated)
            columns << (f.name == replace ? by : '"' + f.name + "\" " + sqlDeclaredType(f));
    // An empty by leaves an empty entry in the list, and removing it here drops that column
    // altogether, as the "missing field" row needs for Bag1.
    columns.removeAll(QString());
    return "CREATE TABLE Veri (" + columns.join(", ") + ")";
}

} // namespace

// Each private slot is a Qt Test function, and a slot ending in _data supplies the rows its
// namesake runs once per row.
class TestTables : public QObject {
    Q_OBJECT
private slots:
    // Every row names the file to open, a setup list and the exact expected error. The first word
    // of the first setup entry may pick one of the special setups in openErrors; any other entry
    // is run as SQL. Rows for Veri.db expect a Table1 prefix and rows for Ayar.db expect Table2.
    void openErrors_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("setup"); // SQL; "garbage" writes a file that is no database
        QTest::addColumn<QString>("error");     // %1: the folder
        QTest::newRow("missing file") << "Veri.db" << QStringList{}
                                      << "Table1: Tablo dosyası %1/Veri.db açılamadı: dosya yok";
        QTest::newRow("missing field") << "Veri.db" << QStringList{customerSql("Bag1", "")}
                                       << "Table1: Field 'Bag1' not found";
        QTest::newRow("wrong type")
            << "Veri.db" << QStringList{customerSql("Isim", "Isim INTEGER")}
            << "Table1: Type mismatch for field 'Isim', expecting: String actual: Integer";
        // By these rows, a TEXT column is reported as Memo, a VARCHAR as String and a DOUBLE as
        // Float when checked against the table definition.
        QTest::newRow("money as text")
            << "Veri.db" << QStringList{customerSql("Ucret", "Ucret TEXT")}
            << "Table1: Type mismatch for field 'Ucret', expecting: Currency actual: Memo";
        QTest::newRow("picture as text")
            << "Veri.db" << QStringList{customerSql("Resim", "Resim VARCHAR(10)")}
            << "Table1: Type mismatch for field 'Resim', expecting: Graphic actual: String";
        QTest::newRow("no table inside")
            << "Veri.db" << QStringList{"CREATE TABLE Other (x)"}
            << "Table1: Tablo dosyası %1/Veri.db açılamadı: içinde Veri adlı tablo yok";
        QTest::newRow("not a database")
            << "Veri.db" << QStringList{"garbage"}
            << "Table1: Tablo dosyası %1/Veri.db açılamadı: file is not a database";
        // Hostile files: each one clear error naming the file, and the file left as it was.
        QTest::newRow("zero bytes")
            << "Veri.db" << QStringList{"bytes 0"}
            << "Table1: Tablo dosyası %1/Veri.db açılamadı: içinde Veri adlı tablo yok";
        // Random rows are reproducible: the generator is seeded with 7, so the same 8192 bytes are
        // written on every run.
        QTest::newRow("random bytes")
            << "Veri.db" << QStringList{"random 8192"}
            << "Table1: Tablo dosyası %1/Veri.db açılamadı: file is not a database";
        // The word after truncate is the byte length the copied table is cut to, or "half" for
        // half its size.
        QTest::newRow("cut in the header")
            << "Veri.db" << QStringList{"truncate 50"}
            << "Table1: Tablo dosyası %1/Veri.db açılamadı: database disk image is malformed";
        QTest::newRow("cut after the first page")
            << "Veri.db" << QStringList{"truncate 4100"}
            << "Table1: Tablo dosyası %1/Veri.db açılamadı: database disk image is malformed";
        QTest::newRow("cut in the middle")
            << "Veri.db" << QStringList{"truncate half"}
            << "Table1: Tablo dosyası %1/Veri.db açılamadı: database disk image is malformed";
        QTest::newRow("a folder of that name")
            << "Veri.db" << QStringList{"folder"}
            << "Table1: Tablo dosyası %1/Veri.db açılamadı: dosya okunamıyor";
        // The loop setup makes two symlinks that point at each other, so the name exists but
        // resolves to nothing.
        QTest::newRow("a symlink loop") << "Veri.db" << QStringList{"loop"}
                                        << "Table1: Tablo dosyası %1/Veri.db açılamadı: dosya yok";
        QTest::newRow("an old Paradox table under the name")
            << "Veri.db" << QStringList{"paradox"}
            << "Table1: Tablo dosyası %1/Veri.db açılamadı: file is not a database";
        QTest::newRow("locked by another program")
            << "Veri.db" << QStringList{"locked"}
            << "Table1: Tablo dosyası %1/Veri.db açılamadı: tablo başka bir programca kullanılıyor";
        QTest::newRow("settings without Gun")
            << "Ayar.db"
            << QStringList{"CREATE TABLE Ayar (Konu VARCHAR(100), Uyari VARCHAR(255), Aktif "
                           "BOOLEAN, Tarih DATE)"}
            << "Table2: Field 'Gun' not found";
        QTest::newRow("settings with Aktif as number")
            << "Ayar.db"
            << QStringList{"CREATE TABLE Ayar (Gun DOUBLE, Konu VARCHAR(100), Uyari VARCHAR(255), "
                           "Aktif DOUBLE, Tarih DATE)"}
            << "Table2: Type mismatch for field 'Aktif', expecting: Boolean actual: Float";
    }

    // The first setup word decides how the file is prepared, and the rest of that entry is its
    // argument. With an empty setup list, value(0) gives an empty string, so no branch creates
    // anything and the file stays absent.
    void openErrors() {
        QFETCH(QString, file);
        QFETCH(QStringList, setup);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        const QString how = setup.value(0).section(' ', 0, 0);
        const QString arg = setup.value(0).section(' ', 1);
        // Kept outside the branches so the exclusive lock taken below is still held while the
        // Dataset tries to open.
        std::optional<OtherProgram> holder; // keeps the "locked" table locked meanwhile
        if (how == "bytes" || how == "random" || how == "garbage" || how == "paradox") {
            // For "bytes 0" the array stays empty, giving a zero-byte file, while garbage writes
            // 4096 'x' characters.
            QByteArray bytes = how == "garbage" ? QByteArray(4096, 'x') : QByteArray();
            if (how == "random") {
                QRandomGenerator rng(7);
                bytes.resize(arg.toInt());
                // Fills whole 32-bit words: for 8192 bytes that is 2048 words, covering the whole
                // array.
                rng.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
            } else if (how == "paradox") {
                // The header of a keyed Paradox 7 table: record size, header size, type 0,
                // 2 KB blocks, no records, version 0x0C.
                bytes = QByteArray(2048, '\0');
                bytes[0] = char(0x6E);
                bytes[2] = char(0x00);
                bytes[3] = char(0x08);
                bytes[5] = char(2);
                bytes[0x39] = char(0x0C);
            }
            // The QFile closes when the branch ends, so the bytes are on disk before the Dataset
            // opens the path.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        } else if (how == "truncate" || how == "locked") {
            // The recursive query counts from 1 to 400 and inserts one padded name per number, so
            // the table spans several pages and the truncation points fall inside real data.
            TempTables full; // a table of a few pages
            full.sql("Veri.db", {"INSERT INTO Veri (Isim) WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                                 "ALL SELECT i + 1 FROM n WHERE i < 400) SELECT 'Müşteri ' || i "
                                 "|| printf('%.60c', 'x') FROM n"});
            // Works on a copy in the test's own folder, so truncating or locking never touches the
            // fixture's file.
            QVERIFY(QFile::copy(full.path("Veri.db"), path));
            QFile f(path);
            if (how == "truncate")
                QVERIFY(f.resize(arg == "half" ? f.size() / 2 : arg.toLongLong()));
        } else if (how == "folder") {
            QVERIFY(QDir(dir.path()).mkdir(file));
        } else if (how == "loop") {
            // The first link points at a name that does not exist yet, and the second closes the
            // loop by pointing back.
            QVERIFY(QFile::link(dir.filePath("other"), path));
            QVERIFY(QFile::link(path, dir.filePath("other")));
        } else if (!setup.isEmpty()) {
            // Runs each statement on a separate connection, and QVERIFY2 reports the statement
            // that failed.
            const OtherProgram db(path);
            for (const QString& s : setup)
                QVERIFY2(db.query().exec(s), qPrintable(s));
        }
        // A second connection opens the file, switches to exclusive locking and starts an
        // exclusive transaction, so the Dataset finds the table in use.
        if (how == "locked") {
            holder.emplace(path);
            QSqlQuery q = holder->query();
            QVERIFY(q.exec("PRAGMA locking_mode=EXCLUSIVE"));
            QVERIFY(q.exec("BEGIN EXCLUSIVE"));
        }
        // Taken after setup and after the lock, so the check below compares exactly what the
        // Dataset was handed.
        const QByteArray before = digest(path);
        // Veri.db is opened with the customer definition; any other file uses the settings
        // definition.
        Dataset t(file == "Veri.db" ? customerTableDef() : settingsTableDef());
        t.setDirectory(dir.path());
        try {
            t.open();
            QFAIL("opened");
        } catch (const Error& e) {
            // replace substitutes the temporary folder for %1 in the expected text before
            // comparing it.
            QCOMPARE(e.message(), error.replace("%1", dir.path()));
        }
        QVERIFY(!t.isActive());
        // The holder's transaction is rolled back and its connection closed before the file is
        // hashed again.
        if (holder) {
            holder->query().exec("ROLLBACK");
            holder.reset();
        }
        QCOMPARE(digest(path), before); // a bad file is left as it was
        // The path must still exist exactly when it did before, so a failed open never creates a
        // file. The loop and folder rows hash as "missing" yet keep their names; isSymLink covers
        // the loop, whose target never resolves.
        QCOMPARE(QFileInfo(path).exists() || QFileInfo(path).isSymLink(),
                 before != "missing" || how == "loop" || how == "folder");
    }

    // As the user the program runs as (not root, who may write anywhere): a read-only table file
    // opens for reading and refuses the edit; a read-only folder refuses the post, since the
    // journal cannot be made beside the table. Either way the table file is left as it was.
    void readOnlyPlaces_data() {
        QTest::addColumn<QString>("place");
        // The expected text is the trimmed standard output of table_probe, with %1 replaced by the
        // table file's path.
        QTest::addColumn<QString>("outcome"); // %1: the table file
        QTest::newRow("read-only file") << "file"
                                        << "refused: Table1: Cannot modify a read-only dataset";
        QTest::newRow("read-only folder")
            << "folder"
            << "refused: Table1: %1 dosyasına yazılamadı: tablonun klasörüne yazılamıyor "
               "(still in edit)";
    }

    // Permission bits are set either to make the file read-only or to make the folder read-only,
    // and then table_probe, run from RAVIK_BIN_DIR, must print the expected outcome.
    void readOnlyPlaces() {
        QFETCH(QString, place);
        QFETCH(QString, outcome);
        TempTables tt;
        tt.addCustomers({"Ali"});
        const QString table = tt.path("Veri.db");
        const bool root = ::geteuid() == 0;
        const uid_t nobody = 65534;
        QStringList command{qEnvironmentVariable("RAVIK_BIN_DIR") + "/table_probe", tt.dir.path()};
        // The root check matters because root ignores permission bits, so the probe is started
        // through setpriv under uid and gid 65534 with no extra groups.
        if (root) {
            // Run as nobody: the folder open to all, the file owned by nobody where only the
            // folder is to be read-only.
            command = QStringList{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"} +
                      command;
            // Under root, the file is 0644. For the folder row it is given to nobody, who may then
            // write it but not create anything in the root-owned 0755 folder. For the file row the
            // folder is 0777 but the file stays root's, so it is read-only to nobody.
            QVERIFY(::chmod(qPrintable(table), 0644) == 0);
            if (place == "folder")
                QVERIFY(::chown(qPrintable(table), nobody, nobody) == 0);
            QVERIFY(::chmod(qPrintable(tt.dir.path()), place == "folder" ? 0755 : 0777) == 0);
        } else {
            QVERIFY(::chmod(qPrintable(place == "file" ? table : tt.dir.path()),
                            place == "file" ? 0444 : 0555) == 0);
        }
        const QByteArray before = digest(table);
        QProcess probe;
        // takeFirst removes the program from the list, so what remains are its arguments.
        probe.start(command.takeFirst(), command);
        QVERIFY(probe.waitForFinished(20000));
        QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), outcome.arg(table));
        QCOMPARE(digest(table), before);
        ::chmod(qPrintable(tt.dir.path()), 0700);
    }

    // Customers' data is private: the tables, and the journal SQLite writes beside them while a
    // record is stored, are readable by their owner only, whatever the umask.
    void filesAreTheOwnersOnly() {
        // Clearing the umask means no bits are removed on creation, so the 0600 modes must come
        // from the code itself. The old umask returned here is restored at the end.
        const mode_t umask = ::umask(0);
        TempTables tt;
        tt.addCustomers({"Ali"});
        // Returns only the permission bits, or -1 when stat fails, so a missing journal fails the
        // comparison instead of passing.
        auto mode = [](const QString& path) {
            struct stat st {};
            return ::stat(qPrintable(path), &st) == 0 ? int(st.st_mode & 0777) : -1;
        };
        QCOMPARE(mode(tt.path("Veri.db")), 0600);
        QCOMPARE(mode(tt.path("Ayar.db")), 0600);
        {
            const OtherProgram writer(tt.path("Veri.db"));
            QSqlQuery q = writer.query();
            // With the DELETE journal mode, SQLite writes a Veri.db-journal file beside the table
            // for the transaction. Its mode is checked after the UPDATE and before COMMIT, while
            // that file exists.
            QVERIFY(q.exec("PRAGMA journal_mode=DELETE"));
            QVERIFY(q.exec("BEGIN"));
            QVERIFY(q.exec("UPDATE Veri SET Tel1 = '1'"));
            QCOMPARE(mode(tt.path("Veri.db-journal")), 0600);
            QVERIFY(q.exec("COMMIT"));
        }
        ::umask(umask);
    }

    void extraColumnsAreIgnored() {
        TempTables tt;
        // The extra column is not in the customer definition, yet the table must still open and
        // read the known columns.
        tt.sql("Veri.db", {"ALTER TABLE Veri ADD COLUMN Extra TEXT",
                           "INSERT INTO Veri (Isim, Extra) VALUES ('Ali', 'x')"});
        auto t = tt.customers();
        QCOMPARE(t->fieldByName("Isim")->asString(), QString("Ali"));
    }

    // An amount another program stored as a text ("on lira") is that text on the card, with no
    // balance, never a 0; saving another field of the customer leaves it as it is.
    void amountStoredAsText() {
        TempTables tt;
        tt.addCustomers({"Ali"});
        // Ucret gets a text value while Alinan gets a number, so both kinds are present in the
        // same record.
        tt.sql("Veri.db", {"UPDATE Veri SET Ucret = 'on lira', Alinan = 5"});
        auto t = tt.customers();
        const Field* fee = t->fieldByName("Ucret");
        QVERIFY(fee->holdsText());
        // The stored text must appear unchanged in all three renderings, never as a converted
        // number.
        for (const QString& shown : {fee->asString(), fee->displayText(), fee->editText()})
            QCOMPARE(shown, QString("on lira"));
        QVERIFY(!t->fieldByName("Alinan")->holdsText());
        // Kalan reads as null rather than a computed number when Ucret holds text.
        QVERIFY(t->fieldByName("Kalan")->isNull());
        t->edit();
        t->fieldByName("Tel1")->setAsString("0532 111 22 33");
        t->post();
        const OtherProgram other(tt.path("Veri.db"));
        QSqlQuery q = other.query();
        // typeof confirms that Ucret is still stored as text after the post, and the same row
        // shows that the Tel1 change was written.
        QVERIFY(q.exec("SELECT typeof(Ucret) || '|' || Ucret || '|' || Tel1 FROM Veri"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("text|on lira|0532 111 22 33"));
    }

    void settingsRows_data() {
        // Rows whose values are both NULL, and the case of no row at all, must read as 0 and
        // false.
        QTest::addColumn<QStringList>("rows"); // INSERT value lists for (Gun, Aktif)
        QTest::addColumn<double>("gun");
        QTest::addColumn<bool>("aktif");
        QTest::newRow("no row") << QStringList{} << 0.0 << false;
        QTest::newRow("empty row") << QStringList{"NULL, NULL"} << 0.0 << false;
        QTest::newRow("one row") << QStringList{"3, 1"} << 3.0 << true;
        QTest::newRow("several rows, the first counts")
            << QStringList{"-2.5, 0", "7, 1", "9, 1"} << -2.5 << false;
    }

    // Each value list becomes one INSERT in order, and an empty list runs no SQL, leaving the
    // settings table with no row.
    void settingsRows() {
        QFETCH(QStringList, rows);
        QFETCH(double, gun);
        QFETCH(bool, aktif);
        TempTables tt;
        QStringList sql;
        for (const QString& r : rows)
            sql << "INSERT INTO Ayar (Gun, Aktif) VALUES (" + r + ")";
        tt.sql("Ayar.db", sql);
        auto t = tt.settings();
        QCOMPARE(t->fieldByName("Gun")->asFloat(), gun);
        QCOMPARE(t->fieldByName("Aktif")->asBoolean(), aktif);

        // Storing touches the first row only, and creates it when there is none.
        EventLog log(t.get());
        t->edit();
        QCOMPARE(log.events, QStringList{rows.isEmpty() ? "insert" : "edit"});
        t->fieldByName("Gun")->setAsString("5");
        QCOMPARE(t->fieldByName("Gun")->asFloat(), 5.0); // readers see the pending value
        t->post();
        // The dataset is closed before a second, separate connection reads the file.
        t->close();
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
        db.setDatabaseName(tt.path("Ayar.db"));
        QVERIFY(db.open());
        // Rows are read in rowid order. The expected list is "5" followed by the Gun text of every
        // row after the first. For example, the three-row case expects {"5", "7", "9"}, and the
        // no-row case expects {"5"} because the post created the row.
        QSqlQuery q("SELECT Gun FROM Ayar ORDER BY rowid", db);
        QStringList stored;
        while (q.next())
            stored << q.value(0).toString();
        QStringList expected{"5"};
        for (int i = 1; i < rows.size(); ++i)
            expected << rows[i].section(',', 0, 0);
        QCOMPARE(stored, expected);
        // The query and the database handle are released before removeDatabase, because Qt warns
        // when a connection is removed while still in use.
        q = QSqlQuery();
        db.close();
        db = {};
        QSqlDatabase::removeDatabase("check");
    }

    void tablesTool_data() {
        // target may contain %1 for the fresh folder. The /proc row instead points at a folder the
        // tool cannot write.
        QTest::addColumn<QString>("target"); // %1: a fresh temporary folder
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("fresh folder")
            << "%1" << QStringList{} << 0 << "Created Veri.db and Ayar.db";
        QTest::newRow("tables already there")
            << "%1" << QStringList{"Veri.db", "Ayar.db"} << 1 << "already holds Veri.db";
        QTest::newRow("settings already there")
            << "%1" << QStringList{"Ayar.db"} << 1 << "already holds Ayar.db";
        QTest::newRow("no such folder") << "%1/none" << QStringList{} << 1 << "does not exist";
        QTest::newRow("a file, not a folder")
            << "%1/Veri.db" << QStringList{"Veri.db"} << 1 << "is not a folder";
        QTest::newRow("folder not writable") << "/proc" << QStringList{} << 1 << "Cannot create";
    }

    // Each name in present is created first with the content "keep me", so the test can prove the
    // tool refuses to overwrite it.
    void tablesTool() {
        QFETCH(QString, target);
        QFETCH(QStringList, present);
        QTemporaryDir dir;
        for (const QString& f : present) {
            QFile file(dir.filePath(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        QProcess tool;
        tool.start(qEnvironmentVariable("RAVIK_BIN_DIR") + "/ravikpro-tables",
                   {"init", target.replace("%1", dir.path())});
        QVERIFY(tool.waitForFinished());
        QFETCH(int, exitCode);
        QCOMPARE(tool.exitCode(), exitCode);
        // The result on standard output, a failure on standard error.
        const QString said = QString::fromUtf8(exitCode == 0 ? tool.readAllStandardOutput()
                                                             : tool.readAllStandardError());
        QFETCH(QString, message);
        QVERIFY2(said.contains(message), qPrintable(said));
        for (const QString& f : present) // never overwritten
            QCOMPARE(digest(dir.filePath(f)),
                     QCryptographicHash::hash("keep me", QCryptographicHash::Sha256));
        // When nothing was placed beforehand, a failed run must leave the temporary folder with no
        // files at all, not half of a table pair.
        if (exitCode != 0) {
            if (present.isEmpty())
                QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
            return;
        }
        for (const QString& f : {QString("Veri.db"), QString("Ayar.db")})
            QCOMPARE(QFile::permissions(dir.filePath(f)) & 0x0077, QFileDevice::Permissions());
        // The files open as tables: no customer, one settings row.
        Dataset customers(customerTableDef());
        customers.setDirectory(dir.path());
        customers.open();
        QCOMPARE(customers.recordCount(), 0);
        Dataset settings(settingsTableDef());
        settings.setDirectory(dir.path());
        settings.open();
        QCOMPARE(settings.recordCount(), 1);
        QCOMPARE(settings.fieldByName("Aktif")->asBoolean(), true);
        QCOMPARE(settings.fieldByName("Gun")->isNull(), false);
        QCOMPARE(settings.fieldByName("Gun")->asFloat(), 0.0);
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application, and the moc include is required
// because Q_OBJECT is declared inside this .cpp.
QTEST_GUILESS_MAIN(TestTables)
#include "tst_tables.moc"
