#include "customers/frmcustdetail.h"

#include "common/customerhandover.h"
#include "common/database.h"
#include "common/gridbinding.h"
#include "common/keptsave.h"
#include "common/mymode.h"
#include "common/newrecordmenu.h"
#include "common/readfailure.h"
#include "common/relatedtabs.h"
#include "common/savepath.h"
#include "common/skin.h"
#include "platform/ui/boxtext.h"
#include "platform/ui/desktop.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/windows.h"

namespace customers {

namespace {

const char* const kRefusedText = "您无权修改客户资料";
const char* const kRefusedTitle = "保存客户资料";
const char* const kSavedText = "客户资料修改成功！";
const char* const kNoCustomerText = "找不到客户记录，可能已经被删除";
const char* const kStaleText = "客户资料未能保存：该客户已在别处被修改或删除，请关闭后重新打开再修改";
const char* const kNotSavedText = "客户资料未能保存：";
const char* const kReadNowText = "打开时没能读出该客户，现在已读出并显示，这次没有保存，请核对后再修改";

const char* const kBalanceBoxes[] = {"KH_YJ", "KH_QK", "KH_ZJE", "KH_ZSL"};

// Bold 10.5-point text in the given colour (&HBBGGRR).
void emphasize(ui::TextBox* box, quint32 bbggrr)
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(10.5);
    font.setBold(true);
    box->setFont(font);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, ui::colorFromBgr(bbggrr));
    box->setPalette(palette);
}

// A window kind that this program does not define opens nothing.
void openWindow(const QString& kind)
{
    if (ui::Windows::isDefined(kind)) ui::Windows::open(kind);
}

} // namespace

