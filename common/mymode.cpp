#include "common/mymode.h"

namespace Mymode {

QString ConnectString;
QString OperatorName;
QString UserRights;
std::int32_t CurrentRecordId = 0;
std::int32_t CurrentCustomerId = 0;
QString CustListSql;
QString ReportSelector;
ui::Form* ProductPickCaller = nullptr;

void handOverCustomer(std::int32_t customerId)
{
    CurrentRecordId = customerId;
    CurrentCustomerId = customerId;
}

bool hasRight(const QString& keyWithValue)
{
    return UserRights.contains(keyWithValue, Qt::CaseSensitive);
}

void reset()
{
    ConnectString.clear();
    OperatorName.clear();
    UserRights.clear();
    CurrentRecordId = 0;
    CurrentCustomerId = 0;
    CustListSql.clear();
    ReportSelector.clear();
    ProductPickCaller = nullptr;
}

} // namespace Mymode
