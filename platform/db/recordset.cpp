#include "platform/db/connection.h"

#include "platform/db/connectionstate.h"
#include "platform/db/jetsql.h"
#include "platform/db/rowstore.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace db {

struct RecordsetData {
    // The rows hold no database handle: the handle of the connection they were
    // opened on is kept only until the rows are read; a write afterwards goes
    // through that connection while it is open, else through a handle of its own.
    std::shared_ptr<ConnectionState> state;
    std::weak_ptr<ConnectionState> connection;
    QString path;
    // The handle a write goes through.
    std::shared_ptr<ConnectionState> handle() const
    {
        std::shared_ptr<ConnectionState> open = state ? state : connection.lock();
        if (!open) open = openState(path);
        writableIfFileIs(*open);
        return open;
    }
    detail::RowStore rows;
    LockType lock = LockType::ReadOnly;
    std::string table;             // the table rows are written to; empty when they cannot be
    std::string database;          // its file: "main" or an attached file's alias
    QHash<QString, int> fieldIndex;   // lower-case name -> first column of that name
    std::string rereadSql;         // reads one row back by key, laid out as the store

    // A recordset that can change rows reads them on first use, so one that is
    // only added to reads none. Until then the store holds only the rows added
    // here; the rows read later are the table's rows as far as its last key
    // when it opened, placed ahead of them.
    bool loaded = false;
    QString sql;                   // the statement the rows are read with (key first)
    std::optional<std::int64_t> lastKeyAtOpen;   // none: the table had no rows
    bool positionInitial = true;   // not moved since it opened: the first row once read

    int position = 0;              // current row; -1 before the first, rowCount after the last
    bool onDeletedRow = false;     // the current row was just deleted: the next move starts from here

    struct Edit {
        bool isNew = false;
        int row = 0;               // the row changed (or the position the new row was added at)
        int returnTo = 0;          // position to go back to when a new row is cancelled
        std::vector<std::optional<Variant>> values;
    };
    std::optional<Edit> edit;

    bool bof() const { return !onDeletedRow && (rows.rowCount() == 0 || position < 0); }
    bool eof() const { return !onDeletedRow && (rows.rowCount() == 0 || position >= rows.rowCount()); }
    // On a row added here while the rest are still unread.
    bool onUnreadAddedRow() const { return !loaded && !positionInitial && position >= 0 && position < rows.rowCount(); }
};

// What rollBackTo() puts back.
struct RecordsetCheckpoint {
    detail::RowStore::Rows rows;
    int position = 0;
    bool positionInitial = true;
    bool onDeletedRow = false;
};

