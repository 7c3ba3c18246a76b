// Which customer a new record is for, on every road that opens a new-record
// window: the window shows the customer of the window the command was given
// in, and its save books that customer. A card opened from the list shows
// the customer double-clicked; a new-record command keeps a card open that
// holds typed changes; the main window's commands name the card in sight used last.
#include "mainwin_fixture.h"

#include "common/cardview.h"
#include "common/customercard.h"
#include "common/customerhandover.h"
#include "common/database.h"
#include "common/mainlists.h"
#include "common/linerows.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/tabcontrol.h"
#include "platform/ui/treeview.h"
#include "mainwin/views.h"
#include "tests/support/clerkhand.h"

#include <QHeaderView>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {

// A new-record kind with what its save needs typed in.
struct Kind {
    const char* window;
    const char* menu;          // its entry of the new-record menu
    const char* leaf;          // its node of the navigation tree
    const char* list;          // the list whose add button opens it
    int cardTab;               // the customer card's tab of its records
    const char* table;
    const char* shownColumn;   // the customer's column its customer box shows
    const char* saved;
    std::function<void(ui::Form*)> fill;
    const char* editor;        // the editor of its records
    const char* edited;        // what the editor's save says
};

void typeInto(ui::Form* window, const char* box, const QString& text)
{
    if (auto* list = window->findChild<ui::ComboBox*>(QString::fromLatin1(box))) list->setText(text);
    else window->control<ui::TextBox>(QString::fromLatin1(box))->setText(text);
}

void typeLine(ui::Form* window)
{
    auto* rows = window->findChild<linerows::LineRows*>(QStringLiteral("lineRows"));
    rows->addRow(0, linerows::RowOrder::Typed);
    rows->box(QStringLiteral("product"), 0)->setText(QStringLiteral("铅笔"));
    rows->box(QStringLiteral("Price"), 0)->setText(QStringLiteral("2"));
    rows->box(QStringLiteral("zk"), 0)->setText(QStringLiteral("100"));
    rows->box(QStringLiteral("num"), 0)->setText(QStringLiteral("3"));
}

const Kind kKinds[] = {
    {"frmAddContect", "mnuViewStatusBar", "新建联系人", "mnuContectList", 1, "KH_LXR", "company_name", "联系人已成功加入",
     [](ui::Form* w) { typeInto(w, "LXR", QStringLiteral("张三")); }, "frmContectDet", "联系人已成功修改"},
    {"ActionAdd", "mnuAddAction", "新建活动", "mnuActionList", 0, "KH_ACT", "company_name", "活动已成功加入",
     [](ui::Form* w) { typeInto(w, "ActionTitle", QStringLiteral("回访")); }, "ActionDetal", "活动已成功修改"},
    {"AddChance", "mnuAddChance", "新建机会报价", "mnuChanceList", 2, "chance", "company_name", "机会报价录入操作成功！",
     [](ui::Form* w) {
         typeInto(w, "chance_title", QStringLiteral("年度采购"));
         typeInto(w, "chance_connect", QStringLiteral("张三"));
         typeLine(w);
     },
     "ChanceDetail", "机会报价修改操作成功！"},
    {"SalesAdd", "mnuAddSales", "新建合同订单", "mnuSalesList", 3, "sales", "company_address", "销售单录入操作成功！",
     [](ui::Form* w) {
         typeInto(w, "Combo1", QStringLiteral("不打印"));
         typeLine(w);
     },
     "SalesDetail", "订单修改操作成功！"},
    {"ServiceAdd", "mnuAddService", "新建服务反馈", "mnuServiceList", 5, "service", "company_name", "服务反馈已成功加入",
     [](ui::Form* w) {
         typeInto(w, "service_title", QStringLiteral("卡纸"));
         typeInto(w, "service_connect", QStringLiteral("张三"));
         typeInto(w, "service_type", QStringLiteral("维修"));
     },
     "ServiceDetal", "服务反馈已成功修改"},
};

