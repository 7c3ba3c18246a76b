// The program as it runs, at a desk whose colleague's desk holds the data
// file for a moment: every wait ends once the file is free, and what the
// clerk gave meanwhile arrives then, in the order given, in the window it
// was given to; the caller who rang meanwhile is the customer the next
// command names; a reminder that came meanwhile shows once.
#include "tests/app/clerkdesk.h"

#include "common/mymode.h"
#include "common/savefailure.h"
#include "platform/db/connection.h"
#include "platform/gxbox/simulatedbox.h"
#include "platform/ui/controlarray.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"

#include <QApplication>
#include <optional>

namespace {

using Waits = ClerkDesk;

// The clerk saves a card while the colleague holds the file, and meanwhile
// turns to the main window, clicks into its quick search and types the next
// caller's number: once the save has ended the digits are in the box, and
// the save said so.
TEST_F(Waits, KeysAndClicksGivenDuringASaveArriveOnceItEnds)
{
    saveCardWhileHeld(900, 5000);
    bool waitedMeanwhile = false;
    at(200, [&] {
        waitedMeanwhile = saveWaits();
        click(quickSearch());
        type(QStringLiteral("13800138000"));
    });
    ASSERT_TRUE(runUntil([&] { return !saveWaits() && quickSearch()->text().size() == 11; }))
        << quickSearch()->text().toStdString();
    EXPECT_TRUE(waitedMeanwhile);
    expectOnly(QStringLiteral("客户资料修改成功！"));
    EXPECT_EQ(quickSearch()->text(), QStringLiteral("13800138000"));
    EXPECT_EQ(QApplication::focusWidget(), quickSearch());
    EXPECT_EQ(scalar(QStringLiteral("select company_address from company where id=%1").arg(saved)),
              QStringLiteral("甲公司新址"));
}

// Keys typed one by one into a line's product number while each look-up
// waits for the file reach the box in the order typed; Enter then fills the
// line with the product of that number.
TEST_F(Waits, ProductNumberKeysArriveInTheOrderTyped)
{
    ui::Form* order = openNewOrder();
    ASSERT_NE(order, nullptr);
    auto* rows = linesOf(order);
    ui::TextBox* number = rows->description.element(0);
    click(number);
    runFor(50);
    colleagueHolds(Hold::Exclusive, 1400, 5000);
    const QString typed = QStringLiteral("A1057");
    for (int i = 0; i < typed.size(); ++i) at(100 + 150 * i, [key = typed.mid(i, 1)] { type(key); });
    ASSERT_TRUE(runUntil([&] { return !colleague && number->text().size() == typed.size(); }))
        << number->text().toStdString();
    EXPECT_EQ(number->text(), typed);
    press(Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return !rows->product.element(0)->text().isEmpty(); }));
    EXPECT_EQ(rows->product.element(0)->text(), QStringLiteral("耳机"));
}

// A customer rings while the clerk's save waits: his card pops up at once;
// once the save has ended his card is the card in sight, and the new order
// the clerk opens from the menu then is his, and stored on him.
TEST_F(Waits, TheCallerWhoRangDuringASaveIsTheCustomerOfTheNextOrder)
{
    saveCardWhileHeld(1500, 5000);
    at(300, [this] { ring("13800138000"); });
    bool poppedUpDuringTheSave = false;
    ASSERT_TRUE(runUntil([&] {
        if (saveWaits() && cardsInSight().size() == 2) poppedUpDuringTheSave = true;
        return !saveWaits() && cardsInSight().size() == 1;
    }));
    EXPECT_TRUE(poppedUpDuringTheSave);
    expectOnly(QStringLiteral("客户资料修改成功！"));
    EXPECT_EQ(box(cardsInSight().front(), "text1")->text(), QString::number(caller));

    mainWindow()->control<ui::MenuItem>(QStringLiteral("mnuAddSales"))->click();
    ui::Form* order = ui::Windows::loaded(QStringLiteral("SalesAdd"));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(box(order, "KH_ID")->text(), QString::number(caller));
    auto* rows = linesOf(order);
    rows->description.element(0)->setText(QStringLiteral("A1075"));
    rows->description.element(0)->typeKey(13);
    order->control<ui::ComboBox>(QStringLiteral("Combo1"))->setText(QStringLiteral("不打印"));
    order->control<ui::PictureButton>(QStringLiteral("command1"))->click();
    expectOnly(QStringLiteral("销售单录入操作成功！"));
    EXPECT_EQ(scalar(QStringLiteral("select companyid from sales")), QString::number(caller));
}

// Reminder ticks that come only while an action waits show the reminder once
// the action has ended.
TEST_F(Waits, AReminderDueDuringAWaitShowsOnceItEnds)
{
    exec(QStringLiteral("insert into KH_ACT (companyid,ActionTitle,action_CZZ,alert,alerttime) values (%1,'回访','system','1',#2000-01-01#)")
             .arg(saved));
    auto* reminders = mainWindow()->control<ui::Timer>(QStringLiteral("Timer1"));
    saveCardWhileHeld(800, 5000);
    reminders->setInterval(150);
    reminders->setEnabled(true);
    at(400, [reminders] { reminders->setInterval(60000); });
    bool shownDuringTheSave = false;
    ASSERT_TRUE(runUntil([&] {
        ui::Form* alert = ui::Windows::loaded(QStringLiteral("sysalert"));
        if (saveWaits() && alert && alert->isVisible()) shownDuringTheSave = true;
        return !saveWaits() && alert && alert->isVisible();
    }));
    reminders->setEnabled(false);
    EXPECT_FALSE(shownDuringTheSave);
    expectOnly(QStringLiteral("客户资料修改成功！"));
}

} // namespace
