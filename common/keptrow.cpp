#include "common/keptrow.h"

#include "common/database.h"

#include <algorithm>
#include <stdexcept>

namespace keptrow {

namespace {

std::unique_ptr<db::Recordset> readRow(db::Connection& connection, const QString& select)
{
    auto row = std::make_unique<db::Recordset>();
    row->open(select, connection, db::CursorType::Keyset, db::LockType::Optimistic, db::CursorLocation::Client);
    row->eof();   // reads the rows now, while the connection is at hand
    return row;
}

// A cell as the comparison of kept rows sees it: its type and its value.
QString cellKey(const db::Variant& value)
{
    return QString::number(static_cast<int>(value.type())) + QLatin1Char(':') + value.toText();
}

} // namespace

bool KeptRow::load(const QString& table, std::int32_t id)
{
    return load(QStringLiteral("select * from ") + table + QStringLiteral(" where id = ") + QString::number(id));
}

bool KeptRow::load(const QString& select)
{
    return load(select, Opener());
}

bool KeptRow::load(const QString& select, const Opener& open, std::optional<db::Error>* unread)
{
    *this = KeptRow();
    select_ = select;
    open_ = open;
    const auto step = [&] {
        auto row = readRow(*openFile(), select);
        if (!row->eof()) row_ = std::move(row);
    };
    if (!unread) return database::read(step, readFailure_);
    const bool read = database::guarded(step, readFailure_);
    *unread = readFailure_;
    return read;
}

void KeptRow::adopt(const QString& select, std::unique_ptr<db::Recordset> row)
{
    *this = KeptRow();
    select_ = select;
    if (row && !row->eof()) row_ = std::move(row);
}

bool KeptRow::keepAlso(const QString& select)
{
    alsoSelect_ = select;
    also_.clear();
    if (!row_ || database::read([&] { also_ = readAlso(*openFile()); }, readFailure_)) return true;
    return readFailed();
}

bool KeptRow::keepCompanion(const QString& select)
{
    companion_.reset();
    if (!row_ || database::read([&] { companion_ = readRow(*openFile(), select); }, readFailure_)) return true;
    return readFailed();
}

void KeptRow::adoptCompanion(std::unique_ptr<db::Recordset> row)
{
    companion_ = std::move(row);
}

bool KeptRow::companionStored() const
{
    return companion_ && !companion_->eof();
}

// Why a save inside its transaction was refused: the row deleted elsewhere,
// or something of it changed.
Outcome KeptRow::refusedFor(db::Connection& connection) const
{
    bool stored = true;
    database::guarded([&] {
        db::Recordset row;
        row.open(select_, connection);
        stored = !row.eof();
    });
    return stored ? Outcome::Stale : Outcome::Gone;
}

std::unique_ptr<db::Connection> KeptRow::openFile() const
{
    return open_ ? open_() : database::openMain();
}

// What the load read is not held any longer; the failure stays for the saves.
bool KeptRow::readFailed()
{
    row_.reset();
    companion_.reset();
    return false;
}

// Lines are compared by what they hold: their ids (new ones each time an
// order's lines are written again) and their order do not count.
KeptRow::Rows KeptRow::readAlso(db::Connection& connection) const
{
    Rows rows;
    if (alsoSelect_.isEmpty()) return rows;
    db::Recordset read;
    read.open(alsoSelect_, connection);
    for (; !read.eof(); read.moveNext()) {
        std::vector<db::Variant> values;
        for (int column = 0; column < read.fieldCount(); ++column)
            if (read.fieldName(column).compare(QLatin1String("id"), Qt::CaseInsensitive) != 0)
                values.push_back(read.field(column));
        rows.push_back(std::move(values));
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](const db::Variant& x, const db::Variant& y) { return cellKey(x) < cellKey(y); });
    });
    return rows;
}

void KeptRow::shows(Writer write, Writer writeCompanion)
{
    shown_.reset();
    shownCompanion_.reset();
    if (row_) shown_ = Shown{write, fieldsWritten(*row_, write)};
    if (companion_ && writeCompanion) shownCompanion_ = Shown{writeCompanion, fieldsWritten(*companion_, writeCompanion)};
}

