#pragma once
// The customer card as other windows meet it: the opener that the record
// windows bind to a double-click on their customer name box, what a card
// tells about itself, and its closing by the main window's new-record
// commands.
#include <QString>
#include <cstdint>
#include <optional>

namespace ui { class Form; }

namespace customercard {

// Stores the customer id in CurrentRecordId and opens the customer card on
// it: a card loaded unseen holds whatever record was current then and loads
// again; a card in sight comes to the front as it is.
void open(std::int32_t customerId);

// When the customer name is not blank, stores the customer id typed in the
// window's hidden id box in CurrentRecordId and opens the customer card (an
// open card comes to the front with what it shows, as open does). An id box that does not
// hold a whole number opens nothing: the name was typed by hand.
void openFor(const QString& customerName, const QString& customerIdText);

// What a customer card (the shared one or a caller's pop-up) tells the
// windows its commands open.
class Card {
public:
    virtual ~Card() = default;
    // The customer the card shows; none when it found none.
    virtual std::optional<std::int32_t> customerId() const = 0;
    // Whether the operator typed into the card something not saved yet.
    virtual bool holdsTypedChanges() const = 0;
};

// The customer of the card `window`; none when it is no card or shows nobody.
std::optional<std::int32_t> customerOf(const ui::Form* window);

// The customer card in sight that the operator used last, the shared card or
// a caller's pop-up alike; nullptr when no card is in sight.
ui::Form* inSight();

// Closes the card, except one that holds typed changes: that one stays open
// with them, for the operator to save or drop.
void closeUnlessChanged(ui::Form* card);

} // namespace customercard
