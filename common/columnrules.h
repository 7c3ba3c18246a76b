#pragma once
// The one rule for what a box may hold: its text must fit the column it is
// stored in, as the data file declares that column (a text of at most its
// width, a number within its range, a date). A save checks every box before
// it writes anything and refuses the first that does not fit, naming the box
// by its caption, so that nothing typed is stored empty or cut and the
// window keeps what was typed.
#include "platform/db/connection.h"

#include <QString>
#include <optional>
#include <vector>

namespace columnrules {

// The data file a table is in: the shared one, this computer's own settings
// file, or this computer's SMS file.
enum class File { Main, Local, LocalSms };

// A box's text for a column of a table, the box named by its caption.
struct Box {
    QString table;
    QString column;
    QString caption;
    QString text;
    File file = File::Main;
    // What a blank text is: no value stored, a box that must be filled
    // ("第2行数量不能为空"), or no number where a figure is needed ("第1行折扣必须是数字").
    enum class Blank { NoValue, Required, NotNumber };
    Blank blank = Blank::NoValue;
};

// The refusal in the operator's words: "联系人太长，最多50个字", "收款金额必须是数字",
// "订单金额太大，最多922337203685477.5807", "开始时间不是一个合法的日期".
QString text(const QString& caption, const db::ColumnRefusal& refusal);

// The message for the text in a column of an open recordset; empty when the
// column takes it. A blank box fits: it stores no number or date.
QString refusal(const db::Recordset& rows, const QString& column, const QString& caption, const QString& text);

// The first box, in order, whose text its column refuses: its place in
// `boxes` and the message; none when every box fits. The columns are read
// from the data file without writing; when it cannot be read now, only a
// blank box that needs a text is refused here, and the save's own write meets
// the same failure and says so.
struct Refused {
    std::size_t index;
    QString text;
};
std::optional<Refused> firstRefused(const std::vector<Box>& boxes);

// The boxes of line `row` (counted from 0) of an order or a quotation, stored
// in the line table `table`: each caption after "第<row+1>行", the product box
// captioned `productCaption`; a purchase line has no discount (`discount`
// empty). A `filled` line (one the operator typed into) is stored as a good
// at its value, so it must name its product and its value must be worked out:
// a blank name or quantity is refused as empty, a blank price or discount as
// no number, and its line total must be a number ("Err" when the figures make
// none). Only an empty row 0, stored as it stands, may leave them blank; its
// total of "Err" stores nothing and is left out.
std::vector<Box> lineBoxes(const QString& table, int row, bool filled, const QString& productCaption,
                           const QString& product, const QString& price, const std::optional<QString>& discount,
                           const QString& quantity, const QString& total);

} // namespace columnrules