class Handover : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        exec(QStringLiteral("insert into servertype (servertype) values ('维修')"));
        exec(QStringLiteral("insert into product (product,Product_no,price,dw,KCL) values ('铅笔','A10',2,'个',100)"));
        cardCustomer = addCustomer(QStringLiteral("甲公司"));
        listCustomer = addCustomer(QStringLiteral("乙公司"));
        callerCustomer = addCustomer(QStringLiteral("丙公司"));
        // The newest customer, first in the list: what a command that read
        // the list's first row would book on.
        newestCustomer = addCustomer(QStringLiteral("丁公司"));
        exec(QStringLiteral("update company set company_address = company_name || '路1号', company_QK=0, company_zje=0, "
                            "company_Zsl=0"));
    }

    ui::Form* card() const { return ui::Windows::loaded(QStringLiteral("frmCustDetail")); }
    // The shared card, opened from the customer list as the operator does.
    ui::Form* openCardFromList(int customer)
    {
        choose("mnuCustList");
        grid()->doubleClickRow(shownIds().indexOf(customer));
        return card();
    }
    void selectInList(int customer)
    {
        choose("mnuCustList");
        grid()->clickRow(shownIds().indexOf(customer));
    }
    // A known caller's card, popped up as the call monitor pops it up.
    static ui::Form* popUpCallerCard(int customer)
    {
        Mymode::handOverCustomer(customer);
        return ui::Windows::openNew(QStringLiteral("frmCustDetail"));
    }
    static void clickTreeNode(ui::Form* main, const char* caption)
    {
        ASSERT_TRUE(main->control<ui::TreeView>(QStringLiteral("tvTreeView"))->clickNodeByCaption(QString::fromUtf8(caption)));
    }
    static bool isLoaded(const ui::Form* window)
    {
        const std::vector<ui::Form*> loaded = ui::Windows::all();
        return std::find(loaded.begin(), loaded.end(), window) != loaded.end();
    }
    static void popUpMenuOfCard(ui::Form* card, ui::ScriptedPopups& popups, const char* entry)
    {
        popups.chooseNext(QString::fromLatin1(entry));
        card->control<ui::DataGrid>(QStringLiteral("DataGrid1"))->rightClickRow(0);
    }
    static void doubleClickEmptyTab(ui::Form* card, int tab)
    {
        card->control<ui::TabControl>(QStringLiteral("SSTab1"))->setTab(tab);
        card->control<ui::DataGrid>(QStringLiteral("DataGrid%1").arg(tab + 1))->doubleClickRow(0);
    }
    // Real presses of the mouse: on the grid's row of the record `id`, on a
    // column heading, on a box of a card (a use of that card).
    void press(int id, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(grid()->viewport(), button, {}, clerk::rowAt(grid(), shownIds().indexOf(id)));
    }
    // A press on the row of `id` that slides across the row border onto the
    // next row and is let go there.
    void pressSlidToTheNextRow(int id)
    {
        const int row = shownIds().indexOf(id);
        const QRect pressed = grid()->visualRect(grid()->model()->index(row, 1));
        const QPoint next = clerk::rowAt(grid(), row + 1);
        QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, pressed.center());
        QTest::mouseMove(grid()->viewport(), QPoint(pressed.center().x(), pressed.bottom() + 2));
        QTest::mouseMove(grid()->viewport(), next);
        QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, next);
    }
    // The customer of the row shown highlighted (a row of another list names
    // the customer its record belongs to); 0 when none is.
    int highlightedCustomer()
    {
        const QModelIndexList rows = grid()->selectionModel()->selectedRows();
        if (rows.isEmpty()) return 0;
        EXPECT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().row(), grid()->currentRow()) << "the highlighted row is the current row";
        const QString key = grid()->cellText(rows.first().row(), 0);
        const QMap<QString, QString> tables{{"ConnectList", "KH_LXR"}, {"ActionList", "KH_ACT"}, {"ChanceList", "chance"},
                                            {"SalesList", "sales"}, {"ServiceList", "service"}};
        if (viewKey() == QLatin1String("CustList")) return key.toInt();
        return scalar(QStringLiteral("select companyid from %1 where id=%2").arg(tables.value(viewKey()), key)).toInt();
    }
    void pressHeading(int column)
    {
        QHeaderView* header = grid()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    }
    // Keys pressed in the grid that step on no row: a modifier held for a
    // shortcut or a menu's letter, a function key, Escape.
    void pressKeysThatMoveNoRow()
    {
        grid()->setFocus();
        for (Qt::Key key : {Qt::Key_Alt, Qt::Key_Control, Qt::Key_Shift, Qt::Key_F2, Qt::Key_Escape})
            QTest::keyClick(grid(), key);
    }
    static void use(ui::Form* card)
    {
        QTest::mouseClick(card->control<ui::TextBox>(QStringLiteral("companyname")), Qt::LeftButton);
    }
    QString shownAs(const Kind& kind, int customer)
    {
        return scalar(QStringLiteral("select %1 from company where id=%2").arg(QLatin1String(kind.shownColumn)).arg(customer));
    }

    int cardCustomer = 0;
    int listCustomer = 0;
    int callerCustomer = 0;
    int newestCustomer = 0;
};

} // namespace

