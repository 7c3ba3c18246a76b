/*
 * Builds and runs the contact block shared by the new-contact window and the contact editor.
 * addContactBoxes creates the controls in tab order and declares the boxes of kBoxes (plus field4
 * for a new contact) to the save path for table KH_LXR. showContact fills the boxes from a stored
 * row. A save calls birthdayAccepted and storedCustomer to check the input, then writeContact to
 * set the pending row's columns. Every method finds its controls by the names addContactBoxes gave
 * them, so addContactBoxes must run first.
 */
#include "customers/contactwindow.h"

#include "common/database.h"
#include "common/savepath.h"
#include "common/sqltext.h"
#include "customers/customerrecord.h"
#include "platform/db/locale.h"
#include "platform/ui/boxtext.h"
#include "platform/ui/desktop.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/taborder.h"

namespace customers {

namespace {

// Shown by birthdayAccepted when a birthday that must be a date is not one.
const char* const kBadBirthdayText = "生日不是一个合法的日期";
// Shown by storedCustomer when KH_ID names no stored customer.
const char* const kNoCustomerText = "公司名不存在";

// The contact's boxes, their captions and columns, in the order the saves
// write them. The fourth custom box is each window's own: the new contact
// stores it, the editor shows the owner in it and stores nothing.
const savepath::Box kBoxes[] = {
    {"LXR", "联系人", "Connect_name"},   {"dute", "职务", "Connect_dute"},      {"tel", "电话", "tel"},
    {"fax", "传真", "fax"},               {"hometel", "家庭电话", "hometel"},     {"postcode", "邮编", "postcode"},
    {"department", "部门", "department"}, {"mobil", "手机", "mobil"},            {"email", "电子邮箱", "email"},
    {"ah", "爱好", "ah"},                 {"field1", "自定义字段1", "field1"},   {"field2", "自定义字段2", "field2"},
    {"field3", "自定义字段3", "field3"},   {"descript", "其它描述", "description"},
};
// Added to the declared boxes only in the new-contact layout. showContact, writeContact and
// lockBoxes go through kBoxes alone, so they neither fill, write nor lock field4.
const savepath::Box kNewContactBox = {"field4", "自定义字段4", "field4"};

constexpr double kRowTop = 360;
constexpr double kRowStep = 360;
constexpr double kBoxHeight = 285;
constexpr double kLabelHeight = 255;
constexpr double kFirstLabel = 240, kFirstBox = 1080, kSecondLabel = 3000, kSecondBox = 3840;
constexpr double kBoxWidth = 1815;

// Row 1 sits at 360 and each later row 360 lower; row 7, for example, is at 360 + 6 × 360 = 2520.
double rowTop(int row) { return kRowTop + (row - 1) * kRowStep; }

} // namespace

ui::PictureButton* ContactWindow::addContactBoxes(Layout layout, const QString& pickerButton)
{
    const bool editor = layout == Layout::Editor;
    std::vector<QWidget*> tabOrder;
    // Each label sits 30 below the top of its box, so the caption lines up with the box's text.
    auto label = [&](const QString& box, const char* caption, double left, int row, double width) {
        addLabel(QStringLiteral("lbl_") + box, QString::fromUtf8(caption), left, rowTop(row) + 30, width, kLabelHeight);
    };
    auto field = [&](const char* caption, const char* name, int row, bool second, double width = kBoxWidth) {
        const QString box = QString::fromLatin1(name);
        // Both columns get labels 3840 − 3000 − 45 = 795 wide.
        label(box, caption, second ? kSecondLabel : kFirstLabel, row, kSecondBox - kSecondLabel - 45);
        // Controls join the tab order in the order they are made, so the order of the calls below
        // is the tab order.
        tabOrder.push_back(addTextBox(box, second ? kSecondBox : kFirstBox, rowTop(row), width, kBoxHeight));
    };
    // Rows 8 and 9 have wider labels, placed per window.
    const double customLabel = editor ? 0 : 120, customSecondLabel = editor ? 2880 : 3000;
    const double customBox = editor ? 1080 : 1200, customSecondBox = editor ? 3960 : 4080;
    const double customWidth = 1695;
    // Rows 8 and 9 use 1095-wide labels and 1695-wide boxes at positions that depend on the
    // window.
    auto custom = [&](const char* caption, const char* name, int row, bool second) {
        const QString box = QString::fromLatin1(name);
        label(box, caption, second ? customSecondLabel : customLabel, row, 1095);
        tabOrder.push_back(addTextBox(box, second ? customSecondBox : customBox, rowTop(row), customWidth, kBoxHeight));
    };

    field("联 系 人", "LXR", 1, false);
    field("职    务", "dute", 1, true);
    field("电    话", "tel", 3, false);
    field("传    真", "fax", 3, true, 2055);
    field("手    机", "mobil", 4, false);
    field("邮    编", "postcode", 4, true);
    field("电子邮箱", "email", 5, false);
    field("家庭电话", "hometel", 5, true, 2055);
    field("部    门", "department", 6, false);
    field("爱    好", "ah", 6, true, 1935);
    custom("自定义字段1", "field1", 8, false);
    custom("自定义字段2", "field2", 8, true);
    custom("自定义字段3", "field3", 9, false);
    // The editor shows the owner in field4 under a narrower "操作者" label at 3240.
    if (editor) {
        addLabel(QStringLiteral("lbl_field4"), QStringLiteral("操作者"), 3240, rowTop(9) + 30, 615, kLabelHeight);
        tabOrder.push_back(addTextBox(QStringLiteral("field4"), customSecondBox, rowTop(9), customWidth, kBoxHeight));
    } else {
        custom("自定义字段4", "field4", 9, true);
    }

    const double descriptLeft = editor ? 120 : 240;
    addLabel(QStringLiteral("lbl_descript"), QStringLiteral("其它描述"), descriptLeft, 3480, 840, kLabelHeight);
    tabOrder.push_back(addTextArea(QStringLiteral("descript"), descriptLeft, 3720, 5655, 855));

    // Made after the description, so birthday, reminder, public flag and customer box follow it in
    // the tab order, even though row 2 is above them.
    label(QStringLiteral("birthday"), "生    日", kFirstLabel, 7, kSecondBox - kSecondLabel - 45);
    tabOrder.push_back(addTextBox(QStringLiteral("birthday"), kFirstBox, rowTop(7), kBoxWidth, kBoxHeight));
    tabOrder.push_back(addCheckBox(QStringLiteral("Tixin"), QStringLiteral("提醒"), kSecondLabel, rowTop(7), 735, kBoxHeight));

    // The picker sits 60 right of the customer box: at 1080 + 3015 + 60 = 4155 in the editor and
    // 1080 + 2775 + 60 = 3915 for a new contact; the public box is 480 further right.
    const double nameWidth = editor ? 3015 : 2775;
    const double pickerLeft = kFirstBox + nameWidth + 60;
    tabOrder.push_back(addCheckBox(QStringLiteral("GK"), QStringLiteral("公开"), pickerLeft + 480, rowTop(2), 735, kBoxHeight));
    label(QStringLiteral("CustName"), "相关客户", kFirstLabel, 2, kSecondBox - kSecondLabel - 45);
    tabOrder.push_back(addTextBox(QStringLiteral("CustName"), kFirstBox, rowTop(2), nameWidth, kBoxHeight));
    ui::PictureButton* picker =
        addPictureButton(pickerButton, ui::programPath(QStringLiteral("bmp/selectkh.bmp")), pickerLeft, rowTop(2) - 37, 360, 360);
    picker->setToolTip(QStringLiteral("选择客户"));
    // A zero-size hidden box that holds the chosen customer's id for storedCustomer. It is made
    // after setTabOrder's list is built and so stays out of the tab order.
    addTextBox(QStringLiteral("KH_ID"), 0, 0, 0, 0)->setVisible(false);

    ui::setTabOrder(tabOrder);

    // Birthday, customer name and the check boxes are not declared; only the text columns of
    // KH_LXR go through the save path's checks.
    std::vector<savepath::Box> saved(std::begin(kBoxes), std::end(kBoxes));
    if (!editor) saved.push_back(kNewContactBox);
    savepath::declare(this, QStringLiteral("command1"), QStringLiteral("KH_LXR"), saved);
    return picker;
}

void ContactWindow::showContact(const db::Recordset& contact)
{
    for (const savepath::Box& box : kBoxes) {
        const QString text = contact.field(QString::fromLatin1(box.column)).toText();
        ui::setBoxText(this, QString::fromLatin1(box.control), text);
    }
    control<ui::CheckBox>(QStringLiteral("Tixin"))->setValue(customerrecord::flagSet(contact.field(QStringLiteral("alert"))));
    control<ui::CheckBox>(QStringLiteral("GK"))->setValue(customerrecord::flagSet(contact.field(QStringLiteral("LXR_GK"))));
    const db::Variant birthday = contact.field(QStringLiteral("birthday"));
    // An empty birthday leaves the box as it was. Otherwise the stored value is shown in the
    // locale's short-date form, read inside database::guarded.
    if (!birthday.isNullOrEmpty())
        database::guarded([&] {
            control<ui::TextBox>(QStringLiteral("birthday"))->setText(db::locale::shortDate(birthday.toDate().date()));
        });
}

bool ContactWindow::birthdayAccepted() const
{
    const QString birthday = boxText(QStringLiteral("birthday"));
    // The check applies only when the reminder is ticked or the box holds more than blanks. An
    // unticked reminder with a box of spaces returns true without any check.
    const bool needed = isTicked(QStringLiteral("Tixin")) || !db::trimBlanks(birthday).isEmpty();
    if (!needed || db::isDate(birthday)) return true;
    ui::msgBox(QString::fromUtf8(kBadBirthdayText));
    return false;
}

std::optional<std::int32_t> ContactWindow::storedCustomer(db::Connection& connection) const
{
    bool isId = false;
    // Text that is not a whole number leaves isId false and goes straight to the message; a number
    // such as "12" is looked up as id 12.
    const std::int32_t id = boxText(QStringLiteral("KH_ID")).toInt(&isId);
    if (isId) {
        db::Recordset customer;
        // Only whether a row comes back matters; none of its columns is read.
        customer.open(QStringLiteral("select id from company where id=") + QString::number(id), connection);
        if (!customer.eof()) return id;
    }
    ui::msgBox(QString::fromUtf8(kNoCustomerText));
    return std::nullopt;
}

void ContactWindow::writeContact(db::Recordset& contact, std::int32_t customerId) const
{
    contact.setField(QStringLiteral("companyid"), customerId);
    for (const savepath::Box& box : kBoxes)
        contact.setField(QString::fromLatin1(box.column), boxText(QString::fromLatin1(box.control)));
    const QString birthday = boxText(QStringLiteral("birthday"));
    // Any text that reads as a date is stored whether or not the reminder is ticked; anything else
    // stores null.
    contact.setField(QStringLiteral("birthday"), db::isDate(birthday) ? db::Variant(birthday) : db::Variant::null());
    contact.setField(QStringLiteral("alert"), customerrecord::flagText(isTicked(QStringLiteral("Tixin"))));
    contact.setField(QStringLiteral("LXR_GK"), customerrecord::flagText(isTicked(QStringLiteral("GK"))));
}

void ContactWindow::lockBoxes(bool locked)
{
    for (const savepath::Box& box : kBoxes) {
        const QString name = QString::fromLatin1(box.control);
        // The description is a text area and the other boxes are text boxes, so the text box is
        // tried first and the text area is the fallback.
        if (auto* text = findChild<ui::TextBox*>(name)) text->setLocked(locked);
        else control<ui::TextArea>(name)->setLocked(locked);
    }
    // The customer box is locked with the others, so a locked window cannot change the customer by
    // typing.
    for (const char* name : {"birthday", "CustName"}) control<ui::TextBox>(QString::fromLatin1(name))->setLocked(locked);
    for (const char* name : {"Tixin", "GK"}) control<ui::CheckBox>(QString::fromLatin1(name))->setEnabled(!locked);
}

QString ContactWindow::boxText(const QString& name) const
{
    return ui::boxText(this, name);
}

bool ContactWindow::isTicked(const QString& name) const
{
    // Ticked means a value of exactly 1.
    return control<ui::CheckBox>(name)->value() == 1;
}

} // namespace customers
