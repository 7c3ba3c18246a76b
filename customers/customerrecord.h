#pragma once
// The main contact of a customer (the customer's contact named like its
// company_connect) kept in step with its customer; the flag and owner rules
// of both rows are in common/recordstamp.h.
#include "common/recordstamp.h"

#include <cstdint>

namespace customerrecord {

// What a customer's main contact repeats of its customer.
struct MainContact {
    QString name;        // the customer's company_connect
    QString tel;
    QString fax;
    QString mobil;
    QString email;
    QString postcode;    // the customer's VIP card number
};

// Adds the main contact of a customer just inserted: besides the repeated
// numbers it carries the customer's address, the customer number in
// Connect_dute, and the customer's public flag and owner. Throws db::Error.
void addMainContact(db::Connection& connection, std::int32_t customerId, const MainContact& values,
                    const QString& address, const QString& customerNumber, bool isPublic);

// Sets the repeated columns of a customer's main contact (and its customer,
// for one added), as the card's save writes them; a contact without a name
// is not written.
void writeMainContact(db::Recordset& contact, std::int32_t customerId, const MainContact& values);

} // namespace customerrecord