// Every kind on every road: the window shows the customer of the window the
// command was given in (0: none), and its save books that customer.
TEST_F(Handover, EveryRoadBooksTheCustomerTheOperatorSees)
{
    ui::ScriptedPopups popups;
    const struct Road {
        const char* name;
        std::function<void(const Kind&)> give;
        int customer;   // 0: none
    } roads[] = {
        {"menu, a customer selected",
         [this](const Kind& k) { selectInList(listCustomer); choose(k.menu); }, listCustomer},
        {"menu in another list",
         [this](const Kind& k) { choose("mnuActionList"); choose(k.menu); }, 0},
        {"tree leaf, a customer selected",
         [this](const Kind& k) { selectInList(listCustomer); clickTreeNode(main_, k.leaf); },
         listCustomer},
        {"add button of the kind's list",
         [this](const Kind& k) { choose(k.list); ctl<ui::PictureButton>("cmAdd")->click(); }, 0},
        {"add button, the card in sight",
         [this](const Kind& k) {
             openCardFromList(cardCustomer);
             choose(k.list);
             ctl<ui::PictureButton>("cmAdd")->click();
         },
         cardCustomer},
        {"main grid's pop-up, a customer selected",
         [this, &popups](const Kind& k) {
             choose("mnuCustList");
             popups.chooseNext(QString::fromLatin1(k.menu));
             grid()->rightClickRow(shownIds().indexOf(listCustomer));
         },
         listCustomer},
        {"shared card's pop-up, another customer selected",
         [this, &popups](const Kind& k) {
             ui::Form* shared = openCardFromList(cardCustomer);
             selectInList(listCustomer);
             popUpMenuOfCard(shared, popups, k.menu);
         },
         cardCustomer},
        {"caller's card pop-up, the shared card in sight",
         [this, &popups](const Kind& k) {
             openCardFromList(cardCustomer);
             selectInList(listCustomer);
             popUpMenuOfCard(popUpCallerCard(callerCustomer), popups, k.menu);
         },
         callerCustomer},
        {"caller's card pop-up, no shared card",
         [this, &popups](const Kind& k) {
             selectInList(listCustomer);
             popUpMenuOfCard(popUpCallerCard(callerCustomer), popups, k.menu);
         },
         callerCustomer},
        {"shared card's empty grid",
         [this](const Kind& k) { doubleClickEmptyTab(openCardFromList(cardCustomer), k.cardTab); },
         cardCustomer},
        {"menu, a caller's card in sight, another customer selected",
         [this](const Kind& k) { selectInList(listCustomer); popUpCallerCard(callerCustomer); choose(k.menu); }, callerCustomer},
        {"tree leaf, a caller's card in sight",
         [this](const Kind& k) { selectInList(listCustomer); popUpCallerCard(callerCustomer); clickTreeNode(main_, k.leaf); }, callerCustomer},
        {"add button, a caller's card over the shared card", [this](const Kind& k) {
             openCardFromList(cardCustomer); choose(k.list); popUpCallerCard(callerCustomer); ctl<ui::PictureButton>("cmAdd")->click(); }, callerCustomer},
        {"menu, the shared card clicked after a caller's card popped up", [this](const Kind& k) {
             ui::Form* shared = openCardFromList(cardCustomer); popUpCallerCard(callerCustomer);
             QTest::mouseClick(shared->control<ui::TextBox>(QStringLiteral("companyname")), Qt::LeftButton); choose(k.menu); }, cardCustomer},
        {"menu, the caller's card minimised over the shared card", [this](const Kind& k) {
             openCardFromList(cardCustomer); popUpCallerCard(callerCustomer)->showMinimized(); choose(k.menu); }, cardCustomer},
        {"caller's card's empty grid",
         [this](const Kind& k) {
             selectInList(listCustomer);
             doubleClickEmptyTab(popUpCallerCard(callerCustomer), k.cardTab);
         },
         callerCustomer},
    };
    for (const Kind& kind : kKinds) {
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(kind.window) + ": " + road.name);
            Mymode::CurrentRecordId = 0;   // nobody handled yet, as at the start
            openMain();
            road.give(kind);
            ui::Form* window = ui::Windows::loaded(QString::fromLatin1(kind.window));
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(messages.shown().empty()) << messages.lastText().toStdString();
            const auto box = [window](const char* name) { return window->control<ui::TextBox>(QString::fromLatin1(name))->text(); };
            if (road.customer == 0) {
                EXPECT_EQ(box("KH_ID") + box("CustName"), QString());
            } else {
                const int customer = road.customer;
                EXPECT_EQ(box("KH_ID"), QString::number(customer));
                EXPECT_EQ(box("CustName"), shownAs(kind, customer));
                kind.fill(window);
                window->control<ui::PictureButton>(QStringLiteral("command1"))->click();
                EXPECT_EQ(messages.lastText(), QString::fromUtf8(kind.saved));
                EXPECT_EQ(scalar(QStringLiteral("select group_concat(companyid) from ") + QLatin1String(kind.table)),
                          QString::number(customer));
                exec(QStringLiteral("delete from ") + QLatin1String(kind.table));
            }
            messages.clear();
            ui::Windows::unloadAll();
        }
    }
}