// What `write` sets of the row, as it would be written; nothing is kept
// pending. A row not stored is written as a new one.
KeptRow::Fields KeptRow::fieldsWritten(db::Recordset& row, const Writer& write)
{
    Fields fields;
    database::guarded([&] {
        if (row.eof()) row.addNew();
        write(row);
        fields = row.pendingFields();
    });
    database::guarded([&] { row.cancelUpdate(); });
    return fields;
}

// Writes what the boxes give now and was not what they gave when shown; a
// row not stored is added only when something changed. A row that must be
// there is written even with nothing changed, which refuses it when it was
// deleted elsewhere.
void KeptRow::writeChanged(db::Recordset& row, const Shown& shown, bool mustBeStored)
{
    const bool adding = row.eof();
    if (adding) row.addNew();
    shown.write(row);
    const auto pending = row.pendingFields();
    std::size_t unchanged = 0;
    for (const auto& [name, value] : pending) {
        const auto same = std::find_if(shown.fields.begin(), shown.fields.end(),
                                       [&](const auto& field) { return field.first == name && field.second == value; });
        if (same == shown.fields.end()) continue;
        ++unchanged;
        if (!adding) row.unsetField(name);
    }
    if (unchanged == pending.size() && (adding || !mustBeStored)) {
        row.cancelUpdate();
        return;
    }
    row.update();
}

void KeptRow::writeRow()
{
    if (!shown_) throw std::logic_error("an editor saves only what it showed: shows() was not called");
    writeChanged(*row_, *shown_, true);
    if (shownCompanion_) writeChanged(*companion_, *shownCompanion_, false);
}

// Rolls back what the save began and puts the kept rows back as they were
// before it: whatever it wrote through them is undone in the file, so they
// hold what the window read, and a later save is checked against that, never
// against a row read meanwhile.
void KeptRow::undo(db::Connection* connection, bool started, const Checkpoints& asRead)
{
    database::guarded([&] { row_->rollBackTo(*asRead.row); });
    if (companion_) database::guarded([&] { companion_->rollBackTo(*asRead.companion); });
    if (started) database::guarded([&] { connection->rollbackTrans(); });
}

Outcome KeptRow::save(const std::function<void(db::Connection&)>& after, std::optional<db::Error>* failure)
{
    return change(
        [&](db::Connection& connection, db::Recordset&) {
            writeRow();
            if (after) after(connection);
        },
        failure);
}

Outcome KeptRow::change(const std::function<void(db::Connection&, db::Recordset&)>& work,
                        std::optional<db::Error>* failure)
{
    if (readFailure_) {
        if (failure) *failure = *readFailure_;
        return Outcome::Failed;
    }
    if (!row_) return Outcome::Gone;
    // The rows hold no connection between the load and the save: the save
    // opens one and writes every row through it, in its transaction.
    std::unique_ptr<db::Connection> connection;
    bool started = false;
    Checkpoints asRead;
    try {
        asRead = {row_->checkpoint(), companion_ ? companion_->checkpoint() : nullptr};
        connection = openFile();
        row_->writeThrough(*connection);
        if (companion_) companion_->writeThrough(*connection);
        connection->beginTrans();
        started = true;
        if (readAlso(*connection) != also_) {
            const Outcome refused = refusedFor(*connection);
            undo(connection.get(), started, asRead);
            return refused;
        }
        work(*connection, *row_);
        connection->commitTrans();
    } catch (const db::Error& error) {
        // Only the kept rows can meet a change made elsewhere: in the
        // transaction every other row is written as it is read.
        const bool refused = error.kind() == db::Error::Kind::Conflict || error.kind() == db::Error::Kind::Deleted;
        const Outcome outcome = refused ? refusedFor(*connection) : Outcome::Failed;
        if (asRead.row) undo(connection.get(), started, asRead);
        if (!refused && failure) *failure = error;
        return outcome;
    } catch (...) {
        if (asRead.row) undo(connection.get(), started, asRead);
        throw;
    }
    // The kept rows are now the ones just written, and the boxes show them.
    database::guarded([&] { also_ = readAlso(*connection); });
    if (shown_) shown_->fields = fieldsWritten(*row_, shown_->write);
    if (shownCompanion_) shownCompanion_->fields = fieldsWritten(*companion_, shownCompanion_->write);
    return Outcome::Saved;
}

} // namespace keptrow
