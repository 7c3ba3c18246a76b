#pragma once
// The one rule of every opener that hands someone to a new-record window, a
// customer (customerhandover) or a caller's number (callerhandover): each
// window kind exists once, so a second opener may find it open. A window that
// holds nothing entered since it took its party takes the one named now; a
// window holding input keeps it, comes to the front and says whose record it
// still is, so nobody's record is silently taken for another's.
#include <QString>

namespace ui { class Form; }

namespace handover {

// The one an opener names, and how a window of theirs shows whose record it holds.
class Party {
public:
    virtual ~Party() = default;
    // Fills the window's boxes with this party; a window that takes no party
    // of this kind is left as it is.
    virtual void fillInto(ui::Form& window) const = 0;
    // Whether the window's record is this party's; a window that takes no
    // party of this kind always is.
    virtual bool isHeldBy(const ui::Form& window) const = 0;
    // Whose record the window holds, as the operator knows them; empty when nobody's yet.
    virtual QString holderIn(const ui::Form& window) const = 0;
    // False for an opener that names nobody: an untouched window is emptied,
    // one holding input is brought forward without a word.
    virtual bool namesSomebody() const = 0;
};

// Opens the window of `kind` for `named` and brings it to the front: a window
// that was not shown, or is shown holding nothing entered since it last took
// its party here, takes this one. A window holding input keeps it, and says
// whose record it still is. True when the window is now for the one named;
// false also when the program has no window of that kind.
bool open(const QString& kind, const Party& named);

} // namespace handover
