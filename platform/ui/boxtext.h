#pragma once
// The text of a window's box by name, whatever kind of box it is: a text
// box, a multi-line text box or a drop-down box; and all that a window's
// boxes hold.
#include "platform/ui/form.h"

namespace ui {

// Throws std::logic_error when the window has no box of that name.
QString boxText(const Form* window, const QString& name);
void setBoxText(Form* window, const QString& name, const QString& text);

// What every box, list, date and check box of the window holds, in the
// order the window made them: two readings differ when something was typed,
// picked or ticked in between, or a line was added.
QStringList enteredTexts(const Form* window);

} // namespace ui
