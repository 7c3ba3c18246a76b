#pragma once
// What a command hands to the new-record window it opens (the new contact,
// activity, quotation, sales order or service record): the customer of the
// window the command was given in. A customer card names its own customer,
// the main window the customer it has in view; the new window reads that
// customer's row and shows it, and never looks at another window for it.
#include <QString>
#include <cstdint>
#include <optional>

namespace ui { class Form; }

namespace customerhandover {

// The customer's row as the new-record windows show it.
struct Customer {
    std::int32_t id = 0;
    QString name;      // company_name
    QString address;   // company_address: the new order shows it in its customer box
};

// A new-record window that fills its customer boxes, the name box CustName
// and the hidden id box KH_ID, from the customer handed over.
class Taker {
public:
    virtual ~Taker() = default;
    // None: the boxes are emptied.
    virtual void takeCustomer(const std::optional<Customer>& customer) = 0;
};

// Opens the new-record window of `kind` for the customer `customerId` (none:
// for nobody) and brings it to the front by the rule of handover::open: a
// window that was not open, or holds nothing entered since it took its
// customer, takes this one (its boxes stay empty when the customer no longer
// exists or cannot be read now, which is said); a window holding input keeps
// it and says whose record it still is. True when the window is now for the
// customer named, as a window without a customer box always is.
bool openNewRecord(const QString& kind, std::optional<std::int32_t> customerId);

// The customer a record window's hidden id box KH_ID names, the key its record
// is saved for; none when the box is empty (or holds no number).
std::optional<std::int32_t> customerIn(const ui::Form& window);

} // namespace customerhandover
