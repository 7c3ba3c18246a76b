// Connections and recordsets over a real database file: opening, typed
// writes, keys of new rows, optimistic locking between connections, and
// recordsets that outlive what they were opened on.
#include "db_testdatabase.h"

#include "platform/db/error.h"
#include "platform/db/rowwalk.h"

#include <QFile>
#include <functional>

using namespace db;

namespace {

using ConnectionOpen = TestDatabase;

// Each connection-string shape must yield the fixture's file as its data source and open, whatever
// the key case, the spaces around '=' and ';', or the keys that follow. A string with no
// data-source key yields an empty QString, not an error.
TEST_F(ConnectionOpen, AcceptsBothConnectionStringShapes)
{
    // The shapes are the fixture's own string, a lowercase dbq key with trailing keys, spaces
    // around the path plus a password key, and a provider-style string whose data source is
    // followed by a password key.
    const QString shapes[] = {
        connectString(),
        QStringLiteral("dbq=") + file() + QStringLiteral(";defaultdir=;driver={Microsoft Access Driver (*.mdb)};"),
        QStringLiteral("DBQ = ") + file() + QStringLiteral(" ;Driver={Microsoft Access Driver (*.mdb)};PWD=secret"),
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;DATA SOURCE=") + file()
            + QStringLiteral(";Jet OLEDB:Database Password=x"),
    };
    for (const QString& shape : shapes) {
        // The shape is streamed into the failure message so a failing case names its string; the
        // spaced shape only passes if the spaces around the path are trimmed.
        EXPECT_EQ(dataSourceOf(shape), file()) << shape.toStdString();
        Connection connection;
        EXPECT_NO_THROW(connection.open(shape)) << shape.toStdString();
        EXPECT_TRUE(connection.isOpen());
    }
    EXPECT_EQ(dataSourceOf(QStringLiteral("driver={x};")), QString());
}

// A path may itself contain ';', so the data source is not cut at the first semicolon. It runs up
// to the known key that follows it, or to the trailing ';'.
TEST(ConnectionString, DataSourceRunsToTheStringsFixedTail)
{
    // The value keeps "a;b" whole and stops before the key that follows; the space before '=' in
    // "Data source =" is accepted.
    EXPECT_EQ(dataSourceOf(QStringLiteral("provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;"
                                          "Data source =/opt/a;b/hvcrm/hvcrm.hvd;Jet OLEDB:Database")),
              QStringLiteral("/opt/a;b/hvcrm/hvcrm.hvd"));
    // Backslashes in the path come back as forward slashes, and the later defaultdir and driver
    // keys are not part of the value.
    EXPECT_EQ(dataSourceOf(QStringLiteral("dbq=C:\\x;y\\hvcrm.hvd;defaultdir=;driver={Microsoft Access Driver (*.mdb)};")),
              QStringLiteral("C:/x;y/hvcrm.hvd"));
    // With nothing after it, only the final ';' is dropped, so "/a;b.hvd" keeps its inner
    // semicolon.
    EXPECT_EQ(dataSourceOf(QStringLiteral("dbq=/a;b.hvd;")), QStringLiteral("/a;b.hvd"));
    // Provider keys without any data source give an empty result.
    EXPECT_EQ(dataSourceOf(QStringLiteral("provider=x;Persist Security Info=False")), QString());
}

// A failed open must not create the file it was pointed at, and the connection must stay closed. A
// string with no data source at all also throws.
TEST_F(ConnectionOpen, MissingFileFailsAndCreatesNothing)
{
    const QString missing = dir.filePath(QStringLiteral("hvcrm/none.hvd"));
    Connection connection;
    EXPECT_THROW(connection.open(QStringLiteral("dbq=") + missing + QStringLiteral(";")), Error);
    EXPECT_FALSE(connection.isOpen());
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_THROW(connection.open(QStringLiteral("driver={Microsoft Access Driver (*.mdb)};")), Error);
}

// 4096 bytes of 'x' under a database-like name are not a database, so open must throw rather than
// accept the file.
TEST_F(ConnectionOpen, FileThatIsNoDatabaseFails)
{
    QFile junk(dir.filePath(QStringLiteral("junk.mdb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    Connection connection;
    EXPECT_THROW(connection.open(QStringLiteral("dbq=") + junk.fileName()), Error);
}

TEST_F(ConnectionOpen, UsesARollbackJournal)
{
    // The engine must report the rollback journal ("delete" mode), not write-ahead logging.
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
}

// createDatabase refuses a path that already exists. When a later statement fails (here the
// second, which is cut short), the file it began is removed.
TEST_F(ConnectionOpen, CreateDatabaseRefusesAnExistingFileAndLeavesNoHalfFile)
{
    EXPECT_THROW(createDatabase(file(), {QStringLiteral("CREATE TABLE x (a LONG)")}), Error);
    const QString broken = dir.filePath(QStringLiteral("broken.hvd"));
    EXPECT_THROW(createDatabase(broken, {QStringLiteral("CREATE TABLE x (a LONG)"), QStringLiteral("CREATE TABLE oops (")}),
                 Error);
    EXPECT_FALSE(QFile::exists(broken));
}

// execute returns the changed-row count: 1 for each insert, 2 for the update over both rows, and 0
// for a table definition. A rolled-back delete leaves both rows, and a statement on an unknown
// table throws.
TEST_F(ConnectionOpen, ExecuteCountsChangedRowsAndTransactionsRollBack)
{
    auto connection = connect();
    EXPECT_EQ(connection->execute(QStringLiteral("insert into customer (name) values ('a')")), 1);
    EXPECT_EQ(connection->execute(QStringLiteral("insert into customer (name) values ('b')")), 1);
    EXPECT_EQ(connection->execute(QStringLiteral("update customer set visits=1")), 2);
    EXPECT_EQ(connection->execute(QStringLiteral("create table t2 (a LONG)")), 0);
    connection->beginTrans();
    connection->execute(QStringLiteral("delete from customer"));
    connection->rollbackTrans();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from customer")), QStringLiteral("2"));
    EXPECT_THROW(connection->execute(QStringLiteral("select * from nowhere")), Error);
}

using RecordsetWrite = TestDatabase;

// After update, an added row shows its own key as a Long, the column default for flag, and Null
// for visits. This holds even when another connection inserts rows in between.
TEST_F(RecordsetWrite, NewRowShowsItsKeyAndDefaultsAfterUpdate)
{
    auto connection = connect();
    auto other = connect();
    auto rows = query(*connection, QStringLiteral("customer"));
    rows->addNew();
    EXPECT_TRUE(rows->editPending());
    rows->setField(QStringLiteral("name"), Variant("alice"));
    // Another workstation adds rows meanwhile: our key comes from our insert.
    other->execute(QStringLiteral("insert into customer (id, name) values (50, 'bob')"));
    rows->update();
    EXPECT_FALSE(rows->editPending());
    // The key is read as "ID" while the column is named id elsewhere, so field names match without
    // regard to case.
    const Variant key = rows->field(QStringLiteral("ID"));
    EXPECT_EQ(key.type(), Variant::Type::Long);
    // The key shown must select the row named alice; a key taken from the other connection's row
    // 50 would select bob instead.
    EXPECT_EQ(scalar(QStringLiteral("select name from customer where id=") + key.toText()), QStringLiteral("alice"));
    EXPECT_EQ(rows->field(QStringLiteral("flag")), Variant("0"));          // the column's default
    EXPECT_TRUE(rows->field(QStringLiteral("visits")).isNull());
    // Only the added row counts: bob was inserted after the recordset opened and is not one of its
    // rows.
    EXPECT_EQ(rows->recordCount(), 1);

    rows->addNew();
    rows->setField(QStringLiteral("name"), Variant("carol"));
    other->execute(QStringLiteral("insert into customer (id, name) values (900, 'dave')"));
    rows->update();
    EXPECT_EQ(rows->field(QStringLiteral("name")), Variant("carol"));
    // The other connection's key 900 is larger than ours, yet the recordset must not show it as
    // the key of carol.
    EXPECT_NE(rows->field(QStringLiteral("id")), Variant(std::int64_t{900}));
    EXPECT_EQ(scalar(QStringLiteral("select name from customer where id=") + rows->field(QStringLiteral("id")).toText()),
              QStringLiteral("carol"));
}

// setField converts each value to its column's type before storing. A double goes to text "12.5",
// " 2.5 " is trimmed and gives Long 2, "1e3" gives 1000.0, and the slash-separated date is parsed.
TEST_F(RecordsetWrite, ValuesAreConvertedToTheColumnsType)
{
    auto connection = connect();
    auto rows = query(*connection, QStringLiteral("select * from customer"));
    rows->addNew();
    rows->setField(QStringLiteral("name"), Variant(12.5));
    rows->setField(QStringLiteral("visits"), Variant(" 2.5 "));
    rows->setField(QStringLiteral("score"), Variant("1e3"));
    // Currency keeps four decimals, so 12.34567 becomes 123457 ticks, that is 12.3457.
    rows->setField(QStringLiteral("balance"), Variant(" 12.34567 "));
    rows->setField(QStringLiteral("created"), Variant("2026/3/1 8:05"));
    rows->update();

    EXPECT_EQ(rows->field(QStringLiteral("name")), Variant("12.5"));
    EXPECT_EQ(rows->field(QStringLiteral("visits")), Variant(2));
    EXPECT_EQ(rows->field(QStringLiteral("score")), Variant(1000.0));
    EXPECT_EQ(rows->field(QStringLiteral("balance")), Variant(Currency::fromTicks(123457)));
    EXPECT_EQ(rows->field(QStringLiteral("created")), Variant(QDateTime(QDate(2026, 3, 1), QTime(8, 5))));
    // In storage, balance is a real number 12.3457 and created is text with zero-padded fields and
    // seconds.
    EXPECT_EQ(scalar(QStringLiteral("select typeof(balance) || ' ' || balance || ' ' || created from customer")),
              QStringLiteral("real 12.3457 2026-03-01 08:05:00"));
}

// Each tick count, including both int64 extremes, must read back as the same Currency. Values past
// a double's 53-bit precision therefore cannot travel as plain reals.
TEST_F(RecordsetWrite, EveryCurrencyValueReadsBackUnchanged)
{
    const std::int64_t amounts[] = {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(),
                                    9'999'999'999'999'999, 1, -5, 123'456'789'012'345, 10'000};
    auto connection = connect();
    for (const std::int64_t ticks : amounts) {
        SCOPED_TRACE(ticks);
        // A new recordset each round, so every addNew starts from a fresh query and the row read
        // back comes from its own select.
        auto rows = query(*connection, QStringLiteral("select * from customer"));
        rows->addNew();
        rows->setField(QStringLiteral("balance"), Variant(Currency::fromTicks(ticks)));
        rows->update();
        const QString id = rows->field(QStringLiteral("id")).toText();
        auto again = query(*connection, QStringLiteral("select * from customer where id=") + id);
        EXPECT_EQ(again->field(QStringLiteral("balance")), Variant(Currency::fromTicks(ticks)));
        // The row read back can be saved again: its stored value compares equal.
        again->setField(QStringLiteral("name"), Variant("x"));
        EXPECT_NO_THROW(again->update());
    }
    // Ordinary amounts stay numbers that SQL compares and adds.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from customer where balance > 0 and balance < 1")), QStringLiteral("1"));
}

// Every refused value throws in setField and leaves no pending edit, so the row stays as stored.
TEST_F(RecordsetWrite, ValueThatDoesNotFitFailsAndStoresNothing)
{
    auto connection = connect();
    connection->execute(QStringLiteral("insert into customer (name, visits, created) values ('alice', 3, '2024-03-01 00:00:00')"));
    auto rows = query(*connection, QStringLiteral("select * from customer"));
    // The refused values are: text that is not a number, or empty, for a Long; trailing letters
    // and a comma decimal; a non-date and a day that does not exist; 11 characters for TEXT(10);
    // and 2 for TEXT(1).
    const std::pair<const char*, Variant> refused[] = {
        {"visits", Variant("abc")},  {"visits", Variant("")},       {"score", Variant("12abc")},
        {"balance", Variant("1,5")}, {"created", Variant("abc")},   {"created", Variant("2024-2-30")},
        {"name", Variant("12345678901")},                           // TEXT(10)
        {"flag", Variant("10")},                                     // TEXT(1)
    };
    for (const auto& [field, value] : refused) {
        EXPECT_THROW(rows->setField(QString::fromUtf8(field), value), Error) << field;
        // A refused setField must not start an edit, or the next update would write a half-changed
        // row.
        EXPECT_FALSE(rows->editPending()) << field;
    }
    // Width counts characters, not bytes: ten CJK characters take 30 bytes in UTF-8 yet fit
    // TEXT(10).
    rows->setField(QStringLiteral("name"), Variant("一二三四五六七八九十"));   // ten characters fit
    rows->update();
    // The refusals above left visits and created as first inserted; only the accepted name
    // changed.
    EXPECT_EQ(scalar(QStringLiteral("select visits || '/' || created || '/' || name from customer")),
              QStringLiteral("3/2024-03-01 00:00:00/一二三四五六七八九十"));
    // An unknown field name throws instead of being ignored.
    EXPECT_THROW(rows->setField(QStringLiteral("nosuchfield"), Variant(1)), Error);
}

// Empty text and Null stay distinct both in the recordset and in the stored row.
TEST_F(RecordsetWrite, NullStaysApartFromEmptyText)
{
    auto connection = connect();
    auto rows = query(*connection, QStringLiteral("customer"));
    rows->addNew();
    rows->setField(QStringLiteral("name"), Variant(""));
    rows->setField(QStringLiteral("note"), Variant::null());
    rows->update();
    EXPECT_EQ(rows->field(QStringLiteral("name")), Variant(""));
    EXPECT_TRUE(rows->field(QStringLiteral("note")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from customer where name = '' and note is null")), QStringLiteral("1"));
}

// setField on the current row starts an edit without addNew; update or a move writes it back.
TEST_F(RecordsetWrite, ChangedRowsWriteBackAndMovesSaveThePendingEdit)
{
    auto connection = connect();
    connection->execute(QStringLiteral("insert into customer (name, visits) values ('a', 1), ('b', 2)"));
    // The query mixes table columns with the computed column tens; name still maps to one table
    // row and stays writable.
    auto rows = query(*connection, QStringLiteral("select id, name, visits*10 as tens from customer order by id"));
    rows->setField(QStringLiteral("name"), Variant("A"));
    EXPECT_EQ(rows->field(QStringLiteral("name")), Variant("A"));
    rows->moveNext();                                          // saves the edit, as the system's recordsets do
    rows->setField(QStringLiteral("name"), Variant("B"));
    rows->update();
    rows->setField(QStringLiteral("name"), Variant("B2"));     // a second edit of the same row is no conflict
    rows->update();
    // Computed values are not recalculated by the write: b has visits 2, so tens stays 20.
    EXPECT_EQ(rows->field(QStringLiteral("tens")), Variant(20));
    // A computed column has no table column behind it, so a write to it throws.
    EXPECT_THROW(rows->setField(QStringLiteral("tens"), Variant(5)), Error);
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(name) from customer")), QStringLiteral("A,B2"));

    // cancelUpdate discards the pending edit, and the field reads the saved "B2" again.
    rows->setField(QStringLiteral("name"), Variant("x"));
    rows->cancelUpdate();
    EXPECT_EQ(rows->field(QStringLiteral("name")), Variant("B2"));
}

// A ReadOnly lock refuses every kind of write. Joined and grouped queries refuse setField because
// their rows do not map to one table row.
TEST_F(RecordsetWrite, ReadOnlyAndJoinedRowsRefuseWrites)
{
    auto connection = connect();
    connection->execute(QStringLiteral("insert into customer (name) values ('a')"));
    connection->execute(QStringLiteral("insert into settings (mode) values ('1')"));
    auto readOnly = query(*connection, QStringLiteral("select * from customer"), LockType::ReadOnly);
    EXPECT_THROW(readOnly->setField(QStringLiteral("name"), Variant("b")), Error);
    EXPECT_THROW(readOnly->addNew(), Error);
    EXPECT_THROW(readOnly->deleteRow(), Error);
    EXPECT_THROW(readOnly->updateCell(0, 1, Variant("b")), Error);
    auto joined = query(*connection, QStringLiteral("select a.id, a.name, b.mode from customer a, settings b"));
    EXPECT_THROW(joined->setField(QStringLiteral("name"), Variant("b")), Error);
    auto grouped = query(*connection, QStringLiteral("select name, count(*) as n from customer group by name"));
    EXPECT_THROW(grouped->setField(QStringLiteral("name"), Variant("b")), Error);
    // None of the refused writes reached the table.
    EXPECT_EQ(scalar(QStringLiteral("select name from customer")), QStringLiteral("a"));
}

// settings has no key column, so the write must reach exactly the row that was read: only the y
// row changes, giving "0x,1y".
TEST_F(RecordsetWrite, TableWithoutKeyColumnIsEditedByItsRow)
{
    auto connection = connect();
    connection->execute(QStringLiteral("insert into settings (mode, path) values ('0', 'x'), ('0', 'y')"));
    auto rows = query(*connection, QStringLiteral("select * from settings where path='y'"));
    rows->setField(QStringLiteral("mode"), Variant("1"));
    rows->update();
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(mode || path) from settings")), QStringLiteral("0x,1y"));
}

// updateCell(row, column, value) writes one cell by the recordset's row index, here in descending
// id order. Row 1 is therefore 'a', and column 2 is visits.
TEST_F(RecordsetWrite, UpdateCellWritesOneCellByKey)
{
    auto connection = connect();
    connection->execute(QStringLiteral("insert into customer (name, visits) values ('a', 1), ('b', 2)"));
    auto rows = query(*connection, QStringLiteral("select id, name, visits from customer order by id desc"));
    // The text "7" is converted to the column's Long, as setField does.
    rows->updateCell(1, 2, Variant("7"));
    EXPECT_EQ(rows->value(1, 2), Variant(7));
    EXPECT_EQ(scalar(QStringLiteral("select visits from customer where name='a'")), QStringLiteral("7"));
    EXPECT_EQ(rows->absolutePosition(), 0);                    // the current row did not move
    // A value the column refuses throws, and so does a row index past the end of the two rows.
    EXPECT_THROW(rows->updateCell(1, 2, Variant("seven")), Error);
    EXPECT_THROW(rows->updateCell(5, 2, Variant(1)), Error);
}

// What a column refuses is told without writing, by the rule the writes use.
TEST_F(TestDatabase, AColumnTellsWhatItRefusesWithoutWriting)
{
    // Each case checks refusal() against the expected reason, width and largest value, then checks
    // that setField throws on the same value.
    auto connection = connect();
    auto rows = query(*connection, QStringLiteral("select * from customer"));
    using Why = ColumnRefusal::Why;
    // why empty means the value is accepted. width is filled only for TooLong, and largest only
    // for TooLarge.
    const struct {
        const char* column;
        QString value;
        std::optional<Why> why;   // none: taken
        int width = 0;
        QString largest;
    } cases[] = {
        {"name", QStringLiteral("0123456789")},           {"name", QStringLiteral("01234567890"), Why::TooLong, 10},
        {"note", QString(5000, QLatin1Char('x'))},        {"balance", QStringLiteral("abc"), Why::NotNumber},
        {"balance", QStringLiteral("1,000.50"), Why::NotNumber},
        {"balance", QStringLiteral("1E+16"), Why::TooLarge, 0, QStringLiteral("922337203685477.5807")},
        {"balance", QString(), Why::NotNumber},           {"score", QStringLiteral("1O0"), Why::NotNumber},
        {"visits", QStringLiteral("12")},                 {"created", QStringLiteral("下个月"), Why::NotDate},
        {"created", QStringLiteral("2026-4-1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.value.left(20).toStdString());
        // refusal() returns an empty optional for an accepted value and writes nothing.
        const auto refused = rows->refusal(QString::fromLatin1(c.column), Variant(c.value));
        ASSERT_EQ(refused.has_value(), c.why.has_value());
        if (refused) {
            EXPECT_EQ(refused->why, *c.why);
            EXPECT_EQ(refused->width, c.width);
            EXPECT_EQ(refused->largest, c.largest);
            // Each refused value is also tried through setField on a new row, which must throw;
            // cancelUpdate then drops that row.
            rows->addNew();
            EXPECT_THROW(rows->setField(QString::fromLatin1(c.column), Variant(c.value)), Error);
            rows->cancelUpdate();
        }
    }
    // Neither refusal() nor the refused setField calls left a row behind.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from customer")), QStringLiteral("0"));
}

using OptimisticLocking = TestDatabase;

// Columns a write left alone still count as read, so a later write of one is checked against
// what was read. A cell written on its own reads the whole row again, after a refusal too.
TEST_F(OptimisticLocking, RowChangedElsewhereIsNotOverwritten)
{
    // Cells that were read are checked at write time against what was read, even when an earlier
    // update did not touch them.
    auto mine = connect();
    auto theirs = connect();
    mine->execute(QStringLiteral("insert into customer (name, balance) values ('a', 10)"));
    auto rows = query(*mine, QStringLiteral("select * from customer"));
    // This read records balance as 10 (100000 ticks).
    ASSERT_EQ(rows->field(QStringLiteral("balance")), Variant(Currency::fromTicks(100000)));   // read
    theirs->execute(QStringLiteral("update customer set balance = 99"));
    rows->setField(QStringLiteral("name"), Variant("mine"));
    // Only name is written, and the stored name still matches, so the update goes through even
    // though balance changed elsewhere.
    rows->update();
    // The recordset is not refreshed by that update: it still shows the 10 that was read.
    EXPECT_EQ(rows->field(QStringLiteral("balance")), Variant(Currency::fromTicks(100000)));
    rows->setField(QStringLiteral("balance"), Variant(7));
    // Now balance is written, and the stored 99 differs from the 10 that was read, so the update
    // throws.
    EXPECT_THROW(rows->update(), Error);
    EXPECT_EQ(scalar(QStringLiteral("select name || ' ' || balance from customer")), QStringLiteral("mine 99"));

    const int name = rows->fieldIndex(QStringLiteral("name")), balance = rows->fieldIndex(QStringLiteral("balance"));
    EXPECT_THROW(rows->updateCell(0, balance, Variant(7)), Error);
    // After the refused cell write, the row has been read again and shows 99, that is 990000
    // ticks.
    EXPECT_EQ(rows->value(0, balance), Variant(Currency::fromTicks(990000)));
    // The re-read row matches storage, so a cell write of name now succeeds and leaves their 99 in
    // place.
    rows->updateCell(0, name, Variant("x"));
    EXPECT_EQ(scalar(QStringLiteral("select name || ' ' || balance from customer")), QStringLiteral("x 99"));
}

// A change of letter case elsewhere of a column the write changes refuses it.
TEST_F(OptimisticLocking, CaseOnlyChangeElsewhereIsAConflictToo)
{
    // Although text comparisons in queries ignore case, the conflict check compares the changed
    // column case-sensitively: 'acme' against 'ACME' is a change.
    auto mine = connect();
    auto theirs = connect();
    mine->execute(QStringLiteral("insert into customer (name) values ('acme')"));
    auto rows = query(*mine, QStringLiteral("select id, name, visits from customer"));
    // eof() is enough to fetch the row, so its name is recorded as read.
    ASSERT_FALSE(rows->eof());   // read
    theirs->execute(QStringLiteral("update customer set name = 'ACME'"));
    rows->setField(QStringLiteral("name"), Variant("b"));
    EXPECT_THROW(rows->update(), Error);
    EXPECT_EQ(scalar(QStringLiteral("select name from customer")), QStringLiteral("ACME"));
}

// A row deleted elsewhere is told apart from one changed elsewhere, whether
// the whole row, one cell or the deletion is refused.
TEST_F(OptimisticLocking, RowDeletedElsewhereCannotBeChangedOrDeleted)
{
    // A row gone from the table reports Error::Kind::Deleted, while a row whose contents differ
    // reports Error::Kind::Conflict.
    auto mine = connect();
    auto theirs = connect();
    mine->execute(QStringLiteral("insert into customer (name) values ('a'), ('b')"));
    auto rows = query(*mine, QStringLiteral("select * from customer order by id"));
    ASSERT_EQ(rows->field(QStringLiteral("name")), Variant("a"));   // read
    theirs->execute(QStringLiteral("delete from customer where name='a'"));
    theirs->execute(QStringLiteral("update customer set name='B' where name='b'"));
    // kindOf runs a write and returns the kind it threw, or Other when nothing threw. A write that
    // wrongly succeeds therefore fails the comparison.
    const auto kindOf = [](const std::function<void()>& write) {
        try {
            write();
        } catch (const Error& error) {
            return error.kind();
        }
        return Error::Kind::Other;
    };
    const int name = rows->fieldIndex(QStringLiteral("name"));
    // Writing back the name as read still hits the deleted row, so an unchanged value is no
    // shortcut past the check.
    for (const char* value : {"x", "a"}) {   // a change, and the name as read
        rows->setField(QStringLiteral("name"), Variant(value));
        EXPECT_EQ(kindOf([&] { rows->update(); }), Error::Kind::Deleted) << value;
    }
    EXPECT_EQ(kindOf([&] { rows->updateCell(0, name, Variant("x")); }), Error::Kind::Deleted);
    EXPECT_EQ(kindOf([&] { rows->deleteRow(); }), Error::Kind::Deleted);
    // The second row still exists but was renamed to 'B' elsewhere, so both deleting it and
    // writing one of its cells are conflicts.
    rows->moveNext();
    EXPECT_EQ(kindOf([&] { rows->deleteRow(); }), Error::Kind::Conflict);
    EXPECT_EQ(kindOf([&] { rows->updateCell(1, name, Variant("y")); }), Error::Kind::Conflict);
    // No refused write reached the table: only the renamed row remains.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(name) from customer")), QStringLiteral("B"));
}

using RecordsetAddOnly = TestDatabase;

// A query whose rows cannot be read: InStr with a start below 1 fails on the row with visits 0.
constexpr const char* kUnreadable = "select * from customer where instr(visits, name, 'x') = 0";

// addNew, setField and update work without reading any of the query's rows, so a query that fails
// on its first row is no obstacle to adding.
TEST_F(RecordsetAddOnly, AddingToAFreshRecordsetReadsNoRow)
{
    auto connection = connect();
    // This row makes the where clause fail once rows are read.
    connection->execute(QStringLiteral("insert into customer (name, visits) values ('bad', 0)"));
    auto rows = query(*connection, QString::fromUtf8(kUnreadable));
    // Column names and count are known before any row is read.
    EXPECT_EQ(rows->fieldCount(), 8);
    EXPECT_EQ(rows->fieldName(1), QStringLiteral("name"));
    for (const char* name : {"a", "b"}) {
        rows->addNew();
        // The added row is current at once, so eof() is false even though no row was fetched.
        EXPECT_FALSE(rows->eof());
        rows->setField(QStringLiteral("name"), Variant(name));
        rows->setField(QStringLiteral("visits"), Variant(1));
        rows->update();
        EXPECT_FALSE(rows->eof());
        EXPECT_FALSE(rows->bof());
        EXPECT_EQ(rows->field(QStringLiteral("name")), Variant(name));
        EXPECT_EQ(rows->field(QStringLiteral("flag")), Variant("0"));
    }
    // The added row can be changed again before anything is read.
    rows->setField(QStringLiteral("visits"), Variant(2));
    rows->update();
    // id > 1 leaves out the row named bad. b shows 2 because the last added row was edited again
    // after its update.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(name || visits) from customer where id > 1")),
              QStringLiteral("a1,b2"));
    // The first look at the other rows reads them, and meets the row that cannot be read.
    EXPECT_THROW(rows->recordCount(), Error);
}

// Rows added before anything is read follow the table's rows. A row inserted elsewhere after the
// query opened is not one of them.
TEST_F(RecordsetAddOnly, RowsReadAfterAddingAreTheTablesRowsThenTheAddedOnes)
{
    auto connection = connect();
    auto other = connect();
    connection->execute(QStringLiteral("insert into customer (name) values ('a'), ('b')"));
    auto rows = query(*connection, QStringLiteral("select * from customer"));
    rows->addNew();
    rows->setField(QStringLiteral("name"), Variant("c"));
    rows->update();
    other->execute(QStringLiteral("insert into customer (name) values ('later')"));   // after it opened: not a row of it
    // The added row is current at position 2, after the two table rows.
    EXPECT_EQ(rows->absolutePosition(), 2);
    EXPECT_EQ(rows->field(QStringLiteral("name")), Variant("c"));
    EXPECT_EQ(rows->recordCount(), 3);
    QStringList names;
    for (rows->moveFirst(); !rows->eof(); rows->moveNext()) names << rows->field(QStringLiteral("name")).toText();
    EXPECT_EQ(names, QStringList({"a", "b", "c"}));
    EXPECT_TRUE(rows->eof());
    // movePrevious from past the end lands on the last row.
    rows->movePrevious();
    EXPECT_EQ(rows->field(QStringLiteral("name")), Variant("c"));
}

// An added row stays in the recordset even if it fails the filter, as 'z' does. The added 'a'
// matches the filter, yet it appears once, not again among the rows read from the table.
TEST_F(RecordsetAddOnly, FilteredRecordsetKeepsEachAddedRowOnce)
{
    auto connection = connect();
    connection->execute(QStringLiteral("insert into customer (name) values ('a'), ('b')"));
    auto rows = query(*connection, QStringLiteral("select * from customer where name = 'a'"));
    for (const char* name : {"z", "a"}) {
        rows->addNew();
        rows->setField(QStringLiteral("name"), Variant(name));
        rows->update();
    }
    EXPECT_EQ(rows->recordCount(), 3);
    QStringList names;
    for (rows->moveFirst(); !rows->eof(); rows->moveNext()) names << rows->field(QStringLiteral("name")).toText();
    EXPECT_EQ(names, QStringList({"a", "z", "a"}));
}

// Both a cancelled add and an add refused for a taken key leave no edit pending and put the
// recordset back on its first row, with one row counted.
TEST_F(RecordsetAddOnly, CancelledOrFailedAddLeavesTheRecordsetAtItsStart)
{
    auto connection = connect();
    connection->execute(QStringLiteral("insert into customer (id, name) values (7, 'a')"));
    auto rows = query(*connection, QStringLiteral("customer"));
    rows->addNew();
    rows->setField(QStringLiteral("name"), Variant("never"));
    rows->cancelUpdate();
    rows->addNew();
    rows->setField(QStringLiteral("id"), Variant(7));   // the key is taken
    EXPECT_THROW(rows->update(), Error);
    EXPECT_FALSE(rows->editPending());
    EXPECT_FALSE(rows->eof());
    EXPECT_EQ(rows->field(QStringLiteral("name")), Variant("a"));
    EXPECT_EQ(rows->recordCount(), 1);

    // With no rows there is no current row, so setField throws. Cancelling an add returns the
    // recordset to both ends at position -1.
    auto empty = query(*connection, QStringLiteral("select * from customer where id = 0"));
    EXPECT_THROW(empty->setField(QStringLiteral("name"), Variant("x")), Error);   // no current row
    empty->addNew();
    empty->cancelUpdate();
    EXPECT_TRUE(empty->eof());
    EXPECT_TRUE(empty->bof());
    EXPECT_EQ(empty->absolutePosition(), -1);
}

using Walk = TestDatabase;

// RowWalk reads forward only and must give each cell the same Variant a ReadOnly recordset gives
// for the same SQL, including the computed column.
TEST_F(Walk, GivesEachRowTypedAsARecordsetDoes)
{
    auto connection = connect();
    connection->execute(QStringLiteral("insert into customer (name, visits, balance, created) values "
                                       "('a', 1, 12.5, '2026-03-01 08:05:00'), ('b', null, 3, null)"));
    const QString sql = QStringLiteral("select name, visits, balance, created, visits + 1 as more from customer order by id");
    auto rows = query(*connection, sql, LockType::ReadOnly);
    db::RowWalk walk(*connection, sql);
    EXPECT_EQ(walk.fieldCount(), 5);
    // Until next() returns true there is no row, so field() throws.
    EXPECT_THROW(walk.field(0), Error);   // before the first row
    int count = 0;
    while (walk.next()) {
        for (int column = 0; column < 5; ++column) EXPECT_EQ(walk.field(column), rows->field(column)) << column;
        // Column 5 is one past the five fields.
        EXPECT_THROW(walk.field(5), Error);
        rows->moveNext();
        ++count;
    }
    EXPECT_EQ(count, 2);
    // Past the last row, next() keeps returning false, and field() and text() throw.
    EXPECT_FALSE(walk.next());
    EXPECT_THROW(walk.field(0), Error);
    EXPECT_THROW(walk.text(0), Error);

    // The stored text as bytes, "" for Null.
    db::RowWalk texts(*connection, QStringLiteral("select name, created from customer order by id"));
    ASSERT_TRUE(texts.next());
    EXPECT_EQ(texts.text(0), QByteArrayView("a"));
    EXPECT_EQ(texts.text(1), QByteArrayView("2026-03-01 08:05:00"));
    // Column 2 is past the two selected columns.
    EXPECT_THROW(texts.text(2), Error);
    ASSERT_TRUE(texts.next());
    // The second row's created is Null, which text() gives as empty bytes.
    EXPECT_TRUE(texts.text(1).isEmpty());
    // Bad SQL throws in the constructor, before any next().
    EXPECT_THROW(db::RowWalk(*connection, QStringLiteral("select * from nowhere")), Error);

    // Stored keys: equal exactly for equal stored values, whatever the values compare equal as;
    // taking one changes nothing field() reads.
    db::RowWalk cells(*connection, QStringLiteral("select 1, 1.0, '1', x'31', null, '', 1, 2.5, '2026-03-01 08:05:00'"));
    ASSERT_TRUE(cells.next());
    std::vector<QByteArray> keys;
    for (int column = 0; column < cells.fieldCount(); ++column) {
        const Variant before = cells.field(column);
        // Taking the key must not change what field() returns for the same column.
        keys.push_back(cells.storedKey(column).toByteArray());
        EXPECT_EQ(cells.field(column), before) << column;
        // Only text-stored cells count as stored text: columns 2, 5 and 8, not the blob or Null.
        EXPECT_EQ(cells.isStoredText(column), column == 2 || column == 5 || column == 8) << column;
    }
    for (std::size_t a = 0; a < keys.size(); ++a)
        for (std::size_t b = 0; b < keys.size(); ++b)
            EXPECT_EQ(keys[a] == keys[b], a == b || (a == 0 && b == 6) || (a == 6 && b == 0)) << a << " " << b;
    // Index 9 is one past the nine selected columns.
    EXPECT_THROW(cells.storedKey(9), Error);
}

using RecordsetLife = TestDatabase;

// A ReadOnly recordset keeps its rows as read. Another connection can delete and insert freely,
// and the recordset still shows its three rows.
TEST_F(RecordsetLife, ClientSnapshotSurvivesWritesAndBlocksNoWriter)
{
    auto connection = connect();
    connection->execute(QStringLiteral("insert into customer (name) values ('a'), ('b'), ('c')"));
    auto snapshot = query(*connection, QStringLiteral("select * from customer order by id"), LockType::ReadOnly);
    auto writer = connect();
    // Deleting all three rows succeeds while the snapshot is open, so the snapshot holds no read
    // lock.
    EXPECT_EQ(writer->execute(QStringLiteral("delete from customer")), 3);   // no read lock stands in the way
    writer->execute(QStringLiteral("insert into customer (name) values ('z')"));
    EXPECT_EQ(snapshot->recordCount(), 3);
    snapshot->moveLast();
    EXPECT_EQ(snapshot->field(QStringLiteral("name")), Variant("c"));
}

// The recordset keeps reading, editing and adding after the Connection object it was opened on has
// been destroyed.
TEST_F(RecordsetLife, RecordsetOutlivesItsConnectionObject)
{
    std::unique_ptr<Recordset> rows;
    {
        auto connection = connect();
        connection->execute(QStringLiteral("insert into customer (name) values ('a')"));
        rows = query(*connection, QStringLiteral("select * from customer"));
    }
    EXPECT_EQ(rows->field(QStringLiteral("name")), Variant("a"));
    rows->setField(QStringLiteral("name"), Variant("b"));
    rows->update();
    rows->addNew();
    rows->setField(QStringLiteral("name"), Variant("c"));
    rows->update();
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(name) from customer")), QStringLiteral("b,c"));
}

// An uncommitted transaction ends when its Connection object goes, even though a recordset opened
// on it lives on. The added row is discarded, and another writer can insert at once.
TEST_F(RecordsetLife, UncommittedTransactionEndsWithItsConnection)
{
    auto rows = std::unique_ptr<Recordset>();
    {
        auto connection = connect();
        connection->beginTrans();
        rows = query(*connection, QStringLiteral("customer"));
        rows->addNew();
        rows->setField(QStringLiteral("name"), Variant("a"));
        rows->update();
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from customer")), QStringLiteral("0"));
    auto writer = connect();
    EXPECT_EQ(writer->execute(QStringLiteral("insert into customer (name) values ('b')")), 1);
}

using RecordsetNavigation = TestDatabase;

// A query with no rows is at both eof and bof, counts 0 and is at position -1; reading a field or
// moving next throws.
TEST_F(RecordsetNavigation, EmptyResultIsAtBothEnds)
{
    auto connection = connect();
    auto rows = query(*connection, QStringLiteral("select * from customer"));
    EXPECT_TRUE(rows->eof());
    EXPECT_TRUE(rows->bof());
    EXPECT_EQ(rows->recordCount(), 0);
    EXPECT_EQ(rows->absolutePosition(), -1);
    EXPECT_THROW(rows->field(QStringLiteral("name")), Error);
    EXPECT_THROW(rows->moveNext(), Error);
}

// Field lookups by name ignore case, also through the alias Label and operator[]. fieldIndex gives
// -1 for an unknown name where field() throws.
TEST_F(RecordsetNavigation, MovesAndFieldsByNameOrPosition)
{
    auto connection = connect();
    connection->execute(QStringLiteral("insert into customer (name) values ('a'), ('b'), ('c')"));
    auto rows = query(*connection, QStringLiteral("select id, name as Label from customer order by id"));
    EXPECT_EQ(rows->fieldCount(), 2);
    EXPECT_EQ(rows->fieldName(1), QStringLiteral("Label"));
    EXPECT_EQ(rows->fieldIndex(QStringLiteral("LABEL")), 1);
    EXPECT_EQ(rows->fieldIndex(QStringLiteral("missing")), -1);
    EXPECT_THROW(rows->field(QStringLiteral("missing")), Error);
    QStringList seen;
    for (; !rows->eof(); rows->moveNext()) seen << (*rows)[QStringLiteral("label")].toText();
    EXPECT_EQ(seen, QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // Past the last row the position is -1, and movePrevious returns to 'c'.
    EXPECT_EQ(rows->absolutePosition(), -1);
    rows->movePrevious();
    EXPECT_EQ(rows->field(1), Variant("c"));
    rows->moveFirst();
    // movePrevious from the first row reaches bof, and one more step throws.
    rows->movePrevious();
    EXPECT_TRUE(rows->bof());
    EXPECT_THROW(rows->movePrevious(), Error);
    // Positions count from 0, so 1 is 'b' and 3 is past the three rows.
    rows->setAbsolutePosition(1);
    EXPECT_EQ(rows->field(1), Variant("b"));
    EXPECT_THROW(rows->setAbsolutePosition(3), Error);
}

// After deleteRow there is no current row until moveNext, which goes to the row after the deleted
// one. The loop therefore deletes all three matching rows and leaves 'c'.
TEST_F(RecordsetNavigation, DeleteThenMoveNextVisitsEveryRow)
{
    auto connection = connect();
    connection->execute(QStringLiteral("insert into customer (name) values ('a'), ('b'), ('c'), ('d')"));
    auto rows = query(*connection, QStringLiteral("select * from customer where name <> 'c'"));
    while (!rows->eof()) {
        rows->deleteRow();
        EXPECT_THROW(rows->field(QStringLiteral("name")), Error);   // the deleted row is gone
        rows->moveNext();
    }
    EXPECT_EQ(rows->recordCount(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(name) from customer")), QStringLiteral("c"));
}

using TypedReads = TestDatabase;

// Table columns take their Variant type from the declared column type. Expressions take it from
// the stored value: the window count is a Long, 1.5 a Double, 'x' Text and null Null.
TEST_F(TypedReads, DeclaredTypesAndStorageClassesGiveTheValueTypes)
{
    auto connection = connect();
    // A #...# date literal is accepted in the SQL given to execute.
    connection->execute(QStringLiteral("insert into customer (name, visits, score, balance, created) "
                                       "values ('a', 3, 2.5, 12, #2024-3-1 8:05#)"));
    auto rows = query(*connection,
                      QStringLiteral("select name, visits, score, balance, created, count(*) over () as n, "
                                     "1.5 as d, 'x' as t, null as z from customer"),
                      LockType::ReadOnly);
    const std::pair<const char*, Variant::Type> types[] = {
        {"name", Variant::Type::Text}, {"visits", Variant::Type::Long},  {"score", Variant::Type::Double},
        {"balance", Variant::Type::Currency}, {"created", Variant::Type::Date}, {"n", Variant::Type::Long},
        {"d", Variant::Type::Double},  {"t", Variant::Type::Text},      {"z", Variant::Type::Null},
    };
    for (const auto& [field, type] : types) EXPECT_EQ(rows->field(QString::fromUtf8(field)).type(), type) << field;
    // A whole currency amount reads as text without decimals.
    EXPECT_EQ(rows->field(QStringLiteral("balance")).toText(), QStringLiteral("12"));
    // Date text read back drops leading zeros on month, day and hour.
    EXPECT_EQ(rows->field(QStringLiteral("created")).toText(), QStringLiteral("2024-3-1 8:05:00"));
}

// Rows read in bulk keep every cell as stored: NULL apart from empty text,
// non-ASCII text, texts longer than a block and rows spread over many blocks,
// the extreme integers, doubles and currency.
TEST_F(TypedReads, BulkReadKeepsEveryCellAsStored)
{
    // 150 rows with notes of up to 84 KB make the read span many blocks.
    constexpr int kRows = 150;
    const QString piece = QStringLiteral("王记商行 Bon app'");
    // Every third name is Null and the next is empty text, so Null must stay apart from empty in
    // bulk reads.
    const auto nameOf = [](int i) { return i % 3 == 0 ? Variant::null() : Variant(i % 3 == 1 ? QString() : QString::number(i)); };
    const auto noteOf = [&](int i) { return piece.repeated(i * 53 % 4000); };   // up to 84 KB each, 6 MB in all
    // visits alternate near the int64 minimum and maximum.
    const auto visitsOf = [](int i) {
        return i % 2 ? std::numeric_limits<std::int64_t>::min() + i : std::numeric_limits<std::int64_t>::max() - i;
    };
    auto connection = connect();
    // One transaction around all 150 inserts.
    connection->beginTrans();
    for (int i = 0; i < kRows; ++i) {
        const Variant name = nameOf(i);
        connection->execute(QStringLiteral("insert into customer (name, note, visits, score, balance) values (%1, '%2', %3, %4, %5)")
                                .arg(name.isNull() ? QStringLiteral("null") : QLatin1Char('\'') + name.toText() + QLatin1Char('\''),
                                     QString(noteOf(i)).replace(QLatin1Char('\''), QStringLiteral("''")),
                                     QString::number(visitsOf(i)), QString::number(i + 0.25), QString::number(i * 100 + 7)));
    }
    connection->commitTrans();
    // Both lock types must read every cell the same way.
    for (const LockType lock : {LockType::ReadOnly, LockType::Optimistic}) {
        auto rows = query(*connection, QStringLiteral("select name, note, visits, score, balance from customer order by id"), lock);
        ASSERT_EQ(rows->recordCount(), kRows);
        for (int i = 0; i < kRows; ++i) {
            EXPECT_EQ(rows->value(i, 0), nameOf(i)) << i;
            EXPECT_EQ(rows->value(i, 0).isNull(), i % 3 == 0) << i;
            EXPECT_EQ(rows->value(i, 1), Variant(noteOf(i))) << i;
            EXPECT_EQ(rows->value(i, 2), Variant(visitsOf(i))) << i;
            EXPECT_EQ(rows->value(i, 3), Variant(i + 0.25)) << i;
            EXPECT_EQ(rows->value(i, 4).type(), Variant::Type::Currency) << i;
            // The currency text equals the integer written, without decimals.
            EXPECT_EQ(rows->value(i, 4).toText(), QString::number(i * 100 + 7)) << i;
        }
    }
}

// #...# date literals compare against stored date text, text equality and LIKE ignore case, and
// Month and Day read the stored date.
TEST_F(TypedReads, DateLiteralsAndTextComparisonsWork)
{
    auto connection = connect();
    connection->execute(QStringLiteral("insert into customer (name, created) values "
                                       "('Alice', '2024-03-01 08:05:00'), ('bob', '2024-03-02 00:00:00'), ('Carl', '2024-02-29 23:59:59')"));
    // Each pair is a query and the text scalar must give for it. For top 2 in descending id order,
    // that is Carl, the last inserted row.
    const std::pair<const char*, const char*> counts[] = {
        {"select count(*) from customer where created >= #2024-3-1# and created < #2024-3-2#", "1"},
        {"select count(*) from customer where created <= #2024-3-2#", "3"},
        {"select count(*) from customer where name = 'ALICE'", "1"},
        {"select count(*) from customer where name like '%LIC%'", "1"},
        {"select count(*) from customer where Month(created)=3 AND Day(created)=1", "1"},
        {"select top 2 name from customer order by id desc", "Carl"},
    };
    for (const auto& [sql, expected] : counts) EXPECT_EQ(scalar(QString::fromUtf8(sql)), QString::fromUtf8(expected)) << sql;
}

} // namespace
