/*
 * Builds the queries of a customer card's first view and runs them all on the one connection
 * given. read() first fills each reference list from its table. It then opens the customer's row
 * and, when that row is stored, its main contact and the rows of the Activities tab. The customer
 * row and the main contact come from editableRow as client-side keyset recordsets with optimistic
 * locking, so the card can later write through them; the tab rows are opened read-only.
 */
#include "common/cardview.h"

#include "common/relatedtabs.h"
#include "common/sqltext.h"

namespace cardview {

QString listQuery(const ReferenceList& list)
{
    return QStringLiteral("select * from ") + QString::fromLatin1(list.table);
}

QString customerSelect(std::int32_t customerId)
{
    return QStringLiteral("select * from company where id = ") + QString::number(customerId);
}

QString mainContactSelect(const db::Recordset& company)
{
    return QStringLiteral("select * from KH_LXR where companyid=") + company.field(QStringLiteral("id")).toText()
           + QStringLiteral(" and Connect_name = ") + sqltext::quoted(company.field(QStringLiteral("company_connect")).toText())
           + QStringLiteral(" order by id");
}

std::unique_ptr<db::Recordset> editableRow(db::Connection& connection, const QString& select)
{
    auto row = std::make_unique<db::Recordset>();
    row->open(select, connection, db::CursorType::Keyset, db::LockType::Optimistic, db::CursorLocation::Client);
    // Asking eof() on the new recordset makes it reach its first row here, so the row is in hand
    // when the recordset leaves this call; an empty result leaves it at its end.
    row->eof();
    return row;
}

CustomerRows customerRows(db::Connection& connection, std::int32_t customerId)
{
    CustomerRows rows;
    rows.customer = editableRow(connection, customerSelect(customerId));
    // The main contact's query is built from the customer row's id and company_connect, so it
    // needs that row; a customer not stored leaves mainContact null.
    if (!rows.customer->eof()) rows.mainContact = editableRow(connection, mainContactSelect(*rows.customer));
    return rows;
}

FirstView read(db::Connection& connection, std::int32_t customerId)
{
    FirstView view;
    view.customerId = customerId;
    for (const ReferenceList& list : kReferenceLists) {
        db::Recordset rows;
        rows.open(listQuery(list), connection);
        QStringList entries;
        // Each list reads the column named like its table, so client_type's entries come from its
        // client_type column, one text per row.
        for (; !rows.eof(); rows.moveNext()) entries << rows.field(QString::fromLatin1(list.table)).toText();
        view.lists.push_back(entries);
    }
    view.rows = customerRows(connection, customerId);
    // A customer not stored gets no tab rows, and tab keeps 0.
    if (view.rows.customer->eof()) return view;
    view.tab = relatedtabs::Activities;
    view.tabRows = std::make_shared<db::Recordset>();
    view.tabRows->open(relatedtabs::query(view.tab, customerId), connection, db::CursorType::Keyset,
                       db::LockType::ReadOnly, db::CursorLocation::Client);
    // recordCount() is asked here so the tab's rows are read on this connection's thread, before
    // the view is handed over.
    view.tabRows->recordCount();
    return view;
}

} // namespace cardview
