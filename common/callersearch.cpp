#include "common/callersearch.h"

#include "common/sqltext.h"

#include <functional>
#include <optional>
#include <vector>

namespace callersearch {

namespace {

constexpr int kShortestIndexed = 3;   // characters of one index entry
// The end of a telephone number tells numbers apart, while its beginning (an
// area code, a carrier's prefix) is shared by most stored numbers, and the
// index's entries of a shared run are long to read. The rows are looked up by
// the number's last characters only; the caller tests each row it names.
constexpr int kDistinctiveEnd = 6;

// How many characters the text holds, as the index counts them: each whole,
// a character outside the basic plane (an emoji, a rare CJK character) one,
// though the text keeps it in two units.
qsizetype characterCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size(); ++at, ++count)
        if (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) ++at;
    return count;
}

// The text's last `count` characters, counted as characterCount does; the
// whole text when it has no more.
QString lastCharacters(const QString& text, qsizetype count)
{
    qsizetype start = text.size();
    for (qsizetype taken = 0; start > 0 && taken < count; ++taken)
        start -= start > 1 && text.at(start - 1).isLowSurrogate() && text.at(start - 2).isHighSurrogate() ? 2 : 1;
    return text.mid(start);
}

// The characters a stored number's blanks around it may be (the white space
// of QString::trimmed): the held-number indexes leave them out.
constexpr const char* kBlanks = "char(32,9,10,11,12,13,133,160,5760,8192,8193,8194,8195,8196,8197,8198,8199,8200,"
                                "8201,8202,8232,8233,8239,8287,12288)";

struct NumberTable {
    const char* table;
    const char* columns;
};

// The tables whose numbers the caller's number is looked for in.
const NumberTable kTables[] = {
    {"KH_LXR", "tel, fax, mobil, hometel"},
    {"company", "company_tel, company_fax, company_mobil"},
};

QString indexOf(const QString& table)
{
    return table + QStringLiteral("_numbertext");
}

const NumberTable* numberTable(const QString& table)
{
    for (const NumberTable& known : kTables)
        if (table.compare(QLatin1String(known.table), Qt::CaseInsensitive) == 0) return &known;
    return nullptr;
}

QStringList columnsOf(const NumberTable& numbers)
{
    return QString::fromLatin1(numbers.columns).split(QStringLiteral(", "));
}

// The stored number without its blanks around it, as the held-number index of
// the column holds it; the statements name it so to be answered by the index.
QString heldNumber(const QString& column)
{
    return QStringLiteral("trim(") + column + QStringLiteral(", ") + QLatin1String(kBlanks) + QLatin1Char(')');
}

QString heldIndexOf(const NumberTable& numbers, const QString& column)
{
    return QLatin1String(numbers.table) + QLatin1Char('_') + column + QStringLiteral("_whole");
}

// One index per number column on the number without its blanks, letters
// without case: a caller's number equal to a stored one is found at once.
// Built-in functions only, so that every SQLite tool keeps the indexes.
QStringList heldIndexStatements(const NumberTable& numbers)
{
    QStringList statements;
    for (const QString& column : columnsOf(numbers))
        statements << QStringLiteral("CREATE INDEX IF NOT EXISTS ") + heldIndexOf(numbers, column) + QStringLiteral(" ON ")
                + QLatin1String(numbers.table) + QStringLiteral(" (") + heldNumber(column) + QStringLiteral(" COLLATE NOCASE)");
    return statements;
}

// "new.tel, new.fax, ...": the columns of a trigger's row.
QString rowValues(const QString& row, const QString& columns)
{
    QStringList values;
    for (const QString& column : columns.split(QStringLiteral(", "))) values << row + QLatin1Char('.') + column;
    return values.join(QStringLiteral(", "));
}

// How many of the named schema objects the file holds.
int existing(db::Connection& connection, const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names) quoted << sqltext::quoted(name);
    db::Recordset found;
    found.open(QStringLiteral("select count(*) from sqlite_master where name in (") + quoted.join(QLatin1Char(','))
                   + QLatin1Char(')'),
               connection);
    return static_cast<int>(found.field(0).toLong());
}

QStringList heldIndexesOf(const NumberTable& numbers)
{
    QStringList names;
    for (const QString& column : columnsOf(numbers)) names << heldIndexOf(numbers, column);
    return names;
}

