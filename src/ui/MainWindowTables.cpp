// Backups, restoring one and exporting from the window: the work is the companion tool's
// (ravikpro-tables, beside the program), run while a busy window shows. Importing customers
// from a phone's or a spreadsheet's file, with its preview; merging a customer entered twice.
#include "MainWindow.h"

#include "ImportPreview.h"
#include "LikelyPairsWindow.h"
#include "MergeDialog.h"
#include "contacts/ContactImport.h"
#include "controls/Prompts.h"
#include "data/CardFolder.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/FolderLock.h"
#include "data/Store.h"
#include "data/TableDef.h"
#include "text/Conversions.h"
#include "text/Errors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>

#include <algorithm>

namespace ravik {

namespace {

// The companion tool is expected in the same folder as the running program, under exactly this
// name.
QString tablesTool() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ravikpro-tables");
}

// What the tool said, without its name in front of each line.
QString toolSaid(const QByteArray& output) {
    // The output is trimmed first, then every "ravikpro-tables: " is dropped wherever it stands.
    // So "ravikpro-tables: warning: x" becomes "warning: x", which runTablesTool then picks out.
    QString said = QString::fromUtf8(output).trimmed();
    said.replace(QStringLiteral("ravikpro-tables: "), QString());
    return said;
}

// One line of the tool's backup list.
struct Backup {
    QString name;
    QString taken;              // as the tool writes it: dd.MM.yyyy HH:mm:ss
    bool customersOnly = false; // made while Ayar.db was missing or damaged
};

// The tool's list of backups ("NAME  dd.MM.yyyy HH:mm:ss[  Veri.db only]" a line, oldest
// first), newest first.
QList<Backup> readBackupList(const QString& listed) {
    QList<Backup> backups;
    // Empty lines are skipped. Fields are separated by two spaces, so the name, the taken time and
    // the note stay apart even though the time holds one space.
    for (const QString& line : listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QStringLiteral("  "));
        // A line with fewer than two fields, or with an empty name, is dropped. Prepending turns
        // the tool's oldest-first order into newest first. A third field such as "Veri.db only"
        // marks a customers-only backup because it ends in " only".
        if (parts.size() >= 2 && !parts[0].isEmpty())
            backups.prepend({parts[0], parts[1].trimmed(),
                             parts.size() > 2 && parts[2].endsWith(QLatin1String(" only"))});
    }
    return backups;
}

} // namespace

// Falls back to the working folder when the customers table names none. The result is always
// absolute, so the tool receives a full path.
QString MainWindow::dataFolder() const {
    const QString dir = customers_->directory();
    return QDir(dir.isEmpty() ? QDir::currentPath() : dir).absolutePath();
}