// The menu bar, a second caller's card in sight, gives the command of the window the first caller's card opened.
TEST_F(Handover, ASecondCallerTakesTheOpenWindowOnlyWhenNothingIsTypedInIt)
{
    ui::ScriptedPopups popups;
    for (const Kind& kind : kKinds)
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(std::string(kind.window) + (typed ? ", typed into" : ""));
            openMain();
            popUpMenuOfCard(popUpCallerCard(callerCustomer), popups, kind.menu);
            ui::Form* window = ui::Windows::loaded(QString::fromLatin1(kind.window));
            ASSERT_NE(window, nullptr);
            if (typed) kind.fill(window);
            ui::Form* second = popUpCallerCard(listCustomer);
            choose(kind.menu);
            EXPECT_EQ(ui::Windows::loaded(QString::fromLatin1(kind.window)), window);
            EXPECT_EQ(isLoaded(second), typed);
            const int booked = typed ? callerCustomer : listCustomer;
            EXPECT_EQ(window->control<ui::TextBox>(QStringLiteral("CustName"))->text(), shownAs(kind, booked));
            if (typed) expectOnly(QStringLiteral("“%1”中有尚未保存的内容，仍是“丙公司”的记录：请先保存或关闭它，再为这位客户新建").arg(window->caption()));
            else kind.fill(window);
            window->control<ui::PictureButton>(QStringLiteral("command1"))->click();
            expectOnly(QString::fromUtf8(kind.saved));
            EXPECT_EQ(scalar(QStringLiteral("select group_concat(companyid) from ") + QLatin1String(kind.table)), QString::number(booked));
            exec(QStringLiteral("delete from ") + QLatin1String(kind.table));
            ui::Windows::unloadAll();
        }
}

// However a card came to be loaded out of sight, a double-click on a customer
// of the list shows that customer, and the card's save writes that customer.
TEST_F(Handover, ADoubleClickShowsTheCustomerDoubleClicked)
{
    for (const char* leaf : {"新建活动", "新建联系人", "新建合同订单", ""}) {
        SCOPED_TRACE(leaf);
        openMain();
        selectInList(cardCustomer);
        if (*leaf) clickTreeNode(main_, leaf);
        Mymode::CurrentRecordId = cardCustomer;
        ui::Windows::get(QStringLiteral("frmCustDetail"));   // loaded unseen
        ui::Form* shown = openCardFromList(listCustomer);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->control<ui::TextBox>(QStringLiteral("companyname"))->text(), QStringLiteral("乙公司"));
        shown->control<ui::TextBox>(QStringLiteral("tel"))->setText(QStringLiteral("021-1"));
        shown->control<ui::PictureButton>(QStringLiteral("command1"))->click();
        EXPECT_EQ(messages.lastText(), QStringLiteral("客户资料修改成功！"));
        EXPECT_EQ(scalar(QStringLiteral("select group_concat(id) from company where company_tel='021-1'")),
                  QString::number(listCustomer));
        exec(QStringLiteral("update company set company_tel=''"));
        messages.clear();
        ui::Windows::unloadAll();
    }
}