// A trigger the caller match relies on, by its name, with its one definition:
// the same text makes it in a new file and again where it went missing.
struct Trigger {
    QString name;
    QString definition;
};

const QString kIfMissing = QStringLiteral("IF NOT EXISTS ");

Trigger trigger(const QString& name, const QString& definition)
{
    return {name, QStringLiteral("CREATE TRIGGER ") + kIfMissing + name + QLatin1Char(' ') + definition};
}

// The statements that make again the triggers that `table` lacks: gone with
// the table when another tool rebuilt it (rename, create, copy, drop), left on
// the old table under their names, or kept by the file as an earlier build
// defined them. None when it has them all as defined here.
QStringList remade(db::Connection& connection, const QString& table, const std::vector<Trigger>& triggers)
{
    QStringList present;
    db::Recordset found;
    found.open(QStringLiteral("select sql from sqlite_master where type='trigger' and tbl_name=")
                   + sqltext::quoted(table) + QStringLiteral(" collate nocase"),
               connection);
    for (; !found.eof(); found.moveNext()) present << found.field(0).toText();
    QStringList statements;
    for (const Trigger& lost : triggers) {
        if (present.contains(QString(lost.definition).remove(kIfMissing))) continue;
        statements << QStringLiteral("DROP TRIGGER IF EXISTS ") + lost.name << lost.definition;
    }
    return statements;
}

// The ids of the rows whose entries in the index are to be written afresh
// from the rows as stored: every insert, change and delete of the table adds
// its ids, and the refill adds every id. The index itself is written only by
// the program's own short steps (refillSome), so that a damaged index refuses
// no write of the table, by any program.
QString queueOf(const QString& table)
{
    return indexOf(table) + QStringLiteral("_queue");
}

// The triggers that queue every written row of the table for its index.
// Plain SQL with no function of ours, so that every SQLite tool keeps the queue.
std::vector<Trigger> indexTriggers(const NumberTable& numbers)
{
    const QString table = QString::fromLatin1(numbers.table);
    const QString index = indexOf(table);
    const auto queue = [&](const char* row) {
        return QStringLiteral("INSERT OR IGNORE INTO ") + queueOf(table) + QStringLiteral(" (id) VALUES (") + QLatin1String(row)
            + QStringLiteral(".id);");
    };
    const auto body = [](const QString& statements) { return QStringLiteral(" BEGIN ") + statements + QStringLiteral(" END"); };
    return {
        trigger(index + QStringLiteral("_insert"), QStringLiteral("AFTER INSERT ON ") + table + body(queue("new"))),
        trigger(index + QStringLiteral("_delete"), QStringLiteral("AFTER DELETE ON ") + table + body(queue("old"))),
        trigger(index + QStringLiteral("_update"),
                QStringLiteral("AFTER UPDATE OF id, ") + QString::fromLatin1(numbers.columns) + QStringLiteral(" ON ") + table
                    + body(queue("old") + QLatin1Char(' ') + queue("new"))),
    };
}

// Present while an index is written afresh from every row: until its queue is
// written, the index cannot answer. It gets a row once the next step is the
// refill's last. Kept in the file, so that a refill cut short by the end of
// the program or by another workstation's hold goes on where it stopped.
QString refillOf(const QString& table)
{
    return indexOf(table) + QStringLiteral("_refill");
}

// Rows written afresh per step: one step holds the file for some tens of
// milliseconds.
constexpr int kRefillRows = 2000;

// Whether any row of `table` is queued for its index.
bool queued(db::Connection& connection, const QString& table)
{
    db::Recordset first;
    first.open(QStringLiteral("select top 1 id from ") + queueOf(table), connection, db::CursorType::ForwardOnly);
    return !first.eof();
}

// The queue made where it is missing, and every row of the table in it.
QStringList queueEveryRow(const QString& table)
{
    const QString queue = queueOf(table);
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS ") + queue + QStringLiteral(" (id INTEGER PRIMARY KEY)"),
            // In the ids' order, so that the queue is written from its first
            // page to its last, not in the order of some index of the table.
            QStringLiteral("INSERT OR IGNORE INTO ") + queue + QStringLiteral(" (id) SELECT id FROM ") + table
                + QStringLiteral(" ORDER BY id")};
}

