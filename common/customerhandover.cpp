#include "common/customerhandover.h"

#include "common/database.h"
#include "platform/ui/windows.h"

namespace customerhandover {
namespace {

std::optional<Customer> readCustomer(std::int32_t id)
{
    std::optional<Customer> customer;
    database::read([&] {
        auto row = database::query(QStringLiteral("select id,company_name,company_address from company where id=")
                                   + QString::number(id));
        if (row->eof()) return;
        customer = Customer{id, row->field(QStringLiteral("company_name")).toText(),
                            row->field(QStringLiteral("company_address")).toText()};
    });
    return customer;
}

} // namespace

void openNewRecord(const QString& kind, std::optional<std::int32_t> customerId)
{
    if (!ui::Windows::isDefined(kind)) return;
    // A window loaded unseen shows nobody's customer yet: it takes this one.
    const ui::Form* before = ui::Windows::loaded(kind);
    const bool wasOpen = before && before->isVisible();
    ui::Form* window = ui::Windows::open(kind);
    if (wasOpen || !customerId) return;
    auto* taker = dynamic_cast<Taker*>(window);
    if (!taker) return;
    if (const std::optional<Customer> customer = readCustomer(*customerId)) taker->takeCustomer(*customer);
}

} // namespace customerhandover
