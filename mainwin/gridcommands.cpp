// Commands on the record grid: add, open the current row's record, sort the
// customer list by a column header, and the new-record pop-up menu.
#include "mainwin/frmmain.h"

#include "common/customercard.h"
#include "common/customerhandover.h"
#include "common/database.h"
#include "common/mymode.h"
#include "common/recordscope.h"
#include "platform/db/variant.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/windows.h"

#include <limits>

namespace mainwin {
namespace {

// The new-record window and the detail window of each view.
struct ViewWindows {
    const char* add;
    const char* detail;
};

ViewWindows windowsOf(View view)
{
    switch (view) {
    case View::Customers: return {"frmCustAdd", "frmCustDetail"};
    case View::Contacts: return {"frmAddContect", "frmContectDet"};
    case View::Activities: return {"ActionAdd", "ActionDetal"};
    case View::Opportunities: return {"AddChance", "ChanceDetail"};
    case View::SalesOrders: return {"SalesAdd", "SalesDetail"};
    case View::ServiceRecords: return {"ServiceAdd", "ServiceDetal"};
    }
    return {};
}

// A key that is empty, not a number or beyond a 32-bit id gives 0.
std::int32_t recordIdOf(const db::Variant& key)
{
    if (!db::isNumeric(key)) return 0;
    const double id = key.toDouble();
    if (id < std::numeric_limits<std::int32_t>::min() || id > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(key.toLong());
}

// The customer a row of the view names: a customer row itself, a row of
// another view the customer its record belongs to, read now (an editor may
// have moved the record to another customer since the list was read). A row
// without an id, a record gone or without a customer names nobody.
std::optional<std::int32_t> customerOfRow(View view, const db::Variant& key)
{
    const std::int32_t id = recordIdOf(key);
    if (id == 0) return std::nullopt;
    if (view == View::Customers) return id;
    std::optional<std::int32_t> customer;
    database::read([&] {
        auto row = database::query(QStringLiteral("select companyid from ") + recordTable(view)
                                   + QStringLiteral(" where id=") + QString::number(id));
        if (row->eof()) return;
        if (const std::int32_t companyId = recordIdOf(row->field(0))) customer = companyId;
    });
    return customer;
}

} // namespace

// Opens the new-record window of the view the view key names; no right is
// tested and an open customer card stays open.
void FrmMain::cmAdd_Click()
{
    if (const std::optional<View> view = currentView()) openNewRecord(QString::fromLatin1(windowsOf(*view).add));
}

// Every command that opens a new-record window opens it here, for the
// customer the command names; true when the window is now for that customer.
bool FrmMain::openNewRecord(const QString& kind)
{
    return customerhandover::openNewRecord(kind, customerInView());
}

// The card a command names its customer by: the customer card whose grid
// popped the menu up, else the card in sight that the operator used last (the
// shared card or a caller's pop-up), unless a row of the grid was chosen
// after it; none when no card is in sight or the row was chosen last. A
// pop-up of the main grid opened on a row chose that row.
ui::Form* FrmMain::cardOfCommand() const
{
    if (commandCard_) return commandCard_.data();
    ui::Form* card = customercard::inSight();
    if (!card || (chosenRow_ && chosenRow_->use > ui::Windows::useOf(card))) return nullptr;
    return card;
}

// Who a command is for: the customer of the command's card, else the
// customer of the row the operator chose (a customer, or the customer a
// contact, activity, quotation, order or service record belongs to), else,
// with no row highlighted, the customer handled last (the card last shown, an
// editor's save, as CurrentRecordId names it), else none. The grid shows a
// row highlighted only while it is the chosen row, so a command never names
// another customer than the row in sight; a card that shows nobody names
// nobody, and so does a chosen row whose record has no customer.
std::optional<std::int32_t> FrmMain::customerInView() const
{
    if (const ui::Form* card = cardOfCommand()) return customercard::customerOf(card);
    if (chosenRow_) return customerOfRow(chosenRow_->view, chosenRow_->key);
    return Mymode::customerHandledLast();
}

// The operator chose the grid's current row: any road of the hand that left
// it highlighted (a press, a press slid onto it, a key), or a quick search
// that left it alone.
void FrmMain::chooseCurrentRow()
{
    if (gridView_ && DataGrid1->currentRow() >= 0)
        chosenRow_ = ChosenRow{*gridView_, DataGrid1->currentKey(), ui::Windows::markUsed(this)};
}

// Rows read again keep the chosen row, current and highlighted as before,
// while it is among them; rows of another view, rows without it, or a list
// newly shown forget it, and the grid then stands on no row.
void FrmMain::keepChosenRow(Rows rows)
{
    if (!chosenRow_) return;
    if (rows == Rows::NewList || gridView_ != chosenRow_->view || !DataGrid1->setCurrentKey(chosenRow_->key))
        chosenRow_.reset();
}

// Opens the record of the current row in the detail window of the rows' own
// view, handing its id over in CurrentRecordId; a customer opens its card,
// which shows that customer. The grid may hold another view's rows than the
// view key names (a window's refresh after a save), and the id belongs to the
// rows the grid holds.
void FrmMain::DataGrid1_DblClick()
{
    const std::int32_t id = recordIdOf(DataGrid1->currentKey());
    if (gridView_ == View::Customers) Mymode::handOverCustomer(id);
    else Mymode::handOverRecord(id);
    if (id == 0 || !gridView_) return;
    if (*gridView_ == View::Customers) customercard::open(id);
    else ui::Windows::open(QString::fromLatin1(windowsOf(*gridView_).detail));
}

// A header of the customer list shows the whole customer list of the
// operator's scope again, ordered by the field that column shows, newest
// values first. The view key and CustListSql stay as they are.
void FrmMain::DataGrid1_HeadClick(int ColIndex)
{
    if (gridView_ != View::Customers) return;
    const std::vector<ui::GridColumn>& columns = viewInfo(View::Customers).columns;
    if (ColIndex < 0 || ColIndex >= static_cast<int>(columns.size())) return;   // the empty last column
    DataGridFresh(selectList(View::Customers) + recordscope::customerUnorderedClause() + QStringLiteral(" order by ")
                  + columns[static_cast<std::size_t>(ColIndex)].field + QStringLiteral(" desc"));
}

void FrmMain::DataGrid1PopupAddNew(int Button)
{
    if (Button == ui::RightButton) popupAddNew(nullptr);
}

// The menu's commands run while it is up: they learn from commandCard_ the
// card they were given in.
void FrmMain::popupAddNew(ui::Form* card)
{
    commandCard_ = card;
    ui::popupMenu(*control<ui::Menu>(QStringLiteral("mnuAddNew")));
    commandCard_ = nullptr;
}

} // namespace mainwin
