#pragma once
// The line rows of the order, quotation and purchase windows: one row of text
// boxes per line inside the frame Frame1, scrolling below the column headings
// when there are more rows than fit, each column a control array, with
// the running totals (ChanceTotalMx), the row adder (AddLineRow) and the
// product picker's hand-back. A window picks its variant; everything else is
// the same routine in every window.
#include "common/productpick.h"
#include "platform/ui/controlarray.h"
#include "platform/ui/form.h"

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ui { class ScrollPane; }

namespace linerows {

inline constexpr double kRowHeight = 285;   // twips from one row to the next

enum class Layout {
    SalesAdd,      // the new-order window's places
    SalesDetail,   // the order editor's places
    Quotation      // the quotation windows and the conversion: name, model, price, quantity, discount, total
};

struct Variant {
    Layout layout = Layout::SalesAdd;
    bool unit = true;                 // the unit column dw
    bool discount = true;             // the discount column zk (without it a line is price x quantity)
    bool copyTotalToReceived = false; // the total also goes into the received box
    bool addsRows = true;             // AddLineRow adds rows (false: it does nothing)
    bool namesReadOnly = false;       // the operator cannot type into the name boxes
    QString numberCaption;            // heading of `description`; empty: the layout's own
    QString nameCaption;              // heading of `product`; empty: the layout's own
    QString selIndexText = QStringLiteral("计数");   // design text of the hidden SelIndex
    QString frameCaption = QStringLiteral("销售明细");   // caption of Frame1
    double frameTop = 1920;           // Frame1's top and height in twips
    double frameHeight = 4935;
};

// The order in which a row's controls are created: it is the order in which
// they join the tab order.
enum class RowOrder {
    Typed,     // AddLineRow: command3, product, description, Price, num, TotalSM, zk, dw
    Picked,    // the hand-back: command3, product, description, Price, num, dw, zk, TotalSM
    Loaded     // a window filling its rows: command3, product, description, dw, Price, num, zk, TotalSM
};

class LineRows : public QObject, public productpick::Caller {
public:
    // Builds Frame1 with its column headings and row 0 in `window`, and the
    // hidden SelIndex. `totalMx` receives the order total; `receivemoney` is
    // needed only with copyTotalToReceived.
    LineRows(ui::Form* window, const Variant& variant, ui::TextBox* totalMx, ui::TextBox* receivemoney = nullptr);

    const Variant& variant() const { return variant_; }
    ui::Frame* frame() const { return frame_; }
    // The part of Frame1 that holds the rows and scrolls them: the parent of
    // every row's controls, in Frame1's coordinates while not scrolled.
    QWidget* rowArea() const;

    ui::ControlArray<ui::PictureButton> command3;
    ui::ControlArray<ui::TextBox> description;
    ui::ControlArray<ui::TextBox> product;
    ui::ControlArray<ui::TextBox> Price;
    ui::ControlArray<ui::TextBox> num;
    ui::ControlArray<ui::TextBox> TotalSM;
    std::unique_ptr<ui::ControlArray<ui::TextBox>> dw;   // null without the unit column
    std::unique_ptr<ui::ControlArray<ui::TextBox>> zk;   // null without the discount column

    // The row whose number box changed last; AddLineRow works below it.
    int selflag = 0;

    // Tab positions of row 0's boxes, for the window's tab order.
    void addTabStops(std::map<int, QWidget*>& stops) const;

    // Recomputes the line totals of the lines, the order total and (with
    // copyTotalToReceived) the received amount, empties the line total of
    // every other row, and shows the lines taken off as such. Never fails.
    // While the rows are being filled (fillAtOnce) it only notes that the
    // figures are due.
    void ChanceTotalMx();
    // Adds an empty row below row selflag unless it exists; hides List1.
    void AddLineRow();
    // Adds row `row` below row `row` - 1 unless it exists, in the given order,
    // and brings it into view.
    void addRow(int row, RowOrder order);

