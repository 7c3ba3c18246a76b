/*
 * Builds connection strings for the main and SMS files, either this installation's own or the one
 * Mymode::ConnectString names, and opens connections and recordsets on them. Main-file connections
 * pass through callersearch::keepWritesGoing before use; SMS connections do not. The guarded and
 * read wrappers turn a db::Error from a step into false, optionally keeping it and, with read,
 * showing the operator why.
 */
#include "common/database.h"

#include "common/callersearch.h"
#include "common/mymode.h"
#include "common/readfailure.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/desktop.h"

namespace database {

QString localDataFolder()
{
    return ui::programPath(QStringLiteral("hvcrm"));
}

QString connectStringFor(const QString& dataFolder)
{
    return QStringLiteral("provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data source =")
        + dataFolder + QStringLiteral("/hvcrm.hvd;Jet OLEDB:Database");
}

// The file path as db::dataSourceOf takes it back out of the built string.
QString mainFileIn(const QString& dataFolder)
{
    return db::dataSourceOf(connectStringFor(dataFolder));
}

QString localConnectString()
{
    return connectStringFor(localDataFolder());
}

namespace {

// A main file's writes of contacts and customers go on where another tool
// dropped a table the number indexes' triggers write.
std::unique_ptr<db::Connection> openMainFile(const QString& connectString)
{
    auto connection = std::make_unique<db::Connection>();
    connection->open(connectString);
    callersearch::keepWritesGoing(*connection);
    return connection;
}

} // namespace

std::unique_ptr<db::Connection> openMain()
{
    return openMainFile(Mymode::ConnectString);
}

std::unique_ptr<db::Connection> openLocal()
{
    return openMainFile(localConnectString());
}

QString smsConnectStringFor(const QString& mainConnectString)
{
    // Only the file name is swapped, case-sensitively: a string naming the main file in another
    // case comes back unchanged and so still opens the main file.
    QString sms = mainConnectString;
    return sms.replace(QStringLiteral("hvcrm.hvd"), QStringLiteral("SMS.mdb"), Qt::CaseSensitive);
}

std::unique_ptr<db::Connection> openSms()
{
    auto connection = std::make_unique<db::Connection>();
    connection->open(smsConnectStringFor(Mymode::ConnectString));
    return connection;
}

std::unique_ptr<db::Connection> openLocalSms()
{
    auto connection = std::make_unique<db::Connection>();
    connection->open(smsConnectStringFor(localConnectString()));
    return connection;
}

namespace {

// The recordset keeps the connection open as long as it lives.
std::shared_ptr<db::Recordset> openOn(std::unique_ptr<db::Connection> connection, const QString& sql,
                                      db::LockType lock, db::CursorType cursor, db::CursorLocation location)
{
    auto rows = std::make_shared<db::Recordset>();
    // The client-side query from query() is opened here with the caller's lock, cursor and
    // location; queryLocal always asks for a server cursor.
    rows->open(sql, *connection, cursor, lock, location);
    return rows;
}

} // namespace

std::shared_ptr<db::Recordset> query(const QString& sql, db::LockType lock, db::CursorType cursor,
                                     db::CursorLocation location)
{
    return openOn(openMain(), sql, lock, cursor, location);
}

std::shared_ptr<db::Recordset> queryLocal(const QString& sql, db::LockType lock, db::CursorType cursor)
{
    return openOn(openLocal(), sql, lock, cursor, db::CursorLocation::Server);
}

bool guarded(const std::function<void()>& step)
{
    // Only db::Error is caught; any other exception from the step goes on to the caller.
    try {
        step();
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

bool guarded(const std::function<void()>& step, std::optional<db::Error>& failure)
{
    try {
        step();
        return true;
    } catch (const db::Error& error) {
        failure = error;
        return false;
    }
}

bool read(const std::function<void()>& step)
{
    std::optional<db::Error> failure;
    // The failure is only needed for the message, so it is dropped here.
    return read(step, failure);
}

bool read(const std::function<void()>& step, std::optional<db::Error>& failure)
{
    // guarded has set failure whenever it returns false, so the dereference below always has an
    // error to word.
    if (guarded(step, failure)) return true;
    ui::msgBox(readfailure::text(*failure));
    return false;
}

} // namespace database
