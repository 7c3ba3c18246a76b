// Every window with line rows, typed key by key: a filled line whose value cannot be worked out refuses the
// save naming the line and the box; nothing is stored and the window keeps what was typed.
#include "tests/support/datafolder.h"
#include "tests/support/desktopprobe.h"
#include "tests/support/scratch.h"

#include "common/customerhandover.h"
#include "common/database.h"
#include "common/mymode.h"
#include "common/productpick.h"
#include "platform/print/printservice.h"
#include "platform/ui/boxtext.h"
#include "platform/ui/controlarray.h"
#include "platform/ui/windows.h"

#include <QTest>

namespace {

class UnworkedLine : public ScratchProgram {
protected:
    void SetUp() override
    {
        ScratchProgram::SetUp();
        // Customer 1 with order 1 and quotation 1 of one line each; supplier 乙.
        exec(QStringLiteral(
            "insert into company (id, company_name, company_QK, company_zje, company_Zsl) values (1, '华东贸易', 0, 0, 0);"
            "insert into product (product, Product_no, price, KCL) values ('Widget', 'A10', 10, 15);"
            "insert into sales (id, companyid, orderno, totlemoney, receivemoney, indexflag, salesdate) values (1, 1, 'SH1', 20, 20, 's1', '2026-4-1');"
            "insert into chance (id, companyid, chance_title, chance_connect, salesdate, totalmoney, indexflag) values (1, 1, '年度采购', '李四', '2026-4-1', 20, 'q1');"
            "insert into SalesMX (indexflag, companyid, productname, price, num, zk, unitprice) values ('s1', 1, 'Widget', 10, 2, 100, 20);"
            "insert into chanceMX (indexflag, companyid, productname, price, num, zk, unitprice) values ('q1', 1, 'Widget', 10, 2, 100, 20);"
            "insert into GYS (GYS_ID, GYS_MC) values (1, '乙')"));
    }

    // The window with its header filled, so that only the lines decide the save.
    ui::Form* open(const QString& kind)
    {
        Mymode::CurrentRecordId = 1;
        if (kind == QLatin1String("SalesAdd") || kind == QLatin1String("AddChance"))
            customerhandover::openNewRecord(kind, 1);
        else
            ui::Windows::open(kind);
        ui::Form* window = ui::Windows::loaded(kind);
        const std::pair<const char*, const char*> header[] = {
            {"chance_title", "新报价"}, {"chance_connect", "张三"}, {"companyname", "王记"}, {"LXR", "王先生"}, {"GYS_MC", "乙"}};
        for (const auto& [name, text] : header)
            if (window->hasControl(QString::fromLatin1(name)))
                ui::setBoxText(window, QString::fromLatin1(name), QString::fromUtf8(text));
        // These refuse an order of no value before its lines.
        if (kind == QLatin1String("frmJHd") || kind == QLatin1String("AddChance")) pick(window, 0);
        return window;
    }

    static void pick(ui::Form* window, int row)
    {
        clickWithMouse(ui::element<QWidget>(window, QStringLiteral("command3"), row));
        Mymode::FillPickedProduct();
    }

    static std::string stored()
    {
        QStringList all;
        for (const char* table : {"sales", "SalesMX", "chance", "chanceMX", "Jhd", "JhMX", "product", "company", "GYS",
                                  "KH_LXR", "JSQ"})
            for (auto rows = database::query(QLatin1String("select * from %1").arg(table)); !rows->eof(); rows->moveNext())
                for (int i = 0; i < rows->fieldCount(); ++i) all << rows->field(i).toText();
        return all.join(QLatin1Char('|')).toStdString();
    }

    // A save stored by mistake prints here.
    print::RecordingPrinter printer{dir.path()};
};

TEST_F(UnworkedLine, AFilledLineWithoutAValueRefusesTheSaveNamingTheLineAndBox)
{
    const struct {
        const char* kind;
        int row;                                                 // the line typed into
        std::vector<std::pair<const char*, const char*>> keys;   // typed in this order
        const char* refusal;
    } cases[] = {
        {"SalesAdd", 0, {{"product", "Widget"}, {"Price", "1e14"}, {"num", "1e300"}, {"zk", "1e300"}},
         "第1行小计必须是数字"},
        {"SalesDetail", 1, {{"description", "ZZ9"}}, "第2行产品名称不能为空"},
        {"frmNewCust", 0, {{"description", "ZZ9"}}, "第1行商品不能为空"},
        {"AddChance", 1, {{"product", "打印机"}, {"num", "2"}, {"zk", "100"}}, "第2行单价必须是数字"},
        {"ChanceDetail", 1, {{"product", "打印机"}, {"Price", "50"}, {"num", "2"}}, "第2行折扣必须是数字"},
        {"becomeOrder", 1, {{"Price", "5"}, {"num", "1"}, {"zk", "100"}}, "第2行产品名称不能为空"},
        {"frmJHd", 1, {{"Price", ""}}, "第2行单价必须是数字"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ui::Form* window = open(QString::fromLatin1(c.kind));
        ASSERT_NE(window, nullptr);
        if (qstrcmp(c.kind, "frmJHd") == 0) pick(window, c.row);   // its price then emptied
        const auto box = [&](const char* column) { return ui::element<ui::TextBox>(window, QLatin1String(column), c.row); };
        for (const auto& [column, text] : c.keys) {
            typeInto(box(column), QString::fromUtf8(text));
            QTest::keyClick(box(column), Qt::Key_Tab);   // leaves the box
        }
        const std::string before = stored();
        clickWithMouse(window->control<QWidget>(QStringLiteral("command1")));
        expectOnly(QString::fromUtf8(c.refusal));
        EXPECT_EQ(ui::Windows::loaded(QString::fromLatin1(c.kind)), window) << "the window stays open";
        for (const auto& [column, text] : c.keys) EXPECT_EQ(box(column)->text(), QString::fromUtf8(text)) << column;
        EXPECT_EQ(stored(), before) << "nothing is stored";
        ui::Windows::unloadAll();
    }
}

} // namespace
