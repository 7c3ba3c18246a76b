#pragma once
// The words of a window's save through its kept row (a settings window, an
// editor): what it says when nothing was stored because the database refused
// the write, because a box it changed was changed elsewhere meanwhile, or
// because the row is gone.
#include "common/keptrow.h"

namespace keptsave {

struct Words {
    QString notSaved;   // the database refused the write: why follows
    QString changed;    // a box changed here was changed elsewhere meanwhile
    QString gone;       // the row is not stored (any longer)
    QString title;      // refusal and gone shown as error boxes under this title; none: plain boxes
};

// Saves what the clerk changed of `row` (with `after`'s further statements in
// the same commit); true when it was stored, else the operator was told why
// in the window's `words` and nothing was stored.
bool stored(keptrow::KeptRow& row, const Words& words, const std::function<void(db::Connection&)>& after = {});

} // namespace keptsave
