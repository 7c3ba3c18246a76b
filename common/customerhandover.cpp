/*
 * Hands a customer to a new-record window through handover::open. NamedCustomer carries only the
 * id and reads the customer's row afresh with readCustomer each time a window takes it. A window
 * takes customers when it implements Taker. Its current customer is the number in its hidden KH_ID
 * box, and isHeldBy and holderIn compare windows with the party by that number.
 */
#include "common/customerhandover.h"

#include "common/database.h"
#include "common/handover.h"
#include "platform/ui/boxtext.h"

namespace customerhandover {
namespace {

std::optional<Customer> readCustomer(std::int32_t id)
{
    std::optional<Customer> customer;
    database::read([&] {
        auto row = database::query(QStringLiteral("select id,company_name,company_address from company where id=")
                                   + QString::number(id));
        // No row for the id leaves customer empty, which the Taker receives as none.
        if (row->eof()) return;
        customer = Customer{id, row->field(QStringLiteral("company_name")).toText(),
                            row->field(QStringLiteral("company_address")).toText()};
    });
    return customer;
}

// A customer, or nobody, handed to a window that takes customers.
class NamedCustomer : public handover::Party {
public:
    explicit NamedCustomer(std::optional<std::int32_t> id) : id_(id) {}

    void fillInto(ui::Form& window) const override
    {
        // A window that is not a Taker is given nothing. A party for nobody, or one whose row is
        // gone, hands the Taker none, which empties its boxes.
        if (auto* taker = dynamic_cast<Taker*>(&window)) taker->takeCustomer(id_ ? readCustomer(*id_) : std::nullopt);
    }
    bool isHeldBy(const ui::Form& window) const override
    {
        // A window without customer boxes counts as holding any party. Otherwise its KH_ID number
        // must equal the id, and an empty box matches a party for nobody.
        return !dynamic_cast<const Taker*>(&window) || customerIn(window) == id_;
    }
    // Its stored name (the order window's customer box shows the address),
    // else the name box.
    QString holderIn(const ui::Form& window) const override
    {
        const std::optional<std::int32_t> id = customerIn(window);
        const std::optional<Customer> stored = id ? readCustomer(*id) : std::nullopt;
        return stored ? stored->name : ui::boxText(&window, QStringLiteral("CustName"));
    }
    bool namesSomebody() const override { return id_.has_value(); }

private:
    std::optional<std::int32_t> id_;
};

} // namespace

std::optional<std::int32_t> customerIn(const ui::Form& window)
{
    bool isNumber = false;
    // "  42 " gives 42; an empty box or a text like "4x" gives none.
    const std::int32_t id = ui::boxText(&window, QStringLiteral("KH_ID")).trimmed().toInt(&isNumber);
    return isNumber ? std::optional<std::int32_t>(id) : std::nullopt;
}

bool openNewRecord(const QString& kind, std::optional<std::int32_t> customerId)
{
    return handover::open(kind, NamedCustomer(customerId));
}

} // namespace customerhandover
