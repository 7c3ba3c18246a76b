#pragma once
// What the customer card shows the moment it opens, read in one go on the
// connection given: the customer's row (the row its save writes through),
// the entries of its four reference lists, the rows of the tab it opens on,
// and the customer its name finds. The call monitor's reader thread reads it
// for a caller's card, so that the card shows without the window thread
// reading the file; a card opened otherwise reads the same itself.
#include "platform/db/connection.h"

#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace cardview {

// The reference lists of a customer: the list box and the table (and its
// column) whose rows it offers.
struct ReferenceList {
    const char* box;
    const char* table;
};
inline constexpr ReferenceList kReferenceLists[] = {
    {"Custtype", "client_type"},
    {"Custhy", "industry"},
    {"custLy", "clientsource"},
    {"CustZt", "client_status"},
};

// The query a reference list's entries come from.
QString listQuery(const ReferenceList& list);

// The customer's row as the card edits it: client-side and updatable, its
// rows read; at its end when the customer is not stored.
std::unique_ptr<db::Recordset> customerRow(db::Connection& connection, std::int32_t customerId);

struct FirstView {
    std::int32_t customerId = 0;
    std::unique_ptr<db::Recordset> customer;     // customerRow()
    std::vector<QStringList> lists;              // in kReferenceLists' order
    int tab = 0;                                 // the tab the card opens on (its first)
    std::shared_ptr<db::Recordset> tabRows;      // its rows; none without a customer
    std::optional<std::int32_t> namedCustomer;   // the first customer of the card's name
};

// Throws db::Error when the file cannot be read.
FirstView read(db::Connection& connection, std::int32_t customerId);

// A window that shows a first view read elsewhere, handed over before it loads.
class ShowsFirstView {
public:
    virtual void takeFirstView(std::shared_ptr<FirstView> view) = 0;

protected:
    ~ShowsFirstView() = default;
};

} // namespace cardview
