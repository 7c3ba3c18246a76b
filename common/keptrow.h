#pragma once
// A record as an editor showed it, kept until the save writes through it: a
// snapshot of the row (and of a second row the same save writes, such as a
// customer's main contact), with what the window's boxes gave for each
// column when it showed them. Between the load and the save it holds no
// connection, so an open editor keeps no handle on the data file.
//
// The one rule of every editor's save: a column is written only when what the
// window's boxes give for it now differs from what they gave when the record
// was shown. A box the clerk did not touch leaves its column as read, however
// the box shows it (an empty balance shown as "0", an empty flag as an
// unticked box), and a column a colleague changed meanwhile in another box is
// kept. Each column written is checked against the value read: a change made
// elsewhere in the same column refuses the save (Stale), the row gone refuses
// it too (Gone), with nothing stored. Everything the save touches is one transaction.
#include "platform/db/connection.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace keptrow {

// Stale: something the save would write was changed elsewhere since the load;
// Gone: the row is not stored (any longer).
enum class Outcome { Saved, Stale, Gone, Failed };

// Sets a row's columns from what the window's boxes hold now, as a save would.
using Writer = std::function<void(db::Recordset&)>;
// Opens the file a row is kept in; none: the main file (database::openMain).
using Opener = std::function<std::unique_ptr<db::Connection>()>;

class KeptRow {
public:
    // Reads "select * from <table> where id = <id>".
    bool load(const QString& table, std::int32_t id);
    // Reads the first row of `select` (a settings row, an operator by key).
    // Holds nothing when there is no such row or it cannot be read. False
    // when it cannot be read: the operator was told why (database::read), the
    // editor shows nothing of the record as if stored, and every later save
    // is refused (Failed, with why).
    bool load(const QString& select);
    // The same in the file `open` opens (this installation's own file, its
    // SMS file), which the save then writes. With `unread` given, a row that
    // cannot be read is told by no box: why is put there, for the window to
    // word itself.
    bool load(const QString& select, const Opener& open, std::optional<db::Error>* unread = nullptr);
    // Keeps `row`, read elsewhere by `select` (a caller's card read ahead by
    // the call monitor), as if load(select) had read it.
    void adopt(const QString& select, std::unique_ptr<db::Recordset> row);
    // Keeps as well the rows of `select` (the record's lines), read now: a
    // save is refused too when they no longer hold what was read. They are
    // compared by the columns `select` gives, in any order and whatever their
    // ids, so lines a colleague's save wrote again unchanged are no change.
    // False (told why, nothing held any longer, and every later save refused
    // with why) when they cannot be read.
    bool keepAlso(const QString& select);
    // A second row the save writes in the same commit, the first of
    // `select`, read now; none found is kept as none, and the save then adds
    // it when what its boxes give changed. False (told why, every later save
    // refused) when it cannot be read.
    bool keepCompanion(const QString& select);
    // The same with the companion read elsewhere, as adopt() for the row.
    void adoptCompanion(std::unique_ptr<db::Recordset> row);

    bool holds() const { return row_ != nullptr; }
    // The row as loaded (holds() must be true).
    const db::Recordset& row() const { return *row_; }
    db::Variant field(const QString& name) const { return row_->field(name); }
    // Whether the companion was found (and so is not to be added).
    bool companionStored() const;
    const db::Recordset& companion() const { return *companion_; }

    // Called once the window shows the record in its boxes: `write` sets the
    // row's columns from the boxes (and `writeCompanion` the companion's).
    // What they set now is what the window showed; a save writes only what
    // they then set otherwise.
    void shows(Writer write, Writer writeCompanion = {});

    // In one transaction: refuses (Gone) when the row is not stored, found
    // so when the load found none or when a refusal below finds it deleted;
    // refuses (Stale) when the kept rows are no longer what was read or a
    // column written was changed elsewhere; refuses (Failed) when the load could not
    // read what it keeps; else the row and the companion are written by their
    // writers (what changed only), `after` runs its further statements on the
    // same connection, and everything is committed. Any failure rolls
    // everything back (Failed, with the database's error in `failure`). Any
    // other exception out of a writer or `after` rolls everything back as
    // well and goes on. A save that stores nothing, refused or failed for
    // whatever reason, leaves the kept rows and lines as the load read them,
    // the companion the row found then: the next save is checked against
    // what the window showed, never against rows read meanwhile.
    Outcome save(const std::function<void(db::Connection&)>& after, std::optional<db::Error>* failure);
    // The same transaction around any `work` on the kept connection and row:
    // an order's save that writes its header (writeRow) between other
    // statements, or a conversion that deletes the row.
    Outcome change(const std::function<void(db::Connection&, db::Recordset&)>& work,
                   std::optional<db::Error>* failure);
    // Within change(): writes the row (and the companion) by the writers given
    // to shows(), what changed only.
    void writeRow();

private:
    using Rows = std::vector<std::vector<db::Variant>>;
    using Fields = std::vector<std::pair<QString, db::Variant>>;
    struct Shown {
        Writer write;
        Fields fields;   // what `write` set when the window showed the row
    };
    static Fields fieldsWritten(db::Recordset& row, const Writer& write);
    static void writeChanged(db::Recordset& row, const Shown& shown, bool mustBeStored);
    std::unique_ptr<db::Connection> openFile() const;
    bool readFailed();
    Outcome refusedFor(db::Connection& connection) const;
    // The kept rows as they were before a save, to be put back when it does not store.
    struct Checkpoints {
        std::shared_ptr<const db::RecordsetCheckpoint> row;
        std::shared_ptr<const db::RecordsetCheckpoint> companion;
    };
    void undo(db::Connection* connection, bool started, const Checkpoints& asRead);
    Rows readAlso(db::Connection& connection) const;

    QString select_;
    Opener open_;
    std::unique_ptr<db::Recordset> row_;
    std::unique_ptr<db::Recordset> companion_;
    QString alsoSelect_;
    Rows also_;
    std::optional<Shown> shown_;
    std::optional<Shown> shownCompanion_;
    std::optional<db::Error> readFailure_;   // why the load could not read what it keeps
};

} // namespace keptrow