namespace {

std::string quotedName(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

bool sameName(const std::string& a, const std::string& b)
{
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The one table every column that comes from a table comes from; none when
// there are several or none.
const detail::Column* sourceTable(const std::vector<detail::Column>& columns)
{
    const detail::Column* source = nullptr;
    for (const detail::Column& column : columns) {
        if (column.table.empty()) continue;
        if (!source) source = &column;
        else if (!sameName(source->table, column.table) || !sameName(source->database, column.database)) return nullptr;
    }
    return source;
}

bool isTableColumn(const RecordsetData& d, int column)
{
    const detail::Column& c = d.rows.columns()[column];
    return !c.table.empty() && sameName(c.table, d.table) && sameName(c.database, d.database);
}

// The table named in its file, so that a table of an attached file is written
// there even when the main file has one of the same name.
std::string tableName(const RecordsetData& d)
{
    return quotedName(d.database) + "." + quotedName(d.table);
}

RecordsetData& opened(const std::unique_ptr<RecordsetData>& d)
{
    if (!d) throw Error(QStringLiteral("记录集没有打开"));
    return *d;
}

void readRows(RecordsetData& d)
{
    if (d.loaded) return;
    Statement statement(*d.state, d.sql);
    std::vector<std::int64_t> added;
    for (int row = 0; row < d.rows.rowCount(); ++row) added.push_back(d.rows.key(row));
    const int before = d.rows.rowCount();
    d.rows.readRows(statement, [&](std::int64_t key) {
        return d.lastKeyAtOpen && key <= *d.lastKeyAtOpen && std::find(added.begin(), added.end(), key) == added.end();
    });
    d.loaded = true;
    d.state.reset();
    if (d.positionInitial) return;
    const int read = d.rows.rowCount() - before;
    d.position += read;
    if (d.edit) {
        d.edit->row += read;
        d.edit->returnTo += read;
    }
}

// The recordset with its rows read.
RecordsetData& withRows(const std::unique_ptr<RecordsetData>& d)
{
    RecordsetData& data = opened(d);
    readRows(data);
    return data;
}

void requireCurrentRow(const RecordsetData& d)
{
    if (d.onDeletedRow) throw Error(QStringLiteral("当前记录已被删除"));
    if (d.bof() || d.eof()) throw Error(QStringLiteral("BOF 或 EOF 为真：没有当前记录"));
}

void requireWritable(const RecordsetData& d)
{
    if (d.lock == LockType::ReadOnly) throw Error(QStringLiteral("记录集是只读的"));
    if (d.table.empty()) throw Error(QStringLiteral("此查询的记录不能更改"));
}

int checkedField(const RecordsetData& d, int index)
{
    if (index < 0 || index >= d.rows.columnCount())
        throw Error(QStringLiteral("没有第 %1 个字段").arg(index));
    return index;
}

int namedField(const RecordsetData& d, const QString& name)
{
    const auto found = d.fieldIndex.constFind(name.toLower());
    if (found == d.fieldIndex.constEnd()) throw Error(QStringLiteral("没有名为 %1 的字段").arg(name));
    return found.value();
}

// "AND col IS ? ..." over the given table columns as read: a row another
// connection changed in one of them, or deleted, since it was read matches no more.
std::string unchangedCondition(const RecordsetData& d, const std::vector<int>& columns)
{
    std::string condition;
    for (int column : columns)
        condition += " AND " + quotedName(d.rows.columns()[column].origin) + " IS ? COLLATE BINARY";
    return condition;
}

void bindUnchanged(const RecordsetData& d, sqlite3_stmt* statement, int first, int row, const std::vector<int>& columns)
{
    int index = first;
    for (int column : columns) d.rows.bindRead(statement, index++, row, column);
}

std::vector<int> tableColumns(const RecordsetData& d)
{
    std::vector<int> columns;
    for (int column = 0; column < d.rows.columnCount(); ++column)
        if (isTableColumn(d, column)) columns.push_back(column);
    return columns;
}

// Reads row `key` of the table back into store row `row` (appending when it is
// the row count), so defaults, the new key and the stored forms show; with
// `only`, just the table columns it marks, the others keeping what was read.
// False when the row is no longer stored: it keeps what was written.
bool reread(RecordsetData& d, ConnectionState& state, int row, std::int64_t key, const std::vector<bool>* only = nullptr)
{
    Statement statement = Statement::cached(state, d.rereadSql);
    sqlite3_bind_int64(statement.get(), 1, key);
    if (!statement.step()) return false;
    std::vector<bool> keep(d.rows.columnCount());
    for (int column = 0; column < d.rows.columnCount(); ++column)
        keep[column] = !isTableColumn(d, column) || (only && !(*only)[column]);
    d.rows.storeRow(statement.get(), row, keep);
    return true;
}

// Whether the row of `key` is still stored.
bool stillStored(const RecordsetData& d, ConnectionState& state, std::int64_t key)
{
    Statement statement = Statement::cached(state, d.rereadSql);
    sqlite3_bind_int64(statement.get(), 1, key);
    return statement.step();
}

// The refusal of a write or delete that changed no row: the row was deleted
// elsewhere, or changed elsewhere since it was read.
[[noreturn]] void refuseStale(bool stored, const QString& notDone)
{
    if (!stored) throw Error(QStringLiteral("该记录在读取后已被别人删除，") + notDone, Error::Kind::Deleted);
    throw Error(QStringLiteral("该记录在读取后已被别人修改，") + notDone, Error::Kind::Conflict);
}

struct Assignment {
    int column;          // the column of the rows it was set through
    std::string name;    // its name in the table
    Variant value;
};

// The assigned values by table column, the last assignment of a column winning.
std::vector<Assignment> assignmentsOf(const RecordsetData& d, const RecordsetData::Edit& edit)
{
    std::vector<Assignment> assignments;
    for (int column = 0; column < static_cast<int>(edit.values.size()); ++column) {
        if (!edit.values[column]) continue;
        const std::string& name = d.rows.columns()[column].origin;
        auto same = std::find_if(assignments.begin(), assignments.end(),
                                 [&](const Assignment& a) { return sameName(a.name, name); });
        if (same != assignments.end()) *same = {column, name, *edit.values[column]};
        else assignments.push_back({column, name, *edit.values[column]});
    }
    return assignments;
}

// Whether the assignment changes what row `row` held when it was read. A
// column without a value shows as empty text, so empty text set into it
// changes nothing.
bool changesRead(const RecordsetData& d, int row, const Assignment& a)
{
    const Variant read = d.rows.value(row, a.column);
    if (a.value == read) return false;
    return !(read.isNull() && a.value.type() == Variant::Type::Text && a.value.toText().isEmpty());
}

int insertRow(RecordsetData& d, const std::vector<Assignment>& assignments)
{
    std::string sql = "INSERT INTO " + tableName(d);
    if (assignments.empty()) {
        sql += " DEFAULT VALUES";
    } else {
        std::string names, places;
        for (const Assignment& a : assignments) {
            names += (names.empty() ? "" : ",") + quotedName(a.name);
            places += places.empty() ? "?" : ",?";
        }
        sql += " (" + names + ") VALUES (" + places + ")";
    }
    const auto state = d.handle();
    {
        Statement statement = Statement::cached(*state, sql);
        for (std::size_t i = 0; i < assignments.size(); ++i)
            detail::bindValue(statement.get(), static_cast<int>(i) + 1, assignments[i].value);
        statement.step();
    }
    // The key of this insert on this connection, never "the last row of the table".
    const std::int64_t key = sqlite3_last_insert_rowid(state->handle);
    const int row = d.rows.rowCount();
    reread(d, *state, row, key);
    return row;
}

// Writes into row `row` the assignments that change what it held when read,
// each checked against that: refused (Conflict) when another connection has
// changed one of those columns since, or (Deleted) removed the row. A column
// set to what was read is neither written nor checked, so what another
// connection wrote into it, or into any column not set, stays. The columns
// written are read back in their stored form, the others keep what was read;
// with `showStored` the whole row is read back, after a refusal too (a grid
// showing the rows as stored).
void updateRow(RecordsetData& d, int row, std::vector<Assignment> assignments, bool showStored)
{
    std::erase_if(assignments, [&](const Assignment& a) { return !changesRead(d, row, a); });
    const std::int64_t key = d.rows.key(row);
    const auto state = d.handle();
    if (assignments.empty()) {
        if (!(showStored ? reread(d, *state, row, key) : stillStored(d, *state, key)))
            refuseStale(false, QStringLiteral("没有保存"));
        return;
    }
    std::vector<int> checked;
    std::string sql = "UPDATE " + tableName(d) + " SET ";
    for (const Assignment& a : assignments) {
        sql += (checked.empty() ? "" : ",") + quotedName(a.name) + "=?";
        checked.push_back(a.column);
    }
    sql += " WHERE rowid=?" + unchangedCondition(d, checked);
    {
        Statement statement = Statement::cached(*state, sql);
        int index = 1;
        for (const Assignment& a : assignments) detail::bindValue(statement.get(), index++, a.value);
        sqlite3_bind_int64(statement.get(), index++, key);
        bindUnchanged(d, statement.get(), index, row, checked);
        statement.step();
    }
    if (sqlite3_changes(state->handle) == 0)
        refuseStale(showStored ? reread(d, *state, row, key) : stillStored(d, *state, key), QStringLiteral("没有保存"));
    std::vector<bool> written(d.rows.columnCount());
    for (int column = 0; column < d.rows.columnCount(); ++column)
        for (const Assignment& a : assignments)
            if (sameName(d.rows.columns()[column].origin, a.name)) written[column] = true;
    reread(d, *state, row, key, showStored ? nullptr : &written);
}

// Applies a pending edit, if any; it is dropped whatever the outcome, so a
// failed save is not tried again by the next move.
void savePendingEdit(RecordsetData& d)
{
    if (!d.edit) return;
    const RecordsetData::Edit edit = std::move(*d.edit);
    d.edit.reset();
    const auto assignments = assignmentsOf(d, edit);
    if (edit.isNew) {
        try {
            d.position = insertRow(d, assignments);
            d.positionInitial = false;
        } catch (const Error&) {
            d.position = edit.returnTo;
            throw;
        }
    } else {
        updateRow(d, edit.row, assignments, false);
    }
}

void cancelPendingEdit(RecordsetData& d)
{
    if (!d.edit) return;
    if (d.edit->isNew) d.position = d.edit->returnTo;
    d.edit.reset();
}

void startEdit(RecordsetData& d)
{
    if (d.edit) return;
    if (!d.onUnreadAddedRow()) readRows(d);
    requireCurrentRow(d);
    d.edit = RecordsetData::Edit{false, d.position, d.position,
                                 std::vector<std::optional<Variant>>(d.rows.columnCount())};
}

std::string rereadStatement(const RecordsetData& d)
{
    std::string sql = "SELECT rowid";
    for (int column = 0; column < d.rows.columnCount(); ++column)
        sql += ", " + (isTableColumn(d, column) ? quotedName(d.rows.columns()[column].origin) : std::string("NULL"));
    return sql + " FROM " + tableName(d) + " WHERE rowid=?";
}

} // namespace

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

void Recordset::open(const QString& source, Connection& connection, CursorType, LockType lock, CursorLocation)
{
    close();
    if (!connection.isOpen()) throw Error(QStringLiteral("连接没有打开"));
    // Whatever cursor is asked for, no read transaction stays open: read-only
    // rows are read now, the rows of one that can change them on first use.
    auto d = std::make_unique<RecordsetData>();
    d->state = connection.state();
    d->connection = d->state;
    d->path = QString::fromUtf8(sqlite3_db_filename(d->state->handle, "main"));
    d->lock = lock;
    const jetsql::Rewritten translated =
        d->state->translate(jetsql::isTableName(source) ? QStringLiteral("select * from ") + source : source);
    const QString& sql = translated.sql;

    std::optional<Statement> statement;
    bool keyed = false;
    if (lock != LockType::ReadOnly) {
        if (auto keyedSql = jetsql::withRowKey(sql)) {
            try {
                statement.emplace(*d->state, *keyedSql);
                keyed = true;
            } catch (const Error&) {
                // The key is ambiguous (a join) or missing (a view): the rows stay read-only.
            }
        }
    }
    if (!statement) statement.emplace(*d->state, sql);
    d->rows.describe(*statement, keyed, translated.outputTypes);
    if (const detail::Column* source = keyed ? sourceTable(d->rows.columns()) : nullptr) {
        d->table = source->table;
        d->database = source->database;
    }
    if (d->table.empty()) {
        d->rows.readRows(*statement);
        d->loaded = true;
        statement.reset();
        d->state.reset();
    } else {
        d->rereadSql = rereadStatement(*d);
        d->sql = *jetsql::withRowKey(sql);
        Statement last = Statement::cached(*d->state, "SELECT max(rowid) FROM " + tableName(*d));
        if (last.step() && sqlite3_column_type(last.get(), 0) != SQLITE_NULL)
            d->lastKeyAtOpen = sqlite3_column_int64(last.get(), 0);
    }
    statement.reset();
    for (int column = 0; column < d->rows.columnCount(); ++column) {
        const QString name = d->rows.columns()[column].name.toLower();
        if (!d->fieldIndex.contains(name)) d->fieldIndex.insert(name, column);
    }
    d_ = std::move(d);
}

void Recordset::close()
{
    d_.reset();   // a pending edit is dropped, as the rows are
}

bool Recordset::isOpen() const
{
    return d_ != nullptr;
}

bool Recordset::eof() const
{
    RecordsetData& d = opened(d_);
    if (d.edit && d.edit->isNew) return false;   // on the row being added
    if (d.onUnreadAddedRow()) return false;
    readRows(d);
    return d.eof();
}

bool Recordset::bof() const
{
    RecordsetData& d = opened(d_);
    if (d.edit && d.edit->isNew) return false;
    if (d.onUnreadAddedRow()) return false;
    readRows(d);
    return d.bof();
}

void Recordset::moveFirst()
{
    RecordsetData& d = withRows(d_);
    savePendingEdit(d);
    d.position = 0;
    d.onDeletedRow = false;
}

void Recordset::moveNext()
{
    RecordsetData& d = withRows(d_);
    savePendingEdit(d);
    if (d.onDeletedRow) {
        d.onDeletedRow = false;   // the rows after the deleted one moved up to its place
        return;
    }
    if (d.eof()) throw Error(QStringLiteral("BOF 或 EOF 为真：没有下一条记录"));
    ++d.position;
}

void Recordset::movePrevious()
{
    RecordsetData& d = withRows(d_);
    savePendingEdit(d);
    if (!d.onDeletedRow && d.bof()) throw Error(QStringLiteral("BOF 或 EOF 为真：没有上一条记录"));
    d.onDeletedRow = false;
    --d.position;
}

void Recordset::moveLast()
{
    RecordsetData& d = withRows(d_);
    savePendingEdit(d);
    d.position = std::max(d.rows.rowCount() - 1, 0);
    d.onDeletedRow = false;
}

int Recordset::recordCount() const
{
    return withRows(d_).rows.rowCount();
}

int Recordset::absolutePosition() const
{
    const RecordsetData& d = withRows(d_);
    if (d.onDeletedRow || d.bof() || d.eof()) return -1;
    return d.position;
}

void Recordset::setAbsolutePosition(int row)
{
    RecordsetData& d = withRows(d_);
    if (row < 0 || row >= d.rows.rowCount()) throw Error(QStringLiteral("没有第 %1 条记录").arg(row));
    savePendingEdit(d);
    d.position = row;
    d.onDeletedRow = false;
}

int Recordset::fieldCount() const
{
    return opened(d_).rows.columnCount();
}

QString Recordset::fieldName(int index) const
{
    const RecordsetData& d = opened(d_);
    return d.rows.columns()[checkedField(d, index)].name;
}

int Recordset::fieldIndex(const QString& name) const
{
    const RecordsetData& d = opened(d_);
    return d.fieldIndex.value(name.toLower(), -1);
}

Variant Recordset::field(const QString& name) const
{
    return field(namedField(opened(d_), name));
}

Variant Recordset::field(int index) const
{
    RecordsetData& d = opened(d_);
    checkedField(d, index);
    if (d.edit && (d.edit->isNew || d.edit->row == d.position)) {
        if (const auto& assigned = d.edit->values[index]) return *assigned;
        if (d.edit->isNew) return Variant::null();
    }
    if (!d.onUnreadAddedRow()) readRows(d);
    requireCurrentRow(d);
    return d.rows.value(d.position, index);
}

Variant Recordset::value(int row, int column) const
{
    const RecordsetData& d = withRows(d_);
    checkedField(d, column);
    if (row < 0 || row >= d.rows.rowCount()) throw Error(QStringLiteral("没有第 %1 条记录").arg(row));
    return d.rows.value(row, column);
}

void Recordset::setField(const QString& name, const Variant& value)
{
    RecordsetData& d = opened(d_);
    requireWritable(d);
    const int column = namedField(d, name);
    if (!isTableColumn(d, column)) throw Error(QStringLiteral("字段 %1 不能更新").arg(name));
    // Converted before anything is kept: a value that does not fit changes nothing.
    const Variant converted = detail::convertForColumn(d.rows.columns()[column], value);
    startEdit(d);
    d.edit->values[column] = converted;
}

std::vector<std::pair<QString, Variant>> Recordset::pendingFields() const
{
    const RecordsetData& d = opened(d_);
    std::vector<std::pair<QString, Variant>> fields;
    if (!d.edit) return fields;
    for (int column = 0; column < static_cast<int>(d.edit->values.size()); ++column)
        if (d.edit->values[column]) fields.emplace_back(d.rows.columns()[column].name, *d.edit->values[column]);
    return fields;
}

void Recordset::unsetField(const QString& name)
{
    RecordsetData& d = opened(d_);
    const int column = namedField(d, name);
    if (d.edit) d.edit->values[column].reset();
}

void Recordset::writeThrough(Connection& connection)
{
    RecordsetData& d = opened(d_);
    if (!connection.isOpen()) throw Error(QStringLiteral("连接没有打开"));
    if (d.state) d.state = connection.state();
    d.connection = connection.state();
}

void Recordset::addNew()
{
    RecordsetData& d = opened(d_);
    requireWritable(d);
    savePendingEdit(d);
    d.edit = RecordsetData::Edit{true, d.rows.rowCount(), d.position,
                                 std::vector<std::optional<Variant>>(d.rows.columnCount())};
    d.onDeletedRow = false;
}

void Recordset::update()
{
    savePendingEdit(opened(d_));
}

void Recordset::cancelUpdate()
{
    cancelPendingEdit(opened(d_));
}

void Recordset::deleteRow()
{
    RecordsetData& d = withRows(d_);
    requireWritable(d);
    cancelPendingEdit(d);
    requireCurrentRow(d);
    const std::vector<int> columns = tableColumns(d);
    const std::string sql = "DELETE FROM " + tableName(d) + " WHERE rowid=?" + unchangedCondition(d, columns);
    const auto state = d.handle();
    {
        Statement statement = Statement::cached(*state, sql);
        sqlite3_bind_int64(statement.get(), 1, d.rows.key(d.position));
        bindUnchanged(d, statement.get(), 2, d.position, columns);
        statement.step();
    }
    if (sqlite3_changes(state->handle) == 0)
        refuseStale(stillStored(d, *state, d.rows.key(d.position)), QStringLiteral("没有删除"));
    d.rows.removeRow(d.position);
    d.onDeletedRow = true;
}

bool Recordset::editPending() const
{
    return opened(d_).edit.has_value();
}

std::shared_ptr<const RecordsetCheckpoint> Recordset::checkpoint() const
{
    const RecordsetData& d = withRows(d_);
    return std::make_shared<const RecordsetCheckpoint>(
        RecordsetCheckpoint{d.rows.heldRows(), d.position, d.positionInitial, d.onDeletedRow});
}

void Recordset::rollBackTo(const RecordsetCheckpoint& checkpoint)
{
    RecordsetData& d = opened(d_);
    d.edit.reset();
    d.rows.restoreRows(checkpoint.rows);
    d.position = checkpoint.position;
    d.positionInitial = checkpoint.positionInitial;
    d.onDeletedRow = checkpoint.onDeletedRow;
}

void Recordset::updateCell(int row, int column, const Variant& value)
{
    RecordsetData& d = withRows(d_);
    requireWritable(d);
    checkedField(d, column);
    if (row < 0 || row >= d.rows.rowCount()) throw Error(QStringLiteral("没有第 %1 条记录").arg(row));
    if (!isTableColumn(d, column))
        throw Error(QStringLiteral("字段 %1 不能更新").arg(d.rows.columns()[column].name));
    const Variant converted = detail::convertForColumn(d.rows.columns()[column], value);
    updateRow(d, row, {{column, d.rows.columns()[column].origin, converted}}, true);
}

std::optional<ColumnRefusal> Recordset::refusal(const QString& name, const Variant& value) const
{
    return refusal(namedField(opened(d_), name), value);
}

std::optional<ColumnRefusal> Recordset::refusal(int column, const Variant& value) const
{
    const RecordsetData& d = opened(d_);
    return detail::refusalFor(d.rows.columns()[checkedField(d, column)], value);
}

} // namespace db
