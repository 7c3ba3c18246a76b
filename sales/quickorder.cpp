/*
 * Stores a quick order, together with the customer entered with it, in one transaction: a new
 * company row, its contact in KH_LXR, the sales header, one SalesMX row per line sharing a fresh
 * line key, and a booking through ordershare. write runs these in order because each later row
 * needs the customer id and the booking needs the order id. The customer is then read back for the
 * notice. save can first attach an SMS outbox, then adds a notice addressed to the customer
 * group's mobile number in the same transaction, or records why none was added.
 */
#include "sales/quickorder.h"

#include "common/columnrules.h"
#include "common/linekey.h"
#include "common/mymode.h"
#include "common/ordershare.h"
#include "common/recordstamp.h"
#include "common/smsoutbox.h"
#include "common/sqltext.h"
#include "platform/db/locale.h"
#include "sales/orderstore.h"

namespace quickorder {

namespace {

// Why an order was stored without its notice.
const char* const kNoGroupText = "没有选择客户分类，没有收信的手机号码";
const char* const kGroupWithoutNumberText = "客户分类“%1”没有登记收信的手机号码";

// Today's date in the locale's short form, stored as text in the createtime columns.
QString today()
{
    return db::locale::shortDate(db::locale::now().date());
}

std::int64_t addCustomer(db::Connection& connection, const Order& order)
{
    db::Recordset company;
    company.open(QStringLiteral("select * from company "), connection, db::CursorType::Static, db::LockType::Optimistic);
    company.addNew();
    company.setField(QStringLiteral("company_name"), order.name);
    company.setField(QStringLiteral("company_address"), order.address);
    company.setField(QStringLiteral("company_connect"), order.contact);
    company.setField(QStringLiteral("company_tel"), order.tel);
    company.setField(QStringLiteral("company_client_type"), order.group);
    customerrecord::stampNewCustomer(company, order.isPublic);
    company.setField(QStringLiteral("company_description"), order.remarks);
    company.setField(QStringLiteral("company_createtime"), today());
    company.update();
    // The key of the row just inserted, not the last row of the table: another
    // workstation may have inserted since.
    return company.field(QStringLiteral("id")).toLong();
}

void addContact(db::Connection& connection, const Order& order, std::int64_t customerId)
{
    db::Recordset contact;
    contact.open(QStringLiteral("select * from KH_LXR"), connection, db::CursorType::Static, db::LockType::Optimistic);
    contact.addNew();
    contact.setField(QStringLiteral("Connect_name"), order.contact);
    contact.setField(QStringLiteral("address"), order.address);
    contact.setField(QStringLiteral("companyid"), customerId);
    contact.setField(QStringLiteral("tel"), order.tel);
    customerrecord::stampNewContact(contact, order.isPublic);
    contact.update();
}

std::int64_t addOrder(db::Connection& connection, const Order& order, std::int64_t customerId, const QString& lineKey)
{
    db::Recordset sales;
    sales.open(QStringLiteral("select * from sales"), connection, db::CursorType::Static, db::LockType::Optimistic);
    sales.addNew();
    sales.setField(QStringLiteral("companyid"), customerId);
    sales.setField(QStringLiteral("orderno"), order.orderNo);
    sales.setField(QStringLiteral("sales_connect"), order.group);   // the group, not the contact
    orderstore::setBox(sales, QStringLiteral("salesdate"), order.date);
    orderstore::setBox(sales, QStringLiteral("totlemoney"), order.total);
    // The invoice and public flags are stored as customerrecord's flag text, not as booleans.
    sales.setField(QStringLiteral("invoicetype"), customerrecord::flagText(order.invoice));
    orderstore::setBox(sales, QStringLiteral("receivemoney"), order.received);
    sales.setField(QStringLiteral("indexflag"), lineKey);
    sales.setField(QStringLiteral("description"), order.remarks);
    sales.setField(QStringLiteral("createtime"), today());
    sales.setField(QStringLiteral("sal_gk"), customerrecord::flagText(order.isPublic));
    sales.setField(QStringLiteral("sal_CZZ"), Mymode::OperatorName);
    sales.update();
    return sales.field(QStringLiteral("id")).toLong();
}

void addLines(db::Connection& connection, const Order& order, std::int64_t customerId, const QString& lineKey)
{
    db::Recordset lines;
    lines.open(QStringLiteral("select * from SalesMX"), connection, db::CursorType::Static, db::LockType::Optimistic);
    // Every line carries the customer id, the order date and the shared line key; the key is what
    // ties the lines to the sales row.
    for (const Line& line : order.lines) {
        lines.addNew();
        lines.setField(QStringLiteral("productname"), line.product);
        lines.setField(QStringLiteral("companyid"), customerId);
        orderstore::setBox(lines, QStringLiteral("price"), line.price);
        orderstore::setBox(lines, QStringLiteral("zk"), line.discount);
        orderstore::setBox(lines, QStringLiteral("num"), line.quantity);
        orderstore::setBox(lines, QStringLiteral("unitprice"), line.total);
        orderstore::setBox(lines, QStringLiteral("salesdate"), order.date);
        lines.setField(QStringLiteral("indexflag"), lineKey);
        lines.update();
    }
}

Customer readBack(db::Connection& connection, std::int64_t customerId)
{
    db::Recordset row;
    row.open(QStringLiteral("select * from company where ID = ") + QString::number(customerId), connection,
             db::CursorType::Static, db::LockType::Optimistic);
    // A missing row throws db::Error, so the save fails as on any database error and returns no
    // customer with blank fields.
    if (row.eof()) throw db::Error(QStringLiteral("The new customer row cannot be read back"));
    // The mobile number comes from the stored row; the order itself sets none.
    return Customer{customerId, row.field(QStringLiteral("company_name")).toText(),
                    row.field(QStringLiteral("company_tel")).toText(),
                    row.field(QStringLiteral("company_mobil")).toText(),
                    row.field(QStringLiteral("company_address")).toText()};
}

// The mobile number kept with the customer group, as stored; blank when the
// group has none or no group has the name.
QString groupNumber(db::Connection& connection, const QString& group)
{
    db::Recordset row;
    // The group is matched by exact name, and its number is read from the py_code column.
    row.open(QStringLiteral("select * from client_type where client_type=") + sqltext::quoted(group), connection);
    return row.eof() ? QString() : row.field(QStringLiteral("py_code")).toText();
}

// Adds the notice to the attached outbox, addressed to the group's number;
// returns why it was not added (the group has no number), empty when it was.
QString addNotice(db::Connection& connection, const Customer& customer, const Order& order)
{
    const QString number = groupNumber(connection, order.group);
    // A number of only blanks counts as none. With no group the reason says so; for a group "VIP"
    // without a number, %1 takes "VIP".
    if (db::trimBlanks(number).isEmpty()) {
        if (db::trimBlanks(order.group).isEmpty()) return QString::fromUtf8(kNoGroupText);
        return QString::fromUtf8(kGroupWithoutNumberText).arg(order.group);
    }
    // The notice is added on the same connection, so it is kept only if the order commits.
    smsoutbox::add(connection, {number, notice(customer, order), std::nullopt});
    return QString();
}

} // namespace

std::vector<columnrules::Box> totalAndLineBoxes(const Order& order)
{
    std::vector<columnrules::Box> boxes;
    // A total of "Err" (figures that make no number) stores nothing.
    if (order.total != QLatin1String("Err"))
        boxes.push_back({QStringLiteral("sales"), QStringLiteral("totlemoney"), QStringLiteral("订单金额"), order.total});
    // The product boxes are headed "商品" in this window.
    orderstore::addLineBoxes(boxes, order.lines, QStringLiteral("商品"));
    return boxes;
}

Customer write(db::Connection& connection, const Order& order, const QString& lineKey)
{
    const std::int64_t customerId = addCustomer(connection, order);
    addContact(connection, order, customerId);
    const std::int64_t orderId = addOrder(connection, order, customerId, lineKey);
    addLines(connection, order, customerId, lineKey);
    ordershare::book(connection, orderId);
    return readBack(connection, customerId);
}

QString notice(const Customer& customer, const Order& order)
{
    // The result has the form name/tel/address[…]. One line of product "Tea" with quantity "2" and
    // a total of "30" gives name/tel/address[Tea2份]总计:30元. The items have no separator between
    // them.
    QString text = customer.name + QLatin1Char('/') + customer.tel + QLatin1Char('/') + customer.address
        + QLatin1Char('[');
    for (const Line& line : order.lines) text += line.product + line.quantity + QStringLiteral("份");
    return text + QStringLiteral("]总计:") + order.total + QStringLiteral("元");
}

std::optional<Saved> save(const Order& order, const QString& failedText)
{
    // saved.noNotice ends up empty only when the notice was added.
    Saved saved;
    bool withOutbox = false;
    const auto attachOutbox = [&](db::Connection& connection) {
        try {
            smsoutbox::attach(connection);
            withOutbox = true;
        } catch (const db::Error& error) {
            // A file that another workstation holds is tried again with the whole save.
            if (error.kind() == db::Error::Kind::Busy) throw;
            // Any other attach failure keeps the order and records the message as the reason there
            // is no notice. withOutbox stays false, so store adds none.
            saved.noNotice = error.message();
        }
    };
    const auto store = [&](db::Connection& connection) {
        // The line key is taken on the same connection, within the transaction, just before the
        // rows use it.
        saved.customer =
            write(connection, order, linekey::newLineKey(connection, QStringLiteral("sales"), QStringLiteral("SalesMX")));
        if (withOutbox) saved.noNotice = addNotice(connection, saved.customer, order);
    };
    // attachOutbox is handed to inTransaction along with store and failedText. A failed
    // transaction yields no value.
    if (!orderstore::inTransaction(store, failedText, attachOutbox)) return std::nullopt;
    return saved;
}

} // namespace quickorder
