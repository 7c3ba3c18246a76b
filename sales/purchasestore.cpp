/*
 * Writes a purchase inside one transaction run by orderstore::inTransaction. store takes a new
 * line key first, so the Jhd header and every JhMX line carry the same indexflag. insertLines then
 * raises the stock of each product and sums the quantities, and raiseSupplier adds the total and
 * that sum to the supplier row. A supplier name that no row bears still leaves the purchase and
 * stock stored, and store reports this as SupplierMissing.
 */
#include "sales/purchasestore.h"

#include "common/columnrules.h"
#include "common/linekey.h"
#include "common/sqltext.h"
#include "common/stock.h"
#include "platform/db/numbertext.h"
#include "sales/orderstore.h"

namespace purchasestore {

namespace {

const char* const kNotSavedText = "进货单未能保存：";
const char* const kSupplierBalanceTooLargeText = "供应商的余额将超出金额的范围，进货单没有保存";

// Payment modes under which a purchase adds to what is owed to the supplier.
const char* const kOwingModes[] = {"现金", "月结"};

// A number box into a number column: a text that is no number (an empty box,
// a line total "Err") stores no value.
void setNumber(db::Recordset& rows, const QString& column, const QString& text)
{
    // The number is stored as its trimmed text, so " 12.5 " becomes "12.5", while "Err" or a blank
    // box becomes null.
    if (db::numbertext::parse(text).has_value())
        rows.setField(column, db::Variant(db::trimBlanks(text)));
    else
        rows.setField(column, db::Variant::null());
}

void setDate(db::Recordset& rows, const QString& column, const QString& text)
{
    // A date text that is no date stores null; the line is not refused.
    rows.setField(column, db::isDate(db::Variant(text)) ? db::Variant(text) : db::Variant::null());
}

void insertHeader(db::Connection& connection, const Purchase& purchase, const QString& lineKey)
{
    db::Recordset header;
    header.open(QStringLiteral("select * from Jhd"), connection, db::CursorType::Static, db::LockType::Optimistic);
    header.addNew();
    header.setField(QStringLiteral("JHD_NO"), db::Variant(purchase.number));
    header.setField(QStringLiteral("GYS_MC"), db::Variant(purchase.supplier));
    header.setField(QStringLiteral("JHD_DATE"), db::Variant(purchase.date));
    // The total and paid amount go through setNumber, so a text that is no number leaves them
    // null.
    setNumber(header, QStringLiteral("JHD_JE"), purchase.total);
    setNumber(header, QStringLiteral("JHD_SKJE"), purchase.paid);
    header.setField(QStringLiteral("indexflag"), db::Variant(lineKey));
    header.setField(QStringLiteral("JHD_BZ"), db::Variant(purchase.remarks));
    header.update();
}

// The lines, each raising the stock of its product; returns their quantity.
double insertLines(db::Connection& connection, const Purchase& purchase, const QString& lineKey)
{
    db::Recordset lines;
    lines.open(QStringLiteral("select * from JhMX"), connection, db::CursorType::Static, db::LockType::Optimistic);
    double quantity = 0;
    // Quantities are summed as orderstore::quantityOf reads them. Lines of 3 and 2 return 5, which
    // raiseSupplier adds to the supplier's total quantity.
    for (const Line& line : purchase.lines) {
        lines.addNew();
        lines.setField(QStringLiteral("productname"), db::Variant(line.product));
        lines.setField(QStringLiteral("GYS_ID"), db::Variant(purchase.supplier));
        setNumber(lines, QStringLiteral("price"), line.price);
        setNumber(lines, QStringLiteral("num"), line.quantity);
        setNumber(lines, QStringLiteral("unitprice"), line.total);
        setDate(lines, QStringLiteral("JH_DATE"), purchase.date);
        lines.setField(QStringLiteral("indexflag"), db::Variant(lineKey));
        lines.update();
        const double bought = orderstore::quantityOf(line.quantity);
        quantity += bought;
        // The stock changes on the same connection as the rows, so a later failure in the
        // transaction undoes it with them.
        stock::change(connection, line.product, bought);
    }
    return quantity;
}

// The first supplier of exactly this name gets the purchase; false when none has it.
bool raiseSupplier(db::Connection& connection, const Purchase& purchase, double quantity)
{
    db::Recordset supplier;
    supplier.open(QStringLiteral("select * from GYS where GYS_MC=") + sqltext::quoted(purchase.supplier)
                      + QStringLiteral(" order by GYS_ID"),
                  connection, db::CursorType::Static, db::LockType::Optimistic);
    // The database compares names without regard to letter case.
    while (!supplier.eof() && supplier.field(QStringLiteral("GYS_MC")).toText() != purchase.supplier) supplier.moveNext();
    // After the loop the cursor sits on the first row, in GYS_ID order, whose name also matches in
    // letter case. When there is none, nothing is changed and false is returned.
    if (supplier.eof()) return false;

    const db::Currency total = orderstore::amountOf(purchase.total);
    const db::Currency paid = orderstore::amountOf(purchase.paid);
    // A balance beyond the currency range refuses the save instead of wrapping round.
    const QString tooLargeText = QString::fromUtf8(kSupplierBalanceTooLargeText);
    auto stored = [&](const char* column) { return orderstore::amountOf(supplier.field(QString::fromLatin1(column))); };
    const QString mode = supplier.field(QStringLiteral("GYS_FKFS")).toText();
    // Only the owing modes raise the unpaid amount, by the total less what was paid. For example,
    // an unpaid 100, a total of 50 and 20 paid give 130. Any other mode leaves the unpaid amount
    // as it was.
    for (const char* owing : kOwingModes) {
        if (mode != QString::fromUtf8(owing)) continue;
        const db::Currency owed = orderstore::checkedSum(stored("GYS_WFJE"), total, tooLargeText);
        supplier.setField(QStringLiteral("GYS_WFJE"), db::Variant(orderstore::checkedDifference(owed, paid, tooLargeText)));
    }
    // The purchase total is added under every payment mode.
    supplier.setField(QStringLiteral("GYS_ZJE"), db::Variant(orderstore::checkedSum(stored("GYS_ZJE"), total, tooLargeText)));
    const db::Variant storedQuantity = supplier.field(QStringLiteral("GYS_ZSL"));
    // A null or empty stored quantity counts as 0 before the sum is added.
    supplier.setField(QStringLiteral("GYS_ZSL"),
                      db::Variant((storedQuantity.isNullOrEmpty() ? 0 : storedQuantity.toDouble()) + quantity));
    supplier.update();
    return true;
}

} // namespace

std::vector<columnrules::Box> lineBoxes(const Purchase& purchase)
{
    std::vector<columnrules::Box> boxes;
    // Each line's boxes are added in line order, with its screen row, under the heading used for
    // products in this window.
    for (const Line& line : purchase.lines) {
        const auto lineBoxes = columnrules::lineBoxes(QStringLiteral("JhMX"), line.row, line.filled,
                                                      QStringLiteral("产品名称"), line.product, line.price, std::nullopt,
                                                      line.quantity, line.total);
        boxes.insert(boxes.end(), lineBoxes.begin(), lineBoxes.end());
    }
    return boxes;
}

bool isAmount(const QString& text)
{
    // Only whether parseTicks reads the text counts; the text itself is not changed.
    return db::numbertext::parseTicks(text).has_value();
}

Stored store(const Purchase& purchase)
{
    bool supplierFound = false;
    const bool stored = orderstore::inTransaction([&](db::Connection& connection) {
        // The line key is taken inside the transaction, before the header or any line uses it.
        const QString lineKey = linekey::newLineKey(connection, QStringLiteral("Jhd"), QStringLiteral("JhMX"));
        insertHeader(connection, purchase, lineKey);
        const double quantity = insertLines(connection, purchase, lineKey);
        supplierFound = raiseSupplier(connection, purchase, quantity);
    }, QString::fromUtf8(kNotSavedText));
    if (!stored) return Stored::No;
    return supplierFound ? Stored::Yes : Stored::SupplierMissing;
}

} // namespace purchasestore