// A queue made again where another tool dropped it: what it held is lost,
// so every row is queued, and the index is written afresh from them (the
// entries of each row replaced). Nothing is dropped, so that a write that
// finds the queue missing makes it beside statements still reading.
QStringList queueRemade(const QString& table)
{
    const QString refill = refillOf(table);
    return queueEveryRow(table)
        + QStringList{QStringLiteral("CREATE TABLE IF NOT EXISTS ") + refill + QStringLiteral(" (lastStep INTEGER)"),
                      QStringLiteral("DELETE FROM ") + refill};
}

QString createIndex(const NumberTable& numbers)
{
    return QStringLiteral("CREATE VIRTUAL TABLE ") + indexOf(QString::fromLatin1(numbers.table)) + QStringLiteral(" USING fts5(")
        + QString::fromLatin1(numbers.columns) + QStringLiteral(", tokenize='trigram')");
}

// The format fts5 records in a full-text index it makes, and reads it by.
constexpr int kIndexFormat = 4;

// The start of an index's refill: the index made anew, empty, every row of the
// table queued for it. An index SQLite cannot even open (its record of where
// its pieces lie, or of its format, damaged or lost) is given the records of
// an empty index first, so that it can be dropped: the index is the
// program's own, nothing of it is lost.
void startRefill(db::Connection& connection, const NumberTable& numbers)
{
    const QString table = QString::fromLatin1(numbers.table);
    const QString index = indexOf(table);
    if (existing(connection, {index}) > 0) {
        connection.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + index
                           + QStringLiteral("_data (id INTEGER PRIMARY KEY, block BLOB)"));
        connection.execute(QStringLiteral("INSERT OR REPLACE INTO ") + index
                           + QStringLiteral("_data (id, block) VALUES (10, zeroblob(7))"));
        connection.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + index
                           + QStringLiteral("_config (k PRIMARY KEY, v) WITHOUT ROWID"));
        connection.execute(QStringLiteral("INSERT OR REPLACE INTO ") + index + QStringLiteral("_config (k, v) VALUES ('version', ")
                           + QString::number(kIndexFormat) + QLatin1Char(')'));
        connection.execute(QStringLiteral("DROP TABLE ") + index);
    }
    connection.execute(createIndex(numbers));
    for (const QString& statement : queueEveryRow(table)) connection.execute(statement);
    // A table without rows has nothing to write.
    connection.execute(QStringLiteral("DROP TABLE IF EXISTS ") + refillOf(table));
    if (queued(connection, table))
        connection.execute(QStringLiteral("CREATE TABLE ") + refillOf(table) + QStringLiteral(" (lastStep INTEGER)"));
}

// One step of writing the queued rows of `numbers` into the index: the
// entries of the first few thousand queued ids replaced by their rows as
// stored now. Written again, a step writes the same entries: a step another
// workstation did meanwhile does no harm. A refill ends with the step after
// the first that finds less than a full step queued, whatever is queued then,
// so that colleagues writing between its steps never keep it going; what they
// write afterwards is written by later steps. False when there was nothing to do.
bool writeQueued(db::Connection& connection, const NumberTable& numbers)
{
    const QString table = QString::fromLatin1(numbers.table);
    const QString index = indexOf(table);
    const QString queue = queueOf(table);
    const QString refill = refillOf(table);
    std::int64_t written = 0;
    db::Variant last;
    {
        db::Recordset ids;
        ids.open(QStringLiteral("select count(*), max(id) from (select top %1 id from %2 order by id)").arg(kRefillRows).arg(queue),
                 connection, db::CursorType::ForwardOnly);
        written = ids.field(0).toLong();
        last = ids.field(1);
    }
    std::optional<bool> ending;   // none: no refill going on
    if (existing(connection, {refill}) > 0) {
        db::Recordset marker;
        marker.open(QStringLiteral("select count(*) from ") + refill, connection, db::CursorType::ForwardOnly);
        ending = marker.field(0).toLong() > 0;
    }
    if (written == 0 && !ending) return false;
    if (written > 0) {
        const QString queued = QStringLiteral(" IN (SELECT id FROM ") + queue + QStringLiteral(" WHERE id <= ") + last.toText()
            + QLatin1Char(')');
        const QString columns = QString::fromLatin1(numbers.columns);
        connection.execute(QStringLiteral("DELETE FROM ") + index + QStringLiteral(" WHERE rowid") + queued);
        connection.execute(QStringLiteral("INSERT INTO ") + index + QStringLiteral(" (rowid, ") + columns
                           + QStringLiteral(") SELECT id, ") + columns + QStringLiteral(" FROM ") + table
                           + QStringLiteral(" WHERE id") + queued);
        connection.execute(QStringLiteral("DELETE FROM ") + queue + QStringLiteral(" WHERE id <= ") + last.toText());
    }
    if (!ending) return true;
    if (*ending || written == 0) connection.execute(QStringLiteral("DROP TABLE ") + refill);
    else if (written < kRefillRows) connection.execute(QStringLiteral("INSERT INTO ") + refill + QStringLiteral(" (lastStep) VALUES (1)"));
    return true;
}

