// Writes that the disk refuses (full, failing): the error is shown, the record stays in edit with
// what was typed, everything stored before is intact, and a post after the disk recovers works.
// The disk is a thin wrapper of SQLite's own file layer that fails writes on demand.
#include "Fixture.h"

#include "data/TableError.h"

#include <sqlite3.h>

#include <atomic>

using namespace ravik;

namespace {

// The code that every shim write returns in place of writing. SQLITE_OK lets writes through, and
// any other value makes each write fail with that value without touching the file. It is atomic,
// so it can be read safely from whichever thread SQLite writes on.
std::atomic<int> failWritesWith{SQLITE_OK};
// The default file layer saved by installShim. Null means the shim is not installed yet, so a
// second install does nothing.
sqlite3_vfs* real = nullptr;

// SQLite gives each open file szOsFile bytes. This header takes the front, and the real layer's
// own file struct follows directly after it, which inner() reaches with this + 1.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

ShimFile* shim(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f);
}

// Every method except write hands the call to the inner file through that file's own method table,
// so reads, syncs, locks and truncates behave exactly as on the real disk.
int shimClose(sqlite3_file* f) {
    return shim(f)->inner()->pMethods->xClose(shim(f)->inner());
}
int shimRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return shim(f)->inner()->pMethods->xRead(shim(f)->inner(), buf, n, at);
}
// Only writes can be refused. With failWritesWith set to SQLITE_FULL, SQLite gets SQLITE_FULL back
// and nothing reaches the file.
int shimWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    if (const int rc = failWritesWith.load(); rc != SQLITE_OK)
        return rc;
    return shim(f)->inner()->pMethods->xWrite(shim(f)->inner(), buf, n, at);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return shim(f)->inner()->pMethods->xTruncate(shim(f)->inner(), size);
}
int shimSync(sqlite3_file* f, int flags) {
    return shim(f)->inner()->pMethods->xSync(shim(f)->inner(), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return shim(f)->inner()->pMethods->xFileSize(shim(f)->inner(), size);
}
int shimLock(sqlite3_file* f, int level) {
    return shim(f)->inner()->pMethods->xLock(shim(f)->inner(), level);
}
int shimUnlock(sqlite3_file* f, int level) {
    return shim(f)->inner()->pMethods->xUnlock(shim(f)->inner(), level);
}
int shimCheckReservedLock(sqlite3_file* f, int* out) {
    return shim(f)->inner()->pMethods->xCheckReservedLock(shim(f)->inner(), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg) {
    return shim(f)->inner()->pMethods->xFileControl(shim(f)->inner(), op, arg);
}
int shimSectorSize(sqlite3_file* f) {
    return shim(f)->inner()->pMethods->xSectorSize(shim(f)->inner());
}
int shimDeviceCharacteristics(sqlite3_file* f) {
    return shim(f)->inner()->pMethods->xDeviceCharacteristics(shim(f)->inner());
}

// Version 1: the tables use a rollback journal, so no shared memory is asked for.
const sqlite3_io_methods shimMethods = {1,
                                        shimClose,
                                        shimRead,
                                        shimWrite,
                                        shimTruncate,
                                        shimSync,
                                        shimFileSize,
                                        shimLock,
                                        shimUnlock,
                                        shimCheckReservedLock,
                                        shimFileControl,
                                        shimSectorSize,
                                        shimDeviceCharacteristics,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};

// pMethods is cleared first, so if the real open fails SQLite sees a null table and does not call
// shimClose on a file that was never opened. The shim methods are attached only after the inner
// open succeeds.
int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = shim(f);
    file->base.pMethods = nullptr;
    const int rc = real->xOpen(real, name, file->inner(), flags, outFlags);
    if (rc == SQLITE_OK)
        file->base.pMethods = &shimMethods;
    return rc;
}

// Kept at namespace scope because SQLite holds on to the registered pointer for as long as the
// program runs.
sqlite3_vfs shimVfs;

void installShim() {
    if (real)
        return;
    real = sqlite3_vfs_find(nullptr);
    // Copies every field of the real layer, then overrides the ones that must point at the shim or
    // size its files.
    shimVfs = *real;
    shimVfs.iVersion = 1; // no system-call overrides to forward
    // The shim header plus whatever the real layer needs. If the real layer asks for N bytes, each
    // open gets sizeof(ShimFile) + N, and the inner struct starts right after the header.
    shimVfs.szOsFile = int(sizeof(ShimFile)) + real->szOsFile;
    shimVfs.zName = "failing-disk";
    shimVfs.pAppData = nullptr;
    shimVfs.xOpen = shimOpen;
    // Forwarded with the real file layer as their first argument.
    shimVfs.xDelete = [](sqlite3_vfs*, const char* n, int s) { return real->xDelete(real, n, s); };
    // The lambdas capture nothing, so they convert to the plain function pointers the struct
    // needs. They reach the real layer through the global instead.
    shimVfs.xAccess = [](sqlite3_vfs*, const char* n, int f, int* o) {
        return real->xAccess(real, n, f, o);
    };
    shimVfs.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
        return real->xFullPathname(real, n, size, out);
    };
    shimVfs.xDlOpen = [](sqlite3_vfs*, const char* n) { return real->xDlOpen(real, n); };
    shimVfs.xDlError = [](sqlite3_vfs*, int n, char* m) { real->xDlError(real, n, m); };
    shimVfs.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return real->xDlSym(real, h, s); };
    shimVfs.xDlClose = [](sqlite3_vfs*, void* h) { real->xDlClose(real, h); };
    shimVfs.xRandomness = [](sqlite3_vfs*, int n, char* out) {
        return real->xRandomness(real, n, out);
    };
    shimVfs.xSleep = [](sqlite3_vfs*, int us) { return real->xSleep(real, us); };
    shimVfs.xCurrentTime = [](sqlite3_vfs*, double* t) { return real->xCurrentTime(real, t); };
    shimVfs.xGetLastError = [](sqlite3_vfs*, int n, char* m) {
        return real->xGetLastError(real, n, m);
    };
    sqlite3_vfs_register(&shimVfs, 1); // the default for every table opened from now on
}

} // namespace