// A new-record entry closes the customer card, and the caller's card it was
// given in, except a card holding typed changes: that one stays open with
// them. The add button and the tree leave every card open.
TEST_F(Handover, ANewRecordEntryKeepsACardWithTypedChanges)
{
    ui::ScriptedPopups popups;
    const struct {
        const char* name;
        bool typed;
        bool fromCallerCard;
        bool byMenuBar = false;   // the card is the one in sight, not the one the menu popped up in
    } cases[] = {
        {"shared card untouched", false, false},
        {"shared card typed into", true, false},
        {"caller's card untouched", false, true},
        {"caller's card typed into", true, true},
        {"caller's card in sight untouched, the menu bar", false, true, true},
        {"caller's card in sight typed into, the menu bar", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openMain();
        ui::Form* shared = openCardFromList(cardCustomer);
        ui::Form* given = c.fromCallerCard ? popUpCallerCard(callerCustomer) : shared;
        if (c.typed) given->control<ui::TextBox>(QStringLiteral("fax"))->setText(QStringLiteral("传真"));
        if (c.byMenuBar) choose("mnuAddAction"); else popUpMenuOfCard(given, popups, "mnuAddAction");
        ASSERT_NE(ui::Windows::loaded(QStringLiteral("ActionAdd")), nullptr);
        EXPECT_EQ(isLoaded(given), c.typed);
        if (isLoaded(given)) {
            EXPECT_TRUE(given->isVisible());
            EXPECT_EQ(given->control<ui::TextBox>(QStringLiteral("fax"))->text(), QStringLiteral("传真"));
        }
        EXPECT_EQ(isLoaded(shared), c.typed && !c.fromCallerCard);   // the shared card closes as well
        EXPECT_TRUE(messages.shown().empty());
        ui::Windows::unloadAll();
    }

    openMain();
    ui::Form* shared = openCardFromList(cardCustomer);
    clickTreeNode(main_, "新建服务反馈");
    choose("mnuActionList");
    ctl<ui::PictureButton>("cmAdd")->click();
    EXPECT_TRUE(isLoaded(shared));
}

// With a caller's card in sight, a command is for the customer chosen last by
// real presses and keys: a row of the customer list (its pop-up, a click, a
// key, a right-click, a press slid onto the next row), a row of another list
// (the customer its record belongs to) or the card used after it.
TEST_F(Handover, ACommandIsForTheCustomerChosenLast)
{
    ui::ScriptedPopups popups;
    const int contact = 900;   // a row id no new record takes: a record of 乙公司 in every list
    for (const auto& [table, owner] : {std::pair{"KH_LXR", "LXR_CZZ"}, {"KH_ACT", "action_CZZ"}, {"chance", "chance_CZZ"},
                                       {"sales", "Sal_CZZ"}, {"service", "service_CZZ"}})
        exec(QStringLiteral("insert into %1 (id,companyid,%2) values (%3,%4,'system')")
                 .arg(QLatin1String(table), QLatin1String(owner)).arg(contact).arg(listCustomer));
    const struct {
        const char* name;
        std::function<void(const Kind&, ui::Form* caller)> give;
        int customer;
    } roads[] = {
        {"the grid's pop-up on a row", [&](const Kind& k, ui::Form*) {
             popups.chooseNext(QString::fromLatin1(k.menu)); press(listCustomer, Qt::RightButton); }, listCustomer},
        {"a row clicked, the menu bar", [&](const Kind& k, ui::Form*) {
             press(listCustomer, Qt::LeftButton); choose(k.menu); }, listCustomer},
        {"the card used, two keys down from the first row, the tree", [&](const Kind& k, ui::Form* caller) {
             press(newestCustomer, Qt::LeftButton); use(caller);
             QTest::keyClick(grid(), Qt::Key_Down); QTest::keyClick(grid(), Qt::Key_Down); clickTreeNode(main_, k.leaf); }, listCustomer},
        {"a row right-clicked, the card used, the menu bar", [&](const Kind& k, ui::Form* caller) {
             press(listCustomer, Qt::RightButton); use(caller); choose(k.menu); }, callerCustomer},
        {"a contact row clicked, the menu bar", [&](const Kind& k, ui::Form*) {
             choose("mnuContectList"); press(contact, Qt::LeftButton); choose(k.menu); }, listCustomer},
        {"a row of the kind's own list pressed, the toolbar's 新增操作", [&](const Kind& k, ui::Form*) {
             choose(k.list); press(contact, Qt::LeftButton);
             QTest::mouseClick(ctl<ui::PictureButton>("Image5"), Qt::LeftButton); }, listCustomer},
        {"an order row pressed, the menu bar", [&](const Kind& k, ui::Form*) {
             choose("mnuSalesList"); press(contact, Qt::LeftButton); choose(k.menu); }, listCustomer},
        {"an order row pressed, the card used, the menu bar", [&](const Kind& k, ui::Form* caller) {
             choose("mnuSalesList"); press(contact, Qt::LeftButton); use(caller); choose(k.menu); }, callerCustomer},
        {"a press on 乙公司 slid onto 甲公司 below, the menu bar", [&](const Kind& k, ui::Form*) {
             pressSlidToTheNextRow(listCustomer); choose(k.menu); }, cardCustomer},
    };
    for (const Kind& kind : kKinds)
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(kind.window) + ": " + road.name);
            openMain();
            choose("mnuCustList");
            road.give(kind, popUpCallerCard(callerCustomer));
            ui::Form* window = ui::Windows::loaded(QString::fromLatin1(kind.window));
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->control<ui::TextBox>(QStringLiteral("CustName"))->text(), shownAs(kind, road.customer));
            kind.fill(window);
            QTest::mouseClick(window->control<ui::PictureButton>(QStringLiteral("command1")), Qt::LeftButton);
            expectOnly(QString::fromUtf8(kind.saved));
            const QString table = QLatin1String(kind.table);
            EXPECT_EQ(scalar(QStringLiteral("select group_concat(companyid) from %1 where id<>%2").arg(table).arg(contact)),
                      QString::number(road.customer));
            exec(QStringLiteral("delete from %1 where id<>%2").arg(table).arg(contact));
            ui::Windows::unloadAll();
        }
}

