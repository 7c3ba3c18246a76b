#pragma once
// What the customer card shows the moment it opens, read in one go on the
// connection given: the customer's row (the row its save writes through),
// the entries of its four reference lists and the rows of the tab it opens
// on. The call monitor's reader thread reads it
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

// The query of the customer's row as the card edits it.
QString customerSelect(std::int32_t customerId);
// The query of a stored customer's main contact, which the card's save keeps
// in step: the first of its contacts named like its company_connect as read.
QString mainContactSelect(const db::Recordset& company);
// The first row of `select` as the card edits it: client-side and
// updatable, its rows read; at its end when there is none.
std::unique_ptr<db::Recordset> editableRow(db::Connection& connection, const QString& select);

// The customer's row and its main contact, as the card edits them.
struct CustomerRows {
    std::unique_ptr<db::Recordset> customer;      // at its end when the customer is not stored
    std::unique_ptr<db::Recordset> mainContact;   // none without a customer
};
CustomerRows customerRows(db::Connection& connection, std::int32_t customerId);

struct FirstView {
    std::int32_t customerId = 0;
    CustomerRows rows;
    std::vector<QStringList> lists;              // in kReferenceLists' order
    int tab = 0;                                 // the tab the card opens on (its first)
    std::shared_ptr<db::Recordset> tabRows;      // its rows; none without a customer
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