// Runs the companion tool with args behind a busy dialog and returns what it printed on standard
// output. A failure to start, a crash or a non-zero exit is thrown as an Error that begins with
// failed. Warnings on standard error after a good run are shown together in one message.
QString MainWindow::runTablesTool(const QStringList& args, const QString& doing,
                                  const QString& failed) {
    // No cancel text means no cancel button, and a range of 0 to 0 gives a moving busy bar. The
    // dialog appears only when the run lasts past 300 ms, so quick runs show nothing.
    QProgressDialog busy(doing, QString(), 0, 0, this);
    busy.setWindowTitle(QStringLiteral("RavikPro"));
    busy.setWindowModality(Qt::WindowModal);
    busy.setMinimumDuration(300);
    QProcess tool;
    tool.setProgram(tablesTool());
    tool.setArguments(args);
    // The loop quits on either signal, so a tool that fails after starting does not leave it
    // waiting.
    QEventLoop wait;
    connect(&tool, &QProcess::finished, &wait, &QEventLoop::quit);
    connect(&tool, &QProcess::errorOccurred, &wait, &QEventLoop::quit);
    tool.start();
    // A tool that cannot be started is reported with its path and the system's reason.
    if (!tool.waitForStarted())
        throw Error(QStringLiteral("%1: %2 çalıştırılamadı: %3")
                        .arg(failed, tablesTool(), tool.errorString()));
    // The window keeps painting while the tool works; the user's input waits.
    if (tool.state() != QProcess::NotRunning)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    // Makes sure the tool has ended and all its output is in, including when the loop ended on an
    // error.
    tool.waitForFinished(-1);
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    const QString err = toolSaid(tool.readAllStandardError());
    // A crash counts as a failure even when the exit code is 0. With nothing on standard error,
    // the message names the tool and the code: exit code 2 gives "… hata verdi (çıkış kodu 2)".
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw Error(failed + QStringLiteral(": ") +
                    (err.isEmpty() ? QStringLiteral("%1 hata verdi (çıkış kodu %2)")
                                         .arg(tablesTool())
                                         .arg(tool.exitCode())
                                   : err));
    // Done, with a word to heed (an amount exported as a text, a backup dated ahead): said, not
    // dropped.
    QStringList warnings;
    // Only lines that begin with "warning: " are kept, minus those 9 characters. Other output on
    // standard error is dropped after a good run.
    for (const QString& line : err.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("warning: ")))
            warnings << line.mid(9);
    if (!warnings.isEmpty())
        Prompts::instance().message(this, QStringLiteral("RavikPro"),
                                    QStringLiteral("İş bitti; şunlara dikkat edin:\n") +
                                        warnings.join(QLatin1Char('\n')));
    // Standard output is returned unparsed; each caller reads it itself.
    return out;
}

