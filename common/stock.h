#pragma once
// The stock of the products: what a sale takes and a purchase brings.
#include "platform/db/connection.h"

#include <QString>

namespace stock {

// Adds `change` to the stock (KCL) of every product named exactly `name`
// (letter case and blanks count); an empty stock counts as 0.
void change(db::Connection& connection, const QString& name, double change);

} // namespace stock
