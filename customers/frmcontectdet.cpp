#include "customers/frmcontectdet.h"

#include "common/customerpick.h"
#include "common/database.h"
#include "common/keptsave.h"
#include "common/mymode.h"
#include "common/readfailure.h"
#include "common/savepath.h"
#include "common/skin.h"
#include "platform/ui/desktop.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/windows.h"

namespace customers {

namespace {

const char* const kRefusedText = "您无权修改联系人资料";
const char* const kRefusedTitle = "修改资料";
const char* const kSavedText = "联系人已成功修改";
const char* const kStaleText = "联系人资料未能保存：该联系人已在别处被修改或删除，请关闭后重新打开再修改";
const char* const kNotSavedText = "联系人资料未能保存：";
const char* const kReadNowText = "打开时没能读出该联系人，现在已读出并显示，这次没有保存，请核对后再修改";

} // namespace

FrmContectDet::FrmContectDet() : ContactWindow(QStringLiteral("frmContectDet"))
{
    setCaption(QStringLiteral("修改联系人"));
    setSizeTwips(6360, 5955);

    addContactBoxes(Layout::Editor, QStringLiteral("command3"))->onClick = [this] { command3_Click(); };

    auto button = [this](const char* name, const char* picture, const char* caption, double left) {
        ui::PictureButton* b = addPictureButton(QString::fromLatin1(name), ui::programPath(QString::fromLatin1(picture)),
                                                left, 4680, 735, 330);
        b->setToolTip(QString::fromUtf8(caption));
        return b;
    };
    button("command1", "bmp/save.bmp", "保存", 2760)->onClick = [this] { command1_Click(); };
    button("command2", "bmp/close.bmp", "关闭", 4080)->onClick = [this] { command2_Click(); };
}

// A contact that cannot be read is said so (a box) and leaves the editor
// plainly empty and locked: no blank contact is offered as this one, and the
// next save reads it again.
void FrmContectDet::Form_Load()
{
    contactId_ = Mymode::CurrentRecordId;
    if (!readContact()) {
        ui::msgBox(readfailure::text(*readFailure_));
        lockBoxes(true);
    }
    control<ui::TextBox>(QStringLiteral("LXR"))->setFocus();
}

// Reads the contact and the name of its customer together into the boxes;
// false, with the reason kept in readFailure_, when they cannot be read now.
// A contact that is no longer there leaves the editor empty. The contact is
// kept as shown: the save writes only the boxes the clerk changed.
bool FrmContectDet::readContact()
{
    readFailure_.reset();
    const QString select = QStringLiteral("select * from KH_LXR where id = ") + QString::number(contactId_);
    std::unique_ptr<db::Recordset> row;
    std::shared_ptr<db::Recordset> customer;
    const bool read = database::guarded([&] {
        auto connection = database::openMain();
        row = std::make_unique<db::Recordset>();
        row->open(select, *connection, db::CursorType::Keyset, db::LockType::Optimistic, db::CursorLocation::Client);
        if (row->eof()) return;
        const db::Variant customerId = row->field(QStringLiteral("companyid"));
        if (!customerId.isNullOrEmpty())
            customer = database::query(QStringLiteral("select id,company_name from company where id=")
                                       + QString::number(customerId.toLong()));
    }, readFailure_);
    if (!read) return false;
    contact_.adopt(select, std::move(row));
    if (!contact_.holds()) return true;
    if (customer && !customer->eof()) {
        control<ui::TextBox>(QStringLiteral("CustName"))->setText(customer->field(QStringLiteral("company_name")).toText());
        control<ui::TextBox>(QStringLiteral("KH_ID"))->setText(customer->field(QStringLiteral("id")).toText());
    }
    showContact(contact_.row());
    control<ui::TextBox>(QStringLiteral("field4"))->setText(contact_.field(QStringLiteral("LXR_CZZ")).toText());
    contact_.shows([this](db::Recordset& contact) { writeContact(contact, boxText(QStringLiteral("KH_ID")).toInt()); });
    return true;
}

// A save in an editor that could not read its contact saves nothing: the
// contact is read now and shown, for the operator to change and save; while
// it still cannot be read the save says why.
void FrmContectDet::showContactReadAgain()
{
    if (!readContact()) {
        ui::msgBox(savepath::failureText(QString::fromUtf8(kNotSavedText), *readFailure_));
        return;
    }
    lockBoxes(false);
    ui::msgBox(contact_.holds() ? QString::fromUtf8(kReadNowText) : QString::fromUtf8(kStaleText));
}

// The customer is checked first ("公司名不存在"); the contact's boxes the
// clerk changed are then written in one commit, each against what was read.
void FrmContectDet::command1_Click()
{
    if (!Mymode::hasRight(QStringLiteral("e_conn=1;"))) {
        ui::msgBox(QString::fromUtf8(kRefusedText), ui::Buttons::Ok, ui::Icon::Error, QString::fromUtf8(kRefusedTitle));
        return;
    }
    if (readFailure_) {
        showContactReadAgain();
        return;
    }
    if (!contact_.holds()) {
        ui::msgBox(QString::fromUtf8(kStaleText));
        return;
    }
    if (!birthdayAccepted() || !savepath::check(this)) return;
    std::optional<db::Error> failure;
    std::optional<std::int32_t> customerId;
    if (!database::guarded([&] { customerId = storedCustomer(*database::openMain()); }, failure)) {
        ui::msgBox(savepath::failureText(QString::fromUtf8(kNotSavedText), *failure));
        return;
    }
    const QString stale = QString::fromUtf8(kStaleText);
    if (!customerId || !keptsave::stored(contact_, {QString::fromUtf8(kNotSavedText), stale, stale, QString()})) return;
    ui::msgBox(QString::fromUtf8(kSavedText));
    Mymode::handOverCustomer(*customerId);
    ui::Windows::unload(this);
}

void FrmContectDet::command2_Click()
{
    ui::Windows::unload(this);
}

void FrmContectDet::command3_Click()
{
    customerpick::open(this);
}

void FrmContectDet::Form_Paint()
{
    skin::paint(this);
}

} // namespace customers
