/*
 * Books a sales order over what it held before. bookOver reads the header and its lines, takes
 * each line's quantity from stock, writes TotalNum and Booked, and moves the customer's balances
 * by the new share less the old one. heldBy works out what a stored order holds, including an
 * order stored before Booked existed. rebook calls heldBy, gives the stock back, runs the rewrite,
 * then calls bookOver. release only gives back the share.
 */
#include "common/ordershare.h"

#include "common/linekey.h"
#include "common/stock.h"
#include "platform/db/variant.h"

#include <QString>
#include <limits>
#include <memory>
#include <vector>

namespace ordershare {

namespace {

// An order's share of its customer's balances.
struct Share {
    db::Currency total;     // company_zje
    double quantity = 0;    // company_Zsl
    db::Currency owed;      // company_QK
};

struct Line {
    QString product;
    double quantity = 0;
};

// What a stored order holds.
struct Held {
    std::int64_t customerId = -1;   // -1: none
    Share share;                    // all zero when it added none
    std::vector<Line> taken;        // the lines whose quantities left stock
};

// A null or empty column counts as zero, so a blank balance or amount adds nothing.
db::Currency storedAmount(const db::Variant& value)
{
    return value.isNullOrEmpty() ? db::Currency() : value.toCurrency();
}

double storedNumber(const db::Variant& value)
{
    return value.isNullOrEmpty() ? 0 : value.toDouble();
}

// A balance plus what is added less what is taken back; beyond the currency
// range it is refused, never wrapped round.
db::Currency moved(db::Currency balance, db::Currency added, db::Currency removed)
{
    // The sum is done in 128 bits, so a balance at the 64-bit maximum plus one tick is caught as
    // out of range instead of wrapping to the minimum.
    const __int128 ticks = __int128(balance.ticks()) + added.ticks() - removed.ticks();
    if (ticks > std::numeric_limits<std::int64_t>::max() || ticks < std::numeric_limits<std::int64_t>::min())
        throw OutOfRange{};
    return db::Currency::fromTicks(static_cast<std::int64_t>(ticks));
}

// For example, total 100 and received 30 leave 70 unpaid. Total 100 and received 150 leave 0. A
// return of −50 with nothing received also leaves 0, since −50 is not larger than 0.
Share shareOf(db::Currency total, db::Currency received, double quantity)
{
    // The difference of two amounts within the range may leave it.
    const db::Currency unpaid = total > received ? moved(total, db::Currency(), received) : db::Currency();
    return {total, quantity, unpaid};
}

// A negative id or an id with no company row changes nothing. All three values are worked out
// before any field is set, so an OutOfRange leaves the row unwritten. The quantity is a plain
// double and is not range-checked.
void change(db::Connection& connection, std::int64_t customerId, const Share& added, const Share& removed)
{
    if (customerId < 0) return;
    db::Recordset customer;
    customer.open(QStringLiteral("select * from company where ID = ") + QString::number(customerId), connection,
                  db::CursorType::Static, db::LockType::Optimistic);
    if (customer.eof()) return;
    auto balance = [&](const char* column) { return customer.field(QString::fromLatin1(column)); };
    const db::Currency owed = moved(storedAmount(balance("company_QK")), added.owed, removed.owed);
    const db::Currency total = moved(storedAmount(balance("company_zje")), added.total, removed.total);
    const double quantity = storedNumber(balance("company_Zsl")) + added.quantity - removed.quantity;
    customer.setField(QStringLiteral("company_QK"), db::Variant(owed));
    customer.setField(QStringLiteral("company_zje"), db::Variant(total));
    customer.setField(QStringLiteral("company_Zsl"), db::Variant(quantity));
    customer.update();
}

// The recordset may be at eof when no header has this id; every caller checks that first.
std::unique_ptr<db::Recordset> header(db::Connection& connection, std::int64_t orderId)
{
    auto row = std::make_unique<db::Recordset>();
    row->open(QStringLiteral("select * from sales where id=") + QString::number(orderId), connection);
    return row;
}

// The lines stored under the header's line key; a header without a key has
// no lines of its own.
std::vector<Line> linesOf(db::Connection& connection, const db::Recordset& header)
{
    std::vector<Line> lines;
    const QString lineKey = header.field(QStringLiteral("indexflag")).toText();
    db::Recordset rows;
    rows.open(QStringLiteral("select productname,num from SalesMX") + linekey::whereKey(lineKey), connection);
    // Field 0 is the product name and field 1 the quantity; an empty quantity counts as 0.
    for (; !rows.eof(); rows.moveNext())
        lines.push_back({rows.field(0).toText(), storedNumber(rows.field(1))});
    return lines;
}

double quantityOf(const std::vector<Line>& lines)
{
    double quantity = 0;
    for (const Line& line : lines) quantity += line.quantity;
    return quantity;
}

// The −1 for an empty companyid is what change() treats as no customer.
std::int64_t customerOf(const db::Recordset& header)
{
    const db::Variant customer = header.field(QStringLiteral("companyid"));
    return customer.isNullOrEmpty() ? -1 : customer.toLong();
}

Share shareOf(const db::Recordset& header, double quantity)
{
    return shareOf(storedAmount(header.field(QStringLiteral("totlemoney"))),
                   storedAmount(header.field(QStringLiteral("receivemoney"))), quantity);
}

// A missing header gives the default Held: no customer and nothing held. The converted test wins
// over the quick one, so a titled order without TotalNum still holds nothing. An untitled one
// without TotalNum holds only the share.
Held heldBy(db::Connection& connection, std::int64_t orderId)
{
    Held held;
    const auto order = header(connection, orderId);
    if (order->eof()) return held;
    held.customerId = customerOf(*order);
    const std::vector<Line> lines = linesOf(connection, *order);
    bool tookStock = true, addedShare = true;
    if (order->field(QStringLiteral("Booked")).isNullOrEmpty()) {
        // Stored before orders were marked: its road tells what it holds.
        const bool converted = !order->field(QStringLiteral("sales_title")).toText().trimmed().isEmpty();
        const bool quick = order->field(QStringLiteral("TotalNum")).isNullOrEmpty();
        tookStock = !converted && !quick;
        addedShare = !converted;
    }
    if (addedShare) held.share = shareOf(*order, quantityOf(lines));
    if (tookStock) held.taken = lines;
    return held;
}

// Books the stored order over what it held before (nothing for a new order).
void bookOver(db::Connection& connection, std::int64_t orderId, const Held& before)
{
    const auto order = header(connection, orderId);
    if (order->eof()) return;
    const std::vector<Line> lines = linesOf(connection, *order);
    // The quantity is negated so that it is taken from stock; a negative line quantity adds to
    // stock.
    for (const Line& line : lines) stock::change(connection, line.product, -line.quantity);
    const double quantity = quantityOf(lines);
    // With 'g' and 15, up to 15 significant digits are written.
    connection.execute(QStringLiteral("update sales set TotalNum=") + QString::number(quantity, 'g', 15)
                       + QStringLiteral(", Booked=1 where id=") + QString::number(orderId));
    const std::int64_t customer = customerOf(*order);
    const Share share = shareOf(*order, quantity);
    // One customer moves once. For example, an old total of 100 edited to 150 raises company_zje
    // by 50 in a single write. For a new order, before.customerId is −1, so the give-back below
    // does nothing.
    if (customer == before.customerId) {
        change(connection, customer, share, before.share);
        return;
    }
    change(connection, before.customerId, Share{}, before.share);
    change(connection, customer, share, Share{});
}

} // namespace

void book(db::Connection& connection, std::int64_t orderId)
{
    bookOver(connection, orderId, Held{});
}

void rebook(db::Connection& connection, std::int64_t orderId, const std::function<void()>& rewrite)
{
    // This must be read before rewrite changes the header and lines. Stock is returned before the
    // new lines are taken, so a line edited from 5 to 3 nets +2.
    const Held before = heldBy(connection, orderId);
    for (const Line& line : before.taken) stock::change(connection, line.product, line.quantity);
    rewrite();
    bookOver(connection, orderId, before);
}

void release(db::Connection& connection, std::int64_t orderId)
{
    // This runs while the header still exists, since heldBy reads it; stock is not touched.
    const Held held = heldBy(connection, orderId);
    change(connection, held.customerId, Share{}, held.share);
}

} // namespace ordershare
