#pragma once

#include "DataLink.h"
#include "NameIndex.h"
#include "Store.h"
#include "TableDef.h"
#include "TextTags.h"

#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ravik {

class DataSource;
class Field;

// A table as the windows see it: one current record over a filtered view, and the editing
// model (browse, edit, insert) with its events. Its object name is the component name
// ("Table1"), which prefixes its errors.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Dataset(const TableDef& def, QObject* parent = nullptr);
    ~Dataset() override;

    const TableDef& def() const { return def_; }
    // The folder the table file is looked up in; empty means the working directory.
    void setDirectory(const QString& dir) { directory_ = dir; }
    QString directory() const { return directory_; }
    QString filePath() const;

    void open();
    // Drops a pending edit or insert: closing never saves.
    void close();
    bool isActive() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }
    // A card whose customer was deleted elsewhere takes no typing.
    bool canModify() const { return isActive() && !store_->isReadOnly() && !lost_; }
    // The largest field value (bytes) the table stores.
    qint64 largestValue() const { return store_->largestValue(); }
    // The storage behind the table, for what is kept beside the records (consent, messages).
    Store& store() const { return *store_; }
    // Whether a stored field received a value since the edit or insert began.
    bool isModified() const { return modified_; }

    const QList<Field*>& fields() const { return fields_; }
    Field* field(int index) const { return fields_[index]; }
    // Throws "Field 'x' not found".
    Field* fieldByName(const QString& name) const;

    void first();
    void next();
    void last();
    void moveTo(int pos);
    bool eof() const { return eof_; }
    bool isEmpty() const { return index_.count() == 0 && state_ != State::Insert; }
    // 1-based position in the view; -1 while inserting or when nothing is current.
    int recNo() const;
    // Records in the view, without one being inserted.
    int recordCount() const { return index_.count(); }

    // The view as a list shows it: the record being inserted is a row of its own.
    int viewRowCount() const;
    int currentViewRow() const;
    QString viewName(int row) const;
    // The stored name of the record at view position `pos`, UTF-8; valid until the view changes.
    std::string_view viewNameBytes(int pos) const { return index_.nameBytesAt(pos); }

    // Takes in what other programs stored since the view was read. The current record stays
    // current: when the view read again lacks it (deleted elsewhere, or renamed past the filter)
    // it is kept at its place until the user moves, never replaced by its neighbour. Costs one
    // look at the file when nothing changed; does nothing while a record is being edited. A
    // failed read leaves the view as it was and is tried again next time; the same failure is
    // raised once, not at every look.
    void refresh();

    // Whether the current record is one another program deleted since the view was read: its
    // card is shown as it was, and every command on it is refused.
    bool isCurrentLost() const { return lost_; }
    // Throws, naming the customer, when the current record is such a lost one.
    void checkCurrentStored() const;
    // Reads the current record afresh; false when storage no longer holds it.
    bool reloadCurrent();
    // Whether storage holds record `id` now.
    bool isStored(qint64 id);

    // False while the store's connection is lost (a server restarted or gone): other programs'
    // changes cannot be seen meanwhile. The dataset connects anew by itself, waiting longer
    // between tries, and then takes in what changed.
    bool isReachable() const { return !unreachable_; }
    // Why the last try to connect anew failed.
    QString unreachableReason() const { return unreachableReason_; }

    // Reads the record afresh, so the boxes show what is stored now and the save can tell
    // whether another program changed it meanwhile.
    void edit();
    void append();
    // A new record at the current position.
    void insert();
    void post();
    void cancel();
    void deleteRecord();
    // Erases the current customer on request: from the table, the trash and the history, with
    // a line in the erasure log (see Store::erase).
    void eraseCurrent(const QString& reason);
    // Posts a changed pending record, drops an untouched one.
    void checkBrowseMode();
    // Has the controls hand over what is typed and not yet in the fields (a box still focused),
    // so that what reads the record sees it; throws when a control refuses its text.
    void updateRecord();
    // Every post is already durable: this only brings the table to browse.
    void flushBuffers();

    // "[Isim]='text'" with a final asterisk for a prefix; case-insensitive.
    void setFilterText(const QString& text);
    QString filterText() const { return filterText_; }
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }

    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }

    // The current record's text in a stored text field without loading the record: read for a
    // stretch of the view ahead at once, so a walk that reads one field of every record reads
    // only that field. The loaded or edited record answers for itself.
    QString peekText(int index) const;

    // Text fields of the records at view positions [pos, pos + n) as stored, UTF-8, read without
    // moving the current record or loading any, and without making strings: row(k, texts) for
    // position pos + k.
    void forEachViewText(
        std::span<const int> fields, int pos, int n,
        const std::function<void(size_t k, std::span<const std::string_view> texts)>& row) const;
    qint64 viewId(int pos) const;
    // -1 when the view does not show record `id` (filtered out, or deleted meanwhile).
    int viewPositionOf(qint64 id) const;
    // Memory the view holds for finding telephone numbers, and in all.
    size_t phoneIndexBytes() const;
    size_t viewBytes() const;

    // The texts of the table's scan field (see TableDef::scanField) as the view read them, each
    // distinct one tagged, and the view positions of the records whose tag is marked in
    // `wanted` (indexed by tag; mark TextTags::kUntagged too, whose texts are not kept).
    const TextTags& scanTags() const { return scanTags_; }
    std::vector<int> viewPositionsTagged(const std::vector<char>& wanted) const;
    // The scan field's text at view position `pos`, whose tag is `tag`: an untagged one is read.
    QString scanText(int pos, quint16 tag) const;
    quint16 viewScanTag(int pos) const { return index_.tagAt(pos); }
    // Changes whenever the view is read again from storage (positions and tags then change).
    quint64 viewGeneration() const { return generation_; }

    // Works out calculated fields for the current record.
    void setCalcFields(std::function<void(Dataset&)> calc) { calc_ = std::move(calc); }

