#include "common/cardview.h"

#include "common/companylookup.h"
#include "common/relatedtabs.h"

namespace cardview {

QString listQuery(const ReferenceList& list)
{
    return QStringLiteral("select * from ") + QString::fromLatin1(list.table);
}

std::unique_ptr<db::Recordset> customerRow(db::Connection& connection, std::int32_t customerId)
{
    auto row = std::make_unique<db::Recordset>();
    row->open(QStringLiteral("select * from company where id = ") + QString::number(customerId), connection,
              db::CursorType::Keyset, db::LockType::Optimistic, db::CursorLocation::Client);
    row->eof();
    return row;
}

FirstView read(db::Connection& connection, std::int32_t customerId)
{
    FirstView view;
    view.customerId = customerId;
    for (const ReferenceList& list : kReferenceLists) {
        db::Recordset rows;
        rows.open(listQuery(list), connection);
        QStringList entries;
        for (; !rows.eof(); rows.moveNext()) entries << rows.field(QString::fromLatin1(list.table)).toText();
        view.lists.push_back(entries);
    }
    view.customer = customerRow(connection, customerId);
    if (view.customer->eof()) return view;
    view.namedCustomer =
        Mymode::CompanyIdByName(connection, view.customer->field(QStringLiteral("company_name")).toText());
    view.tab = relatedtabs::Activities;
    view.tabRows = std::make_shared<db::Recordset>();
    view.tabRows->open(relatedtabs::query(view.tab, customerId), connection, db::CursorType::Keyset,
                       db::LockType::ReadOnly, db::CursorLocation::Client);
    view.tabRows->recordCount();
    return view;
}

} // namespace cardview
