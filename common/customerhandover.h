#pragma once
// What a command hands to the new-record window it opens (the new contact,
// activity, quotation, sales order or service record): the customer of the
// window the command was given in. A customer card names its own customer,
// the main window the customer it has in view; the new window reads that
// customer's row and shows it, and never looks at another window for it.
#include <QString>
#include <cstdint>
#include <optional>

namespace customerhandover {

// The customer's row as the new-record windows show it.
struct Customer {
    std::int32_t id = 0;
    QString name;      // company_name
    QString address;   // company_address: the new order shows it in its customer box
};

// A new-record window that fills its customer boxes from the customer handed over.
class Taker {
public:
    virtual ~Taker() = default;
    virtual void takeCustomer(const Customer& customer) = 0;
};

// Opens the new-record window of `kind` for the customer `customerId`: a
// window that was not open loads and then takes that customer (its boxes stay
// empty with none, or when the customer no longer exists); an open one comes
// to the front with what it holds. A customer that cannot be read now is said
// so, and the window opens without it.
void openNewRecord(const QString& kind, std::optional<std::int32_t> customerId);

} // namespace customerhandover
