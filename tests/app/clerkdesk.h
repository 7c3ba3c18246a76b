#pragma once
// A clerk's desk in the program as it runs: two customers with a contact
// each, two products, the customer list in the main window, pop-ups on for
// a caller-ID box of one line, and a colleague's desk that can hold the data
// file for a while.
#include "tests/support/busyfile.h"
#include "tests/support/clerkhand.h"
#include "tests/support/runningprogram.h"

#include "common/linerows.h"
#include "platform/db/connection.h"
#include "platform/gxbox/simulatedbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"

#include <optional>
#include <vector>

class ClerkDesk : public RunningProgram {
protected:
    using Hold = OtherWorkstationWriting::Hold;

    void SetUp() override
    {
        gxbox::SimulatedBox::instance().configure({1});
        RunningProgram::SetUp();
        exec(QStringLiteral("update DriveInfo set isPop='1', RecordFlag='0', OutLine=''"));
        saved = addCustomer(QStringLiteral("甲公司"), QStringLiteral("13900000001"));
        caller = addCustomer(QStringLiteral("乙公司"), QStringLiteral("13800138000"));
        exec(QStringLiteral("insert into product (product,Product_no,price,dw,KCL) values ('耳机','A1057',30,'个',10), "
                            "('充电器','A1075',20,'个',10)"));
        showCustomerList();
    }
    void TearDown() override
    {
        colleague.reset();
        gxbox::SimulatedBox::instance().reset();
        RunningProgram::TearDown();
    }

    int addCustomer(const QString& name, const QString& mobile)
    {
        exec(QStringLiteral("insert into company (company_name,company_address,KH_CZZ,KH_GK) values ('%1','%1路1号','system','0')")
                 .arg(name));
        const int id = count(QStringLiteral("select max(id) from company"));
        exec(QStringLiteral("insert into KH_LXR (companyid,Connect_name,mobil,LXR_CZZ) values (%1,'%2经理','%3','system')")
                 .arg(id)
                 .arg(name, mobile));
        return id;
    }
    static ui::DataGrid* list() { return mainWindow()->control<ui::DataGrid>(QStringLiteral("DataGrid1")); }
    static ui::TextBox* quickSearch() { return mainWindow()->control<ui::TextBox>(QStringLiteral("text1")); }
    static void showCustomerList() { mainWindow()->control<ui::MenuItem>(QStringLiteral("mnuCustList"))->click(); }
    static std::vector<ui::Form*> cardsInSight()
    {
        std::vector<ui::Form*> cards;
        for (ui::Form* form : ui::Windows::all())
            if (form->kind() == QLatin1String("frmCustDetail") && form->isVisible()) cards.push_back(form);
        return cards;
    }
    // The shared card of `customer`, opened by a double click on its row.
    ui::Form* openCard(int customer)
    {
        int row = 0;
        while (row < list()->rowCount() && list()->cellText(row, 0).toInt() != customer) ++row;
        doubleClick(list()->viewport(), clerk::rowAt(list(), row));
        EXPECT_TRUE(runUntil([] {
            ui::Form* card = ui::Windows::loaded(QStringLiteral("frmCustDetail"));
            return card && card->isActiveWindow();
        }));
        return ui::Windows::loaded(QStringLiteral("frmCustDetail"));
    }
    // A new order opened from the menu, once it has the keyboard; nullptr when it never gets it.
    static ui::Form* openNewOrder()
    {
        mainWindow()->control<ui::MenuItem>(QStringLiteral("mnuAddSales"))->click();
        ui::Form* order = ui::Windows::loaded(QStringLiteral("SalesAdd"));
        return order && runUntil([order] { return order->isActiveWindow(); }) ? order : nullptr;
    }
    static linerows::LineRows* linesOf(ui::Form* order) { return order->findChild<linerows::LineRows*>(QStringLiteral("lineRows")); }
    static ui::TextBox* box(ui::Form* window, const char* name) { return window->control<ui::TextBox>(QLatin1String(name)); }

    // A colleague's desk holds the file from now, for `heldMs` (none: until
    // the test ends); a wait for it lasts at most `waitMs`.
    void colleagueHolds(Hold hold, std::optional<int> heldMs, int waitMs)
    {
        colleague.emplace(hold);
        db::setBusyWaitForTests(waitMs);
        const int thisHold = ++holds;
        if (heldMs) at(*heldMs, [this, thisHold] { if (holds == thisHold) colleague.reset(); });
    }
    // The clerk changes the card's address and presses 修改 while a
    // colleague holds the file (see colleagueHolds); the card.
    ui::Form* saveCardWhileHeld(std::optional<int> heldMs, int waitMs)
    {
        ui::Form* card = openCard(saved);
        box(card, "company_address")->setText(QStringLiteral("甲公司新址"));
        colleagueHolds(Hold::Write, heldMs, waitMs);
        click(card->control<ui::PictureButton>(QStringLiteral("command1")));
        return card;
    }
    // True while the card's save still waits.
    bool saveWaits() const { return messages.shown().empty(); }
    void ring(const QByteArray& number) { gxbox::SimulatedBox::instance().push({gxevent::FskCallerId, 0, number}); }

    std::optional<OtherWorkstationWriting> colleague;
    int holds = 0;
    int saved = 0;
    int caller = 0;
};
