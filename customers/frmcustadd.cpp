/*
 * The new-customer window lays out the customer block, description, buttons, options and balances,
 * and declares the boxes to the save path as a new customer. On load it fills the reference lists
 * and prefills the boxes from the last caller: the number goes into the name, telephone and
 * main-contact boxes, and the area into the address. The save checks the name and contact, asks
 * before repeating an existing name, then inserts the company row and its main contact in one
 * transaction. A db::Error rolls that transaction back, and success unloads the window and
 * refreshes the main window's customer grid.
 */
#include "customers/frmcustadd.h"

#include "common/callmonitor.h"
#include "common/database.h"
#include "common/mainlists.h"
#include "common/mymode.h"
#include "common/recordscope.h"
#include "common/savepath.h"
#include "common/skin.h"
#include "common/sqltext.h"
#include "platform/db/locale.h"
#include "platform/ui/desktop.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/windows.h"

namespace customers {

namespace {

// The last caller's number, once the call monitor runs.
QString lastCallerNumber()
{
    auto* monitor = ui::Windows::loaded<CallMonitor>(QStringLiteral("GtMain"));
    // Without a loaded GtMain monitor the number is empty.
    return monitor ? db::trimBlanks(monitor->PhoneID()) : QString();
}

// The area label of the standing unknown-caller window, which is loaded
// unseen for it when it is not loaded yet.
QString lastCallerArea()
{
    const QString kind = QStringLiteral("GtNewNo");
    // A kind the program does not define, or a window without Label4, gives an empty area instead
    // of failing.
    if (!ui::Windows::isDefined(kind)) return QString();
    ui::Form* unknownCaller = ui::Windows::get(kind);
    if (!unknownCaller || !unknownCaller->hasControl(QStringLiteral("Label4"))) return QString();
    return unknownCaller->control<ui::Label>(QStringLiteral("Label4"))->caption();
}

} // namespace

FrmCustAdd::FrmCustAdd() : CustomerWindow(QStringLiteral("frmCustAdd"))
{
    setCaption(QStringLiteral("新增客户资料"));
    setSizeTwips(6600, 6510);

    addCustomerBoxes(4335, 5520, 480);
    addDescription(120, 2160 + 30, 960, 2160, 5415, 735);

    auto button = [this](const char* name, const char* picture, const char* caption, double left, double width) {
        ui::PictureButton* b = addPictureButton(QString::fromLatin1(name), ui::programPath(QString::fromLatin1(picture)),
                                                left, 3000, width, 330);
        b->setToolTip(QString::fromUtf8(caption));
        return b;
    };
    button("command2", "bmp/savenew.bmp", "保存并新建", 2160, 1200)->onClick = [this] { command2_Click(); };
    button("command1", "bmp/save.bmp", "保存", 3480, 735)->onClick = [this] { command1_Click(); };
    button("command3", "bmp/close.bmp", "关闭", 4320, 735)->onClick = [this] { command3_Click(); };

    addOptionsFrame(120, 3360);
    addBalancesFrame(4680, 3360, 1695, 2055, 360);
    // This call comes after every box has been made, as declareBoxes requires. Passing true also
    // saves the address and number into the main contact.
    declareBoxes(QStringLiteral("command1"), true);
    // This window's fax label has one blank less than the card's.
    control<ui::Label>(QStringLiteral("lbl_fax"))->setCaption(QStringLiteral("传   真"));
}

void FrmCustAdd::Form_Load()
{
    fillReferenceLists();
    // This is the same number-and-area pair that save-and-new hands to the next window through
    // callerhandover::open.
    takeCaller({lastCallerNumber(), lastCallerArea()});
    control<ui::TextBox>(QStringLiteral("companyname"))->setFocus();
}

void FrmCustAdd::takeCaller(const callerhandover::Caller& caller)
{
    // Only the number is trimmed; the area is shown exactly as the label reads.
    const QString number = db::trimBlanks(caller.number);
    for (const char* box : {"companyname", "tel", "LXR"})
        control<ui::TextBox>(QString::fromLatin1(box))->setText(number);
    control<ui::TextBox>(QStringLiteral("company_address"))->setText(caller.area);
}

void FrmCustAdd::command1_Click()
{
    save();
}

// The next new customer opens as every opener opens it, for the last caller,
// so a later caller's pop-up finds it untouched and hands its own number in.
void FrmCustAdd::command2_Click()
{
    if (save()) callerhandover::open(QStringLiteral("frmCustAdd"), {lastCallerNumber(), lastCallerArea()});
}

void FrmCustAdd::command3_Click()
{
    ui::Windows::unload(this);
}

void FrmCustAdd::Form_Paint()
{
    skin::paint(this);
}

bool FrmCustAdd::save()
{
    // The lookup below uses the name as typed, untrimmed; trimming is used only for the blank
    // check.
    const QString name = boxText(QStringLiteral("companyname"));
    if (db::trimBlanks(name).isEmpty()) {
        ui::msgBox(QStringLiteral("客户名称不能为空"));
        return false;
    }
    if (db::trimBlanks(boxText(QStringLiteral("LXR"))).isEmpty()) {
        ui::msgBox(QStringLiteral("联系人不能为空"));
        return false;
    }
    if (!savepath::check(this)) return false;

    // The customer and its main contact are stored together or not at all.
    std::unique_ptr<db::Connection> connection;
    try {
        connection = database::openMain();
        db::Recordset customer;
        customer.open(QStringLiteral("select * from company where company_name=") + sqltext::quoted(name), *connection,
                      db::CursorType::Static, db::LockType::Optimistic);
        // Any answer but Ok returns before the transaction begins, so nothing is written.
        if (!customer.eof()
            && ui::msgBox(QStringLiteral("该客户已存在，您要重复输入吗？"), ui::Buttons::OkCancel, ui::Icon::None,
                          QStringLiteral("输入确认"))
                != ui::Answer::Ok)
            return false;
        // The transaction starts only after the question, so no transaction stays open while the
        // box waits for the operator.
        connection->beginTrans();
        customer.addNew();
        writeCustomer(customer);
        customerrecord::stampNewCustomer(customer, isPublic());
        customer.setField(QStringLiteral("company_createtime"), db::locale::shortDate(db::locale::now().date()));
        customer.update();
        // The id is read from the row after update(), and it becomes the main contact's link to
        // this customer.
        const auto customerId = static_cast<std::int32_t>(customer.field(QStringLiteral("id")).toLong());
        customerrecord::addMainContact(*connection, customerId, mainContact(), boxText(QStringLiteral("company_address")),
                                       boxText(QStringLiteral("dute")), isPublic());
        connection->commitTrans();
    } catch (const db::Error& error) {
        // The rollback runs only when the connection was opened, and through database::guarded, so
        // the box below reports the save's own error.
        if (connection) database::guarded([&connection] { connection->rollbackTrans(); });
        ui::msgBox(savepath::failureText(QStringLiteral("客户资料未能保存："), error));
        return false;
    }
    // The connection is closed before the window is unloaded and the main window refreshed.
    connection.reset();

    const QString customerList = recordscope::customerSelectList() + recordscope::customerClause();
    ui::Windows::unload(this);
    // If the main window is not loaded, the refresh is skipped; otherwise its grid is refilled
    // with the customer list the record scope defines.
    if (auto* mainLists = ui::Windows::loaded<MainLists>(QStringLiteral("frmMain"))) mainLists->DataGridFresh(customerList);
    if (ui::Form* mainWindow = ui::Windows::loaded(QStringLiteral("frmMain"))) mainWindow->update();
    return true;
}

} // namespace customers