    // The texts of one line by column, as a window puts them into its rows.
    using LineTexts = std::vector<std::pair<const char*, QString>>;
    // The rows of a window that opens on stored lines: rows 0.. take the
    // lines (row 0 stays empty without lines), and one empty row follows them,
    // at the lines' count or at row 1 when there are fewer than two. The view
    // stays at the top. The figures are worked out once, when every line is
    // in (fillAtOnce): filling the rows takes time in step with the lines.
    void showLines(const std::vector<LineTexts>& lines);
    // Runs `fill`, which writes boxes of many rows; the boxes' change
    // handlers run as for typing, but the figures they ask for are worked out
    // once, after the fill, with the same result as after every box.
    void fillAtOnce(const std::function<void()>& fill);
    // Whether a fill is under way: the boxes change by the window's code,
    // not by the operator's typing.
    bool filling() const { return filling_; }

    bool rowExists(int row) const { return num.exists(row); }
    // The rows that make up the lines, in order: every row the operator
    // filled, whatever its quantity holds, leaving out the lines taken off;
    // an emptied row is no line, row 0 included. Only an order without any
    // line has one, row 0, empty. The totals, the whole-order discount, the
    // checks, the saves, the slips and the order notice all read these rows.
    // A save checks each line and refuses one it cannot store, naming its row
    // on screen, so that no filled line is dropped unseen.
    std::vector<int> lines() const;
    // Whether row `row` is filled: a product, number, price or quantity typed
    // or picked. Only the empty row 0 of an order without lines is a line
    // without it, and only it may be stored empty.
    bool filled(int row) const;
    // Whether row `row` is a line taken off. Where the operator types the
    // names, a line is taken off by emptying it, and a name without a
    // quantity is a line half filled, which the save refuses. Where the names
    // come only from a product (picked, looked up or loaded), the operator
    // cannot empty a line: blanking its quantity takes it off. Such a row
    // shows its boxes struck through and, as every row that is no line, no
    // line total; the order total and the save leave it out, and a quantity
    // typed again brings it back.
    bool takenOff(int row) const;
    // Any row's box of a column by name; nullptr when missing.
    ui::TextBox* box(const QString& column, int row) const;
    // The text of that box; empty when the window has no such box.
    QString text(const char* column, int row) const;

    // productpick::Caller
    ui::TextBox* lineBox(const QString& column, int line) const override { return box(column, line); }
    // The picked line's row below, and the product-number list hidden: the
    // number the pick wrote is no search of the operator's.
    void addPickedLine(int line) override;
    ui::TextBox* selIndexBox() const override { return selIndex_; }

    struct Column;   // one column's heading, place, alignment and tab position

private:
    const std::vector<Column>& columns() const;
    void buildRowZero();
    ui::ControlArrayBase* array(const QString& column) const;
    void loadElement(const QString& column, int row);
    // Creates the missing elements of row `row` in the given order; true
    // when the row is new.
    bool loadRow(int row, RowOrder order);
    void hideLookupList();
    // Shows row `row` as taken off (struck through, no line total) or not.
    void showTakenOff(int row, bool off);

    ui::Form* window_;
    Variant variant_;
    ui::Frame* frame_ = nullptr;
    ui::ScrollPane* pane_ = nullptr;
    ui::TextBox* totalMx_;
    ui::TextBox* receivemoney_;
    ui::TextBox* selIndex_ = nullptr;
    bool filling_ = false;
    bool figuresDue_ = false;   // a box asked for the figures during the fill
};

// The line value as the rows compute it: price x quantity x discount / 100
// (price x quantity without a discount), from the trimmed box texts; no value
// when a text is no number or the result is not finite.
std::optional<double> lineValue(const QString& price, const QString& quantity, const QString* discount);
// A value rounded half to even at two decimals, as plain decimal text.
QString moneyText(double value);
// Whether a box's text counts as a number (blanks around it ignored).
bool isNumber(const QString& text);
double numberOf(const QString& text);   // 0 when no number

} // namespace linerows
