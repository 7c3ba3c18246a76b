#pragma once
// What a sales order does to the shop's figures: the one rule by which every
// road that stores, edits or deletes an order changes stock, the order's
// total quantity and its customer's balances.
//
// A booked order holds three things: each line's quantity is taken from the
// stock of the product of exactly that name; the header's TotalNum is the
// quantity of all its lines; its share is in its customer's balances:
// company_zje holds its total, company_Zsl its quantity and company_QK what it
// leaves unpaid (total − received when the total is the larger, otherwise
// nothing: money received beyond an order's total is not taken off what the
// customer owes for other orders, and the same holds for a return, a negative
// total). An empty amount or quantity counts as 0.
//
// Storing an order (the new order, the quick phone order, the quotation
// conversion) books it. Editing it gives back what the stored order holds,
// the stock of its lines included, and books the order as edited, for the
// same customer or another. Deleting it takes its share back; the stock stays
// as it is, as for every deleted record. Nothing is ever given back that the
// order did not take.
//
// The header's Booked column marks a booked order. An order stored before
// the column existed is not rewritten; it holds what the road that stored it
// gave it:
//   - one with a summary (sales_title) was converted from a quotation and
//     holds nothing;
//   - one without TotalNum came from the quick phone order: its share is in
//     the balances, its lines took no stock;
//   - any other came from the new-order window and holds both.
// Edited, such an order gives back only what it holds and is booked as every
// order; deleted, it takes back only the share it holds.
#include "platform/db/connection.h"

#include <cstdint>
#include <functional>

namespace ordershare {

// Thrown when a change would take a balance beyond the currency range; the
// customer's row is not written then, and the order is not stored.
struct OutOfRange {};
inline constexpr const char* kOutOfRangeText = "客户的余额将超出金额的范围，订单没有保存";

// Books the order of this id, whose header and lines are stored. A customer
// that does not exist (or no customer) gets no share.
void book(db::Connection& connection, std::int64_t orderId);

// Edits the stored order of this id: what it holds is given back, stock
// included, `rewrite` writes its header and replaces its lines, and the order
// is booked as rewritten. A customer keeping the order moves once, by the
// difference.
void rebook(db::Connection& connection, std::int64_t orderId, const std::function<void()>& rewrite);

// Before the order of this id is deleted: its customer's balances give back
// the share it holds; stock stays.
void release(db::Connection& connection, std::int64_t orderId);

} // namespace ordershare
