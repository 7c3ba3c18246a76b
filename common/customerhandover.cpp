#include "common/customerhandover.h"

#include "common/database.h"
#include "platform/ui/boxtext.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/windows.h"

namespace customerhandover {
namespace {

const char* const kStillForText = "“%1”中有尚未保存的内容，仍是“%2”的记录：请先保存或关闭它，再为这位客户新建";
const char* const kNobodyYetText = "“%1”中有尚未保存的内容，还没有指定客户：请先保存或关闭它，再为这位客户新建";

// What a new-record window's boxes held when it last took a customer: what
// differs from it now the operator entered. Rides with its window.
class Taken : public QObject {
public:
    Taken(QObject* window, QStringList entered) : QObject(window), entered(std::move(entered)) {}
    QStringList entered;
};

Taken* takenOf(const ui::Form* window)
{
    for (QObject* child : window->children())
        if (auto* found = dynamic_cast<Taken*>(child)) return found;
    return nullptr;
}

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

// The customer the window's hidden id box names; none when it is empty (or
// holds no number).
std::optional<std::int32_t> customerIn(const ui::Form* window)
{
    bool isNumber = false;
    const std::int32_t id = ui::boxText(window, QStringLiteral("KH_ID")).trimmed().toInt(&isNumber);
    return isNumber ? std::optional<std::int32_t>(id) : std::nullopt;
}

// Whether the operator typed, picked or ticked anything in the window since
// it took its customer here; a window shown by another road counts as holding input.
bool holdsInput(const ui::Form* window)
{
    const Taken* taken = takenOf(window);
    return !taken || taken->entered != ui::enteredTexts(window);
}

void take(ui::Form* window, Taker& taker, std::optional<std::int32_t> customerId)
{
    taker.takeCustomer(customerId ? readCustomer(*customerId) : std::nullopt);
    delete takenOf(window);
    new Taken(window, ui::enteredTexts(window));
}

// Names the customer of the record the window still holds: its stored name
// (the order window's customer box shows the address), else the name box.
void sayStillFor(const ui::Form* window)
{
    const std::optional<std::int32_t> id = customerIn(window);
    const std::optional<Customer> stored = id ? readCustomer(*id) : std::nullopt;
    const QString name = stored ? stored->name : ui::boxText(window, QStringLiteral("CustName")).trimmed();
    ui::msgBox(name.isEmpty() ? QString::fromUtf8(kNobodyYetText).arg(window->caption())
                              : QString::fromUtf8(kStillForText).arg(window->caption(), name));
}

} // namespace

bool openNewRecord(const QString& kind, std::optional<std::int32_t> customerId)
{
    if (!ui::Windows::isDefined(kind)) return false;
    // A window loaded unseen shows nobody's customer yet: it takes this one.
    const ui::Form* before = ui::Windows::loaded(kind);
    const bool wasShown = before && before->isVisible();
    ui::Form* window = ui::Windows::open(kind);
    if (!window) return false;
    auto* taker = dynamic_cast<Taker*>(window);
    if (!taker) return true;
    if (!wasShown || !holdsInput(window)) take(window, *taker, customerId);
    else if (customerId && customerIn(window) != customerId) sayStillFor(window);
    return customerIn(window) == customerId;
}

} // namespace customerhandover