void MainWindow::backUpTables() {
    customers_->checkBrowseMode(); // what is being typed goes into the backup
    runTablesTool({QStringLiteral("backup"), dataFolder()}, QStringLiteral("Yedek alınıyor…"),
                  QStringLiteral("Yedek alınamadı"));
    // The time said is the window's clock when the tool finished, not the time the tool records.
    say(QStringLiteral("Yedek alındı (%1).")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
}

// Reads the backup list and lets the user pick one and confirm it. The tool then restores it while
// this window's tables are closed and the folder is released.
void MainWindow::restoreFromBackup() {
    customers_->checkBrowseMode();
    const QString dir = dataFolder();
    // The list comes back newest first, and items is built in the same order, so the chosen index
    // maps straight onto backups.
    const QList<Backup> backups = readBackupList(
        runTablesTool({QStringLiteral("backups"), dir}, QStringLiteral("Yedekler okunuyor…"),
                      QStringLiteral("Yedekler okunamadı")));
    Prompts& prompts = Prompts::instance();
    const QString caption = QStringLiteral("Yedekten Geri Yükle");
    if (backups.isEmpty()) {
        prompts.message(this, caption,
                        QStringLiteral("Bu veri klasörünün hiç yedeği yok: önce \"Yedekle\"."));
        return;
    }
    QStringList items;
    for (const Backup& b : backups)
        items << (b.customersOnly ? b.taken + QStringLiteral(" (yalnız müşteriler)") : b.taken);
    const int chosen = prompts.choose(
        this, caption, QStringLiteral("Hangi yedek geri yüklensin? (en yenisi başta)"), items);
    // A negative index means the choice was cancelled.
    if (chosen < 0)
        return;
    const Backup& backup = backups[chosen];
    if (prompts.question(this, caption,
                         QStringLiteral("%1 tarihli yedek geri yüklenecek: ondan sonra yazılanlar "
                                        "tablolarda olmayacak. Şu anki tablolar silinmez, "
                                        "Kenara klasörüne konur. Devam edilsin mi?")
                             .arg(backup.taken),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                         QMessageBox::Warning) != QMessageBox::Yes)
        return;
    // The tool replaces the tables only when no program holds them: ours are closed and the
    // folder let go meanwhile, then opened again whatever came of it.
    customers_->close();
    reminderSettings_->close();
    // folderHold_ may be unset. When it is set, the folder is released here and taken again in
    // reopenTables.
    if (folderHold_)
        folderHold_(false);
    // Whatever is thrown below, the tables are reopened before the error travels on.
    try {
        // Another counter or program on the folder: said here, in the shop's words.
        if (!FolderLock(dir, FolderLock::Mode::Exclusive, 0).locked())
            throw Error(QStringLiteral("Yedek geri yüklenmedi: bu veri klasörü başka bir kasada "
                                       "ya da başka bir programda açık. Onları kapatıp yeniden "
                                       "deneyin; tablolar olduğu gibi duruyor"));
        // A backup made while the settings table was damaged puts back the customers alone.
        QStringList restore{QStringLiteral("restore"), dir, backup.name};
        // In that case only the customers table's file is named to the tool.
        if (backup.customersOnly)
            restore << QStringLiteral("--only") << customerTableDef().fileName;
        runTablesTool(restore, QStringLiteral("Yedek geri yükleniyor…"),
                      QStringLiteral("Yedek geri yüklenemedi"));
    } catch (...) {
        reopenTables();
        throw;
    }
    reopenTables();
    say(QStringLiteral("%1 tarihli yedek geri yüklendi.").arg(backup.taken));
}

// Shows the current second place for backups and lets the user choose a folder for it or remove
// it; the tool stores either choice.
void MainWindow::chooseSecondPlace() {
    const QString dir = dataFolder();
    const QString caption = QStringLiteral("Yedeklerin İkinci Yeri");
    // The tool prints the folder, or this when there is none.
    QString place = runTablesTool({QStringLiteral("second-place"), dir},
                                  QStringLiteral("Yedeklerin ikinci yeri okunuyor…"),
                                  QStringLiteral("Yedeklerin ikinci yeri okunamadı"))
                        .trimmed();
    // The tool's no-place reply becomes an empty place for the checks below.
    if (place == QLatin1String("No second place"))
        place.clear();
    Prompts& prompts = Prompts::instance();
    const int chosen = prompts.choose(
        this, caption,
        QStringLiteral("Yedekler tabloların diskinde duruyor: o disk bozulduğu gün yedekler de\n"
                       "onunla gider. Her yedeğin bir kopyası bir USB diske ya da başka bir\n"
                       "diske de konsun; o disk takılı değilse yedek yine alınır.\n\n"
                       "Şu anki ikinci yer: %1")
            .arg(place.isEmpty() ? QStringLiteral("yok") : place),
        {QStringLiteral("Bir klasör seç (USB disk, başka bir disk)…"),
         QStringLiteral("İkinci yer olmasın")});
    if (chosen < 0)
        return;
    // Option 1 removes the place. With none set there is nothing to do, and nothing is said.
    if (chosen == 1) {
        if (place.isEmpty())
            return;
        runTablesTool({QStringLiteral("second-place"), QStringLiteral("--none"), dir},
                      QStringLiteral("Yedeklerin ikinci yeri kaldırılıyor…"),
                      QStringLiteral("Yedeklerin ikinci yeri kaldırılamadı"));
        say(QStringLiteral("Yedeklerin ikinci yeri yok: yedekler yalnız bu diskte."));
        return;
    }
    // Removable disks are mounted under /media/USER.
    QString start = place;
    // The dialog opens on the current place if it still exists as a folder. Otherwise it opens on
    // /media/ followed by the USER variable if that exists, and on the home folder if not.
    if (start.isEmpty() || !QFileInfo(start).isDir()) {
        const QString media = QStringLiteral("/media/") + qEnvironmentVariable("USER");
        start = QFileInfo(media).isDir() ? media : QDir::homePath();
    }
    const QString folder =
        prompts.chooseFolder(this, QStringLiteral("Yedeklerin ikinci yeri olacak klasör"), start);
    if (folder.isEmpty())
        return;
    // The chosen folder goes before the data folder in the tool's arguments.
    runTablesTool({QStringLiteral("second-place"), QStringLiteral("--set"), folder, dir},
                  QStringLiteral("Yedeklerin ikinci yeri kaydediliyor…"),
                  QStringLiteral("Yedeklerin ikinci yeri kaydedilemedi"));
    say(QStringLiteral("Yedeklerin ikinci yeri: %1. Bundan sonra her yedek oraya da kopyalanır.")
            .arg(folder));
}

// Takes the folder again, reopens both tables, then refreshes the picture box for the current
// record. The counter is refreshed only if it was already on screen.
void MainWindow::reopenTables() {
    if (folderHold_)
        folderHold_(true);
    customers_->open();
    reminderSettings_->open();
    updatePictureBox();
    if (counterShown_)
        updateRecordCounter();
}

// Asks for a file name and type, then has the tool write all customers to that file.
void MainWindow::exportCustomers() {
    customers_->checkBrowseMode();
    const struct {
        QString filter;
        const char* option;
        const char* suffix;
    } kinds[] = {
        {QStringLiteral("Excel çalışma kitabı (*.xlsx)"), "--xlsx", ".xlsx"},
        {QStringLiteral("CSV, noktalı virgülle ayrılmış (*.csv)"), "--csv", ".csv"},
        {QStringLiteral("vCard rehber kartları (*.vcf)"), "--vcard", ".vcf"},
    };
    QStringList filters;
    for (const auto& k : kinds)
        filters << k.filter;
    // The dialog starts on the Excel filter and writes the chosen filter back through the pointer.
    QString filter = filters.first();
    QString path = Prompts::instance().saveFile(
        this, QStringLiteral("Dışa Aktar"), filters, &filter,
        QDir(Prompts::papersFolder()).filePath(QStringLiteral("Müşteriler.xlsx")));
    if (path.isEmpty())
        return;
    // The name's own ending decides; without one, the filter chosen does.
    const auto* kind = &kinds[std::max<qsizetype>(0, filters.indexOf(filter))];
    for (const auto& k : kinds)
        if (path.endsWith(QLatin1String(k.suffix), Qt::CaseInsensitive))
            kind = &k;
    if (!path.endsWith(QLatin1String(kind->suffix), Qt::CaseInsensitive))
        path += QLatin1String(kind->suffix);
    // The dialog asked before replacing a file.
    runTablesTool({QStringLiteral("export"), QLatin1String(kind->option), path,
                   QStringLiteral("--force"), dataFolder()},
                  QStringLiteral("Müşteriler dışa aktarılıyor…"),
                  QStringLiteral("Dışa aktarılamadı"));
    say(QStringLiteral("Müşteriler dışa aktarıldı: %1").arg(path));
}

// Reads the chosen file whole, parses it as contacts and shows a preview. The accepted plan is
// written into a store of the method's own.
void MainWindow::importCustomers() {
    customers_->checkBrowseMode();
    const QString path = Prompts::instance().openDocument(
        this, QStringLiteral("İçe Aktar"),
        {QStringLiteral("Rehber kartları ve tablolar (*.vcf *.vcard *.xlsx *.csv *.txt)"),
         QStringLiteral("Tüm dosyalar (*)")},
        Prompts::papersFolder());
    if (path.isEmpty())
        return;
    const QString failed = QStringLiteral("İçe aktarılamadı");
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("%1: %2 okunamadı: %3").arg(failed, path, in.errorString()));
    const QByteArray bytes = in.readAll();
    ContactFile file;
    try {
        // A parse error is thrown again with the file's name in front of its message.
        file = readContacts(bytes);
    } catch (const Error& e) {
        throw Error(
            QStringLiteral("%1: %2: %3").arg(failed, QFileInfo(path).fileName(), e.message()));
    }
    // A store of its own: the window's view is not disturbed until the import is done.
    const TableDef& def = customerTableDef();
    // The store lives until the end of this method. That is longer than the preview, whose
    // replanning callback uses the store, bytes and def by reference.
    const std::unique_ptr<Store> store = openOwnStore();
    ImportPreview preview(
        QFileInfo(path).fileName(), planImport(std::move(file), *store, def),
        [&](const std::vector<ColumnMeaning>& columns) {
            // Called when the user assigns the columns differently: the same bytes are read again
            // with those meanings and planned anew.
            return planImport(readContacts(bytes, columns), *store, def);
        },
        this);
    if (Prompts::instance().runModal(&preview) != QDialog::Accepted)
        return;
    // added is the count the status line reports.
    const int added =
        writeImport(preview.plan(), *store, def, preview.withKnown(), QFileInfo(path).fileName());
    store->close();
    customers_->refresh();
    say(QStringLiteral("%1 müşteri içe aktarıldı.").arg(added));
}

