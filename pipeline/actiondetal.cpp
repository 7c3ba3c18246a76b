/*
 * Window for editing an existing activity, built on the shared activity window in its editor
 * layout. Loading reads the KH_ACT row of Mymode::CurrentRecordId and shows its customer, then
 * copies the stored columns into the boxes. A read failure leaves the window open but refuses
 * saves. A save goes through saveEdit with kTexts and this window's own checks.
 */
#include "pipeline/actiondetal.h"

#include "common/mymode.h"

namespace pipeline {

namespace {

const EditTexts kTexts{
    "e_acti=1;",
    "您无权修改活动资料",
    "活动已成功修改",
    "活动资料未能保存：该活动已在别处被修改或删除，请关闭后重新打开再修改",
    "活动未能保存：",
};

} // namespace

ActionDetal::ActionDetal() : ActivityWindow(QStringLiteral("ActionDetal"), true) {}

void ActionDetal::Form_Load()
{
    // read is false when the load fails or the row's customer cannot be shown; a load that
    // succeeds but finds no row leaves read true.
    const bool read = activity_.load(QStringLiteral("KH_ACT"), Mymode::CurrentRecordId)
                      && (!activity_.holds() || showCustomerOf(activity_.field(QStringLiteral("companyid"))));
    if (!read) refuseSaves();
    fillLists();
    // With no row held, the lists are filled but every box stays empty.
    if (!activity_.holds()) return;

    auto stored = [this](const char* column) { return activity_.field(QString::fromLatin1(column)).toText(); };
    showChoice(QStringLiteral("ActionType"), stored("ActionType"));
    for (const char* box : {"ActionTitle", "Action_Connect", "BeginTime", "EndTime", "field1", "field2", "field3",
                            "Action_Discription"})
        setBoxText(QString::fromLatin1(box), stored(box));
    showChoice(QStringLiteral("action_Class"), stored("action_Class"));
    if (stored("alert") == QLatin1String("1")) {
        control<ui::CheckBox>(QStringLiteral("Tixin"))->setValue(1);
        setBoxText(QStringLiteral("alerttime"), stored("alerttime"));
    }
    // In the editor the field4 box shows the stored operator (Action_CZZ); it is disabled and
    // writeActivity(false) does not write it back.
    setBoxText(QStringLiteral("field4"), stored("Action_CZZ"));
    control<ui::CheckBox>(QStringLiteral("GK"))->setValue(stored("public") == QLatin1String("1") ? 1 : 0);
    activity_.shows([this](db::Recordset& row) { writeActivity(row, false); });
}

void ActionDetal::Tixin_Click()
{
    // Unlike the add window, ticking here does not overwrite alerttime, so a stored reminder time
    // is kept.
    control<ui::TextBox>(QStringLiteral("alerttime"))->setVisible(ticked(QStringLiteral("Tixin")));
}

void ActionDetal::command1_Click()
{
    // There is no customerExists check here, unlike the add window; the same three checks as
    // adding run, but boxesFit(false) leaves out field4.
    saveEdit(activity_, kTexts, [this] { return summaryAndCustomerGiven() && timesValid() && boxesFit(false); });
}

} // namespace pipeline