// The row chosen in a list stays chosen while the list is read again and
// shows it (a sort, a search, a refresh); a search that leaves one customer
// chooses it; a list shown anew chooses nobody, so the caller's card used
// before wins. A row is highlighted only while it is the chosen row, whose
// customer a command names. With no card in sight and no row highlighted, a
// command is for the customer handled last, or nobody.
TEST_F(Handover, AChosenRowOutlivesTheListReadAgainAndNobodyElseIsChosen)
{
    const auto addCustomerByWindow = [this] {
        clickTreeNode(main_, "新建客户");
        ui::Form* add = ui::Windows::loaded(QStringLiteral("frmCustAdd"));
        add->control<ui::TextBox>(QStringLiteral("companyname"))->setText(QStringLiteral("戊公司"));
        add->control<ui::TextBox>(QStringLiteral("LXR"))->setText(QStringLiteral("王五"));
        QTest::mouseClick(add->control<ui::PictureButton>(QStringLiteral("command1")), Qt::LeftButton);
    };
    const auto searchFour = [this] { search(QStringLiteral("客户名称"), QStringLiteral("包含"), QStringLiteral("公司")); };
    const int list = listCustomer;
    const int caller = callerCustomer;
    const struct {
        const char* name;
        std::function<void(ui::Form* callerCard)> then;
        int customer;   // 0: nobody, with no caller's card; else the caller's card pops up and is used first
    } cases[] = {
        {"a row pressed, sorted by 客户名称 and 客户地址",
         [&](ui::Form*) { press(list); pressHeading(1); EXPECT_NE(shownIds().first(), newestCustomer); pressHeading(2); }, list},
        {"a press on 乙公司 slid onto 甲公司 below, sorted by 客户名称",
         [&](ui::Form*) { pressSlidToTheNextRow(list); pressHeading(1); }, cardCustomer},
        {"the caller's card closed, a search leaving four rows", [&](ui::Form* card) { card->close(); searchFour(); }, caller},
        {"the caller's card closed, a search leaving four rows, the first pressed",
         [&](ui::Form* card) { card->close(); searchFour(); press(newestCustomer); }, newestCustomer},
        {"the caller's card closed, an order of 乙公司 pressed",
         [&](ui::Form* card) { card->close(); const int order = addRelated("sales", "Sal_CZZ", list); choose("mnuSalesList"); press(order); },
         list},
        {"the caller's card closed, a search of the order list leaving one order, of 乙公司",
         [&](ui::Form* card) {
             card->close();
             exec(QStringLiteral("delete from sales"));
             addRelated("sales", "Sal_CZZ", list);
             addRelated("sales", "Sal_CZZ", newestCustomer);
             choose("mnuSalesList");
             search(QStringLiteral("相关客户"), QStringLiteral("等于"), QStringLiteral("乙公司"));
         },
         list},
        {"the caller's card closed, a service record of 乙公司 pressed, the list refreshed by a save",
         [&](ui::Form* card) {
             card->close();
             const int service = addRelated("service", "service_CZZ", list);
             choose("mnuServiceList");
             press(service);
             ui::Windows::loaded<MainLists>(QStringLiteral("frmMain"))->ServiceList(mainwin::listQuery(mainwin::View::ServiceRecords));
         },
         list},
        {"a search leaving one row", [&](ui::Form*) { search(QStringLiteral("客户名称"), QStringLiteral("等于"), QStringLiteral("乙公司")); }, list},
        {"a row pressed, a search still showing it", [&](ui::Form*) { press(list); searchFour(); }, list},
        {"a row pressed, a new customer's save", [&](ui::Form*) { press(list); addCustomerByWindow(); }, list},
        {"a row pressed, a search leaving it out",
         [&](ui::Form*) { press(list); search(QStringLiteral("客户名称"), QStringLiteral("不等于"), QStringLiteral("乙公司")); }, caller},
        {"a row pressed, the View menu's list", [&](ui::Form*) { press(list); choose("mnuCustList"); }, caller},
        {"a row pressed, the toolbar's list",
         [&](ui::Form*) { press(list); QTest::mouseClick(ctl<ui::PictureButton>("image14"), Qt::LeftButton); }, caller},
        {"a row pressed, the tree's list", [&](ui::Form*) { press(list); clickTreeNode(main_, "客户列表"); }, caller},
        {"keys that move no row: Alt, Ctrl, Shift, F2, Escape", [&](ui::Form*) { pressKeysThatMoveNoRow(); }, caller},
        {"the caller's card closed, no row chosen", [](ui::Form* callerCard) { callerCard->close(); }, caller},
        {"no card, no row chosen, nobody handled", [](ui::Form*) {}, 0},
        {"no card, keys that move no row", [&](ui::Form*) { pressKeysThatMoveNoRow(); }, 0},
    };
    for (const Kind& kind : kKinds) {
        if (kind.table != std::string("sales") && kind.table != std::string("service")) continue;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.window) + ": " + c.name);
            Mymode::CurrentRecordId = 0;   // nobody handled yet, as at the start
            openMain();
            ui::Form* callerCard = c.customer ? popUpCallerCard(callerCustomer) : nullptr;
            if (callerCard) use(callerCard);
            c.then(callerCard);
            EXPECT_EQ(highlightedCustomer(), c.customer == caller ? 0 : c.customer) << "the customer of the row highlighted";
            const QString table = QLatin1String(kind.table);
            const QString stored = scalar(QStringLiteral("select ifnull(max(id),0) from ") + table);
            // The order by the menu bar's entry, the service record by the tree's leaf.
            if (kind.table == std::string("service")) clickTreeNode(main_, kind.leaf); else choose(kind.menu);
            ui::Form* window = ui::Windows::loaded(QString::fromLatin1(kind.window));
            ASSERT_NE(window, nullptr);
            const auto box = [window](const char* name) { return window->control<ui::TextBox>(QString::fromLatin1(name))->text(); };
            EXPECT_EQ(box("KH_ID"), c.customer ? QString::number(c.customer) : QString());
            EXPECT_EQ(box("CustName"), c.customer ? shownAs(kind, c.customer) : QString());
            if (c.customer) {
                kind.fill(window);
                QTest::mouseClick(window->control<ui::PictureButton>(QStringLiteral("command1")), Qt::LeftButton);
                expectOnly(QString::fromUtf8(kind.saved));
            } else {
                EXPECT_TRUE(messages.shown().empty()) << messages.lastText().toStdString();
            }
            EXPECT_EQ(scalar(QStringLiteral("select group_concat(companyid) from %1 where id>%2").arg(table, stored)),
                      c.customer ? QString::number(c.customer) : QString());
            exec(QStringLiteral("delete from ") + table);
            exec(QStringLiteral("delete from company where company_name='戊公司'"));
            messages.clear();
            ui::Windows::unloadAll();
        }
    }
}