// Lists the import runs from the store and lets the user pick one and confirm it. The run is then
// undone, and three counts are reported.
void MainWindow::undoImport() {
    customers_->checkBrowseMode();
    const QString caption = QStringLiteral("İçe Aktarmayı Geri Al");
    const std::unique_ptr<Store> store = openOwnStore();
    const std::vector<History::ImportRun> runs = store->importRuns();
    if (runs.empty()) {
        say(QStringLiteral("Geri alınacak bir içe aktarma yok."));
        return;
    }
    QStringList items;
    // Items follow the store's order, so the chosen index maps straight onto runs.
    for (const History::ImportRun& r : runs)
        items << QStringLiteral("%1 (%2 müşteri)").arg(r.name).arg(r.customers);
    Prompts& prompts = Prompts::instance();
    const int chosen = prompts.choose(
        this, caption, QStringLiteral("Hangi içe aktarma geri alınsın? (en yenisi başta)"), items);
    if (chosen < 0)
        return;
    const History::ImportRun& run = runs[size_t(chosen)];
    if (prompts.question(this, caption,
                         QStringLiteral("%1 ile gelen müşteriler Silinenler'e konacak; o zamandan "
                                        "beri değiştirilenler kalır. Devam edilsin mi?")
                             .arg(run.name),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // The run is undone by its name.
    const History::ImportUndone done = store->undoImport(run.name);
    store->close();
    customers_->refresh();
    // A count of zero adds nothing. With 10 removed, 2 changed and 0 gone, the report is two
    // sentences.
    QString told = QStringLiteral("%1 müşteri Silinenler'e kondu.").arg(done.removed);
    if (done.changed > 0)
        told += QStringLiteral(" %1 müşteri o zamandan beri değiştirildiği için bırakıldı.")
                    .arg(done.changed);
    if (done.gone > 0)
        told += QStringLiteral(" %1 müşteri zaten silinmişti.").arg(done.gone);
    // The result is told twice: in a message box and on the status line.
    prompts.message(this, caption, told);
    say(told);
}

// Offers the cards that look like the current one, by the same phone or the same name, and merges
// the one picked into it.
void MainWindow::mergeCustomers() {
    // The current card must be stored and not being edited before its Id, name and phones are
    // read.
    customers_->checkCurrentStored();
    customers_->checkBrowseMode();
    const qint64 id = customers_->fieldByName(QStringLiteral("Id"))->value().toLongLong();
    const QString name = customers_->fieldByName(QStringLiteral("Isim"))->asString();
    const CardFolder folder = CardFolder::of(dataFolder());
    const TableDef& def = customerTableDef();
    // This store is opened straight on the customers table's location in the data folder.
    auto store = folder.store(def);
    store->open(folder.location(def));
    const std::vector<LookAlike> alikes =
        lookAlikes(*store, id, name,
                   {customers_->fieldByName(QStringLiteral("Tel1"))->asString(),
                    customers_->fieldByName(QStringLiteral("Tel2"))->asString()});
    if (alikes.empty()) {
        say(QStringLiteral("%1 müşterisine benzeyen başka bir müşteri yok (aynı telefon ya da "
                           "aynı isim).")
                .arg(quotedStr(name)));
        return;
    }
    QStringList items;
    for (const LookAlike& a : alikes)
        items << QStringLiteral("%1 (%2)").arg(a.name, a.why);
    const int pick = Prompts::instance().choose(
        this, QStringLiteral("Birleştir"),
        QStringLiteral("%1 ile birleşecek kart (o kart silinir):").arg(quotedStr(name)), items);
    if (pick < 0)
        return;
    const LookAlike& other = alikes[size_t(pick)];
    // The current card is kept, and the picked one is merged into it. mergePair's result is not
    // used here.
    mergePair(*store, id, name, other.id, other.name);
}

// Lists pairs of records that look alike in a modal window, leaving out pairs the store already
// marks as not the same.
void MainWindow::showLikelyPairs() {
    customers_->checkBrowseMode();
    const std::unique_ptr<Store> store = openOwnStore();
    std::vector<LikelyPair> pairs = likelyPairs(*store, store->notSamePairs());
    if (pairs.empty()) {
        say(QStringLiteral("Aynı müşteriye benzeyen kayıt yok."));
        return;
    }
    LikelyPairsWindow window(this, *store, std::move(pairs));
    Prompts::instance().runModal(&window);
}

// Reads both cards fresh, lets the user pick field values in MergeDialog, and writes the merge. It
// returns false when the dialog is cancelled and true after merging. It throws when either card is
// gone or has changed meanwhile.
bool MainWindow::mergePair(Store& store, qint64 id, const QString& name, qint64 otherId,
                           const QString& otherName) {
    customers_->checkBrowseMode();
    const TableDef& def = customerTableDef();
    const auto keptRow = store.readForEdit(id);
    const auto otherRow = store.readForEdit(otherId);
    const QString gone = QStringLiteral("Birleştirilemedi: %1 artık müşteriler arasında yok");
    if (!keptRow)
        throw Error(gone.arg(quotedStr(name)));
    if (!otherRow)
        throw Error(gone.arg(quotedStr(otherName)));
    // Only the fields listed here are offered in the dialog and later written.
    std::vector<MergedField> fields = mergeFields(*keptRow, *otherRow, def);
    // A decoded copy supplies Ucret and Alinan for display. keptRow itself stays as read, for the
    // stamp check in mergeRows.
    RowValues shown = *keptRow;
    Store::decodeTexts(def, shown);
    MergeDialog dialog(name, otherName, fields,
                       {shown[def.indexOf(QStringLiteral("Ucret"))].value,
                        shown[def.indexOf(QStringLiteral("Alinan"))].value},
                       this);
    if (Prompts::instance().runModal(&dialog) != QDialog::Accepted)
        return false;
    // Starts from the kept card. Each field chosen in the dialog takes its value, has rawAt reset
    // to -1 and blobPending cleared, and is flagged in changed, which has one entry per field of
    // the table.
    RowValues merged = *keptRow;
    QList<bool> changed(def.fields.size(), false);
    for (const MergedField& f : fields) {
        Slot& s = merged[f.index];
        s.value = f.value();
        s.rawAt = -1;
        s.blobPending = false;
        changed[f.index] = true;
    }
    // One transaction, refused when either card changed since it was shown: a change made at
    // another counter meanwhile is not overwritten by a choice made without it. The other card
    // goes into the trash, so the merge can be undone.
    try {
        store.mergeRows(id, merged, changed, *keptRow, otherId, otherRow->stamp);
    } catch (const Error&) {
        // Which of the two it was, in the shop's words.
        for (const auto& [who, shownRow] :
             {std::pair{id, &keptRow}, std::pair{otherId, &otherRow}}) {
            const auto now = store.readForEdit(who);
            if (!now || now->stamp != (*shownRow)->stamp)
                throw Error(QStringLiteral("Birleştirilemedi: %1 bu arada başka bir kasada ya da "
                                           "başka bir programda değişti; hiçbir şey değişmedi")
                                .arg(quotedStr(who == id ? name : otherName)));
        }
        throw;
    }
    customers_->refresh();
    // The view moves to the kept card only if it is in the current view; a negative position
    // leaves the view where it is.
    if (const int pos = customers_->viewPositionOf(id); pos >= 0)
        customers_->moveTo(pos);
    say(QStringLiteral("%1 ile birleştirildi; öteki kart Silinenler'e kondu.")
            .arg(quotedStr(otherName)));
    return true;
}

} // namespace ravik
