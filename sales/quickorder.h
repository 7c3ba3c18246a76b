#pragma once
// The store of the quick phone order: a new customer, its main contact, a
// sales order, the order's lines and the order notice in the SMS outbox,
// written in one transaction across both files.
#include "platform/db/connection.h"
#include "sales/orderstore.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace quickorder {

// A line row as the order windows share it.
using Line = orderstore::Line;

// The window's boxes as typed.
struct Order {
    QString name;        // companyname
    QString contact;     // LXR
    QString tel;
    QString address;     // company_address
    QString group;       // the chosen customer group (Custtype), empty when none
    QString remarks;     // descript
    QString date;        // salesdate
    QString orderNo;
    QString total;       // totalMx
    QString received;    // receivemoney
    bool invoice = false;
    bool isPublic = false;
    std::vector<Line> lines;   // the filled rows (linerows::LineRows::lines)
};

// The order total and each line by the line rule of the order windows ("第1行
// 商品太长，最多100个字", "第2行单价必须是数字"), for the save path to check
// with the boxes the window declares (common/savepath). An order total of
// "Err" is left out: it leaves its column unset.
std::vector<columnrules::Box> totalAndLineBoxes(const Order& order);


// The new customer as stored.
struct Customer {
    std::int64_t id = 0;
    QString name, tel, mobile, address;
};

// Writes the customer, the contact, the order under `lineKey` and its lines,
// and books the order as every order is booked (ordershare: stock, total
// quantity, the new customer's balances) on the connection, inside the caller's transaction; returns the customer
// read back from its row. A value that its column cannot take (an empty or
// non-numeric amount, a line total "Err") leaves that column unset; any
// other failure throws db::Error.
Customer write(db::Connection& connection, const Order& order, const QString& lineKey);

// The notice for the group's mobile number: the stored customer's name,
// telephone and address, then each line's product and quantity, and the total.
QString notice(const Customer& customer, const Order& order);

// What a save stored: the customer, and why no notice was queued with the
// order (empty when one was).
struct Saved {
    Customer customer;
    QString noNotice;
};

// Stores the order under a new line key and, in the same commit, its notice
// in the SMS outbox, to be sent at once to the mobile number kept with the
// order's customer group (its py_code, as stored): both are stored or
// neither. A failure shows `failedText` with the database's reason
// (orderstore::inTransaction), a file that another workstation holds, the
// main one or the SMS database, the busy words; nothing is stored then. The
// order is stored alone, `noNotice` saying why, when the SMS database is
// missing, no database or has no outbox, and when the group has no number
// stored: a notice to no number would never be sent. None when nothing was
// stored.
std::optional<Saved> save(const Order& order, const QString& failedText);

} // namespace quickorder
