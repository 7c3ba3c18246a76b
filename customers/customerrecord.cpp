/*
 * Keeps a customer's main contact row in KH_LXR in step with the customer. addMainContact inserts
 * a new row, and writeMainContact fills a row the caller already holds and saves. Both set the six
 * repeated columns through writeRepeated. Only a new row also gets the address, the customer
 * number, and the flags and owner from stampNewContact.
 */
#include "customers/customerrecord.h"

namespace customerrecord {

namespace {

// postcode receives the customer's VIP card number, not a postal code.
void writeRepeated(db::Recordset& contact, const MainContact& values)
{
    contact.setField(QStringLiteral("Connect_name"), values.name);
    contact.setField(QStringLiteral("tel"), values.tel);
    contact.setField(QStringLiteral("fax"), values.fax);
    contact.setField(QStringLiteral("postcode"), values.postcode);
    contact.setField(QStringLiteral("mobil"), values.mobil);
    contact.setField(QStringLiteral("email"), values.email);
}

} // namespace

void addMainContact(db::Connection& connection, std::int32_t customerId, const MainContact& values,
                    const QString& address, const QString& customerNumber, bool isPublic)
{
    db::Recordset contact;
    contact.open(QStringLiteral("select * from KH_LXR"), connection, db::CursorType::Static,
                 db::LockType::Optimistic);
    contact.addNew();
    contact.setField(QStringLiteral("companyid"), customerId);
    writeRepeated(contact, values);
    contact.setField(QStringLiteral("address"), address);
    // Connect_dute, the contact's duty column, holds the customer number here.
    contact.setField(QStringLiteral("Connect_dute"), customerNumber);
    // Sets the public flag and owner before update() saves the row.
    stampNewContact(contact, isPublic);
    contact.update();
}

void writeMainContact(db::Recordset& contact, std::int32_t customerId, const MainContact& values)
{
    // A blank name skips the whole write, companyid included, so the caller's row is left
    // untouched.
    if (values.name.isEmpty()) return;
    contact.setField(QStringLiteral("companyid"), customerId);
    writeRepeated(contact, values);
}

} // namespace customerrecord
