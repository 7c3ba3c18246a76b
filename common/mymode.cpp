#include "common/mymode.h"

#include "platform/ui/actionevents.h"

namespace Mymode {

QString ConnectString;
QString OperatorName;
QString UserRights;
std::int32_t CurrentRecordId = 0;
QString CustListSql;
QString ReportSelector;

namespace {
// The id CurrentRecordId was last given for a record that is not a customer; 0 after a customer's.
std::int32_t otherRecordId = 0;

// What a ring or a tick does while an action waits for the data file reaches
// the login state once the action has ended: a window that reads it in its
// load, after a wait, opens on what it was asked for.
const ui::KeptApart keptApart(ConnectString, OperatorName, UserRights, CurrentRecordId, otherRecordId, CustListSql,
                              ReportSelector);
} // namespace

void handOverCustomer(std::int32_t customerId)
{
    CurrentRecordId = customerId;
    otherRecordId = 0;
}

void handOverRecord(std::int32_t recordId)
{
    CurrentRecordId = recordId;
    otherRecordId = recordId;
}

std::optional<std::int32_t> customerHandledLast()
{
    if (CurrentRecordId == 0 || CurrentRecordId == otherRecordId) return std::nullopt;
    return CurrentRecordId;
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
    otherRecordId = 0;
    CustListSql.clear();
    ReportSelector.clear();
}

} // namespace Mymode
