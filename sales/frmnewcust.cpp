/*
 * Builds and runs the window that records a phone caller as a new customer and takes their
 * delivery order in one step. The constructor lays out the header boxes in twips, creates the line
 * rows whose totals feed totalMx, adds the product look-up over those rows, and ties the boxes to
 * sales, company and KH_LXR columns for the save button. Form_Load fills the customer-type list,
 * the caller's number, the sale date and a time-based order number. command1_Click validates the
 * boxes, snapshots them with order() and hands that to quickorder::save, then prints the slip,
 * unloads the window and refreshes the main list.
 */
#include "sales/frmnewcust.h"

#include "common/callmonitor.h"
#include "common/datecheck.h"
#include "common/displaywidth.h"
#include "common/mainlists.h"
#include "common/recordscope.h"
#include "common/referencelist.h"
#include "common/savepath.h"
#include "common/skin.h"
#include "platform/db/locale.h"
#include "platform/ui/boxtext.h"
#include "platform/ui/desktop.h"
#include "platform/ui/fittext.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/windows.h"
#include "sales/quickslip.h"

namespace sales {

namespace {

const char* const kNoNameText = "客户名称不能为空";
const char* const kNoContactText = "联系人不能为空";
const char* const kSavedText = "订单录入操作成功！";
const char* const kNotSavedText = "订单未能保存：";
const char* const kNoNoticeText = "订单已保存，但短信通知未能加入发送队列：";
// Appended to the remarks box by invoicetype_Click each time the invoice box is ticked.
const char* const kInvoiceWords = "要求提供发票";

// Captions for the line rows' number and product columns; the other fields keep the Variant's
// defaults.
linerows::Variant rowsVariant()
{
    linerows::Variant variant;
    variant.numberCaption = QStringLiteral("编号");
    variant.nameCaption = QStringLiteral("商品");
    return variant;
}

// "SH", the year's last two digits, then month, day, hour, minute and second
// without leading zeros.
QString quickOrderNumber(const QDateTime& now)
{
    // Each field is unpadded, so 9 hours 7 minutes 2 seconds gives "972" where "hhmmss" would give
    // "090702"; the number's length varies with the time.
    return QStringLiteral("SH") + now.toString(QStringLiteral("yyMdHms"));
}

} // namespace

// Sizes and positions are in twips. rows_ must exist before lookup_, because the look-up is built
// over it.
FrmNewCust::FrmNewCust() : ui::Form(QStringLiteral("frmNewCust"))
{
    setCaption(QStringLiteral("创建新客户并立即配送"));
    setSizeTwips(7335, 7680);

    addLabel(QStringLiteral("Label1"), QStringLiteral("销售日期"), 120, 390, 840, 255);
    addTextBox(QStringLiteral("salesdate"), 960, 360, 1695, 285);
    addLabel(QStringLiteral("Label2"), QStringLiteral("流水号"), 2760, 390, 720, 255);
    addTextBox(QStringLiteral("orderno"), 3480, 360, 1455, 285);
    addCheckBox(QStringLiteral("GK"), QStringLiteral("公开"), 5040, 360, 855, 285);

    addLabel(QStringLiteral("Label3"), QStringLiteral("客户名称"), 120, 750, 840, 255);
    addTextBox(QStringLiteral("companyname"), 960, 720, 1695, 285);
    addLabel(QStringLiteral("Label4"), QStringLiteral("主联系人"), 2760, 750, 720, 255);
    addTextBox(QStringLiteral("LXR"), 3480, 720, 1455, 285);
    addLabel(QStringLiteral("Label5"), QStringLiteral("电 话"), 5040, 750, 480, 255);
    addTextBox(QStringLiteral("tel"), 5520, 720, 1455, 285);

    addLabel(QStringLiteral("Label6"), QStringLiteral("客户地址"), 120, 1110, 840, 255);
    addTextBox(QStringLiteral("company_address"), 960, 1080, 3975, 285);
    addLabel(QStringLiteral("Label7"), QStringLiteral("客户分类"), 5040, 1110, 840, 255);
    addComboBox(QStringLiteral("Custtype"), ui::ComboBox::PickOnly, 5880, 1080, 1095, 300);

    addLabel(QStringLiteral("Label8"), QStringLiteral("订单金额"), 120, 1470, 840, 255);
    // Handed to LineRows below, so the sum of the line totals shows here and the save reads it as
    // the order total.
    ui::TextBox* total = addTextBox(QStringLiteral("totalMx"), 960, 1440, 975, 285);
    addLabel(QStringLiteral("Label9"), QStringLiteral("收款金额"), 2280, 1470, 840, 255);
    addTextBox(QStringLiteral("receivemoney"), 3120, 1440, 975, 285);
    addLabel(QStringLiteral("Label10"), QStringLiteral("元"), 4140, 1470, 240, 255);
    ui::CheckBox* invoice = addCheckBox(QStringLiteral("invoicetype"), QStringLiteral("提供发票"), 5040, 1440, 1215, 285);

    addLabel(QStringLiteral("Label11"), QStringLiteral("备    注"), 120, 1830, 840, 255);
    addTextArea(QStringLiteral("descript"), 960, 1800, 4575, 375);
    addLabel(QStringLiteral("Label12"), QStringLiteral("折扣"), 5880, 1830, 480, 255);
    // Starts at 100, and Enter in this box copies its value into every line's zk box.
    ui::TextBox* discount = addTextBox(QStringLiteral("Allzk"), 6360, 1800, 375, 285);
    discount->setText(QStringLiteral("100"));
    ui::fitText(discount);

    // The rows get the totalMx box so that their totals land in it; their frame is placed below
    // the header.
    rows_ = new linerows::LineRows(this, rowsVariant(), total);
    ui::placeTwips(rows_->frame(), 0, 2280, 7215, 4935);
    lookup_ = std::make_unique<ProductLookup>(rows_);
    // Zero-sized and hidden; command1_Click writes the stored customer's id here after a
    // successful save.
    addTextBox(QStringLiteral("KH_ID"), 0, 0, 0, 0)->hide();

    // Starts ticked, so the delivery slip prints unless the operator unticks it.
    addCheckBox(QStringLiteral("ckflag"), QStringLiteral("打印配送小票"), 240, 7320, 1695, 285)->setValue(1);
    auto* save = addPictureButton(QStringLiteral("command1"), ui::programPath(QStringLiteral("bmp/save.bmp")),
                                  4800, 7320, 735, 330);
    auto* close = addPictureButton(QStringLiteral("command2"), ui::programPath(QStringLiteral("bmp/close.bmp")),
                                   6000, 7320, 735, 330);

    // The handlers capture this, so they are valid only while the form lives; unload in
    // command1_Click and command2_Click ends its use.
    save->onClick = [this] { command1_Click(); };
    close->onClick = [this] { command2_Click(); };
    discount->onKeyPress = [this](int& keyAscii) { Allzk_KeyPress(keyAscii); };
    invoice->onClick = [this] { invoicetype_Click(); };
    // The new customer's boxes go into its contact as well: each is held to both columns.
    savepath::declare(this, QStringLiteral("command1"), QStringLiteral("sales"),
                      {{"orderno", "流水号", "orderno"}, {"receivemoney", "收款金额", "receivemoney"}});
    savepath::declare(this, QStringLiteral("command1"), QStringLiteral("company"),
                      {{"companyname", "客户名称", "company_name"},
                       {"LXR", "联系人", "company_connect"},
                       {"tel", "电话", "company_tel"},
                       {"company_address", "客户地址", "company_address"}});
    savepath::declare(this, QStringLiteral("command1"), QStringLiteral("KH_LXR"),
                      {{"LXR", "联系人", "Connect_name"}, {"tel", "电话", "tel"}, {"company_address", "客户地址", "address"}});
    // Names, numbers and the address show whole in their design widths.
    for (const char* name : {"companyname", "LXR", "tel", "company_address"})
        ui::keepTextWhole(control<ui::TextBox>(QString::fromLatin1(name)));
}

// Form_Load runs after the constructor, so every box it fills already exists.
void FrmNewCust::Form_Load()
{
    // Fills the pick-only Custtype combo from the client_type table's client_type column.
    referencelist::offer(control<ui::ComboBox>(QStringLiteral("Custtype")), QStringLiteral("select * from client_type"),
                         QStringLiteral("client_type"));
    // When no GtMain call monitor is loaded, the number is empty and takeCaller blanks the four
    // caller boxes.
    const auto* monitor = ui::Windows::loaded<CallMonitor>(QStringLiteral("GtMain"));
    takeCaller({monitor ? monitor->PhoneID() : QString(), QString()});
    // A single timestamp feeds both the sale date and the order number, so they agree to the
    // second.
    const QDateTime now = db::locale::now();
    setBoxText(QStringLiteral("salesdate"), db::locale::generalDate(now));
    setBoxText(QStringLiteral("orderno"), quickOrderNumber(now));
    // Date and number show whole in their design widths.
    for (const char* name : {"salesdate", "orderno"}) ui::fitText(control<ui::TextBox>(QString::fromLatin1(name)));
}

// The number stands in for the name, the contact and the address until the
// operator types them.
void FrmNewCust::takeCaller(const callerhandover::Caller& caller)
{
    // Overwrites whatever the four boxes held, including text the operator typed.
    for (const char* box : {"companyname", "tel", "LXR", "company_address"})
        setBoxText(QString::fromLatin1(box), caller.number);
}

void FrmNewCust::Form_Paint()
{
    skin::paint(this);
}

// Lets code that holds the form ask the rows to recompute the order total.
void FrmNewCust::ChanceTotalMx()
{
    rows_->ChanceTotalMx();
}

int FrmNewCust::CheckStringLength(const QString& txt) const
{
    // The global qualifier is required because the member has the same name; without it the call
    // would recurse into itself.
    return ::CheckStringLength(txt);
}

// Stores customer, contact, order, lines and the notice together, then prints
// the slip; a save that cannot be stored leaves nothing and keeps the window.
// An order stored without its notice says why.
void FrmNewCust::command1_Click()
{
    // trimBlanks makes a name of only spaces count as empty; the check runs before anything is
    // read or stored.
    if (db::trimBlanks(boxText(QStringLiteral("companyname"))).isEmpty()) {
        ui::msgBox(QString::fromUtf8(kNoNameText));
        return;
    }
    if (db::trimBlanks(boxText(QStringLiteral("LXR"))).isEmpty()) {
        ui::msgBox(QString::fromUtf8(kNoContactText));
        return;
    }
    // A single snapshot, so the date check, the column check and the save all see the same values.
    const quickorder::Order order = this->order();
    // Nothing is written without a sale date or while a box holds what its column cannot take.
    if (const QString badDate = datecheck::requiredRefusal(QStringLiteral("销售日期"), order.date); !badDate.isEmpty()) {
        ui::msgBox(badDate);
        return;
    }
    // Checks the total and the line boxes against their columns; a false result stops here, with
    // nothing stored.
    if (!savepath::check(this, quickorder::totalAndLineBoxes(order))) return;
    const std::optional<quickorder::Saved> saved = quickorder::save(order, QString::fromUtf8(kNotSavedText));
    if (!saved) return;
    // The id of the customer that save created, recorded before the window unloads.
    setBoxText(QStringLiteral("KH_ID"), QString::number(saved->customer.id));
    // The slip is composed now, so its time is the save time rather than the time the operator
    // dismisses the message box.
    const QString slip = quickslip::compose(saved->customer, order, db::locale::now());
    ui::msgBox(QString::fromUtf8(kSavedText));
    // Printing depends only on ckflag being 1; the order is already stored either way.
    if (control<ui::CheckBox>(QStringLiteral("ckflag"))->value() == 1) quickslip::print(slip, order, caption());
    // A non-empty noNotice means the order was stored but its notice was not queued; the text says
    // why.
    if (!saved->noNotice.isEmpty()) ui::msgBox(QString::fromUtf8(kNoNoticeText) + saved->noNotice);
    ui::Windows::unload(this);
    // Refreshes the main list only if frmMain is loaded, using the customer selection and its
    // record-scope clause.
    if (auto* lists = ui::Windows::loaded<MainLists>(QStringLiteral("frmMain")))
        lists->DataGridFresh(recordscope::customerSelectList() + recordscope::customerClause());
}

// Closes the window without storing anything.
void FrmNewCust::command2_Click()
{
    ui::Windows::unload(this);
}

// Enter puts the whole-order discount into every line of the order, the
// lines below an emptied one included.
void FrmNewCust::Allzk_KeyPress(int& keyAscii)
{
    // Acts only on key code 13 (Enter); other keys pass through unchanged because keyAscii is
    // never modified.
    if (keyAscii != 13) return;
    const QString discount = boxText(QStringLiteral("Allzk"));
    // Runs inside fillAtOnce, which receives all the line updates together; each line's zk box
    // gets the same text, empty included.
    rows_->fillAtOnce([&] {
        for (int row : rows_->lines())
            if (ui::TextBox* box = rows_->box(QStringLiteral("zk"), row)) box->setText(discount);
    });
}

void FrmNewCust::invoicetype_Click()
{
    // Acts only when the box becomes ticked. Unticking leaves the remarks as they are, and ticking
    // again appends the words a second time.
    if (control<ui::CheckBox>(QStringLiteral("invoicetype"))->value() != 1) return;
    setBoxText(QStringLiteral("descript"), boxText(QStringLiteral("descript")) + QString::fromUtf8(kInvoiceWords));
}

QString FrmNewCust::boxText(const QString& name) const
{
    return ui::boxText(this, name);
}

void FrmNewCust::setBoxText(const QString& name, const QString& text)
{
    ui::setBoxText(this, name, text);
}

// Reads every value as box text. Parsing and the column checks happen later, in quickorder and
// savepath.
quickorder::Order FrmNewCust::order() const
{
    quickorder::Order order;
    order.name = boxText(QStringLiteral("companyname"));
    order.contact = boxText(QStringLiteral("LXR"));
    order.tel = boxText(QStringLiteral("tel"));
    order.address = boxText(QStringLiteral("company_address"));
    // The customer group is the combo's text, not an id.
    order.group = control<ui::ComboBox>(QStringLiteral("Custtype"))->text();
    order.remarks = boxText(QStringLiteral("descript"));
    order.date = boxText(QStringLiteral("salesdate"));
    order.orderNo = boxText(QStringLiteral("orderno"));
    order.total = boxText(QStringLiteral("totalMx"));
    order.received = boxText(QStringLiteral("receivemoney"));
    // Both flags are true only when the check box value is exactly 1.
    order.invoice = control<ui::CheckBox>(QStringLiteral("invoicetype"))->value() == 1;
    order.isPublic = control<ui::CheckBox>(QStringLiteral("GK"))->value() == 1;
    // One entry per row that LineRows::lines reports, each carrying its filled flag and its
    // on-screen row so a refusal can name it.
    for (int row : rows_->lines())
        order.lines.push_back({.product = rows_->text("product", row),
                               .price = rows_->text("Price", row),
                               .discount = rows_->text("zk", row),
                               .quantity = rows_->text("num", row),
                               .total = rows_->text("TotalSM", row),
                               .filled = rows_->filled(row),
                               .row = row});
    return order;
}

} // namespace sales
