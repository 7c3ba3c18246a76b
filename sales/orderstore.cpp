/*
 * Provides the storage steps that order saves share: box text turned into column values, checked
 * currency arithmetic, a transaction wrapper that reports failures, and the inserts for an order
 * header and its lines. storeNewOrder is meant to run among inTransaction's steps: it takes a new
 * line key, writes the header with writeHeader, reads back the header's id, adds the lines under
 * the same key and books the order through ordershare. A Refusal, ordershare::OutOfRange or
 * db::Error thrown by any step makes inTransaction roll back and show the matching message.
 */
#include "sales/orderstore.h"

#include "common/columnrules.h"
#include "common/database.h"
#include "common/linekey.h"
#include "common/ordershare.h"
#include "common/savepath.h"
#include "platform/ui/msgbox.h"
#include "platform/db/locale.h"
#include "platform/db/numbertext.h"

#include <limits>

namespace orderstore {

namespace {

// The currency range ends at ±922337203685477.5807 ten-thousandths apart;
// a sum beyond it is refused, never wrapped.
db::Currency checkedTicks(__int128 ticks, const QString& text)
{
    // The sum or difference of two int64 tick counts fits in __int128, so the range test here sees
    // the true result before any narrowing. For example, the largest int64 plus one tick fails the
    // test and becomes Refusal{text}.
    if (ticks > std::numeric_limits<std::int64_t>::max() || ticks < std::numeric_limits<std::int64_t>::min())
        throw Refusal{text};
    // The narrowing is exact because the value was just shown to fit in int64.
    return db::Currency::fromTicks(static_cast<std::int64_t>(ticks));
}

} // namespace

void setBox(db::Recordset& rows, const QString& column, const QString& text)
{
    // Whitespace-only text and the literal "Err" both store null; any other text goes to the
    // column unchanged, with the column doing the conversion.
    if (db::trimBlanks(text).isEmpty() || text == QLatin1String("Err"))
        rows.setField(column, db::Variant::null());
    else
        rows.setField(column, db::Variant(text));
}

void addLineBoxes(std::vector<columnrules::Box>& boxes, const std::vector<Line>& lines, const QString& productCaption)
{
    for (const Line& line : lines) {
        // Each line adds its SalesMX boxes in order, so the boxes follow the lines' order.
        const auto lineBoxes = columnrules::lineBoxes(QStringLiteral("SalesMX"), line.row, line.filled, productCaption,
                                                      line.product, line.price, line.discount, line.quantity,
                                                      line.total);
        boxes.insert(boxes.end(), lineBoxes.begin(), lineBoxes.end());
    }
}

db::Currency checkedSum(db::Currency a, db::Currency b, const QString& text)
{
    // Widening a before the addition keeps the sum from overflowing int64.
    return checkedTicks(__int128(a.ticks()) + b.ticks(), text);
}

db::Currency checkedDifference(db::Currency a, db::Currency b, const QString& text)
{
    // Same widening as checkedSum, applied to the subtraction.
    return checkedTicks(__int128(a.ticks()) - b.ticks(), text);
}

bool inTransaction(const std::function<void(db::Connection&)>& steps, const QString& failedText,
                   const std::function<void(db::Connection&)>& beforeBegin)
{
    // Stays null if openMain throws, so the rollback below is skipped when no connection was made.
    std::unique_ptr<db::Connection> connection;
    QString message = failedText;
    try {
        connection = database::openMain();
        // Runs before beginTrans, so a throw here is reported like any other failure of the save.
        if (beforeBegin) beforeBegin(*connection);
        connection->beginTrans();
        steps(*connection);
        connection->commitTrans();
        return true;
    } catch (const Refusal& refusal) {
        // A Refusal replaces the default message with its own text; exceptions of other types are
        // not caught here.
        message = refusal.text;
    } catch (const ordershare::OutOfRange&) {
        message = QString::fromUtf8(ordershare::kOutOfRangeText);
    } catch (const db::Error& error) {
        message = savepath::failureText(failedText, error);
    }
    // Rolls back inside database::guarded, and the user is told after the rollback.
    if (connection) database::guarded([&] { connection->rollbackTrans(); });
    ui::msgBox(message);
    return false;
}

bool customerExists(db::Connection& connection, const QString& customerId)
{
    bool isId = false;
    // Surrounding spaces are trimmed first, so " 42 " is read as 42; text that is not a number
    // returns false without querying.
    const qint64 id = customerId.trimmed().toLongLong(&isId);
    if (!isId) return false;
    db::Recordset row;
    // The id is rebuilt from the parsed number, so only digits reach the SQL text.
    row.open(QStringLiteral("select id from company where id=") + QString::number(id), connection);
    return !row.eof();
}

void writeHeader(db::Recordset& header, const Order& order)
{
    // companyid is stored trimmed, matching what customerExists parses.
    header.setField(QStringLiteral("companyid"), db::Variant(order.customerId.trimmed()));
    header.setField(QStringLiteral("orderno"), db::Variant(order.orderNo));
    header.setField(QStringLiteral("sales_connect"), db::Variant(order.contact));
    setBox(header, QStringLiteral("salesdate"), order.date);
    setBox(header, QStringLiteral("totlemoney"), order.total);
    // Both flags are stored as the text "1" or "0".
    header.setField(QStringLiteral("invoicetype"), db::Variant(order.invoice ? "1" : "0"));
    setBox(header, QStringLiteral("receivemoney"), order.received);
    header.setField(QStringLiteral("description"), db::Variant(order.remarks));
    header.setField(QStringLiteral("sal_gk"), db::Variant(order.isPublic ? "1" : "0"));
}

void insertLine(db::Recordset& lines, const Order& order, const Line& line, const QString& lineKey)
{
    lines.addNew();
    lines.setField(QStringLiteral("productname"), db::Variant(line.product));
    // Each line repeats the header's customer id and sale date.
    lines.setField(QStringLiteral("companyid"), db::Variant(order.customerId.trimmed()));
    setBox(lines, QStringLiteral("price"), line.price);
    setBox(lines, QStringLiteral("zk"), line.discount);
    setBox(lines, QStringLiteral("num"), line.quantity);
    setBox(lines, QStringLiteral("unitprice"), line.total);
    setBox(lines, QStringLiteral("salesdate"), order.date);
    // The shared indexflag key links each line to its header row.
    lines.setField(QStringLiteral("indexflag"), db::Variant(lineKey));
    lines.update();
}

void insertLines(db::Connection& connection, const Order& order, const QString& lineKey)
{
    db::Recordset lines;
    // The table is opened once and each line is added through the same recordset.
    lines.open(QStringLiteral("select * from SalesMX"), connection, db::CursorType::Static, db::LockType::Optimistic);
    for (const Line& line : order.lines) insertLine(lines, order, line, lineKey);
}

void storeNewOrder(db::Connection& connection, const Order& order, const QString& createTime,
                   const QString& operatorName)
{
    // The key is taken first because both the header and every line store it.
    const QString lineKey = linekey::newLineKey(connection, QStringLiteral("sales"), QStringLiteral("SalesMX"));
    db::Recordset header;
    header.open(QStringLiteral("select * from sales"), connection, db::CursorType::Static, db::LockType::Optimistic);
    header.addNew();
    writeHeader(header, order);
    header.setField(QStringLiteral("indexflag"), db::Variant(lineKey));
    header.setField(QStringLiteral("createtime"), db::Variant(createTime));
    header.setField(QStringLiteral("sal_CZZ"), db::Variant(operatorName));
    header.update();
    // The new header's id is read back after update, because booking needs it.
    const std::int64_t orderId = header.field(QStringLiteral("id")).toLong();
    insertLines(connection, order, lineKey);
    // Booking runs after the lines are inserted; an OutOfRange thrown here reaches inTransaction
    // and undoes the header and the lines.
    ordershare::book(connection, orderId);
}

double quantityOf(const QString& text)
{
    // Empty or unparsable text gives 0.
    return db::numbertext::parse(text).value_or(0);
}

db::Currency amountOf(const QString& text)
{
    // Parsed straight to ticks, so an amount is never rounded through a double; unparsable text
    // gives zero.
    return db::Currency::fromTicks(db::numbertext::parseTicks(text).value_or(0));
}

db::Currency amountOf(const db::Variant& stored)
{
    // A stored null or empty value reads as a default-constructed Currency.
    return stored.isNullOrEmpty() ? db::Currency() : stored.toCurrency();
}

} // namespace orderstore
