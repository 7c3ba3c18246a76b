// Every window with line rows, typed key by key: a filled line whose value cannot be worked out refuses the
// save naming its row on screen and the box; the data file stays as it was and the window keeps what was typed.
#include "tests/support/datafolder.h"
#include "tests/support/desktopprobe.h"
#include "tests/support/scratch.h"

#include "common/customerhandover.h"
#include "common/mymode.h"
#include "common/productpick.h"
#include "platform/print/printservice.h"
#include "platform/ui/boxtext.h"
#include "platform/ui/controlarray.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/windows.h"

#include <QFile>
#include <QTest>

namespace {

class UnworkedLine : public ScratchProgram {
protected:
    // Customer 1 with order 1 and quotation 1 of one line each; supplier 乙; the products Widget and Bolt,
    // shown in this order by the product list.
    void storeRecords()
    {
        exec(QStringLiteral(
            "insert into company (id, company_name) values (1, '华东贸易'); insert into GYS (GYS_MC) values ('乙');"
            "insert into product (product, price, KCL) values ('Widget', 10, 15);"
            "insert into product (product, price, KCL) values ('Bolt', 3, 9);"
            "insert into sales (id, companyid, indexflag, salesdate) values (1, 1, 's1', '2026-4-1');"
            "insert into chance (id, companyid, indexflag, salesdate, chance_title, chance_connect) "
            "values (1, 1, 'q1', '2026-4-1', '年度采购', '李四');"
            "insert into SalesMX (indexflag, productname, price, num, zk, unitprice) values ('s1', 'Widget', 10, 2, 100, 20);"
            "insert into chanceMX (indexflag, productname, price, num, zk, unitprice) values ('q1', 'Widget', 10, 2, 100, 20);"
            "update client_type set py_code = '13900000009'"));   // the quick order's notice has a number to go to
    }

    // The window of this kind as its command opens it, for customer 1 or on record 1, its header filled so
    // that only the lines decide.
    static ui::Form* openWindow(const QString& kind)
    {
        Mymode::CurrentRecordId = 1;
        if (kind == QLatin1String("SalesAdd") || kind == QLatin1String("AddChance")) customerhandover::openNewRecord(kind, 1);
        else ui::Windows::open(kind);
        ui::Form* window = ui::Windows::loaded(kind);
        if (!window) return nullptr;
        for (const auto& [name, text] : {std::pair{"chance_title", "新报价"}, {"chance_connect", "张三"}, {"companyname", "王记"},
                                         {"LXR", "王先生"}, {"GYS_MC", "乙"}})
            if (window->hasControl(QLatin1String(name))) ui::setBoxText(window, QLatin1String(name), QString::fromUtf8(text));
        if (window->hasControl(QStringLiteral("Custtype"))) window->control<ui::ComboBox>(QStringLiteral("Custtype"))->pick(0);
        return window;
    }

