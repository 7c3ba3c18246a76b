// The customer picker: the list under the record scope, the search by one
// field, and the hand-back into the shown record windows only.
#include "tests/customers/customerfixture.h"

#include "common/customerhandover.h"
#include "platform/ui/windows.h"
#include "tests/support/clerkhand.h"

#include <QTest>
#include <functional>

namespace {

// Fixture with three customers whose KH_CZZ and KH_GK values differ, so each record scope shows a
// different subset, plus four receiving windows a picker can be opened from.
class Picker : public CustomerTest {
protected:
    void SetUp() override
    {
        CustomerTest::SetUp();
        // alpha is added first, so it is the oldest and last in the list; its KH_CZZ "system"
        // matches the login the scope tests use, which is why scope 3 still shows it.
        alpha = addCustomer({{QStringLiteral("company_name"), QStringLiteral("alpha 商行")}, {QStringLiteral("KH_CZZ"), QStringLiteral("system")},
                             {QStringLiteral("KH_GK"), QStringLiteral("0")}, {QStringLiteral("company_mobil"), QStringLiteral("13900001111")}});
        // beta belongs to "clerk" but has KH_GK "1", so scope 2 shows it while scope 3 does not;
        // its company_connect is the value the contact search finds.
        beta = addCustomer({{QStringLiteral("company_name"), QStringLiteral("beta 贸易")}, {QStringLiteral("KH_CZZ"), QStringLiteral("clerk")},
                            {QStringLiteral("KH_GK"), QStringLiteral("1")}, {QStringLiteral("company_connect"), QStringLiteral("赵六")}});
        // gamma belongs to "clerk" with KH_GK "0", so only scope 1 shows it; the apostrophe in its
        // name tests a quoted key, and its address and telephone are the targets of those field
        // searches.
        gamma = addCustomer({{QStringLiteral("company_name"), QStringLiteral("O'Neil gamma")}, {QStringLiteral("KH_CZZ"), QStringLiteral("clerk")},
                             {QStringLiteral("KH_GK"), QStringLiteral("0")}, {QStringLiteral("company_address"), QStringLiteral("北京市")},
                             {QStringLiteral("company_tel"), QStringLiteral("01066667777")}});
        // Each kind is a window that can open the picker; ServiceAdd also serves as a window that
        // must not open by itself after a pick.
        for (const char* kind : {"ActionAdd", "SalesAdd", "ServiceAdd", "AddChance"}) defineReceivingWindow(QString::fromLatin1(kind));
    }
    // Opens the picker with no asking window, so a pick from it has no window to hand to.
    ui::Form* openPicker() { return ui::Windows::open(QStringLiteral("frmSelectKH")); }
    // The picker as the window's customer button opens it.
    ui::Form* openPickerFrom(ui::Form* window)
    {
        // SalesAdd has its customer button under a different control name from the other three
        // kinds, so the name is chosen by window kind.
        const QString button = window->kind() == QLatin1String("SalesAdd") ? QStringLiteral("command5") : QStringLiteral("command2");
        QTest::mouseClick(window->control<ui::PictureButton>(button), Qt::LeftButton);
        // The picker is looked up after the click; nullptr means the click opened nothing.
        return ui::Windows::loaded(QStringLiteral("frmSelectKH"));
    }
    static ui::DataGrid* list(ui::Form* picker) { return picker->control<ui::DataGrid>(QStringLiteral("DataGrid1")); }
    // Column 1 holds the customer name, and rows are read in display order, so comparing the lists
    // also checks the sort.
    static QStringList names(ui::Form* picker)
    {
        QStringList shown;
        for (int row = 0; row < list(picker)->rowCount(); ++row) shown << list(picker)->cellText(row, 1);
        return shown;
    }
    // The field is set as combo text rather than picked from the list, so captions with spaces or
    // with no matching column can be tried.
    void search(ui::Form* picker, const QString& field, const QString& key)
    {
        picker->control<ui::ComboBox>(QStringLiteral("strField"))->setText(field);
        type(picker, QStringLiteral("strKey"), key);
        click(picker, QStringLiteral("command5"));
    }
    // Ids returned by addCustomer, compared with the KH_ID box after a pick.
    int alpha = 0, beta = 0, gamma = 0;
};

TEST_F(Picker, ListFollowsTheRecordScope)
{
    // Lists are newest first, the reverse of insertion: gamma, beta, alpha.
    const struct {
        QString scope;
        QStringList names;
    } cases[] = {
        {QStringLiteral("1"), {QStringLiteral("O'Neil gamma"), QStringLiteral("beta 贸易"), QStringLiteral("alpha 商行")}},
        {QStringLiteral("2"), {QStringLiteral("beta 贸易"), QStringLiteral("alpha 商行")}},
        {QStringLiteral("3"), {QStringLiteral("alpha 商行")}},
    };
    // Each case logs in with its own scope and opens a fresh picker, unloading it at the end so
    // the next case reads a new list.
    for (const auto& c : cases) {
        loginAs(QStringLiteral("system"), allRights(c.scope));
        ui::Form* picker = openPicker();
        EXPECT_EQ(names(picker), c.names) << "scope " << c.scope.toStdString();
        // The 11th column (index 10) carries the caption that the 操作者 search case names.
        EXPECT_EQ(list(picker)->columnCaption(10), QStringLiteral("操作者"));
        // The field box starts empty, so searching without setting a field is refused, as
        // SearchNeedsAFieldAndAKey checks.
        EXPECT_EQ(text(picker, QStringLiteral("strField")), QString());
        ui::Windows::unload(picker);
    }
}

TEST_F(Picker, SearchByOneFieldKeepsToTheRecordScope)
{
    const QStringList all{QStringLiteral("O'Neil gamma"), QStringLiteral("beta 贸易"), QStringLiteral("alpha 商行")};
    // Key and field are trimmed: " a " finds all three because "a" alone occurs in each name,
    // while " a " with its spaces would miss "O'Neil gamma"; " 手机 " still finds alpha through
    // company_mobil; "cler" under 操作者 finds the two rows whose KH_CZZ is "clerk".
    const struct {
        QString scope, field, key;
        QStringList names;
    } cases[] = {
        {QStringLiteral("1"), QStringLiteral("客户名称"), QStringLiteral(" a "), all},
        {QStringLiteral("1"), QStringLiteral("联系人"), QStringLiteral("赵"), {QStringLiteral("beta 贸易")}},
        {QStringLiteral("1"), QStringLiteral("客户地址"), QStringLiteral("北京"), {QStringLiteral("O'Neil gamma")}},
        {QStringLiteral("1"), QStringLiteral("电话"), QStringLiteral("6666"), {QStringLiteral("O'Neil gamma")}},
        {QStringLiteral("1"), QStringLiteral(" 手机 "), QStringLiteral("1390000"), {QStringLiteral("alpha 商行")}},
        {QStringLiteral("1"), QStringLiteral("操作者"), QStringLiteral("cler"), {QStringLiteral("O'Neil gamma"), QStringLiteral("beta 贸易")}},
        {QStringLiteral("1"), QStringLiteral("客户名称"), QStringLiteral("O'N"), {QStringLiteral("O'Neil gamma")}},
        // Another operator's private customer stays hidden, telephone and all.
        {QStringLiteral("2"), QStringLiteral("客户名称"), QStringLiteral(" a "), {QStringLiteral("beta 贸易"), QStringLiteral("alpha 商行")}},
        {QStringLiteral("3"), QStringLiteral("客户名称"), QStringLiteral(" a "), {QStringLiteral("alpha 商行")}},
        {QStringLiteral("3"), QStringLiteral("电话"), QStringLiteral("6666"), {}},
        {QStringLiteral("3"), QStringLiteral("联系人"), QStringLiteral("赵"), {}},
    };
    // At scope 3 even a telephone or contact match on a customer of another operator gives an
    // empty list, so the scope filter applies on top of the field filter.
    for (const auto& c : cases) {
        loginAs(QStringLiteral("system"), allRights(c.scope));
        ui::Form* picker = openPicker();
        search(picker, c.field, c.key);
        EXPECT_EQ(names(picker), c.names) << "scope " << c.scope.toStdString() << " " << c.field.toStdString() << " "
                                          << c.key.toStdString();
        ui::Windows::unload(picker);
    }
    // No search here may pop up a message, including the ones that come back empty.
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Picker, SearchNeedsAFieldAndAKey)
{
    // Without a login in this test the list holds three customers, the count each refused search
    // must leave untouched.
    ui::Form* picker = openPicker();
    // An empty field and a key of spaces only are both refused; the key is judged after trimming,
    // like the " a " case.
    const std::pair<QString, QString> cases[] = {{QString(), QStringLiteral("a")}, {QStringLiteral("客户名称"), QStringLiteral("   ")}};
    for (const auto& [field, key] : cases) {
        // Cleared each round so lastText is this search's message, not a leftover.
        messages.clear();
        search(picker, field, key);
        EXPECT_EQ(messages.lastText(), QStringLiteral("查询条件不足！"));
        EXPECT_EQ(list(picker)->rowCount(), 3);
    }
    search(picker, QStringLiteral("网址"), QStringLiteral("a"));   // no column of that caption: the list stays
    EXPECT_EQ(list(picker)->rowCount(), 3);
}

TEST_F(Picker, EnterInTheKeyBoxSearches)
{
    ui::Form* picker = openPicker();
    picker->control<ui::ComboBox>(QStringLiteral("strField"))->setText(QStringLiteral("客户名称"));
    type(picker, QStringLiteral("strKey"), QStringLiteral("beta"));
    // Key code 13 is Return; Enter in the key box runs the same search the search button does.
    picker->control<ui::TextBox>(QStringLiteral("strKey"))->typeKey(13);
    EXPECT_EQ(names(picker), QStringList{QStringLiteral("beta 贸易")});
}

// The pick goes to the window whose button opened the picker while it is
// shown (a minimised one counts); every other record window keeps its
// customer. The picker opened again by an opener that names no window (as
// the main menu opens its windows) hands to nobody.
TEST_F(Picker, PickReachesOnlyTheWindowThatOpenedIt)
{
    // Each value is what happens to the asking window between opening the picker and the pick.
    enum class Then { StaysShown, Minimised, Hidden, Closed, OpenedForNobody };
    for (const Then then : {Then::StaysShown, Then::Minimised, Then::Hidden, Then::Closed, Then::OpenedForNobody}) {
        SCOPED_TRACE(int(then));
        // A fresh SalesAdd asks and an unrelated ActionAdd stands by each round, so only the
        // window that pressed the button may receive the customer.
        ui::Form* asking = ui::Windows::open(QStringLiteral("SalesAdd"));
        ui::Form* other = ui::Windows::open(QStringLiteral("ActionAdd"));
        // A name typed into the other window shows whether the pick leaks into it.
        type(other, QStringLiteral("CustName"), QStringLiteral("原来的客户"));
        ui::Form* picker = openPickerFrom(asking);
        ASSERT_NE(picker, nullptr);
        if (then == Then::Minimised) asking->showMinimized();
        if (then == Then::Hidden) asking->hide();
        if (then == Then::Closed) ui::Windows::unload(asking);
        // Opening with no window returns the same picker instance, not a second one, and drops the
        // asking window, so the pick reaches nobody.
        if (then == Then::OpenedForNobody) EXPECT_EQ(openPicker(), picker);
        // Row 1 is beta in the list gamma, beta, alpha.
        list(picker)->doubleClickRow(1);

        // A minimised window still receives the pick; a hidden or closed one, or a picker reopened
        // for nobody, hands to no window.
        const bool reached = then == Then::StaysShown || then == Then::Minimised;
        // Skipped for Closed, because asking has been unloaded.
        if (then != Then::Closed) EXPECT_EQ(text(asking, QStringLiteral("KH_ID")), reached ? QString::number(beta) : QString());
        EXPECT_EQ(text(other, QStringLiteral("CustName")), QStringLiteral("原来的客户"));
        EXPECT_EQ(text(other, QStringLiteral("KH_ID")), QString());
        // Whatever happened to the asker, the pick opens no other receiving window and closes the
        // picker.
        EXPECT_FALSE(isOpen(QStringLiteral("ServiceAdd")));
        EXPECT_FALSE(isOpen(QStringLiteral("frmSelectKH")));
        // Unloads every window so the next round starts with no picker left over.
        ui::Windows::unloadAll();
    }

    // A second window's button takes the open picker over.
    ui::Form* first = ui::Windows::open(QStringLiteral("ActionAdd"));
    ui::Form* second = ui::Windows::open(QStringLiteral("ServiceAdd"));
    // Opening from second while first's picker is open returns that picker re-targeted; row 1
    // (beta) then reaches second only, and first's KH_ID stays empty.
    openPickerFrom(first);
    list(openPickerFrom(second))->doubleClickRow(1);
    EXPECT_EQ(text(second, QStringLiteral("CustName")), QStringLiteral("beta 贸易"));
    EXPECT_EQ(text(first, QStringLiteral("KH_ID")), QString());
}

// The pick hands back the row shown highlighted: after every fill (the load,
// each search) the list stands on its first row, the newest customer, until a
// press, a slid press or a key moves it. A pick from an empty list hands back
// nothing and the picker stays open for another search. The activity window
// asking saves with the customer its boxes show.
TEST_F(Picker, APickHandsBackTheRowShownHighlighted)
{
    // asked is added after alpha, beta and gamma, so it is the newest customer and row 0 of the
    // unfiltered list; a pick that hands back nothing must leave it in the window.
    const int asked = addCustomer({{QStringLiteral("company_name"), QStringLiteral("原来的客户")}});
    // Looked up on each use because every case loads a new picker.
    const auto picker = [] { return ui::Windows::loaded(QStringLiteral("frmSelectKH")); };
    const auto button = [&](const char* name) { return picker()->control<ui::PictureButton>(QString::fromLatin1(name)); };
    // Reaches command1 by keyboard only: focus the key box, Tab to the button, then Space.
    const auto tabAndSpaceOnOk = [&] {
        clerk::activate(picker());
        picker()->control<ui::TextBox>(QStringLiteral("strKey"))->setFocus(Qt::TabFocusReason);
        clerk::tabTo(button("command1"));
        clerk::key(Qt::Key_Space);
    };
    // Fetches the grid when the pick runs, not when the case table is built, since no picker
    // exists yet at that point.
    const auto inList = [&](const std::function<void(ui::DataGrid*)>& hand) { return [&, hand] { hand(list(picker())); }; };
    // Key "a" leaves gamma, beta and alpha in that order (asked has no "a"): command1 with no
    // click gives gamma, a press on row 2 gives alpha, a slide from row 0 to 1 or one Down gives
    // beta; "zzz" leaves no row.
    const struct {
        const char* road;
        QStringList keys;   // each searched in 客户名称 in turn
        bool byEnter;       // else by the search button
        std::function<void()> pick;
        int handedBack;     // 0: nothing, the picker stays open
    } cases[] = {
        {"one row left by the button, 确定", {QStringLiteral("beta")}, false, [&] { clerk::press(button("command1")); }, beta},
        {"one row left by Enter, Space on 确定 after Tab", {QStringLiteral("alpha")}, true, tabAndSpaceOnOk, alpha},
        {"one row left, a double click on it", {QStringLiteral("gamma")}, false,
         inList([](ui::DataGrid* grid) { clerk::doubleClickRow(grid, 0); }), gamma},
        {"several rows, 确定 with no click: the first", {QStringLiteral("a")}, true, [&] { clerk::press(button("command1")); }, gamma},
        {"several rows, a press on the last, 确定", {QStringLiteral("a")}, false,
         inList([&](ui::DataGrid* grid) { clerk::pressRow(grid, 2); clerk::press(button("command1")); }), alpha},
        {"several rows, a press slid onto the next row, 确定", {QStringLiteral("a")}, false,
         inList([&](ui::DataGrid* grid) { clerk::slideRow(grid, 0, 1); clerk::press(button("command1")); }), beta},
        {"several rows, Down in the list, Space on 确定", {QStringLiteral("a")}, true,
         [&] {
             clerk::activate(picker());
             list(picker())->setFocus(Qt::TabFocusReason);
             // Down moves the highlight from row 0 to row 1 before Tab leaves the list.
             clerk::key(Qt::Key_Down);
             clerk::tabTo(button("command1"));
             clerk::key(Qt::Key_Space);
         },
         beta},
        {"no row left, 确定, then a double click in the list", {QStringLiteral("zzz")}, false,
         [&] { clerk::press(button("command1")); clerk::press(list(picker())->viewport()); QTest::mouseDClick(list(picker())->viewport(), Qt::LeftButton); },
         0},
        {"no row left, then one row left, 确定", {QStringLiteral("zzz"), QStringLiteral("beta")}, false,
         [&] { clerk::press(button("command1")); }, beta},
    };
    // Each case opens an activity window already holding asked, picks through its customer button,
    // then saves the activity to check which customer it carries.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        ASSERT_TRUE(customerhandover::openNewRecord(QStringLiteral("ActionAdd"), asked));
        ui::Form* action = ui::Windows::loaded(QStringLiteral("ActionAdd"));
        openPickerFrom(action);
        // On opening, row 0 is highlighted, which here is asked.
        EXPECT_EQ(clerk::highlighted(list(picker())), std::vector<int>{0}) << "the newest customer, when opened";
        picker()->control<ui::ComboBox>(QStringLiteral("strField"))->setText(QStringLiteral("客户名称"));
        auto* key = picker()->control<ui::TextBox>(QStringLiteral("strKey"));
        for (const QString& typed : c.keys) {
            // Cleared between keys so the second search of a two-key case does not append to the
            // first key.
            key->setText(QString());
            QTest::keyClicks(key, typed);
            if (c.byEnter) QTest::keyClick(key, Qt::Key_Return);
            else clerk::press(button("command5"));
            // Every fill moves the highlight to row 0, or to no row when the search leaves the
            // list empty.
            EXPECT_EQ(clerk::highlighted(list(picker())), list(picker())->rowCount() ? std::vector<int>{0} : std::vector<int>{});
        }
        c.pick();
        // handedBack 0 means no handover, so the window must still show asked's id and its stored
        // company_name.
        EXPECT_EQ(text(action, QStringLiteral("KH_ID")), QString::number(c.handedBack ? c.handedBack : asked));
        EXPECT_EQ(text(action, QStringLiteral("CustName")), column(QStringLiteral("company"), c.handedBack ? c.handedBack : asked,
                                                                   QStringLiteral("company_name")));
        // The picker closes after a pick that hands back a customer and stays open after one that
        // hands back nothing.
        EXPECT_EQ(isOpen(QStringLiteral("frmSelectKH")), c.handedBack == 0);
        EXPECT_TRUE(messages.shown().empty());

        // command1 on the activity window saves it; expectOnly checks its message is the only one
        // shown.
        type(action, QStringLiteral("ActionTitle"), QStringLiteral("回访"));
        clerk::press(action->control<ui::PictureButton>(QStringLiteral("command1")));
        expectOnly(QStringLiteral("活动已成功加入"));
        // KH_ACT is emptied each round, so group_concat sees just this save and yields its single
        // companyid.
        EXPECT_EQ(scalar(QStringLiteral("select group_concat(companyid) from KH_ACT")), QString::number(c.handedBack ? c.handedBack : asked));
        exec(QStringLiteral("delete from KH_ACT"));
        ui::Windows::unloadAll();
    }

    // An operator whose list is empty when it opens: a pick hands back nothing.
    loginAs(QStringLiteral("nobody"), allRights(QStringLiteral("3")));
    // This operator's list is empty when the picker opens, so command1 must hand back nothing: the
    // typed name stays, KH_ID stays empty and the picker stays open.
    ui::Form* action = ui::Windows::open(QStringLiteral("ActionAdd"));
    type(action, QStringLiteral("CustName"), QStringLiteral("原来的客户"));
    openPickerFrom(action);
    clerk::press(button("command1"));
    EXPECT_EQ(text(action, QStringLiteral("CustName")), QStringLiteral("原来的客户"));
    EXPECT_EQ(text(action, QStringLiteral("KH_ID")), QString());
    EXPECT_TRUE(isOpen(QStringLiteral("frmSelectKH")));
}

} // namespace
