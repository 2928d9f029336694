/*
 * Keeps a table as an in-memory view (ids, names, phone digits and scan tags in a NameIndex) over
 * a Store, and reads the current record only when one of its fields is asked for. open() picks the
 * store through CardFolder, reads the view and watches the store's change socket. News on that
 * socket leads to refresh(), which rereads the view but keeps the card on screen in its place,
 * pinned, even when it vanished. Edits go through edit(), insert() or append(), then setSlotValue,
 * then post() or cancel(); any move first posts or cancels through checkBrowseMode. A lost
 * connection is retried on a single-shot timer with doubling waits.
 */
#include "Dataset.h"

#include "CardFolder.h"
#include "DataSource.h"
#include "Field.h"
#include "PhoneDigits.h"
#include "SqliteStore.h"
#include "TableError.h"
#include "text/Conversions.h"

#include <QDir>

#include <utility>

namespace ravik {

namespace {
// Records read ahead when the next current records are likely the following ones of the view.
constexpr int kReadAhead = 64;
// Waits between tries to reach a store whose connection was lost: doubled up to the longest.
constexpr int kFirstBackoffMs = 500;
// Starting at 500, the waits go 1000, 2000, 4000, 8000 and 16000, and then stay at 30000.
constexpr int kLongestBackoffMs = 30000;
// Texts of one field read at once by a walk that reads only that field.
constexpr int kPeekAhead = 2048;
} // namespace

// store_ starts as an unopened SQLite store, so it is set before open(); open() replaces it with
// the folder's choice.
Dataset::Dataset(const TableDef& def, QObject* parent)
    : QObject(parent), def_(def), store_(std::make_unique<SqliteStore>(def)) {
    setObjectName(def.component);
    for (int i = 0; i < def.fields.size(); ++i)
        fields_.append(new Field(this, i));
    // Single-shot: each failed retry starts the timer again with a longer wait.
    reconnect_.setSingleShot(true);
    connect(&reconnect_, &QTimer::timeout, this, &Dataset::tryReconnect);
}

Dataset::~Dataset() {
    // A copy is walked so that the loop does not rely on sources_ staying unchanged while each
    // source is detached.
    const QList<DataSource*> sources = sources_;
    for (DataSource* s : sources)
        s->setDataSet(nullptr);
}

void Dataset::fail(const QString& message) const {
    throw TableError(objectName(), message);
}

QString Dataset::filePath() const {
    return directory_.isEmpty() ? def_.fileName : QDir(directory_).filePath(def_.fileName);
}

Field* Dataset::fieldByName(const QString& name) const {
    const int i = def_.indexOf(name);
    if (i < 0)
        fail(QStringLiteral("Field '%1' not found").arg(name));
    return fields_[i];
}

void Dataset::notify(DataEvent event, Field* field) {
    // While controls are disabled only UpdateRecord still goes out, because post() and
    // checkBrowseMode() need editors to hand over their text. enableControls() then sends one
    // DataSetChanged.
    if (disabled_ > 0 && event != DataEvent::UpdateRecord)
        return;
    const QList<DataSource*> sources = sources_;
    for (DataSource* s : sources)
        s->notify(event, field);
}

void Dataset::setState(State s) {
    state_ = s;
    notify(DataEvent::StateChanged);
}

// --- opening -------------------------------------------------------------------------------

void Dataset::open() {
    if (isActive())
        return;
    // Throws on an unusable connection file before store_ is replaced.
    const CardFolder folder = CardFolder::of(directory_);
    store_ = folder.store(def_);
    store_->open(folder.location(def_));
    try {
        // state_ becomes Browse only after the view was read, so a failed first read closes the
        // store again and leaves the dataset inactive.
        reloadView();
    } catch (...) {
        store_->close();
        index_.clear();
        throw;
    }
    filtered_ = false;
    changed_.fill(false, def_.fields.size());
    modified_ = false;
    state_ = State::Browse;
    watchStore();
    scrollTo(index_.count() > 0 ? 0 : -1);
    notify(DataEvent::ActiveChanged);
}

void Dataset::reloadView() {
    // The version is taken before the scan, so a change landing during the scan leaves the store
    // newer than viewVersion_ and the next refresh reads again.
    rereadView(store_->dataVersion());
}

void Dataset::rereadView(qint64 version) {
    // Read aside: a read that fails half way leaves the view as it was.
    NameIndex fresh;
    TextTags tags;
    fresh.reserve(store_->rowsHint());
    std::string digits;
    store_->scanList([&](const Store::Listed& row) {
        // The buffer is reused, and it holds the digits of all of one row's phone fields in a row.
        digits.clear();
        for (std::string_view phone : row.phones)
            addPhoneDigits(digits, phone);
        // Each row keeps only a small tag for its scan text; scanTags_ turns a tag back into text
        // in scanText().
        fresh.append(row.id, row.name, digits, tags.tag(row.scanned));
    });
    index_ = std::move(fresh);
    scanTags_ = std::move(tags);
    // The new index has no pinned card, and the peeked texts and the store's read-ahead describe
    // rows of the old one.
    pinned_ = false;
    dropPeeked();
    vanished_ = false;
    store_->dropReadAhead();
    ++generation_;
    viewVersion_ = version;
}

void Dataset::close() {
    if (!isActive())
        return;
    // The notifier goes first, so nothing fires on a socket the close ends.
    news_.reset();
    store_->close();
    index_.clear();
    dropPeeked();
    rec_ = base_ = RowValues();
    loaded_ = false;
    cur_ = insertPos_ = -1;
    modified_ = false;
    pinned_ = lost_ = false;
    refreshFailure_.clear();
    newsWhileEditing_ = false;
    reconnect_.stop();
    unreachable_ = false;
    state_ = State::Inactive;
    notify(DataEvent::ActiveChanged);
}

void Dataset::checkActive() const {
    if (!isActive())
        fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Dataset::checkCanModify() const {
    checkActive();
    if (store_->isReadOnly())
        fail(QStringLiteral("Cannot modify a read-only dataset"));
}

// --- the current record --------------------------------------------------------------------

void Dataset::ensureLoaded() const {
    // The method is const, but it fills the record cache (rec_, loaded_).
    if (loaded_)
        return;
    calcPending_ = false;
    // Inserting, or no current record: every field starts null.
    if (state_ == State::Insert || cur_ < 0) {
        rec_ = RowValues(def_.fields.size());
    } else if (unreachable_) {
        // Not tried at every key while the server is away: the card shows the name alone.
        showUnread();
        return;
    } else {
        auto& store = *store_;
        const qint64 id = index_.idAt(cur_);
        // A row fetched ahead along with an earlier read costs no query.
        if (!store.takeReadAhead(id, rec_)) {
            std::optional<RowValues> row;
            try {
                // Up to 64 ids that follow in the view are fetched too, for a walk going forward.
                row = store.readRow(id, index_.idsFrom(cur_ + 1, kReadAhead));
            } catch (const Error&) {
                // An error while still connected is passed on. Only a lost connection becomes a
                // card with just its name and a queued connectionLost, queued because this may run
                // while painting.
                if (store.isConnected())
                    throw;
                showUnread();
                QMetaObject::invokeMethod(const_cast<Dataset*>(this), &Dataset::connectionLost,
                                          Qt::QueuedConnection);
                return;
            }
            // No row means it was deleted elsewhere: the card shows empty fields and a refresh is
            // queued.
            if (!row) {
                rec_ = RowValues(def_.fields.size());
                loaded_ = true;
                currentGone_ = true;
                lostRecord();
                return;
            }
            rec_ = std::move(*row);
        }
        loaded_ = true;
        currentGone_ = false;
        // Worked out when first read: a walk reading other fields never needs them.
        calcPending_ = bool(calc_);
        return;
    }
    loaded_ = true;
}

const Slot& Dataset::slot(int index) const {
    checkActive();
    ensureLoaded();
    // Calculated fields run the callback only when one of them is first asked for.
    if (calcPending_ && def_.fields[index].calculated) {
        calcPending_ = false;
        runCalc();
    }
    Slot& s = rec_[index];
    // rawAt >= 0 means the text is still raw bytes in rec_.raw. It is decoded once, and rawAt = -1
    // marks it done.
    if (s.rawAt >= 0) {
        s.value =
            Store::decodeText(def_.fields[index].kind, rec_.raw.constData() + s.rawAt, s.rawSize);
        s.rawAt = -1;
    }
    // A blob is read only when asked for. An empty blob reads as null. No bytes at all means the
    // record is gone.
    if (s.blobPending) {
        const std::optional<QByteArray> bytes = store_->readBlob(index_.idAt(cur_), index);
        s.value = bytes && !bytes->isEmpty() ? QVariant(*bytes) : QVariant();
        s.blobPending = false;
        if (!bytes) {
            currentGone_ = true;
            lostRecord();
        }
    }
    return s;
}

void Dataset::showUnread() const {
    rec_ = RowValues(def_.fields.size());
    const int n = def_.nameField.isEmpty() ? -1 : def_.indexOf(def_.nameField);
    if (n >= 0 && cur_ >= 0 && cur_ < index_.count())
        rec_[n].value = index_.nameAt(cur_);
    loaded_ = true;
    calcPending_ = false;
}

// vanished_ forces refresh() to reread even when the store's version is unchanged. The exchange
// queues one refresh for any number of failed reads until rereadView clears the flag.
void Dataset::lostRecord() const {
    // Reading happens while painting too: the view changes once that is over.
    if (!std::exchange(vanished_, true))
        QMetaObject::invokeMethod(const_cast<Dataset*>(this), &Dataset::refresh,
                                  Qt::QueuedConnection);
}

void Dataset::watchStore() {
    // A negative socket means the store gives no change news, so nothing is watched.
    const int socket = store_->changeSocket();
    if (socket < 0) {
        news_.reset();
        return;
    }
    // A new connection has a new socket.
    if (news_ && news_->socket() == socket)
        return;
    news_ = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    connect(news_.get(), &QSocketNotifier::activated, this, &Dataset::storeSpoke);
}

void Dataset::storeSpoke() {
    // The news is taken in either way, or the socket would stay readable; an edit in progress
    // leaves the view as it is until the edit ends.
    if (isEditing()) {
        // Reading the version is what takes the news in.
        store_->dataVersion();
        newsWhileEditing_ = true;
        if (!store_->isConnected())
            connectionLost();
    } else {
        refresh();
    }
    watchStore();
}

void Dataset::connectionLost() {
    if (!isActive() || store_->isConnected())
        return;
    news_.reset();
    if (!unreachable_) {
        // Only the first loss resets the wait to 500 ms. A later loss during retries keeps the
        // longer wait.
        backoffMs_ = kFirstBackoffMs;
        setReachable(false);
    }
    // A running timer is left alone so that repeated losses do not push the retry further off.
    if (!reconnect_.isActive())
        reconnect_.start(backoffMs_);
}

void Dataset::tryReconnect() {
    if (!isActive())
        return;
    try {
        store_->reconnect();
    } catch (const Error& e) {
        // Said in the window's status line, not in a box: nobody asked for anything.
        unreachableReason_ = e.message();
        // For example, a failure after waiting 16000 ms gives min(32000, 30000) = 30000.
        backoffMs_ = std::min(backoffMs_ * 2, kLongestBackoffMs);
        reconnect_.start(backoffMs_);
        // Sent while still unreachable, so that the status line shows the new reason.
        emit reachableChanged(this);
        return;
    }
    setReachable(true);
    watchStore();
    // The new session knows nothing of what happened meanwhile: the view reads it.
    if (isEditing())
        newsWhileEditing_ = true;
    else
        refresh();
}

void Dataset::setReachable(bool reachable) {
    // No change: nothing is sent, so refresh() may call this on every pass.
    if (unreachable_ == !reachable)
        return;
    unreachable_ = !reachable;
    if (reachable) {
        unreachableReason_.clear();
        reconnect_.stop();
        // A card shown by its name alone is read now.
        if (state_ == State::Browse && !lost_)
            loaded_ = false;
        notify(DataEvent::DataSetChanged);
    }
    emit reachableChanged(this);
}

void Dataset::editEnded() {
    // Queued so that the refresh runs after the caller's post, cancel or delete is complete.
    if (std::exchange(newsWhileEditing_, false))
        QMetaObject::invokeMethod(this, &Dataset::refresh, Qt::QueuedConnection);
}

void Dataset::refresh() {
    if (!isActive() || isEditing())
        return;
    try {
        const qint64 version = store_->dataVersion();
        watchStore(); // the look may have connected anew
        if (!store_->isConnected()) {
            connectionLost();
            return;
        }
        // A save or a read connected anew meanwhile.
        setReachable(true);
        if (vanished_ || version != viewVersion_)
            takeInChanges(version);
        refreshFailure_.clear();
    } catch (const Error& e) {
        // A lost connection is said in the status line and tried again by itself.
        if (!store_->isConnected()) {
            connectionLost();
            return;
        }
        // Told once: a table another program holds for minutes would bring a box at every
        // activation of the window.
        if (std::exchange(refreshFailure_, e.message()) == e.message())
            return;
        throw;
    }
}

void Dataset::takeInChanges(qint64 version) {
    const int was = cur_;
    // The id and name of the card on screen, taken before the reread replaces the index.
    const qint64 id = cur_ >= 0 && cur_ < index_.count() ? index_.idAt(cur_) : -1;
    const QString name = id >= 0 ? index_.nameAt(cur_) : QString();
    rereadView(version);
    index_.apply(filtered_ ? match_ : std::nullopt);
    int pos = id >= 0 ? index_.positionOf(id) : -1;
    bool lost = false;
    if (id >= 0 && pos < 0) {
        // The card on screen is never swapped for its neighbour's: it stays where it stood
        // until the user moves.
        lost = !filtered_ || !isStored(id);
        // Clamped so that it can go at the end of a shrunken view. For example, was 9 with 4 rows
        // now puts it at 4.
        pos = std::clamp(was, 0, index_.count());
        index_.insertAt(pos, id, name);
        pinned_ = true;
    }
    if (lost) {
        keepLostCard(pos, name);
    } else {
        // No card before, or it was found again. For example, with was = -1 this gives 0, or -1
        // for an empty view.
        if (pos < 0)
            pos = std::min(std::max(was, 0), index_.count() - 1);
        scrollTo(pos);
    }
    setLost(lost);
    notify(DataEvent::DataSetChanged);
    emit viewReread(this);
}

void Dataset::keepLostCard(int pos, const QString& name) {
    cur_ = pos;
    eof_ = false;
    // A card that was never loaded gets empty fields, so nothing tries to read a record that is
    // gone.
    if (!loaded_)
        rec_ = RowValues(def_.fields.size());
    loaded_ = true;
    // What was read of it stays on the card; nothing more can be read.
    for (qsizetype i = 0; i < rec_.size(); ++i) {
        Slot& s = rec_[i];
        if (s.blobPending) {
            s.value = QVariant();
            s.blobPending = false;
            s.blobSize = 0;
        }
    }
    const int n = def_.nameField.isEmpty() ? -1 : def_.indexOf(def_.nameField);
    // The list's name is used only when the slot holds neither raw text nor a value.
    if (n >= 0 && rec_[n].rawAt < 0 && rec_[n].value.isNull())
        rec_[n].value = name;
    notify(DataEvent::Scrolled);
}

void Dataset::setLost(bool lost) {
    if (lost_ == lost)
        return;
    lost_ = lost;
    // The boxes take typing again, or no longer.
    notify(DataEvent::StateChanged);
    emit lostChanged(this);
}

// Returns the pinned card's former position, or -1 when none was pinned. The card after it then
// stands there: for example, pinned at 3 of 5 leaves 4 rows and cur_ at 3.
int Dataset::unpin() {
    if (!pinned_)
        return -1;
    const int at = cur_;
    index_.removeAt(at);
    pinned_ = false;
    cur_ = std::min(at, index_.count() - 1);
    loaded_ = false;
    setLost(false);
    notify(DataEvent::DataSetChanged);
    return at;
}

void Dataset::failLost() const {
    const QString name = index_.nameAt(cur_);
    fail(QStringLiteral("%1 başka bir kasada ya da başka bir programda silinmiş. Bu kart yalnızca "
                        "gösteriliyor: değiştirilemez, silinemez, resmi ve yazdırılması da "
                        "yapılamaz. Listeden bir müşteri seçin.")
             .arg(name.isEmpty() ? QStringLiteral("Bu müşteri") : quotedStr(name)));
}

void Dataset::checkCurrentStored() const {
    checkActive();
    if (lost_)
        failLost();
}

bool Dataset::isStored(qint64 id) {
    checkActive();
    // A whole row is read just to learn whether it exists.
    return store_->readRow(id).has_value();
}

// Returns false for a lost card or no card. While editing it returns true without reading, so the
// edit buffer stays.
bool Dataset::reloadCurrent() {
    checkActive();
    if (lost_ || cur_ < 0)
        return false;
    if (state_ != State::Browse)
        return true;
    store_->dropReadAhead();
    dropPeeked();
    loaded_ = false;
    ensureLoaded();
    return !currentGone_;
}

qint64 Dataset::blobSize(int index) const {
    checkActive();
    ensureLoaded();
    const Slot& s = rec_[index];
    // A pending blob gives its size without reading the bytes.
    return s.blobPending ? s.blobSize : s.value.toByteArray().size();
}

void Dataset::runCalc() const {
    // The callback sets calculated fields through setSlotValue, so inCalc_ stops that from running
    // the callback again.
    if (!calc_ || inCalc_)
        return;
    inCalc_ = true;
    try {
        calc_(const_cast<Dataset&>(*this));
    } catch (...) {
        // The flag is reset on a throw as well, or no calculation would ever run again.
        inCalc_ = false;
        throw;
    }
    inCalc_ = false;
}

void Dataset::setSlotValue(int index, const QVariant& value) {
    checkActive();
    const FieldDef& f = def_.fields[index];
    // During a calculation only calculated fields may be written, and they get no change marks.
    if (inCalc_) {
        if (!f.calculated)
            fail(QStringLiteral("Field '%1' cannot be modified while working out fields")
                     .arg(f.name));
        rec_[index].value = value;
        rec_[index].rawAt = -1;
        return;
    }
    if (f.calculated || f.kind == FieldKind::AutoInc)
        throw Error(QStringLiteral("Field '%1' cannot be modified").arg(f.name));
    if (!isEditing())
        fail(QStringLiteral("Dataset not in edit or insert mode"));
    ensureLoaded();
    Slot& s = rec_[index];
    s.value = value;
    s.blobPending = false;
    s.rawAt = -1;
    changed_[index] = true;
    modified_ = true;
    calcPending_ = false;
    // Recalculated after every change, and every calculated field is announced, since any of them
    // may depend on this one.
    runCalc();
    notify(DataEvent::FieldChanged, fields_[index]);
    for (int i = 0; i < def_.fields.size(); ++i)
        if (def_.fields[i].calculated)
            notify(DataEvent::FieldChanged, fields_[i]);
}

QString Dataset::peekText(int index) const {
    checkActive();
    const FieldDef& f = def_.fields[index];
    const bool text = !f.calculated && (f.kind == FieldKind::String || f.kind == FieldKind::Memo);
    // A loaded record, an edit or no current record: the field's own value is used.
    if (!text || loaded_ || state_ != State::Browse || cur_ < 0)
        return fields_[index]->asString();
    const qint64 id = index_.idAt(cur_);
    const int at = cur_ - peekFirst_;
    // Reused when it is the same field, the card lies in the window and its id still matches. For
    // example, a peek at 100 reads ids 100 to 2147, and a peek at 101 hits entry 1.
    if (peekField_ == index && at >= 0 && at < int(peekIds_.size()) && peekIds_[at] == id)
        return peekTexts_[at];
    peekIds_ = index_.idsFrom(cur_, kPeekAhead);
    peekTexts_ = store_->readTexts(index, peekIds_);
    peekField_ = index;
    peekFirst_ = cur_;
    return peekTexts_.front();
}

void Dataset::forEachViewText(
    std::span<const int> fields, int pos, int n,
    const std::function<void(size_t k, std::span<const std::string_view> texts)>& row) const {
    checkActive();
    const std::vector<qint64> ids = index_.idsFrom(pos, n);
    store_->forEachText(fields, ids, row);
}

qint64 Dataset::viewId(int pos) const {
    return index_.idAt(pos);
}

int Dataset::viewPositionOf(qint64 id) const {
    return index_.positionOf(id);
}

size_t Dataset::phoneIndexBytes() const {
    return index_.phoneBytes();
}

size_t Dataset::viewBytes() const {
    return index_.bytes();
}

void Dataset::dropPeeked() const {
    peekField_ = -1;
    peekIds_.clear();
    peekTexts_.clear();
}

quint16 Dataset::currentScanTag() const {
    const int i = def_.scanField.isEmpty() ? -1 : def_.indexOf(def_.scanField);
    return i < 0 ? TextTags::kEmpty : scanTags_.tag(slot(i).value.toString().toStdString());
}

std::vector<int> Dataset::viewPositionsTagged(const std::vector<char>& wanted) const {
    checkActive();
    return index_.positionsTagged(wanted);
}

QString Dataset::scanText(int pos, quint16 tag) const {
    checkActive();
    // A tagged text is held in scanTags_. Only an untagged one is read from the store.
    if (tag != TextTags::kUntagged) {
        const std::string_view text = scanTags_.text(tag);
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    const qint64 id = index_.idAt(pos);
    return store_->readTexts(def_.indexOf(def_.scanField), std::span(&id, 1)).value(0);
}

std::string Dataset::currentPhones() const {
    std::string digits;
    for (const QString& name : def_.phoneFields)
        addPhoneDigits(digits, slot(def_.indexOf(name)).value.toString().toStdString());
    return digits;
}

bool Dataset::phonesChanged() const {
    for (const QString& name : def_.phoneFields)
        if (changed_[def_.indexOf(name)])
            return true;
    return false;
}

QString Dataset::currentName() const {
    const int i = def_.nameField.isEmpty() ? -1 : def_.indexOf(def_.nameField);
    return i < 0 ? QString() : slot(i).value.toString();
}

QString Dataset::nameIn(const RowValues& row) const {
    const int i = def_.nameField.isEmpty() ? -1 : def_.indexOf(def_.nameField);
    if (i < 0)
        return QString();
    const Slot& s = row[i];
    // A name still in raw form is read straight from its UTF-8 bytes, without decoding the slot.
    return s.rawAt < 0 ? s.value.toString()
                       : QString::fromUtf8(row.raw.constData() + s.rawAt, s.rawSize);
}

// --- moving --------------------------------------------------------------------------------

void Dataset::scrollTo(int pos) {
    cur_ = pos;
    loaded_ = false;
    currentGone_ = false;
    // Here eof_ is set only for an empty view; next() and last() set it at the end.
    eof_ = index_.count() == 0;
    notify(DataEvent::Scrolled);
}

void Dataset::first() {
    checkActive();
    checkBrowseMode();
    unpin();
    scrollTo(index_.count() > 0 ? 0 : -1);
}

void Dataset::last() {
    checkActive();
    checkBrowseMode();
    unpin();
    scrollTo(index_.count() - 1);
    eof_ = true;
}

void Dataset::next() {
    checkActive();
    checkBrowseMode();
    // The record after a kept one now stands at its place.
    if (const int at = unpin(); at >= 0) {
        scrollTo(std::min(at, index_.count() - 1));
        // eof when the removed card was the last row. For example, pinned at 4 of 5 leaves 4 rows,
        // with cur_ at 3 and eof_ true.
        eof_ = at >= index_.count();
        return;
    }
    if (cur_ + 1 >= index_.count()) {
        eof_ = true;
        return;
    }
    scrollTo(cur_ + 1);
}

void Dataset::moveTo(int pos) {
    checkActive();
    checkBrowseMode();
    // Moving onto the pinned card itself keeps it.
    if (pinned_ && pos == cur_)
        return;
    if (const int at = unpin(); at >= 0) {
        // Rows after the removed card shift down by one: pinned at 2, pos 5 becomes 4.
        if (pos > at)
            --pos;
        if (index_.count() == 0) {
            scrollTo(-1);
            return;
        }
    }
    if (index_.count() == 0)
        return;
    scrollTo(std::clamp(pos, 0, index_.count() - 1));
}

int Dataset::recNo() const {
    // 1-based, and -1 while inserting, when inactive, on a lost card or with no record.
    if ((state_ != State::Browse && state_ != State::Edit) || lost_)
        return -1;
    return cur_ < 0 ? -1 : cur_ + 1;
}

int Dataset::viewRowCount() const {
    // An insert shows one extra row at insertPos_.
    return index_.count() + (state_ == State::Insert ? 1 : 0);
}

int Dataset::currentViewRow() const {
    return state_ == State::Insert ? insertPos_ : cur_;
}

QString Dataset::viewName(int row) const {
    if (state_ == State::Insert) {
        if (row == insertPos_) {
            ensureLoaded();
            return currentName();
        }
        // Rows after the inserted one map back to their index positions.
        if (row > insertPos_)
            --row;
    }
    if (state_ == State::Edit && row == cur_ && loaded_)
        return currentName();
    return index_.nameAt(row);
}

// --- editing -------------------------------------------------------------------------------

void Dataset::edit() {
    if (isEditing())
        return;
    checkCanModify();
    const QString gone = QStringLiteral(
        "Bu kayıt artık tabloda yok: başka bir kasada ya da başka bir programda silinmiş");
    const qint64 shown = cur_ >= 0 && cur_ < index_.count() ? index_.idAt(cur_) : -1;
    // Refreshing first lets a delete made elsewhere be seen before the editing starts.
    refresh();
    if (lost_)
        failLost();
    if (shown < 0) { // typing into an empty view
        beginInsert(0);
        return;
    }
    // What was typed was meant for the customer on screen, not for the one after it.
    if (index_.count() == 0 || index_.idAt(cur_) != shown)
        fail(gone);
    const qint64 id = shown;
    // The row is read again, so the edit starts from what is stored now.
    std::optional<RowValues> fresh = store_->readForEdit(id);
    if (!fresh) {
        // Gone before the server's news of it came: the card is kept and marked now, not
        // after the news.
        vanished_ = true;
        refresh();
        if (lost_)
            failLost();
        fail(gone);
    }
    // Unloaded, the record showed only its name, in the list.
    const bool differs =
        loaded_ ? fresh->stamp != rec_.stamp : index_.nameAt(cur_) != nameIn(*fresh);
    dropPeeked();
    rec_ = std::move(*fresh);
    base_ = rec_;
    loaded_ = true;
    calcPending_ = bool(calc_);
    changed_.fill(false, def_.fields.size());
    modified_ = false;
    setState(State::Edit);
    if (differs) {
        // Field by field: the list keeps its place and an editor opening on it.
        if (!def_.nameField.isEmpty())
            index_.rename(cur_, currentName());
        index_.setPhones(cur_, currentPhones());
        index_.setTag(cur_, currentScanTag());
        for (Field* f : std::as_const(fields_))
            notify(DataEvent::FieldChanged, f);
    }
    emit afterEdit(this);
}

void Dataset::beginInsert(int viewPos) {
    insertPos_ = viewPos;
    loaded_ = false;
    changed_.fill(false, def_.fields.size());
    modified_ = false;
    state_ = State::Insert;
    ensureLoaded(); // an empty record: calculated fields stay empty until a field gets a value
    notify(DataEvent::StateChanged);
    notify(DataEvent::DataSetChanged);
    emit afterInsert(this);
}

void Dataset::append() {
    checkCanModify();
    checkBrowseMode();
    unpin();
    // cur_ on the last row, where a cancelled append leaves the view. The insert row goes after
    // the end.
    cur_ = index_.count() - 1;
    beginInsert(index_.count());
}

void Dataset::insert() {
    checkCanModify();
    checkBrowseMode();
    unpin();
    // Inserting goes at the current row, or at 0 in an empty view.
    beginInsert(std::max(cur_, 0));
}

void Dataset::post() {
    checkActive();
    if (!isEditing())
        fail(QStringLiteral("Dataset not in edit or insert mode"));
    // Editors write their text into rec_ before it is stored.
    notify(DataEvent::UpdateRecord);
    dropPeeked();
    if (state_ == State::Insert) {
        const qint64 id = store_->insertRow(rec_);
        // The new row is placed in the view without a reread. An AutoInc field then takes the id
        // the store gave it.
        index_.insertAt(insertPos_, id, currentName(), currentPhones(), currentScanTag());
        cur_ = insertPos_;
        const int idField = [this] {
            for (int i = 0; i < def_.fields.size(); ++i)
                if (def_.fields[i].kind == FieldKind::AutoInc)
                    return i;
            return -1;
        }();
        if (idField >= 0)
            rec_[idField].value = id;
    } else {
        // Passed with the change marks and base_, the row as read when editing began. The index's
        // name, phones and tag are updated below only when their fields changed.
        store_->updateRow(index_.idAt(cur_), rec_, changed_, base_);
        if (!def_.nameField.isEmpty() && changed_[def_.indexOf(def_.nameField)])
            index_.rename(cur_, currentName());
        if (phonesChanged())
            index_.setPhones(cur_, currentPhones());
        if (!def_.scanField.isEmpty() && changed_[def_.indexOf(def_.scanField)])
            index_.setTag(cur_, currentScanTag());
    }
    changed_.fill(false, def_.fields.size());
    modified_ = false;
    insertPos_ = -1;
    // Read back when next needed: storage has the last word on what was stored.
    loaded_ = false;
    base_ = RowValues();
    setState(State::Browse);
    notify(DataEvent::DataSetChanged);
    emit afterPost(this);
    editEnded();
}

void Dataset::cancel() {
    checkActive();
    if (!isEditing())
        return;
    changed_.fill(false, def_.fields.size());
    modified_ = false;
    insertPos_ = -1;
    loaded_ = false;
    setState(State::Browse);
    notify(DataEvent::DataSetChanged);
    emit afterCancel(this);
    editEnded();
}

void Dataset::deleteRecord() {
    checkActive();
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    removeCurrent([this](qint64 id, const QByteArray& stamp) {
        // A record already found vanished is not deleted here. A false result reaches the failure
        // after removal from the view.
        return !vanished_ && store_->deleteRow(id, stamp);
    });
}

void Dataset::eraseCurrent(const QString& reason) {
    checkActive();
    if (isEditing())
        fail(QStringLiteral("Önce kartı kaydedin ya da vazgeçin"));
    // Gone already (another counter deleted it): it is still erased from the trash and the
    // history.
    removeCurrent([&](qint64 id, const QByteArray& stamp) {
        store_->erase(id, reason, stamp);
        return true;
    });
}

void Dataset::removeCurrent(const std::function<bool(qint64 id, const QByteArray& stamp)>& remove) {
    // An empty view is refused before the read-only check.
    if (index_.count() == 0)
        fail(QStringLiteral("Cannot perform this operation on an empty dataset"));
    checkCanModify();
    if (lost_)
        failLost();
    ensureLoaded();
    dropPeeked();
    bool deleted = false;
    try {
        deleted = remove(index_.idAt(cur_), rec_.stamp);
    } catch (...) {
        // Show what is stored now: the user decides again on that.
        if (state_ == State::Browse) {
            loaded_ = false;
            notify(DataEvent::DataSetChanged);
        }
        throw;
    }
    index_.removeAt(cur_);
    pinned_ = false;
    // A pending edit goes with the record: no post, no cancel.
    changed_.fill(false, def_.fields.size());
    modified_ = false;
    state_ = State::Browse;
    notify(DataEvent::StateChanged);
    // Stays at the same position, or at the new last row. For example, deleting row 2 of 3 leaves
    // cur_ at 1.
    scrollTo(std::min(cur_, index_.count() - 1));
    notify(DataEvent::DataSetChanged);
    emit afterDelete(this);
    editEnded();
    // Gone from the view either way, but not by this delete: say so rather than report success.
    if (!deleted)
        fail(QStringLiteral("Bu kayıt zaten silinmişti: başka bir kasada ya da başka bir "
                            "programda silinmiş"));
}

void Dataset::updateRecord() {
    if (isEditing())
        notify(DataEvent::UpdateRecord);
}

// Leaving an edit posts what was typed, or cancels when nothing changed, so moving saves the card.
void Dataset::checkBrowseMode() {
    checkActive();
    if (!isEditing())
        return;
    notify(DataEvent::UpdateRecord);
    if (modified_)
        post();
    else
        cancel();
}

void Dataset::flushBuffers() {
    checkBrowseMode();
}

// --- filter --------------------------------------------------------------------------------

std::optional<NameMatch> Dataset::parseFilter(const QString& text) const {
    // [Field]='quoted text', the only form the program builds.
    const QString t = text.trimmed();
    // fail() throws, so the lambda never returns.
    const auto bad = [&]() -> std::optional<NameMatch> {
        fail(QStringLiteral("Filter expression not supported: %1").arg(text));
    };
    // The first '=' splits the name from the value.
    int eq = int(t.indexOf(QLatin1Char('=')));
    if (eq < 0)
        return bad();
    QString name = t.left(eq).trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    // Only the name field is accepted, compared without regard to case.
    if (def_.nameField.isEmpty() || name.compare(def_.nameField, Qt::CaseInsensitive) != 0)
        return bad();
    const QString rest = t.mid(eq + 1).trimmed();
    if (rest.size() < 2 || !rest.startsWith(QLatin1Char('\'')) || !rest.endsWith(QLatin1Char('\'')))
        return bad();
    QString value;
    // Inside the quotes a doubled quote stands for one quote, and a lone quote is refused. For
    // example, 'O''Neil' gives O'Neil.
    for (int i = 1; i < rest.size() - 1; ++i) {
        if (rest[i] == QLatin1Char('\'')) {
            if (i + 1 >= rest.size() - 1 || rest[i + 1] != QLatin1Char('\''))
                return bad();
            ++i;
        }
        value.append(rest[i]);
    }
    NameMatch m;
    // Only a final asterisk after at least one character makes a prefix.
    m.prefix = value.size() > 1 && value.endsWith(QLatin1Char('*'));
    appendFoldedTurkish(m.folded, (m.prefix ? value.chopped(1) : value).toStdString());
    // A prefix that reads as a telephone number finds the numbers too.
    if (m.prefix && !def_.phoneFields.isEmpty())
        m.digits = phoneQuery(value.chopped(1));
    return m;
}

void Dataset::setFilterText(const QString& text) {
    checkActive();
    checkBrowseMode();
    if (text == filterText_)
        return;
    unpin();
    // A blank text means no match. A text that cannot be parsed throws before filterText_ changes.
    match_ = text.trimmed().isEmpty() ? std::nullopt : parseFilter(text);
    filterText_ = text;
    // The text is kept even when filtering is off, and setFiltered(true) applies it later.
    if (filtered_) {
        index_.apply(match_);
        scrollTo(index_.count() > 0 ? 0 : -1);
        notify(DataEvent::DataSetChanged);
    }
}

void Dataset::setFiltered(bool on) {
    checkActive();
    checkBrowseMode();
    unpin();
    filtered_ = on;
    index_.apply(on ? match_ : std::nullopt);
    scrollTo(index_.count() > 0 ? 0 : -1);
    notify(DataEvent::DataSetChanged);
}

// --- controls ------------------------------------------------------------------------------

void Dataset::disableControls() {
    ++disabled_;
}

void Dataset::enableControls() {
    // The calls nest: only the last enable sends DataSetChanged, and extra enables are ignored.
    if (disabled_ > 0 && --disabled_ == 0)
        notify(DataEvent::DataSetChanged);
}

} // namespace ravik
