/*
 * Saves a kept row and, when nothing was stored, tells the operator why, using the window's words.
 */
#include "common/keptsave.h"

#include "common/savepath.h"
#include "platform/ui/msgbox.h"

namespace keptsave {

namespace {

// With an empty title the box is plain. Otherwise it is an error box under that title.
void refuse(const QString& text, const Words& words)
{
    if (words.title.isEmpty()) ui::msgBox(text);
    else ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Error, words.title);
}

} // namespace

bool stored(keptrow::KeptRow& row, const Words& words, const std::function<void(db::Connection&)>& after)
{
    std::optional<db::Error> failure;
    switch (row.save(after, &failure)) {
    case keptrow::Outcome::Saved: return true;
    case keptrow::Outcome::Failed: refuse(savepath::failureText(words.notSaved, *failure), words); break;
    // A stale row always gets a plain box, whatever the title.
    case keptrow::Outcome::Stale: ui::msgBox(words.changed); break;
    case keptrow::Outcome::Gone: refuse(words.gone, words); break;
    }
    return false;
}

} // namespace keptsave