class TestDiskFull : public QObject {
    Q_OBJECT
private slots:
    // Installed before any test opens a table, so every table in these tests sits on the failing
    // disk.
    void initTestCase() { installShim(); }
    // Lets writes through again after each row, even one that stopped early on a failed check, so
    // the next row starts on a working disk.
    void cleanup() { failWritesWith = SQLITE_OK; }

    // Each row gives the SQLite error to inject, the reason text expected in the message, and
    // whether the record is new or an edit of an existing one.
    void refusedWrites_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("insert");
        QTest::newRow("disk full, edit") << SQLITE_FULL << "disk dolu" << false;
        QTest::newRow("disk full, new customer") << SQLITE_FULL << "disk dolu" << true;
        QTest::newRow("write error") << SQLITE_IOERR_WRITE << "disk I/O error" << false;
    }

    void refusedWrites() {
        QFETCH(int, code);
        QFETCH(QString, reason);
        QFETCH(bool, insert);
        TempTables tt;
        tt.addCustomers({"Ali", "Berk"});
        auto t = tt.customers();
        EventLog log(t.get());
        if (insert)
            t->append();
        else
            t->edit();
        t->fieldByName("Isim")->setAsString("Cem Yıldız");
        // Set only after the field is changed, so the post is the only step that meets the
        // refusing disk.
        failWritesWith = code;
        try {
            t->post();
            QFAIL("the post was reported as stored");
        } catch (const TableError& e) {
            // The message names the table, the database path and the reason that matches the
            // injected code.
            QCOMPARE(
                e.message(),
                QString("Table1: %1 dosyasına yazılamadı: %2").arg(tt.path("Veri.db"), reason));
        }
        // The failed post leaves the record in its edit or insert state, with the typed value
        // still in the field.
        QCOMPARE(t->state(), insert ? Dataset::State::Insert : Dataset::State::Edit);
        QCOMPARE(t->fieldByName("Isim")->asString(), QString("Cem Yıldız"));
        // Writes are allowed again before the checks, so only the refused post ran against the
        // failing disk.
        failWritesWith = SQLITE_OK;
        QCOMPARE(tt.storedNames(), (QStringList{"Ali", "Berk"})); // intact
        // A separate connection confirms the database file is not corrupt.
        QCOMPARE(OtherProgram(tt.path("Veri.db")).integrity(), QString("ok"));

        t->post(); // space is back
        QCOMPARE(log.events.last(), QString("post"));
        // An edit replaces the first record, Ali, while an insert adds a third record after the
        // two stored ones.
        const QStringList after =
            insert ? QStringList{"Ali", "Berk", "Cem Yıldız"} : QStringList{"Cem Yıldız", "Berk"};
        QCOMPARE(tt.storedNames(), after);
    }
};

QTEST_GUILESS_MAIN(TestDiskFull)
#include "tst_diskfull.moc"
