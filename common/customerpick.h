#pragma once
// The customer picker's hand-over: a record window's customer button opens
// the picker for that window, and the pick goes into that window's boxes
// CustName and KH_ID only, never into another record window that happens to
// be open, nor into one whose button opened the picker at an earlier opening.
namespace ui { class Form; }

namespace customerpick {

// Opens the customer picker (or brings it to the front with what it shows)
// for `window`, which it serves from now on. Nothing when the program has no
// picker.
void open(ui::Form* window);

} // namespace customerpick