// Whether more than a step's rows of `table` are queued for its index, as a
// bulk write (an import, another tool) leaves them: a read of at most a
// step's ids, however long the queue.
bool queuedPastStep(db::Connection& connection, const QString& table)
{
    db::Recordset ids;
    ids.open(QStringLiteral("select count(*) from (select top %1 id from %2)").arg(kRefillRows + 1).arg(queueOf(table)),
             connection, db::CursorType::ForwardOnly);
    return ids.field(0).toLong() > kRefillRows;
}

// A row read by its id (a queued row) costs about this many rows read in order.
constexpr int kReadByIdCost = 3;

// Whether reading each queued row of `table` by its id would cost more than
// reading every row: a queue longer than a third of the table. Only a queue
// of more than a step is counted whole, and the table with it; a short queue
// costs a read of its few ids.
bool queuedPastEveryRow(db::Connection& connection, const QString& table)
{
    if (!queuedPastStep(connection, table)) return false;
    db::Recordset counts;
    counts.open(QStringLiteral("select (select count(*) from %1), (select count(*) from %2)").arg(queueOf(table), table),
                connection, db::CursorType::ForwardOnly);
    return kReadByIdCost * counts.field(0).toLong() > counts.field(1).toLong();
}

// The number as one phrase of the index's query language: "0755""12".
QString phrase(const QString& number)
{
    QString text = number;
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The count of the writes to the customers' numbers: one row, raised by a
// trigger on every insert, delete and change of a number, as the index is kept.
const char* const kCustomerWrites = "company_numberwrites";

std::vector<Trigger> customerWritesTriggers()
{
    const NumberTable& customers = *numberTable(QStringLiteral("company"));
    const QString table = QString::fromLatin1(customers.table);
    const QString count = QString::fromLatin1(kCustomerWrites);
    const QString raise = QStringLiteral(" BEGIN UPDATE ") + count + QStringLiteral(" SET writes=writes+1; END");
    return {
        trigger(count + QStringLiteral("_insert"), QStringLiteral("AFTER INSERT ON ") + table + raise),
        trigger(count + QStringLiteral("_delete"), QStringLiteral("AFTER DELETE ON ") + table + raise),
        trigger(count + QStringLiteral("_update"), QStringLiteral("AFTER UPDATE OF id, ")
                    + QString::fromLatin1(customers.columns) + QStringLiteral(" ON ") + table + raise),
    };
}

// The count made where it is missing. It starts at the milliseconds since
// 1970, far above any count of writes: made again after another tool dropped
// it, it never comes back to a count a reader found before, which would tell
// him that nothing was written since.
QStringList customerWritesTable()
{
    const QString count = QString::fromLatin1(kCustomerWrites);
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS ") + count + QStringLiteral(" (writes INTEGER NOT NULL)"),
            QStringLiteral("INSERT INTO ") + count
                + QStringLiteral(" (writes) SELECT CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER) "
                                 "WHERE NOT EXISTS (SELECT * FROM ")
                + count + QLatin1Char(')')};
}

// The steps in one transaction: all kept, or none.
void inTransaction(db::Connection& connection, const std::function<void()>& steps)
{
    connection.beginTrans();
    try {
        steps();
        connection.commitTrans();
    } catch (const db::Error&) {
        connection.rollbackTrans();
        throw;
    }
}

void executeAll(db::Connection& connection, const QStringList& statements)
{
    inTransaction(connection, [&] {
        for (const QString& statement : statements) connection.execute(statement);
    });
}

