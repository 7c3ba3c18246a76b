#include "common/callersearch.h"

#include "common/sqltext.h"

#include <functional>
#include <vector>

namespace callersearch {

namespace {

constexpr int kShortestIndexed = 3;   // characters of one index entry
// The end of a telephone number tells numbers apart, while its beginning (an
// area code, a carrier's prefix) is shared by most stored numbers, and the
// index's entries of a shared run are long to read. The rows are looked up by
// the number's last characters only; the caller tests each row it names.
constexpr int kDistinctiveEnd = 6;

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

// A part of bringing the index's entries of each run of three together:
// written a few rows at a time, the index is in many pieces, and a lookup
// reads each of them. A step that changes almost nothing found nothing left.
QString mergeStep(const QString& index)
{
    return QStringLiteral("INSERT INTO ") + index + QStringLiteral(" (") + index + QStringLiteral(", rank) VALUES ('merge', -100)");
}
constexpr int kMergeDone = 2;

// A trigger the caller match relies on, by its name, with its one definition:
// the same text makes it in a new file and again where it went missing.
struct Trigger {
    QString name;
    QString definition;
};

Trigger trigger(const QString& name, const QString& definition)
{
    return {name, QStringLiteral("CREATE TRIGGER IF NOT EXISTS ") + name + QLatin1Char(' ') + definition};
}

QStringList definitions(const std::vector<Trigger>& triggers)
{
    QStringList statements;
    for (const Trigger& made : triggers) statements << made.definition;
    return statements;
}

// The statements that make again the triggers that `table` lacks: gone with
// the table when another tool rebuilt it (rename, create, copy, drop), or
// left on the old table under their names. None when it has them all.
QStringList remade(db::Connection& connection, const QString& table, const std::vector<Trigger>& triggers)
{
    QStringList present;
    db::Recordset found;
    found.open(QStringLiteral("select name from sqlite_master where type='trigger' and tbl_name=")
                   + sqltext::quoted(table) + QStringLiteral(" collate nocase"),
               connection);
    for (; !found.eof(); found.moveNext()) present << found.field(0).toText();
    QStringList statements;
    for (const Trigger& lost : triggers) {
        if (present.contains(lost.name, Qt::CaseInsensitive)) continue;
        statements << QStringLiteral("DROP TRIGGER IF EXISTS ") + lost.name << lost.definition;
    }
    return statements;
}

// The triggers that keep the table's number index in step with its rows.
// Plain SQL with no function of ours, so that every SQLite tool keeps the index.
std::vector<Trigger> indexTriggers(const NumberTable& numbers)
{
    const QString table = QString::fromLatin1(numbers.table);
    const QString columns = QString::fromLatin1(numbers.columns);
    const QString index = indexOf(table);
    const QString insertNew = QStringLiteral("INSERT INTO ") + index + QStringLiteral(" (rowid, ") + columns
        + QStringLiteral(") VALUES (new.id, ") + rowValues(QStringLiteral("new"), columns) + QStringLiteral(");");
    const QString deleteOld = QStringLiteral("DELETE FROM ") + index + QStringLiteral(" WHERE rowid=old.id;");
    return {
        trigger(index + QStringLiteral("_insert"),
                QStringLiteral("AFTER INSERT ON ") + table + QStringLiteral(" BEGIN ") + insertNew + QStringLiteral(" END")),
        trigger(index + QStringLiteral("_delete"),
                QStringLiteral("AFTER DELETE ON ") + table + QStringLiteral(" BEGIN ") + deleteOld + QStringLiteral(" END")),
        trigger(index + QStringLiteral("_update"),
                QStringLiteral("AFTER UPDATE OF id, ") + columns + QStringLiteral(" ON ") + table + QStringLiteral(" BEGIN ")
                    + deleteOld + QLatin1Char(' ') + insertNew + QStringLiteral(" END")),
    };
}

// The refill of an index: one row holding the least id whose entries are
// still to be written from the table (Null once every row is, and only the
// merge is left). Kept in the file, so that a refill cut short by the end of
// the program or by another workstation's hold goes on where it stopped.
QString refillOf(const QString& table)
{
    return indexOf(table) + QStringLiteral("_refill");
}

// Rows written afresh per step of the refill: one step holds the file for
// some tens of milliseconds.
constexpr int kRefillRows = 2000;

// The start of an index's refill, in the transaction that makes its triggers:
// from then on every write of the table reaches the index, and the steps of
// the refill write what was stored before. `rows` false: only the merge. A
// table without rows has nothing to write.
void startRefill(db::Connection& connection, const NumberTable& numbers, bool rows)
{
    const QString table = QString::fromLatin1(numbers.table);
    // The entries of a row no longer stored go first: a new row given its id
    // would otherwise find the index holding that id already.
    if (rows)
        connection.execute(QStringLiteral("DELETE FROM ") + indexOf(table) + QStringLiteral(" WHERE rowid NOT IN (SELECT id FROM ")
                           + table + QLatin1Char(')'));
    db::Variant first;
    {
        db::Recordset least;
        least.open(QStringLiteral("select min(id) from ") + table, connection, db::CursorType::ForwardOnly);
        first = least.field(0);
    }
    if (first.isNullOrEmpty()) return;
    const QString refill = refillOf(table);
    connection.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + refill + QStringLiteral(" (next INTEGER)"));
    connection.execute(QStringLiteral("DELETE FROM ") + refill);
    connection.execute(QStringLiteral("INSERT INTO ") + refill + QStringLiteral(" (next) VALUES (")
                       + (rows ? first.toText() : QStringLiteral("NULL")) + QLatin1Char(')'));
}

// One step of the refill of `numbers`: the index's entries of the next rows
// replaced by the rows as stored now, or, once every row is written, a step
// of the merge; the last step ends the refill. Written again, a step writes
// the same entries: a step another workstation did meanwhile does no harm.
void refillStep(db::Connection& connection, const NumberTable& numbers)
{
    const QString table = QString::fromLatin1(numbers.table);
    const QString index = indexOf(table);
    const QString refill = refillOf(table);
    db::Variant next;
    {
        db::Recordset marker;
        marker.open(QStringLiteral("select next from ") + refill, connection, db::CursorType::ForwardOnly);
        if (!marker.eof()) next = marker.field(0);
    }
    if (next.isNullOrEmpty()) {
        if (connection.execute(mergeStep(index)) < kMergeDone) connection.execute(QStringLiteral("DROP TABLE ") + refill);
        return;
    }
    QString last;   // the last id of this step; none when it reaches the end of the table
    {
        db::Recordset ids;
        ids.open(QStringLiteral("select count(*), max(id) from (select top %1 id from %2 where id >= %3 order by id)")
                     .arg(kRefillRows)
                     .arg(table, next.toText()),
                 connection, db::CursorType::ForwardOnly);
        if (ids.field(0).toLong() == kRefillRows) last = ids.field(1).toText();
    }
    const auto rows = [&](const char* id) {
        return QLatin1String(id) + QStringLiteral(" >= ") + next.toText()
            + (last.isEmpty() ? QString() : QStringLiteral(" and ") + QLatin1String(id) + QStringLiteral(" <= ") + last);
    };
    const QString columns = QString::fromLatin1(numbers.columns);
    connection.execute(QStringLiteral("DELETE FROM ") + index + QStringLiteral(" WHERE ") + rows("rowid"));
    connection.execute(QStringLiteral("INSERT INTO ") + index + QStringLiteral(" (rowid, ") + columns
                       + QStringLiteral(") SELECT id, ") + columns + QStringLiteral(" FROM ") + table
                       + QStringLiteral(" WHERE ") + rows("id"));
    connection.execute(QStringLiteral("UPDATE ") + refill + QStringLiteral(" SET next=")
                       + (last.isEmpty() ? QStringLiteral("NULL") : QString::number(last.toLongLong() + 1)));
}

// The index and its triggers.
QStringList indexStatements(const NumberTable& numbers)
{
    const QString index = indexOf(QString::fromLatin1(numbers.table));
    return QStringList{QStringLiteral("CREATE VIRTUAL TABLE ") + index + QStringLiteral(" USING fts5(")
                           + QString::fromLatin1(numbers.columns) + QStringLiteral(", tokenize='trigram')")}
        + definitions(indexTriggers(numbers));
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

QStringList customerWritesStatements()
{
    const QString count = QString::fromLatin1(kCustomerWrites);
    return QStringList{QStringLiteral("CREATE TABLE ") + count + QStringLiteral(" (writes INTEGER NOT NULL)"),
                       QStringLiteral("INSERT INTO ") + count + QStringLiteral(" (writes) VALUES (0)")}
        + definitions(customerWritesTriggers());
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

} // namespace

void ensure(db::Connection& connection)
{
    for (const NumberTable& numbers : kTables) {
        const QString table = QString::fromLatin1(numbers.table);
        QStringList made;
        if (existing(connection, {indexOf(table)}) == 0) made = indexStatements(numbers);
        // The rows written while a trigger was missing never reached the
        // index: it is written afresh from the rows.
        else made = remade(connection, table, indexTriggers(numbers));
        if (!made.isEmpty())
            inTransaction(connection, [&] {
                for (const QString& statement : made) connection.execute(statement);
                startRefill(connection, numbers, true);
            });
        // A file whose number index was made before the held-number indexes
        // gets them, each in a transaction of its own, and its number index
        // in one piece, once.
        const QStringList held = heldIndexesOf(numbers);
        if (existing(connection, held) < held.size()) {
            if (!refilling(connection, numbers)) inTransaction(connection, [&] { startRefill(connection, numbers, false); });
            for (const QString& statement : heldIndexStatements(numbers)) executeAll(connection, {statement});
        }
    }
    const QString count = QString::fromLatin1(kCustomerWrites);
    if (existing(connection, {count}) == 0) {
        executeAll(connection, customerWritesStatements());
    } else if (const QStringList lost = remade(connection, QStringLiteral("company"), customerWritesTriggers());
               !lost.isEmpty()) {
        // Numbers written while a trigger was missing went uncounted: the
        // count moves on, so a reader that kept the customers' numbers reads them again.
        executeAll(connection, lost + QStringList{QStringLiteral("UPDATE ") + count + QStringLiteral(" SET writes=writes+1")});
    }
}

bool refillSome(db::Connection& connection)
{
    for (const NumberTable& numbers : kTables) {
        if (!refilling(connection, numbers)) continue;
        bool stepped = false;
        // Another workstation may have ended the refill meanwhile.
        inTransaction(connection, [&] {
            stepped = refilling(connection, numbers);
            if (stepped) refillStep(connection, numbers);
        });
        if (stepped) return true;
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
        if (number.size() < kShortestIndexed) return QString();
        phrases << phrase(number.right(kDistinctiveEnd));
    }
    if (refilling(connection, *indexed)) return QString();
    const QString index = indexOf(table);
    return QStringLiteral("id in (select rowid from ") + index + QStringLiteral(" where ") + index
        + QStringLiteral(" match ") + sqltext::quoted(phrases.join(QStringLiteral(" OR "))) + QLatin1Char(')');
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
