#pragma once
// The contact editor "修改联系人": shows one stored contact and writes the
// operator's changes back to that same contact.
#include "common/keptrow.h"
#include "customers/contactwindow.h"

#include <optional>

namespace customers {

class FrmContectDet : public ContactWindow {
public:
    FrmContectDet();

protected:
    void Form_Load() override;
    void Form_Paint() override;

private:
    void command1_Click();
    void command2_Click();
    void command3_Click();

    bool readContact();
    void showContactReadAgain();

    std::int32_t contactId_ = 0;   // the contact the editor was opened for

    // The contact as the editor showed it: the save writes through it, so the
    // editor saves the contact it shows whatever CurrentRecordId holds by
    // then; it writes the boxes the clerk changed, each checked against what
    // was read, so a colleague's change of another box is kept.
    keptrow::KeptRow contact_;
    // Why the contact could not be read, when it could not.
    std::optional<db::Error> readFailure_;
};

} // namespace customers