    // Line `row`'s product button, then a pick of the product the list shows in row `listRow`.
    static void pick(ui::Form* window, int row, int listRow = 0)
    {
        clickWithMouse(ui::element<QWidget>(window, QStringLiteral("command3"), row));
        ui::Windows::loaded(QStringLiteral("productmgr"))->control<ui::DataGrid>(QStringLiteral("DataGrid1"))->clickRow(listRow);
        Mymode::FillPickedProduct();
    }
};

TEST_F(UnworkedLine, AFilledLineWithoutAValueRefusesTheSaveNamingTheLineAndBox)
{
    print::RecordingPrinter printer{dir.path()};   // a save stored by mistake prints here
    const auto dataFile = [this] { QFile f(path(QStringLiteral("hvcrm/hvcrm.hvd"))); f.open(QIODevice::ReadOnly); return f.readAll(); };
    storeRecords();
    // Products picked first pass the check for an order of no value; the boxes are typed in this order, a
    // row emptied or a line taken off above the refused one included: the refusal names the row on screen.
    struct Key {
        int row;
        const char* column;
        const char* text;
    };
    const struct { const char* kind; int picked; std::vector<Key> keys; const char* refusal; } cases[] = {
        {"SalesAdd", 0, {{0, "product", "Widget"}, {0, "Price", "1e14"}, {0, "num", "1e300"}, {0, "zk", "1e300"}}, "第1行小计必须是数字"},
        {"SalesAdd", 3, {{1, "product", ""}, {1, "description", ""}, {1, "Price", ""}, {1, "num", ""}, {2, "num", "两"}},
         "第3行数量必须是数字"},
        {"SalesDetail", 0, {{1, "description", "ZZ9"}}, "第2行产品名称不能为空"},
        {"SalesDetail", 2, {{0, "num", ""}, {1, "Price", "x"}}, "第2行单价必须是数字"},
        {"frmNewCust", 0, {{0, "description", "ZZ9"}}, "第1行商品不能为空"},
        {"frmNewCust", 3, {{1, "product", ""}, {1, "description", ""}, {1, "Price", ""}, {1, "num", ""}, {2, "zk", "九折"}},
         "第3行折扣必须是数字"},
        {"AddChance", 1, {{1, "product", "打印机"}, {1, "num", "2"}, {1, "zk", "100"}}, "第2行单价必须是数字"},
        {"AddChance", 3, {{1, "product", ""}, {1, "description", ""}, {1, "Price", ""}, {1, "num", ""}, {2, "num", "两"}},
         "第3行数量必须是数字"},
        {"ChanceDetail", 0, {{1, "product", "打印机"}, {1, "Price", "50"}, {1, "num", "2"}}, "第2行折扣必须是数字"},
        {"becomeOrder", 0, {{1, "Price", "5"}, {1, "num", "1"}, {1, "zk", "100"}}, "第2行产品名称不能为空"},
        {"becomeOrder", 0, {{0, "num", ""}, {1, "Price", "5"}, {1, "num", "1"}, {1, "zk", "100"}}, "第2行产品名称不能为空"},
        {"frmJHd", 2, {{1, "Price", ""}}, "第2行单价必须是数字"},   // a picked product's price emptied
        {"frmJHd", 3, {{0, "num", ""}, {2, "Price", ""}}, "第3行单价必须是数字"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString kind = QString::fromLatin1(c.kind);
        ui::Form* window = openWindow(kind);
        ASSERT_NE(window, nullptr);
        for (int row = 0; row < c.picked; ++row) pick(window, row);
        const auto box = [&](const Key& key) { return ui::element<ui::TextBox>(window, QLatin1String(key.column), key.row); };
        for (const Key& key : c.keys) {
            typeInto(box(key), QString::fromUtf8(key.text));
            QTest::keyClick(box(key), Qt::Key_Tab);   // leaves the box
        }
        const QByteArray before = dataFile();   // every byte of the database: a write to any table changes it
        clickWithMouse(window->control<QWidget>(QStringLiteral("command1")));
        expectOnly(QString::fromUtf8(c.refusal));
        EXPECT_EQ(ui::Windows::loaded(kind), window) << "the window stays open";
        for (const Key& key : c.keys) EXPECT_EQ(box(key)->text(), QString::fromUtf8(key.text)) << key.row << key.column;
        EXPECT_TRUE(dataFile() == before) << "nothing is written";
        ui::Windows::unloadAll();
    }
}

// Where the clerk types the names, line 1 is taken off by emptying it: the save stores the other line alone,
// with no empty line beside it, and takes stock only for what it stores.
TEST_F(UnworkedLine, AnEmptiedFirstLineIsStoredNowhere)
{
    print::RecordingPrinter printer{dir.path()};
    storeRecords();
    const struct { const char* kind; const char* saved; const char* table; const char* lines; const char* stock; } cases[] = {
        {"SalesAdd", "销售单录入操作成功！", "SalesMX", "Widget|2|10;Bolt|1|3", "15;8"},
        {"frmNewCust", "订单录入操作成功！", "SalesMX", "Widget|2|10;Bolt|1|3", "15;8"},
        {"AddChance", "机会报价录入操作成功！", "chanceMX", "Widget|2|10;Bolt|1|3", "15;9"},
        {"ChanceDetail", "机会报价修改操作成功！", "chanceMX", "Bolt|1|3", "15;9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        exec(QStringLiteral("update product set KCL = 9 where product = 'Bolt'"));
        ui::Form* window = openWindow(QString::fromLatin1(c.kind));
        ASSERT_NE(window, nullptr);
        pick(window, 0, 0);   // Widget
        pick(window, 1, 1);   // Bolt
        const auto line1 = [&](const char* column) { return ui::element<ui::TextBox>(window, QLatin1String(column), 0); };
        for (const char* column : {"product", "description", "Price", "num"}) typeInto(line1(column), QString());
        EXPECT_EQ(line1("TotalSM")->text() + ui::boxText(window, QStringLiteral("totalMx")), QStringLiteral("3"));
        clickWithMouse(window->control<QWidget>(QStringLiteral("command1")));
        expectOnly(QString::fromUtf8(c.saved));
        EXPECT_EQ(scalar(QStringLiteral("select group_concat(productname || '|' || num || '|' || price, ';') "
                                        "from (select * from %1 order by id)").arg(QLatin1String(c.table))),
                  QString::fromUtf8(c.lines));
        EXPECT_EQ(scalar(QStringLiteral("select group_concat(cast(KCL as integer), ';') from (select KCL from product order by id)")),
                  QString::fromUtf8(c.stock));
        exec(QStringLiteral("delete from %1 where indexflag not in ('s1', 'q1')").arg(QLatin1String(c.table)));
        ui::Windows::unloadAll();
    }
}

} // namespace