bool refilling(db::Connection& connection, const NumberTable& numbers)
{
    return existing(connection, {refillOf(QString::fromLatin1(numbers.table))}) > 0;
}

// Whether a failure of the index's upkeep may be the index's damage: not one
// of the moment (the file held elsewhere, a full disk, a read-only share, an
// I/O error), which says nothing of the index and passes by itself.
bool isDamage(const db::Error& error)
{
    return !error.ofTheMoment();
}

// The last run of characters of a stored number that the index holds as one
// entry, as the program reads it; empty for a number shorter than a run, and
// for one whose run the program reads otherwise than the index: bytes that
// are no text (read as U+FFFD) or a NUL.
QString lastRun(const QString& stored)
{
    if (characterCount(stored) < kShortestIndexed) return QString();
    const QString run = lastCharacters(stored, kShortestIndexed);
    return run.contains(QChar::ReplacementCharacter) || run.contains(QChar::Null) ? QString() : run;
}

// Whether the index finds its first and its last row by a run of their
// stored numbers. An index whose record of where its pieces lie was cut or
// spoilt (a crash of another tool, a copy cut short) finds them no more, or
// cannot be read at all. Throws db::Error when the file is busy.
bool intact(db::Connection& connection, const NumberTable& numbers)
{
    const QString index = indexOf(QString::fromLatin1(numbers.table));
    const QString columns = QString::fromLatin1(numbers.columns);
    try {
        for (const char* order : {"", " desc"}) {
            QString id, run;
            {
                db::Recordset row;
                row.open(QStringLiteral("select top 1 rowid, ") + columns + QStringLiteral(" from ") + index
                             + QStringLiteral(" order by rowid") + QLatin1String(order),
                         connection, db::CursorType::ForwardOnly);
                if (row.eof()) return true;
                id = row.field(0).toText();
                for (int column = 1; column < row.fieldCount() && run.isEmpty(); ++column) run = lastRun(row.field(column).toText());
            }
            if (run.isEmpty()) continue;
            db::Recordset found;
            found.open(QStringLiteral("select count(*) from ") + index + QStringLiteral(" where ") + index
                           + QStringLiteral(" match ") + sqltext::quoted(phrase(run)) + QStringLiteral(" and rowid=") + id,
                       connection, db::CursorType::ForwardOnly);
            if (found.field(0).toLong() != 1) return false;
        }
        return true;
    } catch (const db::Error& error) {
        if (!isDamage(error)) throw;
        return false;
    }
}

// How many rows `table` holds.
std::int64_t rowCount(db::Connection& connection, const QString& table)
{
    db::Recordset rows;
    rows.open(QStringLiteral("select count(*) from ") + table, connection, db::CursorType::ForwardOnly);
    return rows.field(0).toLong();
}

// Whether the index is whole as far as a short look can tell: it finds its
// first and last row, keeps the record of its format, and keeps the size of
// every row it was given. Its own rows deleted by another tool leave an index
// that a handle which read it before still reads, while every program opening
// the file afresh, and fts5's own check, find it damaged.
// Throws db::Error when the file is busy.
bool sound(db::Connection& connection, const NumberTable& numbers)
{
    if (!intact(connection, numbers)) return false;
    const QString index = indexOf(QString::fromLatin1(numbers.table));
    try {
        db::Recordset format;
        format.open(QStringLiteral("select v from ") + index + QStringLiteral("_config where k='version'"), connection,
                    db::CursorType::ForwardOnly);
        return !format.eof() && format.field(0).toLong() == kIndexFormat
            && rowCount(connection, index + QStringLiteral("_docsize")) == rowCount(connection, index + QStringLiteral("_content"));
    } catch (const db::Error& error) {
        if (!isDamage(error)) throw;
        return false;
    }
}

// fts5's own check of the index against the rows it was given.
bool passesCheck(db::Connection& connection, const NumberTable& numbers)
{
    const QString index = indexOf(QString::fromLatin1(numbers.table));
    try {
        connection.execute(QStringLiteral("INSERT INTO ") + index + QLatin1Char('(') + index
                           + QStringLiteral(") VALUES ('integrity-check')"));
        return true;
    } catch (const db::Error& error) {
        if (!isDamage(error)) throw;
        return false;
    }
}

