/*
 * Fixture helpers for the sales tests: SetUp registers four line-row window kinds, each built by a
 * factory from its own Variant, so tests can open them by kind name. The data helpers write
 * product and customer rows with plain SQL, take the largest id as the new row's id, and read
 * results back as text. The UI helpers find a box by column name and row index, then read it, set
 * it whole or type into it key by key. SetUp must run before openRows, because Windows::open only
 * knows the kinds that defineRowWindows has registered.
 */
#include "tests/sales/salesfixture.h"

#include "common/customerhandover.h"
#include "common/database.h"
#include "common/sqltext.h"
#include "platform/ui/controlarray.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/windows.h"
#include "sales/productlookup.h"

namespace {

// A bare window with the rows, its order total and received boxes.
class RowsWindow : public ui::Form {
public:
    // The two boxes are made first because LineRows receives them. A ProductLookup is attached
    // only when `lookup` is true.
    RowsWindow(const QString& kind, const linerows::Variant& variant, bool lookup) : ui::Form(kind)
    {
        ui::TextBox* total = addTextBox(QStringLiteral("totalMx"), 960, 1080, 855, 285);
        ui::TextBox* received = addTextBox(QStringLiteral("receivemoney"), 2760, 1080, 735, 285);
        rows_ = new linerows::LineRows(this, variant, total, received);
        // The lookup is built on rows_, so it must follow the line above. unique_ptr destroys it
        // together with the window.
        if (lookup) lookup_ = std::make_unique<sales::ProductLookup>(rows_);
    }

private:
    linerows::LineRows* rows_;
    // Null for the quote and purchase kinds, which pass false for `lookup`.
    std::unique_ptr<sales::ProductLookup> lookup_;
};

// Each define pairs a kind name with a factory. The name given to RowsWindow matches the key it is
// registered under.
void defineRowWindows()
{
    using linerows::Variant;
    ui::Windows::define(QStringLiteral("rowsSalesAdd"), [] {
        Variant variant;
        // Only the sales-add kind sets copyTotalToReceived. Every other kind keeps the Variant's
        // default for it.
        variant.copyTotalToReceived = true;
        return std::make_unique<RowsWindow>(QStringLiteral("rowsSalesAdd"), variant, true);
    });
    ui::Windows::define(QStringLiteral("rowsSalesDetail"), [] {
        Variant variant;
        // The detail kind uses its own layout, adds no rows and makes names read-only.
        variant.layout = linerows::Layout::SalesDetail;
        variant.addsRows = false;
        variant.namesReadOnly = true;
        return std::make_unique<RowsWindow>(QStringLiteral("rowsSalesDetail"), variant, true);
    });
    ui::Windows::define(QStringLiteral("rowsQuote"), [] {
        Variant variant;
        // The quote kind drops the unit column, replaces the number caption and clears
        // selIndexText.
        variant.unit = false;
        variant.addsRows = false;
        variant.numberCaption = QStringLiteral("规格型号");
        variant.selIndexText.clear();
        return std::make_unique<RowsWindow>(QStringLiteral("rowsQuote"), variant, false);
    });
    ui::Windows::define(QStringLiteral("rowsPurchase"), [] {
        Variant variant;
        // The purchase kind drops both the unit and discount columns, replaces both captions and
        // gets no lookup.
        variant.unit = false;
        variant.discount = false;
        variant.addsRows = false;
        variant.numberCaption = QStringLiteral("规格型号");
        variant.nameCaption = QStringLiteral("商品名称");
        return std::make_unique<RowsWindow>(QStringLiteral("rowsPurchase"), variant, false);
    });
}

} // namespace

void SalesTest::SetUp()
{
    // The base SetUp runs first, so the scratch program exists before the windows are defined.
    ScratchProgram::SetUp();
    defineRowWindows();
}

int SalesTest::addProduct(const QString& name, const QString& number, const QString& price, const QString& unit,
                          const QString& stock)
{
    // An empty value becomes an unquoted SQL null. Any other value is pasted in raw, so price and
    // stock must be SQL numeric literals. For example, price "" stores null and "12.5" stores
    // 12.5, while name, number and unit are always quoted.
    auto orNull = [](const QString& value) { return value.isEmpty() ? QStringLiteral("null") : value; };
    exec(QStringLiteral("insert into product (product,Product_no,price,dw,KCL) values (%1,%2,%3,%4,%5)")
             .arg(sqltext::quoted(name), sqltext::quoted(number), orNull(price), sqltext::quoted(unit), orNull(stock)));
    // The largest id is read back as the new row's id.
    return scalar(QStringLiteral("select max(id) from product")).toInt();
}

