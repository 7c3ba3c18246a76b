#pragma once
// The new-contact window "增加联系人": enters one further contact of the
// customer its opener names.
#include "common/customerhandover.h"
#include "customers/contactwindow.h"

#include <cstdint>
#include <optional>

namespace customers {

class FrmAddContect : public ContactWindow, public customerhandover::Taker {
public:
    FrmAddContect();

    void takeCustomer(const std::optional<customerhandover::Customer>& customer) override;

protected:
    void Form_Load() override;
    void Form_Paint() override;

private:
    void command1_Click();
    void command2_Click();
    void command3_Click();
    void Command4_Click();

    // Stores the contact and closes the window; false (window left open with
    // what was typed) when nothing was stored.
    bool save();

    // The customer the window was opened for: save-and-new opens the next
    // contact for it again, whichever customer was picked meanwhile.
    std::optional<std::int32_t> openedFor_;
};

} // namespace customers
