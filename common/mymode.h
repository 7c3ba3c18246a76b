#pragma once
// The login state: process-wide values that live for the whole run and start empty.
#include <QString>
#include <cstdint>
#include <optional>

namespace Mymode {

extern QString ConnectString;      // the main database; built by the login window
extern QString OperatorName;       // user_name of the logged-in operator
extern QString UserRights;         // "per=1;Uright=1;e_cust=1;..." built at login
extern std::int32_t CurrentRecordId;
extern QString CustListSql;        // the customer list last stored for export and printing
extern QString ReportSelector;     // "0" to "9"

// Hand-overs in CurrentRecordId: the id of a customer (a customer card shown
// or turned to another tab, a caller's card, an editor's save naming its
// customer), or of another record opened by its id (a contact, activity,
// quotation, order, service record or call).
void handOverCustomer(std::int32_t customerId);
void handOverRecord(std::int32_t recordId);
// The customer the operator handled last: CurrentRecordId, unless it was last
// given the id of another kind of record, or none (0).
std::optional<std::int32_t> customerHandledLast();

// A right is held when UserRights contains its key followed by "1;" ("d_cust=1;").
bool hasRight(const QString& keyWithValue);

// Back to the state at program start (tests).
void reset();

} // namespace Mymode