// One step of writing the queued rows into the index, a transaction of its
// own. A step refused for what may be damage, and whose index then fails
// fts5's own check, finds the index damaged: it is made anew and filled from
// the rows. A refusal of the moment is the caller's, for a later try.
bool writeStep(db::Connection& connection, const NumberTable& numbers)
{
    bool stepped = false;
    try {
        inTransaction(connection, [&] { stepped = writeQueued(connection, numbers); });
        return stepped;
    } catch (const db::Error& error) {
        if (!isDamage(error) || passesCheck(connection, numbers)) throw;
    }
    inTransaction(connection, [&] { startRefill(connection, numbers); });
    return true;
}

// Whether the file holds every piece that the writes of the tables reach
// through their triggers, and the indexes: the queues, the count, and the
// triggers as defined here. One short read of the file's schema.
bool piecesWhole(db::Connection& connection)
{
    QStringList tables{QString::fromLatin1(kCustomerWrites)};
    for (const NumberTable& numbers : kTables)
        tables << indexOf(QString::fromLatin1(numbers.table)) << queueOf(QString::fromLatin1(numbers.table));
    if (existing(connection, tables) < tables.size()) return false;
    for (const NumberTable& numbers : kTables)
        if (!remade(connection, QString::fromLatin1(numbers.table), indexTriggers(numbers)).isEmpty()) return false;
    return remade(connection, QStringLiteral("company"), customerWritesTriggers()).isEmpty();
}

// Every id the index holds, queued beside the rows: the entries of a row
// deleted while its trigger was missing go at its step, as a delete's do.
// Read from the index's record of its rows' sizes, the narrowest of its tables.
QString indexRowsQueued(const QString& table)
{
    return QStringLiteral("INSERT OR IGNORE INTO ") + queueOf(table) + QStringLiteral(" (id) SELECT id FROM ") + indexOf(table) + QStringLiteral("_docsize");
}

// Makes again one table's pieces that piecesWhole finds missing, or else the
// count's, in a short transaction; false when every piece is whole. One table
// at a time, so that queueing its rows holds the desk no longer than one
// table's rows take.
bool remakeSome(db::Connection& connection)
{
    for (const NumberTable& numbers : kTables) {
        const QString table = QString::fromLatin1(numbers.table);
        const QStringList made = remade(connection, table, indexTriggers(numbers));
        // A lost index is made anew and filled from the rows.
        if (existing(connection, {indexOf(table)}) == 0) {
            inTransaction(connection, [&] {
                for (const QString& statement : made) connection.execute(statement);
                startRefill(connection, numbers);
            });
            return true;
        }
        // The rows written while a trigger or the queue was missing never
        // reached the queue: every row is queued again, and every id the
        // index holds, and the index kept is written afresh step by step,
        // without the long hold of dropping it.
        if (!made.isEmpty() || existing(connection, {queueOf(table)}) == 0) {
            executeAll(connection, made + queueRemade(table) + QStringList{indexRowsQueued(table)});
            return true;
        }
    }
    const QString count = QString::fromLatin1(kCustomerWrites);
    QStringList statements;
    if (existing(connection, {count}) == 0) statements << customerWritesTable();
    // Numbers written while a trigger was missing went uncounted: the count
    // moves on, so a reader that kept the customers' numbers reads them again.
    if (const QStringList lost = remade(connection, QStringLiteral("company"), customerWritesTriggers()); !lost.isEmpty())
        statements << lost << QStringLiteral("UPDATE ") + count + QStringLiteral(" SET writes=writes+1");
    if (statements.isEmpty()) return false;
    executeAll(connection, statements);
    return true;
}

} // namespace

void ensure(db::Connection& connection)
{
    // Each table's pieces and the count's: a call more than there are tables
    // finds them all whole.
    for (std::size_t piece = 0; piece <= std::size(kTables) && remakeSome(connection); ++piece) {}
    // A file whose number index was made before the held-number indexes
    // gets them, each in a transaction of its own.
    for (const NumberTable& numbers : kTables) {
        const QStringList held = heldIndexesOf(numbers);
        if (existing(connection, held) < held.size())
            for (const QString& statement : heldIndexStatements(numbers)) executeAll(connection, {statement});
    }
}