// Two customers of one name (the new-customer window stores a second one):
// every road that hands a customer over hands over the one it shows or
// saved, by its key, never its namesake stored before it. A new record by the
// menu afterwards, with no row chosen and no card in sight, is booked on him.
TEST_F(Handover, ANamesakeIsNeverHandedOver)
{
    const int namesake = addCustomer(QStringLiteral("王先生"));
    const int shown = addCustomer(QStringLiteral("王先生"));
    exec(QStringLiteral("update company set company_address = company_name || '路1号', company_QK=0, company_zje=0, "
                        "company_Zsl=0"));
    const auto closeCard = [&](ui::Form* card) {
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->control<ui::TextBox>(QStringLiteral("text1"))->text(), QString::number(shown));
        card->close();
    };
    const struct {
        const char* name;
        std::function<void(const Kind&)> handOver;
    } roads[] = {
        {"his caller's card, read ahead as the call monitor reads it, closed after the call",
         [&](const Kind&) {
             auto view = std::make_shared<cardview::FirstView>(cardview::read(*database::openMain(), shown));
             Mymode::handOverCustomer(shown);
             closeCard(ui::Windows::openNew(QStringLiteral("frmCustDetail"), [&](ui::Form& card) {
                 dynamic_cast<cardview::ShowsFirstView&>(card).takeFirstView(view);
             }));
         }},
        {"his caller's card, closed after the call", [&](const Kind&) { closeCard(popUpCallerCard(shown)); }},
        {"his card opened from his row, closed", [&](const Kind&) { closeCard(openCardFromList(shown)); }},
        {"his card opened from his row, each tab clicked, closed",
         [&](const Kind&) {
             ui::Form* card = openCardFromList(shown);
             for (int tab : {1, 2, 3, 4, 5, 6, 0}) {
                 Mymode::handOverCustomer(namesake);
                 card->control<ui::TabControl>(QStringLiteral("SSTab1"))->setTab(tab);
                 EXPECT_EQ(Mymode::CurrentRecordId, shown) << "tab " << tab;
             }
             closeCard(card);
         }},
        {"his record saved in its editor",
         [&](const Kind& k) {
             customerhandover::openNewRecord(QString::fromLatin1(k.window), shown);
             ui::Form* added = ui::Windows::loaded(QString::fromLatin1(k.window));
             k.fill(added);
             added->control<ui::PictureButton>(QStringLiteral("command1"))->click();
             const int record = scalar(QStringLiteral("select max(id) from ") + QLatin1String(k.table)).toInt();
             Mymode::handOverCustomer(namesake);
             choose(k.list);
             grid()->doubleClickRow(shownIds().indexOf(record));
             ui::Form* editor = ui::Windows::loaded(QString::fromLatin1(k.editor));
             ASSERT_NE(editor, nullptr);
             EXPECT_EQ(editor->control<ui::TextBox>(QStringLiteral("KH_ID"))->text(), QString::number(shown));
             QTest::mouseClick(editor->control<ui::PictureButton>(QStringLiteral("command1")), Qt::LeftButton);
             EXPECT_EQ(messages.lastText(), QString::fromUtf8(k.edited));
             exec(QStringLiteral("delete from ") + QLatin1String(k.table));
         }},
    };
    for (const Kind& kind : kKinds)
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(kind.window) + ": " + road.name);
            Mymode::handOverCustomer(namesake);
            openMain();
            road.handOver(kind);
            EXPECT_EQ(Mymode::CurrentRecordId, shown);
            messages.clear();
            choose("mnuCustList");   // a list shown anew: no row chosen
            choose(kind.menu);
            ui::Form* window = ui::Windows::loaded(QString::fromLatin1(kind.window));
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->control<ui::TextBox>(QStringLiteral("KH_ID"))->text(), QString::number(shown));
            kind.fill(window);
            QTest::mouseClick(window->control<ui::PictureButton>(QStringLiteral("command1")), Qt::LeftButton);
            expectOnly(QString::fromUtf8(kind.saved));
            EXPECT_EQ(scalar(QStringLiteral("select group_concat(companyid) from ") + QLatin1String(kind.table)),
                      QString::number(shown));
            exec(QStringLiteral("delete from ") + QLatin1String(kind.table));
            ui::Windows::unloadAll();
        }
}
