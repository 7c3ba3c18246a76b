#include "common/stock.h"

#include "common/sqltext.h"

namespace stock {

void change(db::Connection& connection, const QString& name, double change)
{
    if (change == 0) return;
    db::Recordset products;
    products.open(QStringLiteral("select * from product where product=") + sqltext::quoted(name), connection,
                  db::CursorType::Static, db::LockType::Optimistic);
    for (; !products.eof(); products.moveNext()) {
        // The database compares names without regard to letter case; stock
        // belongs to the product of exactly this name.
        if (products.field(QStringLiteral("product")).toText() != name) continue;
        const db::Variant stored = products.field(QStringLiteral("KCL"));
        products.setField(QStringLiteral("KCL"), db::Variant((stored.isNullOrEmpty() ? 0 : stored.toDouble()) + change));
        products.update();
    }
}

} // namespace stock
