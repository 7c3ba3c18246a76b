/*
 * Edits one stored sales order. The load reads the header into the kept row `order_`, fills the
 * customer boxes from its company row and the line rows from SalesMX, and registers how the header
 * is written back from the boxes. The save checks the operator's right and the boxes. Then, in one
 * change of the kept row and inside ordershare::rebook, it deletes the stored lines, writes the
 * header, inserts the edited lines and copies header fields into them. The kept row's outcome
 * picks the message: saved, stale, gone or failed.
 */
#include "sales/salesdetail.h"

#include "common/database.h"
#include "common/linekey.h"
#include "common/mymode.h"
#include "common/ordershare.h"
#include "common/savepath.h"
#include "common/sqltext.h"
#include "platform/ui/desktop.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/windows.h"
#include "sales/ordercounter.h"

namespace sales {

namespace {

const char* const kRefusedText = "您无权修改定购资料";
const char* const kRefusedTitle = "修改资料";
const char* const kNoCustomerText = "客户名称不能为空";
const char* const kGoneText = "记录不存在，可能已经被删除";
const char* const kSavedText = "订单修改操作成功！";
const char* const kNotSavedText = "订单修改失败，订单、库存和客户余额都没有改变";
const char* const kStaleText = "订单未能保存：该订单已在别处被修改或删除，请关闭后重新打开再修改";

// The editor shows only the stored lines: it adds no rows, and their product names cannot be typed
// over.
linerows::Variant rowsVariant()
{
    linerows::Variant variant;
    variant.layout = linerows::Layout::SalesDetail;
    variant.addsRows = false;
    variant.namesReadOnly = true;
    return variant;
}

// The order's lines in stored order.
QString linesSelect(const QString& lineKey)
{
    return QStringLiteral("select * from SalesMX") + linekey::whereKey(lineKey) + QStringLiteral(" order by id");
}

} // namespace

// "Command4" names the picker button that OrderWindow creates; its click is wired below to open
// the customer picker.
SalesDetail::SalesDetail() : OrderWindow(QStringLiteral("SalesDetail"), rowsVariant(), QStringLiteral("Command4"))
{
    setCaption(QStringLiteral("修改销售记录"));
    setSizeTwips(7470, 7845);
    keepOutOfTaskBar();
    centreOnScreen();
    addSaveAndClose(QStringLiteral("bmp/modify.bmp"), QStringLiteral("修改"))->onClick = [this] { command1_Click(); };
    control<ui::PictureButton>(QStringLiteral("Command4"))->onClick = [this] { Command4_Click(); };
    // Only a layout with a discount column has `zk`; each of its boxes recomputes the total when
    // it changes, with the row captured per box.
    if (rows()->zk)
        rows()->zk->setWiring([this](ui::TextBox* box, int row) { box->onChange = [this, row] { zk_Change(row); }; });
}

// An order that cannot be read whole (the operator was told why) cannot be
// saved: the save would store the lines not shown as removed.
void SalesDetail::Form_Load()
{
    std::vector<linerows::LineRows::LineTexts> lines;
    // Each step runs only if the one before succeeded. A header id with no row counts as read and
    // shows nothing. Otherwise the header is shown, the compared line select is kept with the row
    // so a save after another editor's change is refused, and then the lines are read.
    const bool read = order_.load(QStringLiteral("sales"), Mymode::CurrentRecordId)
                      && (!order_.holds()
                          || (showOrder(order_.row())
                              && order_.keepAlso(linekey::comparedLinesSelect(QStringLiteral("SalesMX"), lineKey_))
                              && readLines(lines)));
    // The stored total shows until the first change in a row.
    const QString storedTotal = boxText(QStringLiteral("totalMx"));
    // Showing the lines recomputes the total box, so the stored total is put back right after.
    rows()->showLines(lines);
    setBoxText(QStringLiteral("totalMx"), storedTotal);
    if (!read) control<ui::PictureButton>(QStringLiteral("command1"))->setEnabled(false);
    // Registered for the kept row's save: the header columns are written from the order as the
    // boxes hold it at save time.
    order_.shows([this](db::Recordset& header) { orderstore::writeHeader(header, order()); });
}

bool SalesDetail::showOrder(const db::Recordset& order)
{
    // Only the customer lookup can fail and decide the result. A companyid with no company row
    // leaves both customer boxes as they were. The header fields below come from the row already
    // read.
    const bool read = database::read([&] {
        auto customer = database::query(QStringLiteral("select id,company_address from company where id=")
                                        + QString::number(order.field(QStringLiteral("companyid")).toLong()));
        if (customer->eof()) return;
        setBoxText(QStringLiteral("CustName"), customer->field(QStringLiteral("company_address")).toText());
        setBoxText(QStringLiteral("KH_ID"), customer->field(QStringLiteral("id")).toText());
    });
    for (const char* column : {"orderno", "sales_connect", "salesdate", "receivemoney"})
        setBoxText(QString::fromLatin1(column), order.field(QString::fromLatin1(column)).toText());
    setBoxText(QStringLiteral("totalMx"), order.field(QStringLiteral("totlemoney")).toText());
    // The line key selects the lines read by readLines and deleted by rewrite; an order stored
    // without lines has it empty.
    lineKey_ = order.field(QStringLiteral("indexflag")).toText();
    setBoxText(QStringLiteral("HtContent"), order.field(QStringLiteral("description")).toText());
    // Only the stored text "1" checks a box; any other value, empty included, leaves it unchecked.
    check(QStringLiteral("invoicetype"))->setChecked(order.field(QStringLiteral("invoicetype")).toText() == QLatin1String("1"));
    check(QStringLiteral("GK"))->setChecked(order.field(QStringLiteral("sal_gk")).toText() == QLatin1String("1"));
    fitHeaderText();
    return read;
}

// Each stored line once, in stored order, under its stored name; number and
// unit come from the product of that name when there is one.
bool SalesDetail::readLines(std::vector<linerows::LineRows::LineTexts>& lines)
{
    return database::read([&] {
        auto stored = database::query(linesSelect(lineKey_));
        for (; !stored->eof(); stored->moveNext()) {
            const QString name = stored->field(QStringLiteral("productname")).toText();
            QString number, unit;
            // One product query per line. A name with no product row leaves number and unit empty;
            // the line is still shown.
            auto product = database::query(QStringLiteral("select Product_no,dw from product where product=")
                                           + sqltext::quoted(name));
            if (!product->eof()) {
                number = product->field(QStringLiteral("Product_no")).toText();
                unit = product->field(QStringLiteral("dw")).toText();
            }
            lines.push_back({{"product", name},
                             {"description", number},
                             {"dw", unit},
                             {"Price", stored->field(QStringLiteral("price")).toText()},
                             {"num", stored->field(QStringLiteral("num")).toText()},
                             {"zk", stored->field(QStringLiteral("zk")).toText()},
                             {"TotalSM", stored->field(QStringLiteral("unitprice")).toText()}});
        }
    });
}

// A slip whose layout, customer or seller cannot be read is not printed.
void SalesDetail::PrintDeliverySlip()
{
    // The layout is the print option kept with the order counter. With no option or no slip
    // record, nothing prints.
    const std::optional<QString> option = ordercounter::storedPrintOption();
    if (!option) return;
    std::optional<SlipRecord> slip = slipRecord(*option);
    if (!slip) return;
    // Only the quantity caption differs from a new order's slip.
    slip->quantityCaption = QStringLiteral("       质数量 ");
    sales::PrintDeliverySlip(*slip);
}

void SalesDetail::zk_Change(int)
{
    // The changed row does not matter: the whole total is recomputed from every row.
    rows()->ChanceTotalMx();
}

void SalesDetail::Command4_Click()
{
    openCustomerPicker();
}

void SalesDetail::command1_Click()
{
    if (saving_) return;
    // The right is checked before the save guard is set, so a refused operator sees only the error
    // box.
    if (!Mymode::hasRight(QStringLiteral("e_sals=1;"))) {
        ui::msgBox(QString::fromUtf8(kRefusedText), ui::Buttons::Ok, ui::Icon::Error, QString::fromUtf8(kRefusedTitle));
        return;
    }
    // Holds saving_ set for the rest of the click, so a second click during a save returns at
    // once.
    const SaveInProgress saving(saving_);
    const orderstore::Order order = this->order();
    if (refuses(order, QString::fromUtf8(kNoCustomerText)) || !store(order)) return;
    ui::msgBox(QString::fromUtf8(kSavedText));
    // The saved customer id is handed over as an int; trimmed text that is not a number gives 0.
    Mymode::handOverCustomer(order.customerId.trimmed().toInt());
    ui::Windows::unload(this);
}

bool SalesDetail::store(const orderstore::Order& order)
{
    // change fills `failure` when it reports Failed, and only that case reads it.
    std::optional<db::Error> failure;
    keptrow::Outcome outcome = keptrow::Outcome::Failed;
    // A Refusal or OutOfRange thrown inside rewrite leaves change and gets its own message instead
    // of the generic failure text.
    try {
        outcome = order_.change([&](db::Connection& connection, db::Recordset& header) { rewrite(connection, header, order); },
                                &failure);
    } catch (const orderstore::Refusal& refusal) {
        ui::msgBox(refusal.text);
        return false;
    } catch (const ordershare::OutOfRange&) {
        ui::msgBox(QString::fromUtf8(ordershare::kOutOfRangeText));
        return false;
    }
    switch (outcome) {
    case keptrow::Outcome::Saved: return true;
    case keptrow::Outcome::Stale: ui::msgBox(QString::fromUtf8(kStaleText)); break;
    case keptrow::Outcome::Gone: ui::msgBox(QString::fromUtf8(kGoneText)); break;
    case keptrow::Outcome::Failed: ui::msgBox(savepath::failureText(QString::fromUtf8(kNotSavedText), *failure)); break;
    }
    return false;
}

void SalesDetail::rewrite(db::Connection& connection, db::Recordset& header, const orderstore::Order& order)
{
    // The customer is checked again inside the transaction, so a customer deleted since the boxes
    // were filled refuses the save.
    if (!orderstore::customerExists(connection, order.customerId))
        throw orderstore::Refusal{QString::fromUtf8(kNoCustomerText)};
    // What the stored order holds goes back and the order as edited is
    // booked, for the same customer or another (ordershare). An order stored
    // without a line key had no lines: its own get a key of their own.
    const db::Variant id = header.field(QStringLiteral("id"));
    ordershare::rebook(connection, id.toLong(), [&] {
        // The old lines are deleted under the key as loaded, while the new ones go under
        // `lineKey`, which ownKey gives when the order had none. Header fields are copied into the
        // lines last, so the lines get the header as just written.
        const QString lineKey =
            linekey::ownKey(connection, QStringLiteral("sales"), QStringLiteral("SalesMX"), id, lineKey_);
        connection.execute(QStringLiteral("delete from SalesMX") + linekey::whereKey(lineKey_));
        order_.writeRow();
        orderstore::insertLines(connection, order, lineKey);
        linekey::copyHeaderIntoLines(connection, QStringLiteral("sales"), id, QStringLiteral("SalesMX"), lineKey);
    });
}

} // namespace sales
