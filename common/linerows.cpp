/*
 * Builds a window's line rows as parallel control arrays, one per column, inside a scrolling pane
 * of Frame1, and keeps their figures. The constructor lays out row 0 from the layout's column
 * table and wires the price, quantity and discount boxes to ChanceTotalMx. Each later row is added
 * below the row above it, in a control order chosen by RowOrder. lines() decides which rows count,
 * and ChanceTotalMx reads it to fill the line totals and the order total. fillAtOnce holds back
 * that recomputation while many boxes change, then runs it once.
 */
#include "common/linerows.h"

#include "platform/db/numbertext.h"
#include "platform/db/variant.h"
#include "platform/ui/desktop.h"
#include "platform/ui/scrollpane.h"
#include "platform/ui/fittext.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace linerows {

struct LineRows::Column {
    QString name;
    QString caption;
    double left;
    double width;
    Qt::Alignment alignment;
    int tabStop;   // -1: takes no focus
};

// The two layouts of the rows: places in twips inside Frame1.
namespace {

// The boxes the operator types a line into: a row with any of them filled is a line.
const char* const kTypedColumns[] = {"product", "description", "Price", "num"};

// Row 0's top inside Frame1. The scroll pane also starts here, so the headings at kCaptionTop stay
// fixed above the rows.
constexpr double kFirstRowTop = 480;
constexpr double kCaptionTop = 240;
constexpr double kRowsBottomMargin = 60;   // between the lowest row shown and the frame's edge
constexpr double kButtonSize = 195;

using Column = LineRows::Column;
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

// The three tables share column names but differ in left edge, width and tab position.
const std::vector<Column>& salesAddColumns()
{
    static const std::vector<Column> columns{
        {QStringLiteral("command3"), QString(), 120, kButtonSize, kLeft, -1},
        {QStringLiteral("description"), QStringLiteral("产品编号"), 480, 1215, kLeft, 8},
        {QStringLiteral("product"), QStringLiteral("产品名称"), 1680, 1815, kLeft, 7},
        {QStringLiteral("dw"), QStringLiteral("单位"), 3480, 735, kLeft, 31},
        {QStringLiteral("Price"), QStringLiteral("单 价"), 4200, 840, kRight, 9},
        {QStringLiteral("num"), QStringLiteral("数 量"), 5040, 735, kRight, 10},
        {QStringLiteral("zk"), QStringLiteral("折 扣"), 5760, 540, kCentre, 11},
        {QStringLiteral("TotalSM"), QStringLiteral("小 计"), 6240, 855, kRight, 12}};
    return columns;
}

// The order editor numbers its tab stops from the right: TotalSM is 7 and the product number is
// 11, and dw comes after them at 33.
const std::vector<Column>& salesDetailColumns()
{
    static const std::vector<Column> columns{
        {QStringLiteral("command3"), QString(), 240, kButtonSize, kLeft, -1},
        {QStringLiteral("description"), QStringLiteral("商品编号"), 600, 1215, kLeft, 11},
        {QStringLiteral("product"), QStringLiteral("商品名称"), 1800, 1695, kLeft, 12},
        {QStringLiteral("dw"), QStringLiteral("单位"), 3480, 615, kLeft, 33},
        {QStringLiteral("Price"), QStringLiteral("单 价"), 4100, 840, kRight, 10},
        {QStringLiteral("num"), QStringLiteral("数 量"), 4920, 735, kRight, 9},
        {QStringLiteral("zk"), QStringLiteral("折 扣"), 5640, 540, kCentre, 8},
        {QStringLiteral("TotalSM"), QStringLiteral("小 计"), 6170, 855, kRight, 7}};
    return columns;
}

// The quotation table has no dw column, so a quotation window never gets a unit box, even with the
// variant's unit set.
const std::vector<Column>& quotationColumns()
{
    static const std::vector<Column> columns{
        {QStringLiteral("command3"), QString(), 120, kButtonSize, kLeft, -1},
        {QStringLiteral("product"), QStringLiteral("产品名称"), 360, 1935, kLeft, 1},
        {QStringLiteral("description"), QStringLiteral("规格型号"), 2340, 1455, kLeft, 2},
        {QStringLiteral("Price"), QStringLiteral("单 价"), 3840, 840, kRight, 3},
        {QStringLiteral("num"), QStringLiteral("数 量"), 4725, 735, kRight, 4},
        {QStringLiteral("zk"), QStringLiteral("折 扣"), 5505, 540, kCentre, 5},
        {QStringLiteral("TotalSM"), QStringLiteral("小 计"), 6090, 960, kRight, 6}};
    return columns;
}

// Loaded is also the order that any other value falls back to.
QStringList orderOf(RowOrder order)
{
    switch (order) {
    case RowOrder::Typed:
        return {QStringLiteral("command3"), QStringLiteral("product"), QStringLiteral("description"), QStringLiteral("Price"),
                QStringLiteral("num"), QStringLiteral("TotalSM"), QStringLiteral("zk"), QStringLiteral("dw")};
    case RowOrder::Picked:
        return {QStringLiteral("command3"), QStringLiteral("product"), QStringLiteral("description"), QStringLiteral("Price"),
                QStringLiteral("num"), QStringLiteral("dw"), QStringLiteral("zk"), QStringLiteral("TotalSM")};
    case RowOrder::Loaded:
        break;
    }
    return {QStringLiteral("command3"), QStringLiteral("product"), QStringLiteral("description"), QStringLiteral("dw"),
            QStringLiteral("Price"), QStringLiteral("num"), QStringLiteral("zk"), QStringLiteral("TotalSM")};
}

} // namespace

