// The supplier list with its totals, rights and delete, and the new-supplier
// and supplier-editing windows.
#include "tests/sales/supplierfixture.h"
#include "tests/support/busyfile.h"

#include "common/mymode.h"
#include "common/rowmessages.h"
#include "platform/ui/windows.h"
#include "tests/support/clerkhand.h"

namespace {

// Helpers shared by the supplier tests: they open the list window, read its grid and total labels,
// and build rights strings with one right switched off.
class SupplierList : public SupplierTest {
protected:
    // Opens the list window. Later steps find it again with ui::Windows::loaded("frmGYS"), so they
    // rely on it staying loaded until unload or unloadAll.
    ui::Form* openList() { return ui::Windows::open(QStringLiteral("frmGYS")); }
    static ui::DataGrid* grid(ui::Form* list) { return list->control<ui::DataGrid>(QStringLiteral("DataGrid1")); }
    static QString label(ui::Form* list, const char* name)
    {
        return list->control<ui::Label>(QString::fromLatin1(name))->caption();
    }
    // Joins the three total labels with '/' so one comparison checks all three sums. Example:
    // "1244.5/250.25/40003" stands for unpaid amount, cumulative purchases and total quantity.
    static QString totals(ui::Form* list)
    {
        return label(list, "Label3") + QLatin1Char('/') + label(list, "Label4") + QLatin1Char('/') + label(list, "Label5");
    }
    // Switches a right off by rewriting "key=1;" to "key=0;" in allRights(). If that exact text is
    // absent, the string comes back unchanged and the right stays as it was.
    static QString withoutRight(const char* key)
    {
        return allRights().replace(QString::fromLatin1(key) + QStringLiteral("=1;"), QString::fromLatin1(key) + QStringLiteral("=0;"));
    }
};

// Checks that an empty list shows zero totals. After three suppliers with "null" cells, the sums
// count only the filled cells.
TEST_F(SupplierList, TotalsSkipEmptyCellsAndKeepLargeQuantities)
{
    ui::Form* list = openList();
    EXPECT_EQ(grid(list)->rowCount(), 0);
    EXPECT_EQ(totals(list), QStringLiteral("0/0/0"));
    EXPECT_EQ(label(list, "Label1"), QStringLiteral("总计："));
    ui::Windows::unload(list);

    // These values only add up to the sums below if the "null" entries add nothing. Unpaid is
    // 1234.50+10=1244.5, purchases 200+50.25=250.25, and quantity 3+40000=40003, a value past 16
    // bits.
    addSupplier(QStringLiteral("甲"), QStringLiteral("现金"), QStringLiteral("1234.50"), QStringLiteral("200"), QStringLiteral("3"));
    addSupplier(QStringLiteral("乙"), QStringLiteral("月结"), QStringLiteral("null"), QStringLiteral("50.25"), QStringLiteral("null"));
    addSupplier(QStringLiteral("丙"), QString(), QStringLiteral("10"), QStringLiteral("null"), QStringLiteral("40000"));
    list = openList();
    EXPECT_EQ(grid(list)->rowCount(), 3);
    // Trailing zeros drop out of the sums: 1244.50 shows as 1244.5.
    EXPECT_EQ(totals(list), QStringLiteral("1244.5/250.25/40003"));
    const QStringList headings{QStringLiteral("GYS_ID"), QStringLiteral("供应商"), QStringLiteral("电话"), QStringLiteral("付款方式"),
                               QStringLiteral("未付金额"), QStringLiteral("累计进货"), QStringLiteral("总数量"), QStringLiteral("地址"),
                               QStringLiteral("经营范围")};
    ASSERT_EQ(grid(list)->columnCount(), headings.size());
    for (int column = 0; column < headings.size(); ++column)
        EXPECT_EQ(grid(list)->columnCaption(column), headings[column]);
    // Column 0 holds the key and has width zero, so the key is hidden from the clerk.
    EXPECT_EQ(grid(list)->columnWidth(0), 0);
    EXPECT_EQ(grid(list)->columnWidth(1), 1500);
    // Row 1 holds 乙, so the grid lists suppliers here in the order they were added.
    EXPECT_EQ(grid(list)->cellText(1, 1), QStringLiteral("乙"));
}

// Shows that e_conn governs command2 and d_conn governs command3. A double-click opens the editor
// even without the edit right.
TEST_F(SupplierList, RightsDisableButtonsYetDoubleClickEdits)
{
    const int first = addSupplier(QStringLiteral("甲"));
    const int second = addSupplier(QStringLiteral("乙"));
    // Without e_conn only command2 is disabled; command3 stays usable.
    loginAs(QStringLiteral("clerk"), withoutRight("e_conn"));
    ui::Form* list = openList();
    EXPECT_FALSE(list->control<ui::PictureButton>(QStringLiteral("command2"))->isEnabled());
    EXPECT_TRUE(list->control<ui::PictureButton>(QStringLiteral("command3"))->isEnabled());
    // The double-clicked row decides which supplier the editor loads: its name and key must be the
    // second supplier's.
    grid(list)->doubleClickRow(1);
    ui::Form* editor = ui::Windows::loaded(QStringLiteral("frmGysEdit"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->control<ui::TextBox>(QStringLiteral("GYS_MC"))->text(), QStringLiteral("乙"));
    EXPECT_EQ(editor->control<ui::TextBox>(QStringLiteral("GYS_ID"))->text(), QString::number(second));
    // Closes every window before the next login, so the next list reads the new rights.
    ui::Windows::unloadAll();

    loginAs(QStringLiteral("clerk"), withoutRight("d_conn"));
    list = openList();
    EXPECT_TRUE(list->control<ui::PictureButton>(QStringLiteral("command2"))->isEnabled());
    auto* remove = list->control<ui::PictureButton>(QStringLiteral("command3"));
    EXPECT_FALSE(remove->isEnabled());
    // The command itself refuses too.
    remove->setEnabled(true);
    // With the button forced back on, the click reaches the delete handler. That handler must
    // refuse by itself, and the row count below proves nothing was deleted.
    remove->click();
    expectOnly(QStringLiteral("您无权删除供应商资料"), ui::Icon::Error, QStringLiteral("供应商资料"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from GYS where GYS_ID=%1").arg(first)), 1);
}

// Walks the delete path: choosing a row, the confirmation, a row deleted elsewhere, and the
// refresh after a real delete.
TEST_F(SupplierList, DeleteAsksFindsVanishedRowsAndRefreshes)
{
    ui::Form* list = openList();
    // On an empty list, the delete button only asks for a row to be chosen.
    click(list, "command3");   // an empty list: no row to choose, no question
    expectOnly(QString::fromUtf8(rowmessages::kChooseRowText));
    ui::Windows::unload(list);

    // A full list stands on no row: 修改 and 删除 ask for one before anything else.
    const int first = addSupplier(QStringLiteral("甲"), QStringLiteral("现金"), QStringLiteral("5"));
    const int second = addSupplier(QStringLiteral("乙"), QStringLiteral("现金"), QStringLiteral("7"));
    list = openList();
    list->show();
    // With no current row, both the edit and the delete button show only the choose-row message.
    // No editor opens and no row goes.
    for (const char* button : {"command2", "command3"}) {
        clerk::press(list->control<ui::PictureButton>(QString::fromLatin1(button)));
        expectOnly(QString::fromUtf8(rowmessages::kChooseRowText));
    }
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmGysEdit")), nullptr);
    EXPECT_EQ(count(QStringLiteral("select count(*) from GYS")), 2);
    grid(list)->setCurrentRow(0);
    // The queued No answers the confirmation, so exactly one message, the question, appears and
    // both rows remain.
    messages.answerNext(ui::Answer::No);
    click(list, "command3");
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(count(QStringLiteral("select count(*) from GYS")), 2);
    messages.clear();

    // Deleted elsewhere after the list was shown: the list stays as it was.
    exec(QStringLiteral("delete from GYS where GYS_ID=%1").arg(first));
    // Row 0 was deleted behind the list's back. The delete reports it missing and leaves the grid
    // unrefreshed, still showing two rows.
    click(list, "command3");
    EXPECT_EQ(messages.lastText(), QStringLiteral("记录不存在，可能已经被删除"));
    EXPECT_EQ(grid(list)->rowCount(), 2);
    messages.clear();

    // Deleting row 1 goes through after one message. The list then re-reads the table, which is
    // now empty, so it shows no rows and totals of 0/0/0.
    grid(list)->setCurrentRow(1);
    click(list, "command3");
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(count(QStringLiteral("select count(*) from GYS where GYS_ID=%1").arg(second)), 0);
    EXPECT_EQ(grid(list)->rowCount(), 0);
    EXPECT_EQ(totals(list), QStringLiteral("0/0/0"));
}

// Entry tests reuse the list helpers, because saving or editing goes through the list window.
class SupplierEntry : public SupplierList {};

// A name of only spaces counts as empty, so the name is trimmed before the check. The default
// quantity box reads "0".
TEST_F(SupplierEntry, NewSupplierIsTrimmedRefusesABalanceThatIsNoNumberAndShowsTheList)
{
    ui::Form* entry = ui::Windows::open(QStringLiteral("frmGysAdd"));
    EXPECT_EQ(entry->caption(), QStringLiteral("增加供应商"));
    EXPECT_EQ(entry->control<ui::TextBox>(QStringLiteral("Gys_ZSL"))->text(), QStringLiteral("0"));
    setText(entry, "GYS_MC", QStringLiteral("   "));
    click(entry, "command1");
    expectOnly(QStringLiteral("供应商名称不能为空"));
    EXPECT_TRUE(isLoaded("frmGysAdd"));

    setText(entry, "GYS_MC", QStringLiteral("  海维五金 "));
    setText(entry, "GYS_BH", QStringLiteral(" G01 "));
    setText(entry, "GYS_FKFS", QStringLiteral(" 月结 "));
    setText(entry, "GYS_BZ", QStringLiteral(" 螺丝\n螺母 "));
    // "12元" is no number, so the whole save is refused. The window stays, the typed text is kept
    // and no row is written.
    setText(entry, "GYS_WFJE", QStringLiteral("12元"));
    setText(entry, "gys_ZJE", QStringLiteral(" 300.5 "));
    setText(entry, "Gys_ZSL", QStringLiteral("7"));
    click(entry, "command1");
    expectOnly(QStringLiteral("期初未付款必须是数字"));
    EXPECT_TRUE(isLoaded("frmGysAdd"));
    EXPECT_EQ(entry->control<ui::TextBox>(QStringLiteral("GYS_WFJE"))->text(), QStringLiteral("12元"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from GYS")), 0);

    // An empty unpaid box passes and is stored as null. The other fields keep their inner newline
    // and lose only their outer spaces.
    setText(entry, "GYS_WFJE", QString());
    click(entry, "command1");
    expectOnly(QStringLiteral("供应商资料已保存"));
    EXPECT_FALSE(isLoaded("frmGysAdd"));
    EXPECT_EQ(scalar(QStringLiteral("select GYS_MC & '|' & GYS_BH & '|' & GYS_FKFS & '|' & GYS_BZ from GYS")),
              QStringLiteral("海维五金|G01|月结|螺丝\n螺母"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from GYS where GYS_WFJE is null")), 1);
    const int key = scalar(QStringLiteral("select GYS_ID from GYS")).toInt();
    // An empty first field means the unpaid column holds null.
    EXPECT_EQ(supplierBalances(key), QStringLiteral("/300.5/7"));

    // A successful save closes the entry window and leaves the list open with the new row. The
    // null unpaid amount counts as 0 in the list totals.
    ui::Form* list = ui::Windows::loaded(QStringLiteral("frmGYS"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(grid(list)->cellText(0, 1), QStringLiteral("海维五金"));
    EXPECT_EQ(totals(list), QStringLiteral("0/300.5/7"));
}

TEST_F(SupplierEntry, AFailedInsertSaysSoAndKeepsTheWindow)
{
    // This trigger aborts every insert, forcing the save to fail. The test checks that the window
    // and the typed name stay and that no list opens.
    exec(QStringLiteral("create trigger refuse_supplier before insert on GYS begin select raise(abort, 'disk full'); end"));
    ui::Form* entry = ui::Windows::open(QStringLiteral("frmGysAdd"));
    setText(entry, "GYS_MC", QStringLiteral("海维"));
    click(entry, "command1");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("供应商资料未能保存："))) << messages.lastText().toStdString();
    EXPECT_EQ(messages.lastText(), QStringLiteral("供应商资料未能保存：数据库拒绝了这项更改：它不符合数据表的规则"));
    EXPECT_TRUE(isLoaded("frmGysAdd"));
    EXPECT_EQ(entry->control<ui::TextBox>(QStringLiteral("GYS_MC"))->text(), QStringLiteral("海维"));
    EXPECT_FALSE(isLoaded("frmGYS"));
}

// Empty balances show "0"; a save of another box leaves them empty as read.
TEST_F(SupplierEntry, EditorNeedsAListedRowShowsEmptyBalancesAsZeroAndLeavesThemAsRead)
{
    // With the list open but no row picked, opening the editor directly returns nullptr and shows
    // a message to refresh the list.
    openList();
    EXPECT_EQ(ui::Windows::open(QStringLiteral("frmGysEdit")), nullptr);
    expectOnly(QStringLiteral("记录不存在，请刷新列表"));
    EXPECT_FALSE(isLoaded("frmGysEdit"));
    ui::Windows::unloadAll();

    // A key beyond 16 bits is found and saved like any other.
    const int key = addSupplier(QStringLiteral("乙"), QStringLiteral("其他"), QStringLiteral("null"), QStringLiteral("null"),
                                QStringLiteral("null"), 40000);
    ui::Form* list = openList();
    grid(list)->doubleClickRow(0);
    ui::Form* editor = ui::Windows::loaded(QStringLiteral("frmGysEdit"));
    ASSERT_NE(editor, nullptr);
    // Null balances show as "0" in the editor.
    for (const char* balance : {"GYS_WFJE", "gys_ZJE", "Gys_ZSL"})
        EXPECT_EQ(editor->control<ui::TextBox>(QString::fromLatin1(balance))->text(), QStringLiteral("0"));
    EXPECT_EQ(editor->control<ui::ComboBox>(QStringLiteral("GYS_FKFS"))->text(), QStringLiteral("其他"));
    setText(editor, "GYS_DH", QStringLiteral(" 010-9 "));
    click(editor, "command1");
    expectOnly(QStringLiteral("供应商资料已保存"));
    EXPECT_FALSE(isLoaded("frmGysEdit"));
    // Only the phone changed. "//" shows that the displayed zeros were not written back, so the
    // balances stay null.
    EXPECT_EQ(supplierBalances(key), QStringLiteral("//"));
    // The phone is stored trimmed.
    EXPECT_EQ(scalar(QStringLiteral("select GYS_DH from GYS where GYS_ID=40000")), QStringLiteral("010-9"));
}

// A balance typed as no number is refused naming its box, in the new
// supplier and in the editor alike: nothing is stored, the window keeps
// what was typed.
TEST_F(SupplierEntry, ABalanceThatIsNoNumberIsRefusedNamingItsBox)
{
    const int key = addSupplier(QStringLiteral("甲"), QStringLiteral("现金"), QStringLiteral("10"), QStringLiteral("20"),
                                QStringLiteral("30"));
    // Each refused input looks close to a number: a thousands separator, a Chinese numeral, and
    // the letter O in place of zero.
    const struct {
        const char* window;
        const char* box;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {"frmGysAdd", "GYS_WFJE", "1,000.50", "期初未付款必须是数字"},
        {"frmGysAdd", "Gys_ZSL", "七", "总数量必须是数字"},
        {"frmGysEdit", "gys_ZJE", "5OO", "累计金额必须是数字"},
        {"frmGysEdit", "GYS_WFJE", "1,000.50", "期初未付款必须是数字"},
    };
    for (const auto& c : cases) {
        const QString kind = QString::fromLatin1(c.window);
        ui::Form* window = nullptr;
        if (kind == QLatin1String("frmGysEdit")) {
            // The editor is reached by double-clicking a listed row, because opening it directly
            // without a row is refused.
            grid(openList())->doubleClickRow(0);
            window = ui::Windows::loaded(kind);
        } else {
            window = ui::Windows::open(kind);
        }
        ASSERT_NE(window, nullptr) << c.window;
        // The name is changed together with a bad balance. The name check below shows the refusal
        // blocks the whole save, not just the balance.
        setText(window, "GYS_MC", QStringLiteral("乙"));
        setText(window, c.box, QString::fromUtf8(c.typed));
        click(window, "command1");
        expectOnly(QString::fromUtf8(c.refusal));
        EXPECT_TRUE(isLoaded(c.window)) << c.window;
        EXPECT_EQ(window->control<ui::TextBox>(QString::fromLatin1(c.box))->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(count(QStringLiteral("select count(*) from GYS")), 1) << c.window;
        EXPECT_EQ(scalar(QStringLiteral("select GYS_MC from GYS")), QStringLiteral("甲")) << c.window;
        EXPECT_EQ(supplierBalances(key), QStringLiteral("10/20/30")) << c.window;
        // Closes every window so each case starts from a fresh list.
        ui::Windows::unloadAll();
    }
}

TEST_F(SupplierEntry, EditorRefusesARowChangedOrDeletedSinceItLoaded)
{
    const int key = addSupplier(QStringLiteral("甲"), QStringLiteral("现金"), QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("5"));
    ui::Form* list = openList();
    grid(list)->doubleClickRow(0);
    ui::Form* editor = ui::Windows::loaded(QStringLiteral("frmGysEdit"));
    ASSERT_NE(editor, nullptr);

    // A purchase raises the balances while the editor is open.
    exec(QStringLiteral("insert into product (product,price,KCL) values ('Bolt',2,0)"));
    ui::Form* purchase = ui::Windows::open(QStringLiteral("frmJHd"));
    setText(purchase, "GYS_MC", QStringLiteral("甲"));
    type(purchase, QStringLiteral("product"), 0, QStringLiteral("Bolt"));
    type(purchase, QStringLiteral("Price"), 0, QStringLiteral("2"));
    type(purchase, QStringLiteral("num"), 0, QStringLiteral("10"));
    click(purchase, "command1");
    expectOnly(QStringLiteral("销售单录入操作成功！"));
    // The purchase of 10 at 2 adds 20, 20 and 10. So 100, 500 and 5 become 120, 520 and 15.
    EXPECT_EQ(supplierBalances(key), QStringLiteral("120/520/15"));

    setText(editor, "GYS_WFJE", QStringLiteral("0"));
    click(editor, "command1");
    // The row changed after the editor read it, so the save is refused. The editor's stale values
    // are not written over the new balances.
    expectOnly(QStringLiteral("供应商资料未能保存：该供应商已在别处被修改或删除，请关闭后重新打开再修改"));
    EXPECT_TRUE(isLoaded("frmGysEdit"));
    EXPECT_EQ(supplierBalances(key), QStringLiteral("120/520/15"));

    // Deleted meanwhile: refused the same way, nothing comes back.
    ui::Windows::unload(editor);
    list = openList();
    // The list pointer is not used again; the cast only marks that as intended.
    static_cast<void>(list);
    grid(ui::Windows::loaded(QStringLiteral("frmGYS")))->doubleClickRow(0);
    editor = ui::Windows::loaded(QStringLiteral("frmGysEdit"));
    ASSERT_NE(editor, nullptr);
    // With the row deleted under the open editor, the save is refused the same way and must not
    // insert the supplier again.
    exec(QStringLiteral("delete from GYS"));
    click(editor, "command1");
    expectOnly(QStringLiteral("供应商资料未能保存：该供应商已在别处被修改或删除，请关闭后重新打开再修改"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from GYS")), 0);
}

// Another workstation holding the file is no change made elsewhere: the
// editor says the file was busy and keeps its boxes, and the same save then passes.
TEST_F(SupplierEntry, EditorSaveRefusedWhileAnotherWorkstationWritesSaysSoAndCanBeRepeated)
{
    const int key = addSupplier(QStringLiteral("甲"), QStringLiteral("现金"), QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("5"));
    grid(openList())->doubleClickRow(0);
    ui::Form* editor = ui::Windows::loaded(QStringLiteral("frmGysEdit"));
    ASSERT_NE(editor, nullptr);
    setText(editor, "GYS_WFJE", QStringLiteral("0"));
    {
        // Another workstation holds the data file only for this block, so just this one click
        // meets a busy file.
        OtherWorkstationWriting other;
        click(editor, "command1");
    }
    // A busy file gets its own message, distinct from a change made elsewhere. The typed boxes
    // stay, and nothing is stored.
    expectOnly(QStringLiteral("供应商资料未能保存：另一台电脑正在使用数据文件，这次没有改变任何数据，输入的内容仍然保留，请再试一次"));
    EXPECT_TRUE(isLoaded("frmGysEdit"));
    EXPECT_EQ(supplierBalances(key), QStringLiteral("100/500/5"));

    // After the block ends, the same click with the same boxes saves the 0 unpaid amount.
    click(editor, "command1");
    EXPECT_EQ(supplierBalances(key), QStringLiteral("0/500/5"));
}

} // namespace
