// The main window's menu bar. Menus appear in the order they are added here.
#include "mainwin/frmmain.h"

#include "common/customercard.h"
#include "platform/ui/windows.h"

namespace mainwin {

void FrmMain::createMenus()
{
    createFileMenu();
    createSettingsMenu();

    // New-record menu; the grids' right button pops it up too.
    ui::Menu* mnuAddNew = menuBar_->addMenu(QStringLiteral("mnuAddNew"), QStringLiteral(" 新 建[&N]"));
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
        const char* window;
    } newRecords[] = {
        {"mnuAddCust", "新建客户", "Ctrl+K", "frmCustAdd"},
        {"mnuViewStatusBar", "新建联系人", "", "frmAddContect"},
        {"mnuAddAction", "新建联系活动", "", "ActionAdd"},
        {"mnuAddChance", "新建机会报价", "", "AddChance"},
        {"mnuAddSales", "新建合同订单", "", "SalesAdd"},
        {"mnuAddService", "新建服务反馈", "", "ServiceAdd"},
    };
    for (const auto& entry : newRecords) {
        const QString window = QString::fromLatin1(entry.window);
        mnuAddNew
            ->addItem(QString::fromLatin1(entry.name), QString::fromUtf8(entry.caption),
                      QString::fromLatin1(entry.shortcut))
            ->onClick = [this, window] { openNewRecordWindow(window); };
    }
    mnuAddNew->addSeparator(QStringLiteral("mnudjjddjj46444"));
    mnuAddNew->addItem(QStringLiteral("mnuaddgys"), QStringLiteral("新建供应商"))->onClick = [] {
        ui::Windows::open(QStringLiteral("frmGysAdd"));
    };
    mnuAddNew->addItem(QStringLiteral("mnuaddjhd"), QStringLiteral("新建进货单"))->onClick = [] {
        ui::Windows::open(QStringLiteral("frmJHd"));
    };

    // View menu: the list switches.
    ui::Menu* mnuView = menuBar_->addMenu(QStringLiteral("mnuView"), QStringLiteral("  视  图[&V]"));
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
        View view;
    } lists[] = {
        {"mnuCustList", "客户列表", "Ctrl+C", View::Customers},
        {"mnuContectList", "联系人列表", "Ctrl+N", View::Contacts},
        {"mnuActionList", "活动列表", "Ctrl+A", View::Activities},
        {"mnuChanceList", "机会列表", "Ctrl+J", View::Opportunities},
        {"mnuSalesList", "合同订单列表", "Ctrl+O", View::SalesOrders},
        {"mnuServiceList", "服务反馈列表", "Ctrl+S", View::ServiceRecords},
    };
    for (const auto& entry : lists) {
        const View view = entry.view;
        mnuView
            ->addItem(QString::fromLatin1(entry.name), QString::fromUtf8(entry.caption),
                      QString::fromLatin1(entry.shortcut))
            ->onClick = [this, view] { switchToList(view); };
    }

    createCommandMenus();
}

// A new-record entry opens its window for the customer the command names (the
// card it was given in, else the card in sight or the row of the customer
// list chosen last, else the customer handled last), then closes the customer
// card, and the card that named it; a card holding typed changes stays open
// with them, and so does the card whose customer did not go into the window
// (it holds another's input).
void FrmMain::openNewRecordWindow(const QString& kind)
{
    const QPointer<ui::Form> named = cardOfCommand();
    const bool taken = openNewRecord(kind);
    const QPointer<ui::Form> shared = ui::Windows::loaded(QStringLiteral("frmCustDetail"));
    if (shared != named) customercard::closeUnlessChanged(shared);
    if (named && taken) customercard::closeUnlessChanged(named);
}

} // namespace mainwin
