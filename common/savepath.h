#pragma once
// The one way a window saves what the operator typed. The window names its
// boxes once, in its constructor, with their captions and the columns they
// are stored in, and the button that saves them. Its save first asks check():
// every box is held to its column by the one rule (common/columnrules), the
// first that does not fit is refused by its caption with the cursor put in it,
// and nothing is written; the window stays open with what was typed. A write
// that fails is worded by failureText(), so every window says why the same way.
#include "common/columnrules.h"
#include "platform/db/error.h"
#include "platform/ui/form.h"

#include <vector>

namespace savepath {

// A box the window saves: its control, the caption the operator knows it by
// (as the window labels it, without the spaces that pad it), and its column.
struct Box {
    const char* control;
    const char* caption;
    const char* column;
};

// What a window declared: the button that saves, and every box with its table.
struct Declaration {
    QString saveButton;
    std::vector<columnrules::Box> boxes;   // text empty: read from the box when checked
    std::vector<QString> controls;          // the control of each box, in the same order
};

// Names the boxes `window` saves into `table` and the button that saves them.
// A window that saves into more than one table declares once for each.
// `file` is the data file the table is in.
void declare(ui::Form* window, const QString& saveButton, const QString& table, const std::vector<Box>& boxes,
             columnrules::File file = columnrules::File::Main);
// One box whose names the window makes as it runs (a window of several lists).
void declare(ui::Form* window, const QString& saveButton, const QString& table, const QString& control,
             const QString& caption, const QString& column, columnrules::File file = columnrules::File::Main);
// What `window` declared; nullptr for a window that saves nothing typed.
const Declaration* declared(const ui::Form* window);

// Checks every declared box, then `more` (the lines of an order, whose rows
// the window reads itself), before the save writes anything. The first that
// its column refuses is said in the rule's words ("联系人太长，最多50个字",
// "期初未付款必须是数字"), its box gets the cursor, and false is returned. A
// window whose refusals are error boxes under its own title gives `title`.
bool check(const ui::Form* window, const std::vector<columnrules::Box>& more = {}, const QString& title = QString());
// The same for the declared boxes whose controls are in `only` (a window
// whose save writes some of its boxes alone, as a settings page of several).
bool checkOnly(const ui::Form* window, const std::vector<QString>& only);

// The text for a write that failed and changed nothing: the window's own
// words, then why (savefailure::text: the busy sentence when another
// workstation held the file, else the database's reason in the operator's
// words: a full disk, a read-only folder, an I/O error).
// A record changed or deleted elsewhere since it was read says `changedElsewhere`
// when the window gives it.
QString failureText(const QString& nothingChanged, const db::Error& error, const QString& changedElsewhere = QString());

} // namespace savepath