double SalesTest::stockOf(int productId)
{
    return scalar(QStringLiteral("select KCL from product where id=%1").arg(productId)).toDouble();
}

int SalesTest::addCustomer(const QString& name, const QString& address, const QString& owed, const QString& total,
                           const QString& quantity)
{
    // owed, total and quantity go in unquoted, as SQL literals. The contact and telephone are
    // fixed for every customer.
    exec(QStringLiteral("insert into company (company_name,company_address,company_connect,company_tel,company_QK,"
                        "company_zje,company_Zsl) values (%1,%2,'王五','010-1234',%3,%4,%5)")
             .arg(sqltext::quoted(name), sqltext::quoted(address), owed, total, quantity));
    return scalar(QStringLiteral("select max(id) from company")).toInt();
}

QString SalesTest::balances(int customerId)
{
    auto rows = database::query(QStringLiteral("select company_QK,company_zje,company_Zsl from company where id=%1").arg(customerId));
    if (rows->eof()) return QStringLiteral("<none>");
    return rows->field(0).toText() + QLatin1Char('/') + rows->field(1).toText() + QLatin1Char('/') + rows->field(2).toText();
}

QString SalesTest::tables()
{
    return dump({"select * from sales order by id", "select * from SalesMX order by id", "select id,KCL from product order by id",
                 "select company_QK,company_zje,company_Zsl from company order by id", "select * from JSQ"});
}

// Each row's columns are joined by "|" and all rows from all queries by "\n". An empty result adds
// no line, so nothing marks where one query ends and the next begins.
QString SalesTest::dump(const std::vector<const char*>& queries)
{
    QStringList all;
    for (const char* sql : queries) {
        auto rows = database::query(QString::fromLatin1(sql));
        for (; !rows->eof(); rows->moveNext()) {
            QStringList values;
            for (int i = 0; i < rows->fieldCount(); ++i) values << rows->field(i).toText();
            all << values.join(QLatin1Char('|'));
        }
    }
    return all.join(QLatin1Char('\n'));
}

ui::Form* SalesTest::openRows(const QString& kind)
{
    return ui::Windows::open(kind);
}

void SalesTest::pickProduct(ui::Form* window, int row, int productId)
{
    // The row's "command3" button has to load the "productmgr" list, or the assertion below fails.
    ui::element<ui::PictureButton>(window, QStringLiteral("command3"), row)->click();
    ui::Form* list = ui::Windows::loaded(QStringLiteral("productmgr"));
    // A fatal assertion here returns only from this helper, so the calling test carries on after
    // it.
    ASSERT_NE(list, nullptr);
    // setCurrentKey has to succeed, so productId must be one of the grid's rows.
    ASSERT_TRUE(list->control<ui::DataGrid>(QStringLiteral("DataGrid1"))->setCurrentKey(db::Variant(productId)));
    list->control<ui::PictureButton>(QStringLiteral("command2"))->click();
}

ui::Form* SalesTest::openNewOrder(int customer)
{
    customerhandover::openNewRecord(QStringLiteral("SalesAdd"), customer);
    return ui::Windows::loaded(QStringLiteral("SalesAdd"));
}

linerows::LineRows* SalesTest::rowsOf(ui::Form* window)
{
    return window->findChild<linerows::LineRows*>(QStringLiteral("lineRows"));
}

ui::TextBox* SalesTest::box(ui::Form* window, const QString& column, int row)
{
    return ui::element<ui::TextBox>(window, column, row);
}

QString SalesTest::text(ui::Form* window, const QString& column, int row)
{
    ui::TextBox* found = box(window, column, row);
    return found ? found->text() : QStringLiteral("<none>");
}

void SalesTest::type(ui::Form* window, const QString& column, int row, const QString& text)
{
    ui::TextBox* found = box(window, column, row);
    ASSERT_NE(found, nullptr) << column.toStdString() << row;
    found->setText(text);
}

void SalesTest::typeKeys(ui::Form* window, const QString& column, int row, const QString& text)
{
    ui::TextBox* found = box(window, column, row);
    ASSERT_NE(found, nullptr) << column.toStdString() << row;
    // Each character goes through typeKey by its code, so per-key handling runs. type, by
    // contrast, sets the whole text at once.
    for (QChar c : text) found->typeKey(c.unicode());
}

QString SalesTest::boxText(ui::Form* window, const QString& name)
{
    return window->control<ui::TextBox>(name)->text();
}

bool SalesTest::rowExists(ui::Form* window, int row)
{
    // A row counts as existing exactly when its "num" box can be found.
    return box(window, QStringLiteral("num"), row) != nullptr;
}
