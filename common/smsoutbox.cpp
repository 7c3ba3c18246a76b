/*
 * Queues text messages as rows of the SMS database's `sms` table, in one of two ways. queue()
 * opens the SMS database on its own connection and adds the row under database::guarded. A caller
 * that needs the row in its own transaction calls attach() on that connection first and then
 * add(), which writes to the same table through the alias "outbox". Both ways fill the row through
 * addRow, so the columns and their values are the same whichever is used.
 */
#include "common/smsoutbox.h"

#include "common/database.h"
#include "common/mymode.h"
#include "platform/db/locale.h"

namespace smsoutbox {

namespace {

// The name the SMS database has on a connection it is attached to.
const char* const kAttachedAs = "outbox";
// The columns addRow fills; attach() checks each of them against the attached table.
const char* const kColumns[] = {"MobilNO", "Content", "LmtSend", "SendTime", "RecState", "SMSCZZ", "RecTime"};

// The table name qualified by the attach alias, "outbox.sms", so statements on the main connection
// reach the SMS file's table.
QString attachedOutbox()
{
    return QString::fromLatin1(kAttachedAs) + QStringLiteral(".sms");
}

// A row that fails half-way is dropped with the recordset, never saved.
void addRow(db::Connection& connection, const QString& table, const Message& message)
{
    db::Recordset row;
    row.open(QStringLiteral("select * from ") + table, connection, db::CursorType::Static, db::LockType::Optimistic);
    row.addNew();
    // A timed row gets LmtSend "0" and a 14-digit SendTime; a row sent at once gets "1" and no
    // SendTime.
    if (message.sendAt) {
        row.setField(QStringLiteral("LmtSend"), QStringLiteral("0"));
        row.setField(QStringLiteral("SendTime"), sendTimeText(*message.sendAt));
    } else {
        row.setField(QStringLiteral("LmtSend"), QStringLiteral("1"));
    }
    row.setField(QStringLiteral("MobilNO"), message.numbers);
    row.setField(QStringLiteral("Content"), message.content);
    row.setField(QStringLiteral("RecState"), QStringLiteral("0"));
    row.setField(QStringLiteral("SMSCZZ"), Mymode::OperatorName);
    // Only the date part of now() is kept, in the short-date form of db::locale.
    row.setField(QStringLiteral("RecTime"), db::locale::shortDate(db::locale::now().date()));
    row.update();
}

} // namespace

QString sendTimeText(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyyMMddHHmmss"));
}

bool queue(const Message& message, std::optional<db::Error>& failure)
{
    // Runs on its own SMS connection; a db::Error from addRow makes guarded return false with the
    // error in `failure`.
    return database::guarded([&] { addRow(*database::openSms(), QStringLiteral("sms"), message); }, failure);
}

void attach(db::Connection& connection)
{
    // The SMS file's connect string is derived from the main ConnectString, so the file looked for
    // is the one beside the main database.
    connection.attach(database::smsConnectStringFor(Mymode::ConnectString), QString::fromLatin1(kAttachedAs));
    // Known now, before the transaction starts, rather than half-way through it.
    db::Recordset outbox;
    outbox.open(QStringLiteral("select * from ") + attachedOutbox(), connection, db::CursorType::Static,
                db::LockType::Optimistic);
    // The first column missing from the attached table throws, and the message names that column.
    for (const char* column : kColumns)
        if (outbox.fieldIndex(QString::fromLatin1(column)) < 0)
            throw db::Error(QStringLiteral("短信数据库的发送队列中没有 %1 字段").arg(QString::fromLatin1(column)));
}

void add(db::Connection& connection, const Message& message)
{
    addRow(connection, attachedOutbox(), message);
}

} // namespace smsoutbox
