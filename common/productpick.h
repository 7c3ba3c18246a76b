#pragma once
// The product picker's hand-back: a line's product button opens the product
// list for its own window and line, and a pick there fills that line and adds
// an empty line below it. The list serves the window of the opening that
// came last, only while that window is open; the list opened any other way
// (the main menu's 产品管理) is a plain catalogue whose picks reach no window.
#include <QString>

namespace ui { class Form; class TextBox; }

namespace productpick {

// What the hand-back needs of the window that asked. A window with line rows
// carries one as its child object named "lineRows".
class Caller {
public:
    virtual ~Caller() = default;
    // Line `line`'s box of a column ("product", "description", "dw", "Price",
    // "num", "zk", "TotalSM"); nullptr when the window has no such box or line.
    virtual ui::TextBox* lineBox(const QString& column, int line) const = 0;
    // Adds line `line`, empty, below line - 1, unless it exists already.
    virtual void addPickedLine(int line) = 0;
    // The hidden box SelIndex: the line whose product button opened the list.
    virtual ui::TextBox* selIndexBox() const = 0;
};

// The line rows of a window; nullptr when it carries none.
Caller* callerOf(ui::Form* window);

// A line's product button (command3_Click): the line's index goes into the
// window's SelIndex, and the product list opens for this window (or comes to
// the front with what it shows, serving this window from now on).
void openPicker(ui::Form* window, int line);

} // namespace productpick

namespace Mymode {

// The pick: a correction still being typed into a cell of the list stored
// first (one its column refuses is told and nothing is picked), then the
// product list's current row, the one shown highlighted, into
// line SelIndex of the window the list was opened for (a box the window lacks
// is skipped), line SelIndex + 1 added when missing, then the product list
// closes. A list opened for no window, or whose window has been closed, only
// closes. An empty list hands back nothing: every line stays as it was and
// the list stays open.
void FillPickedProduct();

} // namespace Mymode
