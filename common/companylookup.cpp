/*
 * Looks a customer up by its exact stored name and hands its id over as the current record.
 * rememberCompanyByName runs the lookup under database::guarded, so a lookup that finds nothing or
 * fails leaves the current customer unchanged.
 */
#include "common/companylookup.h"

#include "common/database.h"
#include "common/mymode.h"
#include "common/sqltext.h"

namespace Mymode {

std::optional<std::int32_t> CompanyIdByName(const QString& name)
{
    return CompanyIdByName(*database::openMain(), name);
}

std::optional<std::int32_t> CompanyIdByName(db::Connection& connection, const QString& name)
{
    db::Recordset rows;
    rows.open(QStringLiteral("select * from company where company_name=") + sqltext::quoted(name), connection,
              db::CursorType::Keyset);
    if (rows.eof()) return std::nullopt;
    // The id is read as a long and narrowed to the 32-bit id the callers take.
    return static_cast<std::int32_t>(rows.field(QStringLiteral("id")).toLong());
}

void rememberCompanyByName(const QString& name)
{
    std::optional<std::int32_t> id;
    database::guarded([&] { id = CompanyIdByName(name); });
    if (id) handOverCustomer(*id);
}

} // namespace Mymode