void keepWritesGoing(db::Connection& connection)
{
    for (const NumberTable& numbers : kTables) {
        const QString table = QString::fromLatin1(numbers.table);
        connection.remakeWhenMissing(queueOf(table), queueRemade(table));
    }
    connection.remakeWhenMissing(QString::fromLatin1(kCustomerWrites), customerWritesTable());
}

bool refillSome(db::Connection& connection)
{
    // Pieces another tool dropped are made again before anything else.
    if (!piecesWhole(connection)) {
        remakeSome(connection);
        return true;
    }
    // A damaged index is made anew before anything else is written into it.
    for (const NumberTable& numbers : kTables)
        if (!refilling(connection, numbers) && !sound(connection, numbers)) {
            inTransaction(connection, [&] { startRefill(connection, numbers); });
            return true;
        }
    for (const NumberTable& numbers : kTables)
        if (refilling(connection, numbers) && writeStep(connection, numbers)) return true;
    // Rows written since the last step, by this or any workstation or tool:
    // a step each, which ends nothing that goes on. A queue longer than a step
    // (a bulk write) is written step after step as a refill is, one table a
    // step; colleagues writing a row at a time never fill a step between two
    // steps, so they keep nothing going.
    for (const NumberTable& numbers : kTables) {
        const bool longQueue = queuedPastStep(connection, QString::fromLatin1(numbers.table));
        if (writeStep(connection, numbers) && (longQueue || refilling(connection, numbers))) return true;
    }
    return false;
}

bool behind(db::Connection& connection)
{
    if (!piecesWhole(connection)) return true;
    for (const NumberTable& numbers : kTables) {
        if (refilling(connection, numbers) || !sound(connection, numbers)
            || queued(connection, QString::fromLatin1(numbers.table)))
            return true;
    }
    return false;
}

std::optional<std::int64_t> customerNumberWrites(db::Connection& connection)
{
    const QString count = QString::fromLatin1(kCustomerWrites);
    if (existing(connection, {count}) == 0) return std::nullopt;
    db::Recordset writes;
    writes.open(QStringLiteral("select writes from ") + count, connection, db::CursorType::ForwardOnly);
    if (writes.eof()) return std::nullopt;
    return writes.field(0).toLong();
}

QString candidates(db::Connection& connection, const QString& table, const QStringList& numbers)
{
    const NumberTable* indexed = numberTable(table);
    if (!indexed || numbers.isEmpty()) return QString();
    QStringList phrases;
    for (const QString& number : numbers) {
        if (characterCount(number) < kShortestIndexed) return QString();
        phrases << phrase(lastCharacters(number, kDistinctiveEnd));
    }
    const QString index = indexOf(table);
    const QString queue = queueOf(table);
    if (existing(connection, {queue}) == 0 || refilling(connection, *indexed) || !intact(connection, *indexed))
        return QString();
    // A long queue is read as every row is, which then costs less.
    if (queuedPastEveryRow(connection, table)) return QString();
    // The rows written since the index was last written are among the
    // candidates as they are stored now.
    return QStringLiteral("id in (select rowid from ") + index + QStringLiteral(" where ") + index
        + QStringLiteral(" match ") + sqltext::quoted(phrases.join(QStringLiteral(" OR "))) + QStringLiteral(" union select id from ")
        + queue + QLatin1Char(')');
}

// The index's case rule is ASCII's; other letters are left to the number
// index, as some characters outside ASCII equal an ASCII letter without case
// (the Kelvin sign is a "k").
bool heldWhole(const QString& number)
{
    if (number.isEmpty()) return false;
    for (const QChar c : number)
        if (c.unicode() >= 0x80 || (c.isLetter() && c.toLower() != QLatin1Char('x'))) return false;
    return true;
}

QString holding(db::Connection& connection, const QString& table, const QStringList& numbers)
{
    const NumberTable* indexed = numberTable(table);
    QStringList whole;
    for (const QString& number : numbers)
        if (heldWhole(number)) whole << sqltext::quoted(number);
    if (!indexed || whole.isEmpty()) return QString();
    const QStringList held = heldIndexesOf(*indexed);
    if (existing(connection, held) < held.size()) return QString();
    const QString list = QStringLiteral(" COLLATE NOCASE in (") + whole.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList tests;
    for (const QString& column : columnsOf(*indexed)) tests << heldNumber(column) + list;
    return tests.join(QStringLiteral(" or "));
}

} // namespace callersearch
