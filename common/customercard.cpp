/*
 * Opens the shared customer card through the window registry and recognizes any card by its
 * implementing Card. open() hands the id over before opening, so a card that loads reads that id.
 */
#include "common/customercard.h"

#include "common/mymode.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"

namespace customercard {

void open(std::int32_t customerId)
{
    Mymode::handOverCustomer(customerId);
    ui::Form* card = ui::Windows::loaded(QStringLiteral("frmCustDetail"));
    // A loaded but hidden card is unloaded, so the open below loads it again on the id just handed
    // over; a visible card stays and is only brought forward.
    if (card && !card->isVisible()) ui::Windows::unload(card);
    ui::Windows::open(QStringLiteral("frmCustDetail"));
}

void openFor(const QString& customerName, const QString& customerIdText)
{
    if (customerName.trimmed().isEmpty()) return;
    bool isNumber = false;
    // The id text must parse as a whole int once trimmed; "12a" or an empty box opens nothing.
    const int id = customerIdText.trimmed().toInt(&isNumber);
    if (!isNumber) return;
    open(id);
}

std::optional<std::int32_t> customerOf(const ui::Form* window)
{
    const auto* card = dynamic_cast<const Card*>(window);
    return card ? card->customerId() : std::nullopt;
}

ui::Form* inSight()
{
    return ui::Windows::lastUsed([](const ui::Form* window) { return dynamic_cast<const Card*>(window) != nullptr; });
}

void closeUnlessChanged(ui::Form* card)
{
    if (!card) return;
    // A window that is not a Card is always unloaded; only a Card holding typed changes is spared.
    if (const auto* asCard = dynamic_cast<const Card*>(card); asCard && asCard->holdsTypedChanges()) return;
    ui::Windows::unload(card);
}

} // namespace customercard
