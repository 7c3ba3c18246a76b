#pragma once
// What the order windows store: the order as its boxes hold it, the check
// that every box fits its column, and the steps of a save that run inside
// its transaction (header, lines, stock, customer balances).
#include "common/columnrules.h"
#include "platform/db/connection.h"
#include "platform/db/variant.h"

#include <QString>
#include <functional>
#include <vector>

namespace orderstore {

// A line row's boxes as typed.
struct Line {
    QString product, price, discount, quantity, total;
    bool filled = true;   // false: an empty row 0 (linerows::LineRows::filled)
    int row = 0;          // its row on screen, from 0: a refusal names it
};

struct Order {
    QString customerId;     // KH_ID
    QString orderNo, contact, date, total, received, remarks;
    bool invoice = false, isPublic = false;
    std::vector<Line> lines;   // the rows that are lines (linerows::LineRows::lines)
};

// The boxes of the order's lines ("第N行…"), the product's headed by its caption.
void addLineBoxes(std::vector<columnrules::Box>& boxes, const std::vector<Line>& lines, const QString& productCaption);

// A box's text into its column: an empty box (and a total of "Err") stores no
// value. A value its column refuses throws: `refusal` has turned it away first.
void setBox(db::Recordset& rows, const QString& column, const QString& text);

// A save's refusal found inside its transaction, with the message to show.
struct Refusal {
    QString text;
};

// Sum and difference of amounts; Refusal{text} when the result would leave
// the currency range (it never wraps round).
db::Currency checkedSum(db::Currency a, db::Currency b, const QString& text);
db::Currency checkedDifference(db::Currency a, db::Currency b, const QString& text);
// Runs a save's steps in one transaction on a new connection: commits when
// they end, rolls everything back when one throws. A Refusal shows its own
// message, a balance beyond the currency range (ordershare::OutOfRange)
// ordershare::kOutOfRangeText, any database failure `failedText` followed by
// why (savepath::failureText). True when committed.
// `beforeBegin` runs on the connection before the transaction starts (a file
// attached then is written by the same commit); its failure is the save's.
bool inTransaction(const std::function<void(db::Connection&)>& steps, const QString& failedText,
                   const std::function<void(db::Connection&)>& beforeBegin = {});

// The customer row of a KH_ID text; false when it names no customer.
bool customerExists(db::Connection& connection, const QString& customerId);

// The header columns both windows write from the boxes.
void writeHeader(db::Recordset& header, const Order& order);
// Adds one line under the key.
void insertLine(db::Recordset& lines, const Order& order, const Line& line, const QString& lineKey);

// Adds the order's lines under the key.
void insertLines(db::Connection& connection, const Order& order, const QString& lineKey);

// Stores a new order as the new-order window saves it: a new line key, the
// header (stamped with `createTime` and `operatorName`) and the lines, and
// books it (ordershare: stock, total quantity, the customer's balances).
// ordershare::OutOfRange when a balance would leave the currency range.
void storeNewOrder(db::Connection& connection, const Order& order, const QString& createTime,
                   const QString& operatorName);

// A box's text as a number / an amount; 0 when empty or no number.
double quantityOf(const QString& text);
db::Currency amountOf(const QString& text);
db::Currency amountOf(const db::Variant& stored);

} // namespace orderstore