FrmCustDetail::FrmCustDetail() : CustomerWindow(QStringLiteral("frmCustDetail"))
{
    setCaption(QStringLiteral("客户资料"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeTwips(7455, 8460);
    setFixedSize(size());

    addCustomerBoxes(3255, 4440, 360);
    emphasize(control<ui::TextBox>(QStringLiteral("companyname")), 0x000080);
    for (const char* number : {"tel", "fax", "mobil"})
        emphasize(control<ui::TextBox>(QString::fromLatin1(number)), 0xC00000);

    addBalancesFrame(5520, 360, 1695, 1455, 240);
    for (const char* balance : kBalanceBoxes) control<ui::TextBox>(QString::fromLatin1(balance))->setBackColor(0x80C0FF);

    ui::PictureButton* save = addPictureButton(QStringLiteral("command1"), ui::programPath(QStringLiteral("bmp/modify.bmp")),
                                               5640, 1920, 735, 330);
    save->setToolTip(QStringLiteral("修改"));
    save->onClick = [this] { command1_Click(); };

    SSTab1 = ui::addTabControl(this, QStringLiteral("SSTab1"), 120, 2280, 7095, 2895);
    // A tab's grid is made when the tab is first shown (grid()): a card is
    // mostly seen on its calls tab only, and a grid is a good part of what a
    // card costs, which counts for the many cards the call monitor opens.
    // The first tab, which every card opens on, has its grid from the start,
    // so that a card the monitor made ahead has it ready.
    for (int tab = 0; tab < relatedtabs::TabCount; ++tab) SSTab1->addTab(relatedtabs::info(tab).caption);
    SSTab1->onClick = [this](int previousTab) { SSTab1_Click(previousTab); };
    grid(SSTab1->tab());

    addOptionsFrame(120, 5280);
    addDescription(4680, 5280, 4680, 5580, 2535, 1695);
    addTextBox(QStringLiteral("text1"), 0, 0, 0, 0)->setVisible(false);
    declareBoxes(QStringLiteral("command1"), false);
}

// A customer that cannot be read is said so (a box) and leaves the card
// plainly empty and locked, its tabs unread and its balances without a
// figure: no blank record is offered as this customer's, and nothing typed
// into it could be kept.
void FrmCustDetail::Form_Load()
{
    if (const auto view = std::exchange(firstView_, nullptr)) {
        showFirstView(*view);
        return;
    }
    fillReferenceLists();
    customerId_ = Mymode::CurrentRecordId;
    if (readCustomer()) {
        keepShown();
        SSTab1_Click(6);
        return;
    }
    ui::msgBox(readfailure::text(*readFailure_));
    for (const char* balance : kBalanceBoxes) ui::setBoxText(this, QString::fromLatin1(balance), QString());
    lockBoxes(true);
    shownTexts_ = customerTexts();
}

std::optional<std::int32_t> FrmCustDetail::customerId() const
{
    if (!customer_.holds()) return std::nullopt;
    return customerId_;
}

bool FrmCustDetail::holdsTypedChanges() const
{
    return customerTexts() != shownTexts_;
}

// What the first tab's click would read and show, from the view.
void FrmCustDetail::showFirstView(cardview::FirstView& view)
{
    fillReferenceLists(&view.lists);
    customerId_ = view.customerId;
    takeCustomer(std::move(view.rows));
    keepShown();
    handOverShownCustomer();
    if (!view.tabRows) return;
    gridbinding::show(grid(view.tab), view.tabRows, relatedtabs::info(view.tab).columns);
    showSalesTotal(view.tab, true);
}

void FrmCustDetail::command1_Click()
{
    if (!Mymode::hasRight(QStringLiteral("e_cust=1;"))) {
        ui::msgBox(QString::fromUtf8(kRefusedText), ui::Buttons::Ok, ui::Icon::Error, QString::fromUtf8(kRefusedTitle));
        return;
    }
    if (readFailure_) {
        showCustomerReadAgain();
        return;
    }
    if (!customer_.holds()) {
        ui::msgBox(QString::fromUtf8(kNoCustomerText));
        return;
    }
    if (!savepath::check(this)) return;
    // The boxes keep what the operator typed: only a change made elsewhere
    // asks for the card to be opened again.
    const QString stale = QString::fromUtf8(kStaleText);
    if (!keptsave::stored(customer_, {QString::fromUtf8(kNotSavedText), stale, stale, {}})) return;
    ui::msgBox(QString::fromUtf8(kSavedText));
    ui::Windows::unload(this);
}

// Reads the card's customer into the boxes; false, with the reason kept in
// readFailure_, when it cannot be read now. A customer that is no longer
// there leaves the card empty.
bool FrmCustDetail::readCustomer()
{
    readFailure_.reset();
    cardview::CustomerRows rows;
    const bool read = database::guarded([&] { rows = cardview::customerRows(*database::openMain(), customerId_); },
                                        readFailure_);
    if (!read) return false;
    takeCustomer(std::move(rows));
    return true;
}

// The row read shows in the boxes and is the one the save writes through,
// with the customer's main contact as it is now: the first of its contacts
// named like the customer's main contact. That contact row, by its id, is the
// one every save writes, whatever it is named later. A customer no longer
// stored leaves the card empty.
void FrmCustDetail::takeCustomer(cardview::CustomerRows rows)
{
    if (rows.customer->eof()) return;
    showCustomer(*rows.customer);
    control<ui::TextBox>(QStringLiteral("text1"))->setText(rows.customer->field(QStringLiteral("id")).toText());
    customer_.adopt(cardview::customerSelect(customerId_), std::move(rows.customer));
    customer_.adoptCompanion(std::move(rows.mainContact));
}

// What the boxes show now is the customer as shown: the save writes what
// differs from it, into the customer and into its main contact.
void FrmCustDetail::keepShown()
{
    shownTexts_ = customerTexts();
    customer_.shows([this](db::Recordset& company) { writeCustomer(company); },
                    [this](db::Recordset& contact) {
                        customerrecord::writeMainContact(contact, customerId_, mainContact());
                    });
}

// A save on a card that could not read its customer saves nothing: the
// customer is read now and shown, for the operator to change and save; while
// it still cannot be read the save says why.
void FrmCustDetail::showCustomerReadAgain()
{
    if (!readCustomer()) {
        ui::msgBox(savepath::failureText(QString::fromUtf8(kNotSavedText), *readFailure_));
        return;
    }
    for (const char* balance : kBalanceBoxes)
        if (boxText(QString::fromLatin1(balance)).isEmpty()) ui::setBoxText(this, QString::fromLatin1(balance), QStringLiteral("0"));
    lockBoxes(false);
    keepShown();
    SSTab1_Click(SSTab1->tab());
    ui::msgBox(QString::fromUtf8(customer_.holds() ? kReadNowText : kNoCustomerText));
}

// A tab whose rows cannot be read says why (a box) and keeps what its grid
// and its sales total showed; a card without its customer reads no tab.
void FrmCustDetail::SSTab1_Click(int /*previousTab*/)
{
    if (readFailure_) return;
    handOverShownCustomer();
    const int tab = SSTab1->tab();
    if (tab < 0 || tab >= relatedtabs::TabCount) return;

    bool isId = false;
    const std::int32_t customerId = boxText(QStringLiteral("text1")).toInt(&isId);
    bool filled = false;
    if (isId) {
        QString numbers;
        if (tab == relatedtabs::Calls && !database::read([&] {
                auto contacts = database::query(relatedtabs::contactsQuery(customerId));
                numbers = relatedtabs::callNumbers(*contacts);
            }))
            return;
        gridbinding::Options readOnly;
        readOnly.lock = db::LockType::ReadOnly;
        readOnly.reportFailure = true;
        filled = gridbinding::bind(grid(tab), relatedtabs::query(tab, customerId, numbers),
                                   relatedtabs::info(tab).columns, readOnly);
        if (!filled) return;
    }
    showSalesTotal(tab, filled);
}

// The card hands over the customer it shows, by its key: never a namesake
// (a shop may keep two customers of one name), nor the one a name typed and
// not saved would find. A card that shows nobody hands over nobody.
void FrmCustDetail::handOverShownCustomer()
{
    if (const std::optional<std::int32_t> shown = customerId()) Mymode::handOverCustomer(*shown);
}

void FrmCustDetail::DataGrid1_DblClick()
{
    openGridRecord(relatedtabs::Activities, QStringLiteral("ActionAdd"), QStringLiteral("ActionDetal"));
}

void FrmCustDetail::DataGrid2_DblClick()
{
    openGridRecord(relatedtabs::Contacts, QStringLiteral("frmAddContect"), QStringLiteral("frmContectDet"));
}

void FrmCustDetail::DataGrid3_DblClick()
{
    openGridRecord(relatedtabs::Quotations, QStringLiteral("AddChance"), QStringLiteral("ChanceDetail"));
}

void FrmCustDetail::DataGrid4_DblClick()
{
    openGridRecord(relatedtabs::SalesOrders, QStringLiteral("SalesAdd"), QStringLiteral("SalesDetail"));
}

void FrmCustDetail::DataGrid6_DblClick()
{
    openGridRecord(relatedtabs::ServiceRecords, QStringLiteral("ServiceAdd"), QStringLiteral("ServiceDetal"));
}

void FrmCustDetail::DataGrid7_DblClick()
{
    openGridRecord(relatedtabs::Calls, QString(), QStringLiteral("frmComeing"));
}

void FrmCustDetail::DataGridPopupAddNew(int button)
{
    if (button != ui::RightButton) return;
    if (auto* menu = ui::Windows::loaded<NewRecordMenu>(QStringLiteral("frmMain"))) menu->popupAddNew(this);
}

void FrmCustDetail::Form_Paint()
{
    skin::paint(this);
}

ui::DataGrid* FrmCustDetail::grid(int tab)
{
    const QString name = QStringLiteral("DataGrid%1").arg(tab + 1);
    if (auto* made = findChild<ui::DataGrid*>(name)) return made;

    // What a double click on each tab's grid opens; the sales details open nothing.
    static void (FrmCustDetail::*const kDblClick[relatedtabs::TabCount])() = {
        &FrmCustDetail::DataGrid1_DblClick, &FrmCustDetail::DataGrid2_DblClick, &FrmCustDetail::DataGrid3_DblClick,
        &FrmCustDetail::DataGrid4_DblClick, nullptr, &FrmCustDetail::DataGrid6_DblClick,
        &FrmCustDetail::DataGrid7_DblClick};
    const bool higher = tab == relatedtabs::Activities || tab == relatedtabs::Calls;
    const bool wider = tab == relatedtabs::Activities || tab == relatedtabs::ServiceRecords;
    ui::DataGrid* made =
        addDataGrid(name, 120, higher ? 360 : 420, wider ? 6975 : 6855, 2415, SSTab1->page(tab));
    made->setAllowUpdate(false);
    made->setToolTipText(QStringLiteral("双击进入详细"));
    if (tab != relatedtabs::Calls)
        made->onMouseDown = [this](int button, int, double, double) { DataGridPopupAddNew(button); };
    if (const auto handler = kDblClick[tab]) made->onDblClick = [this, handler] { (this->*handler)(); };
    return made;
}

// A row's key opens the record in its editor; an empty key (or no current
// row) opens the new-record window for this card's customer.
void FrmCustDetail::openGridRecord(int tab, const QString& newRecordWindow, const QString& editorWindow)
{
    const QString key = grid(tab)->currentKey().toText();
    if (key.isEmpty()) {
        if (!newRecordWindow.isEmpty()) customerhandover::openNewRecord(newRecordWindow, customerId());
        return;
    }
    bool isId = false;
    const std::int32_t id = key.toInt(&isId);
    if (!isId) return;
    Mymode::handOverRecord(id);
    if (id != 0) openWindow(editorWindow);
}

// The sales tabs show the total of their amounts as the grid's tool tip. An
// amount that cannot be read as money (an empty one, or text that is no
// number) adds nothing.
void FrmCustDetail::showSalesTotal(int tab, bool filled)
{
    const int column = relatedtabs::info(tab).amountColumn;
    if (column < 0) return;
    ui::DataGrid* salesGrid = grid(tab);
    db::Currency total;
    for (int row = 0; filled && row < salesGrid->rowCount(); ++row) {
        const db::Variant amount = salesGrid->cell(row, column);
        database::guarded([&] { total = total + amount.toCurrency(); });
    }
    salesGrid->setToolTipText(QStringLiteral("销售累计:") + total.toString());
}

} // namespace customers