// ---- numbers of the rows

bool isNumber(const QString& text)
{
    // Both helpers rest on numbertext::parse, which yields no value for text that is no number.
    return db::numbertext::parse(text).has_value();
}

double numberOf(const QString& text)
{
    return db::numbertext::parse(text).value_or(0);
}

// For example, price 12.5, quantity 4 and discount 90 give 12.5*4*90/100 = 45. A null discount
// pointer (no zk column) gives 50. A discount text that is no number gives no value, even when
// price and quantity parse.
std::optional<double> lineValue(const QString& price, const QString& quantity, const QString* discount)
{
    const auto p = db::numbertext::parse(price);
    const auto q = db::numbertext::parse(quantity);
    if (!p || !q) return std::nullopt;
    double value = *p * *q;
    if (discount) {
        const auto d = db::numbertext::parse(*discount);
        if (!d) return std::nullopt;
        value = value * *d / 100;
    }
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

QString moneyText(double value)
{
    double rounded = db::roundHalfEven(value, 2);
    if (rounded == 0) rounded = 0;   // no "-0"
    return db::numbertext::format(rounded);
}

// ---- the rows

LineRows::LineRows(ui::Form* window, const Variant& variant, ui::TextBox* totalMx, ui::TextBox* receivemoney)
    : QObject(window), window_(window), variant_(variant), totalMx_(totalMx),
      receivemoney_(variant.copyTotalToReceived ? receivemoney : nullptr)
{
    // receivemoney_ stays null unless the variant copies the total, so ChanceTotalMx writes the
    // received box only in that case.
    setObjectName(QStringLiteral("lineRows"));
    buildRowZero();
    // The Price, num and zk boxes get a change handler that recomputes the figures. zk is checked
    // because it exists only with the discount column.
    auto recompute = [this](ui::TextBox* box, int) { box->onChange = [this] { ChanceTotalMx(); }; };
    Price.setWiring(recompute);
    num.setWiring(recompute);
    if (zk) zk->setWiring(recompute);
    // Each picker button opens the product picker for the row it was wired with.
    command3.setWiring([this](ui::PictureButton* button, int row) {
        button->onClick = [this, row] { productpick::openPicker(window_, row); };
    });
}

const std::vector<LineRows::Column>& LineRows::columns() const
{
    // Quotation is also the fallback for any other layout.
    switch (variant_.layout) {
    case Layout::SalesAdd: return salesAddColumns();
    case Layout::SalesDetail: return salesDetailColumns();
    case Layout::Quotation: break;
    }
    return quotationColumns();
}

void LineRows::buildRowZero()
{
    // The editor's frame is 7095 twips wide; the other layouts use 7215.
    const bool detail = variant_.layout == Layout::SalesDetail;
    frame_ = new ui::Frame(window_);
    frame_->setObjectName(QStringLiteral("Frame1"));
    frame_->setTitle(variant_.frameCaption);
    ui::placeTwips(frame_, 120, variant_.frameTop, detail ? 7095 : 7215, variant_.frameHeight);
    frame_->show();
    // The rows scroll below the fixed headings, so every row can be reached
    // however many there are.
    pane_ = new ui::ScrollPane(frame_, kFirstRowTop, kRowsBottomMargin);
    pane_->setStep(ui::twipsToPixels(kRowHeight));
    QWidget* rowArea = pane_->content();

    // dw and zk are skipped when the variant leaves them out. Their arrays then stay null, and
    // every user of them checks for that.
    for (const Column& column : columns()) {
        if (column.name == QLatin1String("dw") && !variant_.unit) continue;
        if (column.name == QLatin1String("zk") && !variant_.discount) continue;
        if (column.name == QLatin1String("command3")) {
            auto* button = new ui::PictureButton(rowArea);
            ui::placeTwips(button, column.left, kFirstRowTop, kButtonSize, kButtonSize);
            button->setPicture(ui::programPath(QStringLiteral("bmp/search.bmp")));
            button->setToolTip(QStringLiteral("点击选择商品"));
            button->setCursor(Qt::PointingHandCursor);
            button->show();
            command3.adopt(button, column.name);
            continue;
        }
        // A non-empty caption in the variant replaces the layout's heading for the number and name
        // columns.
        QString caption = column.caption;
        if (column.name == QLatin1String("description") && !variant_.numberCaption.isEmpty()) caption = variant_.numberCaption;
        if (column.name == QLatin1String("product") && !variant_.nameCaption.isEmpty()) caption = variant_.nameCaption;
        // Headings belong to the frame, not to the row area, so they do not scroll with the rows.
        auto* heading = new ui::Label(frame_);
        heading->setObjectName(QStringLiteral("caption_") + column.name);
        heading->setCaption(caption);
        heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        ui::placeTwips(heading, column.left, kCaptionTop, column.width, 240);
        heading->show();

        auto* box = new ui::TextBox(rowArea);
        ui::placeTwips(box, column.left, kFirstRowTop, column.width, kRowHeight);
        box->setAlignment(column.alignment);
        box->show();
        if (column.name == QLatin1String("description")) {
            description.adopt(box, column.name);
            ui::keepTextWhole(box);
        } else if (column.name == QLatin1String("product")) {
            product.adopt(box, column.name);
            // A product's name and number show whole in the row.
            ui::keepTextWhole(box);
            box->setReadOnly(variant_.namesReadOnly);
        } else if (column.name == QLatin1String("dw")) {
            // The dw and zk arrays are created here, on their first box, which is why they are
            // held by pointer. Any column not named above is taken as TotalSM.
            dw = std::make_unique<ui::ControlArray<ui::TextBox>>(box, column.name);
        } else if (column.name == QLatin1String("Price")) Price.adopt(box, column.name);
        else if (column.name == QLatin1String("num")) num.adopt(box, column.name);
        else if (column.name == QLatin1String("zk")) zk = std::make_unique<ui::ControlArray<ui::TextBox>>(box, column.name);
        else TotalSM.adopt(box, column.name);
    }

    // The scroll range is set once row 0 is complete.
    pane_->fitContent();

    // SelIndex is a hidden box of the window itself, handed to the picker through selIndexBox().
    selIndex_ = new ui::TextBox(window_);
    selIndex_->setObjectName(QStringLiteral("SelIndex"));
    selIndex_->setText(variant_.selIndexText);
    selIndex_->hide();
}

void LineRows::addTabStops(std::map<int, QWidget*>& stops) const
{
    // Only row 0's boxes take part. A column the window lacks (dw, zk) or one without a tab stop
    // is skipped.
    for (const Column& column : columns())
        if (column.tabStop >= 0)
            if (ui::TextBox* each = box(column.name, 0)) stops[column.tabStop] = each;
}

ui::ControlArrayBase* LineRows::array(const QString& column) const
{
    // const_cast lets the const users (box, text) and the non-const ones (loadElement) share one
    // lookup.
    auto* self = const_cast<LineRows*>(this);
    if (column == QLatin1String("command3")) return &self->command3;
    if (column == QLatin1String("description")) return &self->description;
    if (column == QLatin1String("product")) return &self->product;
    if (column == QLatin1String("Price")) return &self->Price;
    if (column == QLatin1String("num")) return &self->num;
    if (column == QLatin1String("TotalSM")) return &self->TotalSM;
    if (column == QLatin1String("dw")) return self->dw.get();
    if (column == QLatin1String("zk")) return self->zk.get();
    return nullptr;
}

ui::TextBox* LineRows::box(const QString& column, int row) const
{
    // command3 holds picture buttons, so the cast below would be wrong for it. It never yields a
    // box.
    if (column == QLatin1String("command3")) return nullptr;
    auto* boxes = static_cast<ui::ControlArray<ui::TextBox>*>(array(column));
    return boxes ? boxes->element(row) : nullptr;
}

QString LineRows::text(const char* column, int row) const
{
    const ui::TextBox* each = box(QString::fromLatin1(column), row);
    return each ? each->text() : QString();
}

void LineRows::loadElement(const QString& column, int row)
{
    ui::ControlArrayBase* base = array(column);
    // Row 0 is built by buildRowZero and never loaded here, and an existing element is left as it
    // is.
    if (!base || row < 1 || base->exists(row)) return;
    if (column == QLatin1String("command3")) {
        ui::PictureButton* above = command3.element(row - 1);
        // A new element sits one row height below the element of the row above. Without that
        // element nothing is made, so the rows grow at most one past the last.
        if (above) command3.load(row, ui::topTwips(above) + kRowHeight);
        return;
    }
    auto* boxes = static_cast<ui::ControlArray<ui::TextBox>*>(base);
    ui::TextBox* above = boxes->element(row - 1);
    if (above) boxes->load(row, ui::topTwips(above) + kRowHeight);
}

bool LineRows::loadRow(int row, RowOrder order)
{
    // Rows beyond the control arrays' highest index are refused.
    if (row < 1 || row > ui::kMaxControlIndex) return false;
    // Whether the row is new is read from num before any element is made.
    const bool isNew = !rowExists(row);
    for (const QString& column : orderOf(order)) loadElement(column, row);
    return isNew;
}

void LineRows::addRow(int row, RowOrder order)
{
    // A row that already exists is neither refitted nor scrolled to.
    if (!loadRow(row, order)) return;
    pane_->fitContent();
    pane_->ensureVisible(num.element(row));
}

void LineRows::showLines(const std::vector<LineTexts>& lines)
{
    // At most kMaxControlIndex lines are shown; any further lines are dropped.
    const int count = static_cast<int>(std::min<std::size_t>(lines.size(), ui::kMaxControlIndex));
    fillAtOnce([&] {
        for (int row = 0; row < count; ++row) {
            loadRow(row, RowOrder::Loaded);
            for (const auto& [column, text] : lines[static_cast<std::size_t>(row)])
                if (ui::TextBox* each = box(QString::fromLatin1(column), row)) each->setText(text);
        }
        // One empty row follows the lines: with 3 lines it is row 3, and with 0 or 1 line it is
        // row 1. loadRow(0) inside the loop does nothing, since row 0 always exists.
        loadRow(std::max(count, 1), RowOrder::Loaded);
    });
    // The scroll range takes in every row at once; the view stays at the top.
    pane_->fitContent();
}

void LineRows::fillAtOnce(const std::function<void()>& fill)
{
    // A nested fill runs inside the outer one, and only the outer one's end recomputes.
    if (filling_) {
        fill();
        return;
    }
    // The guard's destructor clears filling_ even when fill throws.
    struct Filling {
        bool& flag;
        explicit Filling(bool& on) : flag(on) { flag = true; }
        ~Filling() { flag = false; }
    };
    {
        const Filling during(filling_);
        fill();
    }
    // std::exchange clears the note and recomputes only when some box asked for the figures during
    // the fill.
    if (std::exchange(figuresDue_, false)) ChanceTotalMx();
}

QWidget* LineRows::rowArea() const
{
    return pane_->content();
}

void LineRows::AddLineRow()
{
    // selflag is the row whose quantity changed last, so the new row goes right below it. addRow
    // leaves an existing row alone.
    if (variant_.addsRows) addRow(selflag + 1, RowOrder::Typed);
    // The product-number list of the window hides with every row step.
    if (variant_.addsRows) hideLookupList();
}

void LineRows::addPickedLine(int line)
{
    addRow(line, RowOrder::Picked);
    hideLookupList();
}

void LineRows::hideLookupList()
{
    if (auto* list = window_->findChild<ui::ListBox*>(QStringLiteral("List1"))) list->hide();
}

std::vector<int> LineRows::lines() const
{
    std::vector<int> rows;
    // The walk stops at the first row without a num box. The result comes out ascending, which
    // ChanceTotalMx's binary search needs.
    for (int row = 0; row <= ui::kMaxControlIndex && num.element(row); ++row)
        if (filled(row) && !takenOff(row)) rows.push_back(row);
    // An order or quotation without any line still has row 0, empty.
    if (rows.empty() && !takenOff(0)) rows.push_back(0);
    return rows;
}

bool LineRows::takenOff(int row) const
{
    // Where the operator types the names, no row is ever taken off.
    if (!variant_.namesReadOnly) return false;
    const ui::TextBox* name = product.element(row);
    const ui::TextBox* quantity = num.element(row);
    // Blanks alone count as empty in both boxes.
    return name && quantity && !name->text().trimmed().isEmpty() && quantity->text().trimmed().isEmpty();
}

void LineRows::showTakenOff(int row, bool off)
{
    // num and TotalSM are not struck through, so the quantity box stays plain for typing the line
    // back in.
    for (const char* column : {"product", "description", "dw", "Price", "zk"})
        if (ui::TextBox* each = box(QString::fromLatin1(column), row)) each->setStrikeOut(off);
}

bool LineRows::filled(int row) const
{
    // dw, zk and TotalSM do not make a row filled: a unit or discount alone is no line.
    return std::any_of(std::begin(kTypedColumns), std::end(kTypedColumns), [&](const char* column) {
        const ui::TextBox* typed = box(QString::fromLatin1(column), row);
        return typed && !typed->text().trimmed().isEmpty();
    });
}

void LineRows::ChanceTotalMx()
{
    // During a fill, only the note is taken.
    if (filling_) {
        figuresDue_ = true;
        return;
    }
    double sum = 0;
    const std::vector<int> counted = lines();
    // A row that is no line (emptied, taken off, never filled) shows no line total.
    for (int row = 0; row <= ui::kMaxControlIndex && num.element(row); ++row) {
        ui::TextBox* total = TotalSM.element(row);
        if (total && !total->text().isEmpty() && !std::binary_search(counted.begin(), counted.end(), row))
            total->setText(QString());
    }
    for (int row : counted) {
        ui::TextBox* total = TotalSM.element(row);
        const ui::TextBox* price = Price.element(row);
        const ui::TextBox* quantity = num.element(row);
        // A row that lacks any of these boxes is skipped.
        if (!total || !price || !quantity) continue;
        QString discount;
        if (zk && zk->element(row)) discount = zk->element(row)->text();
        const std::optional<double> value =
            lineValue(price->text(), quantity->text(), zk ? &discount : nullptr);
        // A line with no value, or one whose addition would not be finite, shows Err and adds
        // nothing. The order total then still covers the other lines.
        if (value && std::isfinite(sum + *value)) {
            total->setText(moneyText(*value));
            sum += *value;
        } else {
            total->setText(QStringLiteral("Err"));
        }
    }
    // The total is written even when every line shows Err, and the received box copies the shown
    // text rather than the raw sum.
    if (totalMx_) totalMx_->setText(moneyText(sum));
    if (receivemoney_ && totalMx_) receivemoney_->setText(totalMx_->text());
    // Every row's strike-through is refreshed, so a line brought back loses it.
    if (variant_.namesReadOnly)
        for (int row = 0; row <= ui::kMaxControlIndex && num.element(row); ++row) showTakenOff(row, takenOff(row));
}

} // namespace linerows
