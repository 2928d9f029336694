// Crash trials: a child program posts customers (new ones, edits, deletes, pictures) and is
// killed at random moments. After each kill the table must pass SQLite's integrity check and
// hold every post that had returned, with its exact values, and nothing that had not begun.
// The post under way when the kill came may be there or not. RAVIK_CRASH_KILLS sets the number
// of kills (50 by default; scripts/crash-trials runs more).
#include "Fixture.h"
#include "TrialPicture.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSqlError>

#include <csignal>
#include <random>

namespace {

struct Row {
    QString name, tel;
    double fee = 0;
    QByteArray picture; // its hash; empty for none
    bool operator==(const Row&) const = default;
};
using Model = QMap<qint64, Row>;

QByteArray hashOf(const QByteArray& bytes) {
    return bytes.isEmpty() ? QByteArray()
                           : QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// One post the child announced: what it is, and the fields it carries.
struct Post {
    QChar kind; // I new customer, E edit, X delete, P picture
    QStringList parts;
};

QByteArray pictureHash(const QString& size, const QString& seed) {
    return size.toInt() > 0 ? hashOf(trialPicture(size.toInt(), seed.toUInt())) : QByteArray();
}

// The model after the post; `id` is the one the storage gave a new customer.
Model applied(Model model, const Post& post, qint64 id) {
    const QStringList& p = post.parts;
    if (post.kind == 'I') {
        model[id] = Row{p[0], p[1], p[2].toDouble(), pictureHash(p[3], p[4])};
    } else if (post.kind == 'E') {
        Row& row = model[p[0].toLongLong()];
        row.tel = p[1];
        row.fee = p[2].toDouble();
    } else if (post.kind == 'X') {
        model.remove(p[0].toLongLong());
    } else {
        model[p[0].toLongLong()].picture = pictureHash(p[1], p[2]);
    }
    return model;
}

// The table as stored, after SQLite's own check of the file.
Model stored(const QString& path, QString* integrity) {
    Model rows;
    const OtherProgram trial(path);
    *integrity = trial.integrity();
    QSqlQuery q = trial.query();
    q.exec("SELECT Id, Isim, Tel1, Ucret, Resim FROM Veri");
    while (q.next())
        rows[q.value(0).toLongLong()] =
            Row{q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
                hashOf(q.value(4).toByteArray())};
    return rows;
}

} // namespace

class TestCrash : public QObject {
    Q_OBJECT
private slots:
    void killedAtRandomMoments() {
        const int kills = qEnvironmentVariableIntValue("RAVIK_CRASH_KILLS") > 0
                              ? qEnvironmentVariableIntValue("RAVIK_CRASH_KILLS")
                              : 50;
        TempTables tt;
        Model model;
        std::mt19937 rng(20261212);
        int posts = 0, cutShort = 0, cutShortStored = 0;
        for (int kill = 1; kill <= kills; ++kill) {
            QProcess child;
            child.start(qEnvironmentVariable("RAVIK_BIN_DIR") + "/crash_child",
                        {tt.dir.path(), QString::number(kill)});
            QVERIFY(child.waitForStarted());
            child.waitForFinished(int(20 + rng() % 400)); // a random while, then the kill
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished());
            QVERIFY2(child.exitStatus() == QProcess::CrashExit,
                     qPrintable(child.readAllStandardError()));

            std::optional<Post> pending;
            for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
                const QString text = QString::fromUtf8(line);
                if (text.startsWith("B ")) {
                    pending = Post{text[2], text.mid(4).split('|')};
                } else if (text.startsWith("D ") && pending) {
                    model = applied(model, *pending, text.section(' ', -1).toLongLong());
                    pending.reset();
                    ++posts;
                }
            }
            QString integrity;
            const Model table = stored(tt.path("Veri.db"), &integrity);
            QCOMPARE(integrity, QString("ok"));
            if (table == model)
                continue;
            // Only the post the kill cut short may differ, and then as a whole.
            QVERIFY2(pending, qPrintable(QString("kill %1: the table lost a post").arg(kill)));
            ++cutShort;
            qint64 newId = -1;
            for (auto it = table.cbegin(); it != table.cend(); ++it)
                if (!model.contains(it.key()))
                    newId = it.key();
            QVERIFY2(table == applied(model, *pending, newId),
                     qPrintable(QString("kill %1: the table holds a partial post").arg(kill)));
            model = table;
            ++cutShortStored;
        }
        qInfo("%d kills, %d posts returned, %d posts cut short by the kill were found stored",
              kills, posts, cutShortStored);
        QVERIFY(posts > 0);
        Q_UNUSED(cutShort);
    }
};

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
