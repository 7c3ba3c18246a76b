#pragma once
// The customer card "客户资料": one customer in editable boxes, its related
// records on seven tabs, and the save of the customer with its main contact.
// The call monitor opens further cards of its own, so a card keeps everything
// it needs in its own members, and names its customer to the windows its
// commands open.
#include "common/cardview.h"
#include "common/customercard.h"
#include "common/keptrow.h"
#include "customers/customerwindow.h"
#include "platform/ui/tabcontrol.h"

#include <memory>
#include <optional>

namespace customers {

class FrmCustDetail : public CustomerWindow, public customercard::Card, public cardview::ShowsFirstView {
public:
    FrmCustDetail();

    std::optional<std::int32_t> customerId() const override;
    bool holdsTypedChanges() const override;
    // A caller's card: what it shows when it loads was read off the window
    // thread, and its load reads nothing.
    void takeFirstView(std::shared_ptr<cardview::FirstView> view) override { firstView_ = std::move(view); }

protected:
    void Form_Load() override;
    void Form_Paint() override;

private:
    void command1_Click();
    void SSTab1_Click(int previousTab);
    void DataGrid1_DblClick();
    void DataGrid2_DblClick();
    void DataGrid3_DblClick();
    void DataGrid4_DblClick();
    void DataGrid6_DblClick();
    void DataGrid7_DblClick();
    void DataGridPopupAddNew(int button);

    void showFirstView(cardview::FirstView& view);
    bool readCustomer();
    void takeCustomer(cardview::CustomerRows rows);
    void keepShown();
    void handOverShownCustomer();
    void showCustomerReadAgain();
    // The tab's grid, made on first use.
    ui::DataGrid* grid(int tab);
    void openGridRecord(int tab, const QString& newRecordWindow, const QString& editorWindow);
    void showSalesTotal(int tab, bool filled);

    ui::TabControl* SSTab1 = nullptr;
    // The customer row and its main contact as the card showed them: the
    // save writes through them, in one commit, the boxes the operator
    // changed, so what another desk changed meanwhile is not overwritten,
    // nor a row written when deleted.
    keptrow::KeptRow customer_;
    // The customer the card was opened for.
    std::int32_t customerId_ = 0;
    // Why the customer row could not be read, when it could not.
    std::optional<db::Error> readFailure_;
    // The boxes as the card last showed its customer: what differs was typed.
    QStringList shownTexts_;
    // What the card is to show when it loads, read before; none: the load reads it.
    std::shared_ptr<cardview::FirstView> firstView_;
};

} // namespace customers
