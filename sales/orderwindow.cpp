/*
 * Builds the header, line rows and customer controls shared by the sales order windows, and reads
 * them back for a save. A derived window calls this constructor with its layout variant and picker
 * button name, adds its own save button through addSaveAndClose and wires that button itself. At
 * save time it takes order(), passes it to refuses(), and uses slipRecord() for the delivery slip;
 * saving_ and SaveInProgress guard against a second click while a save runs. The customer is
 * chosen through customerpick and shown through customercard, with its id kept in the hidden KH_ID
 * box.
 */
#include "sales/orderwindow.h"

#include "common/customercard.h"
#include "common/customerpick.h"
#include "common/datecheck.h"
#include "common/displaywidth.h"
#include "common/savepath.h"
#include "common/skin.h"
#include "platform/db/locale.h"
#include "platform/ui/boxtext.h"
#include "platform/ui/desktop.h"
#include "platform/ui/fittext.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/windows.h"

namespace sales {

// Sizes and positions are in twips; kind names the form.
OrderWindow::OrderWindow(const QString& kind, const linerows::Variant& variant, const QString& pickerButton)
    : ui::Form(kind)
{
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    addLabel(QStringLiteral("Label1"), QStringLiteral("销售日期"), 120, 390, 840, 255);
    addTextBox(QStringLiteral("salesdate"), 960, 360, 1935, 285);
    // The SalesAdd layout uses unspaced captions, and the other layouts use spaced ones.
    addLabel(QStringLiteral("Label2"), variant.layout == linerows::Layout::SalesAdd ? QStringLiteral("流水号") : QStringLiteral("流 水 号"),
             3120, 390, 840, 255);
    addTextBox(QStringLiteral("orderno"), 3960, 360, 1935, 285);

    addLabel(QStringLiteral("Label3"), QStringLiteral("客户地址"), 120, 750, 840, 255);
    ui::TextBox* customer = addTextBox(QStringLiteral("CustName"), 960, 720, 3255, 285);
    customer->setToolTip(QStringLiteral("双击弹出客户资料"));
    ui::keepTextWhole(customer);
    // Double-clicking opens the customer card for the typed name together with the hidden KH_ID.
    customer->onDblClick = [this] { CustName_DblClick(); };
    ui::PictureButton* picker = addPictureButton(pickerButton, ui::programPath(QStringLiteral("bmp/search.bmp")),
                                                 4260, 720, 330, 285);
    picker->setToolTip(QStringLiteral("选择客户"));
    picker->onClick = [this] { openCustomerPicker(); };
    // Zero-sized and hidden; it holds the customer id that order() and slipRecord() read.
    addTextBox(QStringLiteral("KH_ID"), 0, 0, 0, 0)->hide();
    addLabel(QStringLiteral("Label4"), variant.layout == linerows::Layout::SalesAdd ? QStringLiteral("联系人") : QStringLiteral("联 系 人"),
             4680, 750, 720, 255);
    ui::keepTextWhole(addTextBox(QStringLiteral("sales_connect"), 5400, 720, 1815, 285));

    addLabel(QStringLiteral("Label5"), QStringLiteral("订单金额"), 120, 1110, 840, 255);
    ui::TextBox* total = addTextBox(QStringLiteral("totalMx"), 960, 1080, 855, 285);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addLabel(QStringLiteral("Label6"), QStringLiteral("收款金额"), 1920, 1110, 840, 255);
    ui::TextBox* received = addTextBox(QStringLiteral("receivemoney"), 2760, 1080, 735, 285);
    received->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addLabel(QStringLiteral("Label7"), QStringLiteral("元"), 3540, 1110, 240, 255);
    addCheckBox(QStringLiteral("invoicetype"), QStringLiteral("提供发票"), 3960, 1080, 1215, 285);
    addCheckBox(QStringLiteral("GK"), QStringLiteral("公开"), 5400, 1080, 855, 285);

    addLabel(QStringLiteral("Label8"), variant.layout == linerows::Layout::SalesAdd ? QStringLiteral("备   注") : QStringLiteral("备 注"),
             120, 1470, 840, 255);
    addTextArea(QStringLiteral("HtContent"), 960, 1440, 6255, 420);

    // The rows get both the total and the received boxes, unlike FrmNewCust, which passes only the
    // total.
    rows_ = new linerows::LineRows(this, variant, total, received);
    lookup_ = std::make_unique<ProductLookup>(rows_);

    // The header goes by place; row 0 of the lines keeps its own order.
    std::map<int, QWidget*> stops;
    // std::map keeps its keys sorted, so the tab order follows ascending position, whatever order
    // the rows add them in.
    rows_->addTabStops(stops);
    std::vector<QWidget*> order;
    for (const auto& [position, control] : stops) order.push_back(control);
    ui::setTabOrder(order);
    // Declared under command1, the name addSaveAndClose later gives the save button.
    savepath::declare(this, QStringLiteral("command1"), QStringLiteral("sales"),
                      {{"orderno", "流水号", "orderno"},
                       {"sales_connect", "联系人", "sales_connect"},
                       {"totalMx", "订单金额", "totlemoney"},
                       {"receivemoney", "收款金额", "receivemoney"}});
}

// Only the close button is wired here; the caller attaches the save handler to the returned
// button.
ui::PictureButton* OrderWindow::addSaveAndClose(const QString& savePicture, const QString& saveTip)
{
    ui::PictureButton* save = addPictureButton(QStringLiteral("command1"), ui::programPath(savePicture), 5160, 6975, 735, 330);
    save->setToolTip(saveTip);
    ui::PictureButton* close = addPictureButton(QStringLiteral("command2"), ui::programPath(QStringLiteral("bmp/close.bmp")),
                                                6120, 6975, 735, 330);
    close->setToolTip(QStringLiteral("关闭"));
    close->onClick = [this] { command2_Click(); };
    return save;
}

void OrderWindow::Form_Paint()
{
    skin::paint(this);
}

void OrderWindow::command2_Click()
{
    ui::Windows::unload(this);
}

void OrderWindow::CustName_DblClick()
{
    // Both the name text and the KH_ID text are passed, so the card works from whichever one is
    // set.
    customercard::openFor(boxText(QStringLiteral("CustName")), boxText(QStringLiteral("KH_ID")));
}

void OrderWindow::openCustomerPicker()
{
    customerpick::open(this);
}

QString OrderWindow::boxText(const QString& name) const
{
    return ui::boxText(this, name);
}

void OrderWindow::setBoxText(const QString& name, const QString& text)
{
    ui::setBoxText(this, name, text);
}

void OrderWindow::fitHeaderText()
{
    ui::fitText(control<ui::TextBox>(QStringLiteral("salesdate")));
    ui::fitText(control<ui::TextBox>(QStringLiteral("orderno")));
}

ui::CheckBox* OrderWindow::check(const QString& name) const
{
    return control<ui::CheckBox>(name);
}

orderstore::Order OrderWindow::order() const
{
    orderstore::Order order;
    order.customerId = boxText(QStringLiteral("KH_ID"));
    order.orderNo = boxText(QStringLiteral("orderno"));
    order.contact = boxText(QStringLiteral("sales_connect"));
    order.date = boxText(QStringLiteral("salesdate"));
    order.total = boxText(QStringLiteral("totalMx"));
    order.received = boxText(QStringLiteral("receivemoney"));
    order.remarks = boxText(QStringLiteral("HtContent"));
    // Uses isChecked, whereas FrmNewCust compares value() with 1.
    order.invoice = check(QStringLiteral("invoicetype"))->isChecked();
    order.isPublic = check(QStringLiteral("GK"))->isChecked();
    for (int row : rows_->lines())
        order.lines.push_back({rows_->text("product", row), rows_->text("Price", row), rows_->text("zk", row),
                               rows_->text("num", row), rows_->text("TotalSM", row), rows_->filled(row), row});
    return order;
}

// The customer first, then the sale date the sales reports select orders by
// ("销售日期不能为空"), then every box and line by the column rule.
bool OrderWindow::refuses(const orderstore::Order& order, const QString& noCustomerText) const
{
    // Both refusals are computed, and a missing customer id overwrites a date refusal, so the
    // customer message is the one shown when both apply.
    QString refused = datecheck::requiredRefusal(QStringLiteral("销售日期"), order.date);
    if (order.customerId.trimmed().isEmpty()) refused = noCustomerText;
    if (!refused.isEmpty()) {
        ui::msgBox(refused);
        return true;
    }
    std::vector<columnrules::Box> lines;
    // Only the line boxes are checked here, with "产品名称" as the product caption.
    orderstore::addLineBoxes(lines, order.lines, QStringLiteral("产品名称"));
    return !savepath::check(this, lines);
}

std::optional<SlipRecord> OrderWindow::slipRecord(const QString& printOption) const
{
    SlipRecord slip;
    slip.orderNo = boxText(QStringLiteral("orderno"));
    // The items and amounts are filled before the print decision, so a record with no slip to
    // print still carries them.
    for (int row : rows()->lines())
        slip.items.push_back({rows()->text("product", row), rows()->text("description", row), rows()->text("num", row),
                              rows()->text("Price", row)});
    slip.total = boxText(QStringLiteral("totalMx"));
    slip.received = boxText(QStringLiteral("receivemoney"));
    slip.printOption = printOption;
    slip.printedAt = db::locale::now();
    // Without a slip to print, the customer and seller are not read at all.
    if (!printsSlip(printOption)) return slip;
    // A KH_ID that is not a number reads as 0 through toInt.
    if (!readCustomer(slip, boxText(QStringLiteral("KH_ID")).trimmed().toInt())) return std::nullopt;
    // Only the wide option needs the seller, and a failed read returns nothing.
    if (slip.printOption == QString::fromUtf8(kWideOption) && !readSeller(slip)) return std::nullopt;
    return slip;
}

int OrderWindow::CheckStringLength(const QString& text)
{
    // The global qualifier avoids calling this static member recursively.
    return ::CheckStringLength(text);
}

} // namespace sales