signals:
    void afterInsert(ravik::Dataset* ds);
    void afterEdit(ravik::Dataset* ds);
    void afterPost(ravik::Dataset* ds);
    void afterCancel(ravik::Dataset* ds);
    void afterDelete(ravik::Dataset* ds);
    // The view was read again with other programs' changes.
    void viewReread(ravik::Dataset* ds);
    // The current record became, or stopped being, a lost one.
    void lostChanged(ravik::Dataset* ds);
    // The store's connection was lost, or is back (see isReachable).
    void reachableChanged(ravik::Dataset* ds);

private:
    friend class Field;
    friend class DataSource;

    [[noreturn]] void fail(const QString& message) const;
    void checkActive() const;
    // Removes the current row through `remove` (false: it was gone already) and from the view.
    void removeCurrent(const std::function<bool(qint64 id, const QByteArray& stamp)>& remove);
    void checkCanModify() const;
    void ensureLoaded() const;
    const Slot& slot(int index) const;
    void setSlotValue(int index, const QVariant& value);
    qint64 blobSize(int index) const;
    void runCalc() const;
    void notify(DataEvent event, Field* field = nullptr);
    void scrollTo(int pos);
    void beginInsert(int viewPos);
    void setState(State s);
    std::optional<NameMatch> parseFilter(const QString& text) const;
    // Reads the view afresh; on failure the view stays as it was.
    void reloadView();
    void rereadView(qint64 version);
    // Removes the kept record from the view when the user moves (the rows after it then move
    // up one).
    // Returns where it stood, -1 when there was none.
    int unpin();
    void takeInChanges(qint64 version);
    void keepLostCard(int pos, const QString& name);
    void setLost(bool lost);
    [[noreturn]] void failLost() const;
    // The store's connection is gone: try again later, and say so once.
    void connectionLost();
    void tryReconnect();
    void setReachable(bool reachable);
    // Other programs' news that came during an edit is taken in once it ends.
    void editEnded();
    // A record that cannot be read while the store is unreachable: its name, from the list.
    void showUnread() const;
    // Listens to the store's news of other programs' changes, when it has any.
    void watchStore();
    void storeSpoke();
    // A record that another program removed: it leaves the view soon after, without an error.
    void lostRecord() const;
    QString currentName() const;
    // The name in a record read from storage, before it is current.
    QString nameIn(const RowValues& row) const;
    std::string currentPhones() const;
    quint16 currentScanTag() const;
    bool phonesChanged() const;
    void dropPeeked() const;

    const TableDef& def_;
    QString directory_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<QSocketNotifier> news_;
    NameIndex index_;
    // Tags stay given until the view is read again; new texts of posts get new ones.
    mutable TextTags scanTags_;
    QList<Field*> fields_;
    QList<DataSource*> sources_;
    std::function<void(Dataset&)> calc_;
    State state_ = State::Inactive;

    // The current record: loaded from storage when first read.
    int cur_ = -1;
    int insertPos_ = -1;
    mutable bool loaded_ = false;
    mutable RowValues rec_;
    // The record as stored when the edit began: the save refuses when storage differs from it.
    RowValues base_;
    qint64 viewVersion_ = -1;
    quint64 generation_ = 0;
    mutable bool vanished_ = false;
    // The last read of the current record found it gone.
    mutable bool currentGone_ = false;
    // The current record is kept in the view though the view read again lacks it; lost_ when
    // storage no longer holds it.
    bool pinned_ = false;
    bool lost_ = false;
    // The last failure of a look for other programs' changes, raised once.
    QString refreshFailure_;
    bool newsWhileEditing_ = false;
    bool unreachable_ = false;
    QString unreachableReason_;
    QTimer reconnect_;
    int backoffMs_ = 0;
    mutable bool inCalc_ = false;
    mutable bool calcPending_ = false;
    QList<bool> changed_;
    bool modified_ = false;
    bool eof_ = true;

    // Texts of one field read ahead by peekText: the view positions from peekFirst_ on.
    mutable int peekField_ = -1;
    mutable int peekFirst_ = 0;
    mutable std::vector<qint64> peekIds_;
    mutable QList<QString> peekTexts_;

    QString filterText_;
    std::optional<NameMatch> match_;
    bool filtered_ = false;
    int disabled_ = 0;
};

} // namespace ravik
