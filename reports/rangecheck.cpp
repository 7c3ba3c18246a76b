/*
 * Checks the start box and then the end box, shows the message of the first that fails and returns
 * false, or returns true when both pass.
 */
#include "reports/rangecheck.h"

#include "platform/ui/datepicker.h"
#include "platform/ui/msgbox.h"

namespace rangecheck {

bool datesShown(const ui::DatePicker* start, const ui::DatePicker* end, const Messages& messages, Blank blank)
{
    for (const auto& [box, message] : {std::pair{start, messages.badStart}, std::pair{end, messages.badEnd}}) {
        // A blank box passes only under Blank::NoLimit.
        if (box->holdsDate() || (blank == Blank::NoLimit && box->isEmpty())) continue;
        ui::msgBox(QString::fromUtf8(message));
        return false;
    }
    return true;
}

} // namespace rangecheck
