/*
 * The new-contact window lays out the contact boxes and three picture buttons, takes the customer
 * its opener hands over, and stores one new row in KH_LXR. The save checks that the contact and
 * customer names are not blank and runs savepath::check. It then resolves the customer through
 * storedCustomer and birthdayAccepted and writes the row on one connection. A db::Error shows a
 * failure box and leaves the window open with what was typed, and save-and-new opens a fresh
 * window for the customer remembered in openedFor_.
 */
#include "customers/frmaddcontect.h"

#include "common/customerpick.h"
#include "common/database.h"
#include "common/mymode.h"
#include "common/savepath.h"
#include "common/skin.h"
#include "customers/customerrecord.h"
#include "platform/ui/desktop.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/windows.h"

namespace customers {

namespace {

const char* const kNoContactText = "联系人不能为空";
const char* const kNoCustomerText = "客户名称不能为空";
const char* const kSavedText = "联系人已成功加入";
const char* const kNotSavedText = "联系人资料未能保存：";

} // namespace

FrmAddContect::FrmAddContect() : ContactWindow(QStringLiteral("frmAddContect"))
{
    setCaption(QStringLiteral("增加联系人"));
    setSizeTwips(6165, 6030);

    addContactBoxes(Layout::NewContact, QStringLiteral("Command4"))->onClick = [this] { Command4_Click(); };

    auto button = [this](const char* name, const char* picture, const char* caption, double left, double width) {
        ui::PictureButton* b = addPictureButton(QString::fromLatin1(name), ui::programPath(QString::fromLatin1(picture)),
                                                left, 4680, width, 330);
        b->setToolTip(QString::fromUtf8(caption));
        return b;
    };
    button("command2", "bmp/savenew.bmp", "保存并新建", 1800, 1200)->onClick = [this] { command2_Click(); };
    button("command1", "bmp/save.bmp", "保存", 3120, 735)->onClick = [this] { command1_Click(); };
    button("command3", "bmp/close.bmp", "关闭", 3960, 735)->onClick = [this] { command3_Click(); };
}

void FrmAddContect::Form_Load()
{
    // The operator's name is shown in field4, and the save copies this box as it stands into the
    // contact row's field4 column.
    control<ui::TextBox>(QStringLiteral("field4"))->setText(Mymode::OperatorName);
    control<ui::TextBox>(QStringLiteral("LXR"))->setFocus();
}

void FrmAddContect::takeCustomer(const std::optional<customerhandover::Customer>& customer)
{
    // With no customer handed over, both the remembered id and the two customer boxes are cleared,
    // so no earlier customer stays behind.
    openedFor_ = customer ? std::optional<std::int32_t>(customer->id) : std::nullopt;
    control<ui::TextBox>(QStringLiteral("KH_ID"))->setText(customer ? QString::number(customer->id) : QString());
    control<ui::TextBox>(QStringLiteral("CustName"))->setText(customer ? customer->name : QString());
}

void FrmAddContect::command1_Click()
{
    save();
}

// A stored contact's window comes back empty for the customer it was opened for.
void FrmAddContect::command2_Click()
{
    // Once save() succeeds the window is unloaded, so openedFor_ must be copied before the call
    // and not read afterwards.
    const std::optional<std::int32_t> customer = openedFor_;   // the save discards the window
    if (save()) customerhandover::openNewRecord(QStringLiteral("frmAddContect"), customer);
}

void FrmAddContect::command3_Click()
{
    ui::Windows::unload(this);
}

void FrmAddContect::Command4_Click()
{
    customerpick::open(this);
}

void FrmAddContect::Form_Paint()
{
    skin::paint(this);
}

bool FrmAddContect::save()
{
    // Names made only of blanks count as empty. The contact is checked before the customer, so
    // when both are missing only the contact message is shown.
    if (db::trimBlanks(boxText(QStringLiteral("LXR"))).isEmpty()) {
        ui::msgBox(QString::fromUtf8(kNoContactText));
        return false;
    }
    if (db::trimBlanks(boxText(QStringLiteral("CustName"))).isEmpty()) {
        ui::msgBox(QString::fromUtf8(kNoCustomerText));
        return false;
    }
    if (!savepath::check(this)) return false;
    try {
        auto connection = database::openMain();
        const auto customerId = storedCustomer(*connection);
        // No stored customer, or a refused birthday, returns false here with the window still open
        // and nothing written.
        if (!customerId || !birthdayAccepted()) return false;
        db::Recordset contact;
        contact.open(QStringLiteral("select * from KH_LXR"), *connection, db::CursorType::Static,
                     db::LockType::Optimistic);
        contact.addNew();
        // The boxes are written first, then the operator column and the stamp with the GK tick.
        // update() is the only step that sends the row.
        writeContact(contact, *customerId);
        contact.setField(QStringLiteral("field4"), boxText(QStringLiteral("field4")));
        customerrecord::stampNewContact(contact, isTicked(QStringLiteral("GK")));
        contact.update();
    } catch (const db::Error& error) {
        // The failure box puts the reason after the prefix, and false keeps the window and its
        // boxes.
        ui::msgBox(savepath::failureText(QString::fromUtf8(kNotSavedText), error));
        return false;
    }
    // The success box comes before the unload, so the operator sees it while the window is still
    // there.
    ui::msgBox(QString::fromUtf8(kSavedText));
    ui::Windows::unload(this);
    return true;
}

} // namespace customers
