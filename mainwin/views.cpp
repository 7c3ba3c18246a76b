/*
 * Builds the fixed table of the main window's six list views, once on first use, and answers
 * lookups from it. Each view has a key, its select items, a grid column per item, an optional
 * related scope and the captions of its search switch. Column arrays pair each select item with
 * its heading and twip width. For activities and service records, the select items come from
 * relatedlists and only the headings are kept here, matched by position. viewInfo indexes the
 * table by the View enum's value, and selectList, listQuery and viewOfKey read from it, while
 * recordTable and countText are plain switches.
 */
#include "mainwin/views.h"

#include "common/relatedlists.h"

#include <array>

namespace mainwin {
namespace {

using recordscope::Related;

// A select item written out here, together with the grid heading it gets.
struct Column {
    // The alias prefix only shapes the query text; gridColumn strips it before the grid sees the
    // name.
    const char* item;      // the select item, with its table alias where the query joins
    const char* caption;
    double width;          // twips
};

// Caption and width only, for lists whose select items come from relatedlists; the nth heading
// belongs to the nth item.
struct Heading {
    const char* caption;
    double width;          // twips
};

// The grid field of a select item is the column name without its table alias.
ui::GridColumn gridColumn(const QString& item, const Heading& heading)
{
    // indexOf returns -1 when there is no dot, so mid(0) keeps the whole name. For example,
    // "company_name" stays as it is, "b.Connect_name" becomes "Connect_name" and "a.company_name"
    // becomes "company_name".
    const QString field = item.mid(item.indexOf(QLatin1Char('.')) + 1);
    return ui::GridColumn{QString::fromUtf8(heading.caption), heading.width, field};
}

// The braced initializer leaves columns and switchCaptions empty, and the loops below fill them.
// headings must hold at least items.size() entries, because heading i is read for item i.
ViewInfo makeView(View view, const char* key, const QStringList& items, const std::vector<Heading>& headings,
                  std::optional<Related> related, std::initializer_list<const char*> captions)
{
    ViewInfo info{view, QString::fromLatin1(key), items, {}, related, {}};
    // One grid column per select item, in the same order, so column i always describes select item
    // i.
    for (int i = 0; i < items.size(); ++i) info.columns.push_back(gridColumn(items[i], headings[i]));
    for (const char* caption : captions) info.switchCaptions << QString::fromUtf8(caption);
    return info;
}

// Splits the Column array into a parallel item list and heading list, keeping the order so each
// item keeps its own heading.
template <std::size_t N>
ViewInfo makeView(View view, const char* key, const std::array<Column, N>& columns,
                  std::optional<Related> related, std::initializer_list<const char*> captions)
{
    QStringList items;
    std::vector<Heading> headings;
    for (const Column& column : columns) {
        items << QString::fromUtf8(column.item);
        headings.push_back({column.caption, column.width});
    }
    return makeView(view, key, items, headings, related, captions);
}

// Select items held elsewhere, with their headings in the same order.
template <std::size_t N>
ViewInfo makeView(View view, const char* key, const QStringList& items, const std::array<Heading, N>& headings,
                  std::optional<Related> related, std::initializer_list<const char*> captions)
{
    // Copies the fixed-size array into a vector so the general overload can take any number of
    // headings.
    return makeView(view, key, items, std::vector<Heading>(headings.begin(), headings.end()), related, captions);
}

// The customer list selects from one table, so its items carry no alias; the id column has width
// 0, the hidden key column.
constexpr std::array<Column, 25> kCustomerColumns{{
    {"id", "id", 0},
    {"company_name", "客户名称", 3000},
    {"company_address", "客户地址", 3000},
    {"company_connect", "联系人", 1000},
    {"company_dute", "客户编号", 1000},
    {"company_tel", "电话", 1500},
    {"company_fax", "传真", 1500},
    {"company_mail", "邮箱", 1500},
    {"company_mobil", "手机", 1200},
    {"company_http", "网址", 1500},
    {"company_postcode", "VIP卡", 1000},
    {"company_createtime", "创建时间", 1000},
    {"company_area", "积分", 1000},
    {"company_client_type", "客户分类", 1000},
    {"company_clientsource", "客户来源", 1000},
    {"company_industry", "所属行业", 1000},
    {"company_client_status", "客户状态", 1000},
    {"company_description", "简介", 3000},
    {"company_khyh", "开户银行", 1500},
    {"company_yhzh", "银行帐号", 1500},
    {"company_YJ", "押金", 1500},
    {"company_QK", "欠款", 1500},
    {"company_ZJE", "总金额", 1500},
    {"company_ZSL", "总数量", 1500},
    {"KH_CZZ", "操作者", 800},
}};

// The contact list joins two tables, so each item carries its alias: a.company_name comes from the
// other table and reaches the grid as field company_name.
constexpr std::array<Column, 18> kContactColumns{{
    {"b.id", "id", 0},
    {"b.Connect_name", "姓名", 1000},
    {"b.Connect_dute", "客户编号", 1000},
    {"a.company_name", "单位名称", 3000},
    {"b.tel", "电话", 1000},
    {"b.fax", "传真", 1000},
    {"b.email", "Email", 2000},
    {"b.mobil", "手机", 1500},
    {"b.hometel", "家庭电话", 1200},
    {"b.ah", "爱好", 1500},
    {"b.address", "地址", 3000},
    {"b.description", "描述", 3000},
    {"b.postcode", "VIP卡", 3000},
    {"b.field1", "自定义字段1", 1500},
    {"b.field2", "自定义字段2", 1500},
    {"b.field3", "自定义字段3", 1500},
    {"b.field4", "自定义字段4", 1500},
    {"b.LXR_CZZ", "操作者", 800},
}};

// The activity and service lists' select items are the ones the new-record
// windows refresh with; these are their grid headings in the same order.
constexpr std::array<Heading, 14> kActivityHeadings{{
    {"id", 0},
    {"时间", 1000},
    {"活动概述", 3000},
    {"单位名称", 3000},
    {"活动类型", 1000},
    {"联系人", 1000},
    {"活动描述", 3000},
    {"状态", 1500},
    {"结速时间", 1200},
    {"自定义字段1", 1500},
    {"自定义字段2", 1500},
    {"自定义字段3", 1500},
    {"自定义字段4", 1500},
    {"操作者", 800},
}};

// Opportunity columns, aliased like the contacts; the grid fields drop the "b." and "a." prefixes.
constexpr std::array<Column, 19> kOpportunityColumns{{
    {"b.id", "id", 0},
    {"b.createtime", "创建时间", 1000},
    {"b.Chance_No", "报价编号", 1000},
    {"b.chance_title", "机会概述", 1500},
    {"a.company_name", "单位名称", 3000},
    {"b.chance_connect", "联系人", 1000},
    {"b.chance_percent", "成功根率", 1000},
    {"b.totalmoney", "总金额", 1000},
    {"b.chance_status", "流程状态", 1500},
    {"b.description", "相关描述", 1500},
    {"b.competiter", "竞争对手", 1500},
    {"b.invoicetype", "发票", 1500},
    {"b.salesdate", "预售时间", 1500},
    {"b.over", "机会装态", 1000},
    {"b.field1", "自定义字段1", 1500},
    {"b.field2", "自定义字段2", 1500},
    {"b.field3", "自定义字段3", 1500},
    {"b.field4", "自定义字段4", 1500},
    {"b.chance_CZZ", "操作者", 1500},
}};

// Sales order columns; the customer is shown by its address here (a.company_address), not by its
// name.
constexpr std::array<Column, 11> kSalesOrderColumns{{
    {"b.id", "id", 0},
    {"b.salesdate", "销售日期", 1500},
    {"b.orderno", "流水号", 1300},
    {"a.company_address", "客户地址", 2000},
    {"b.sales_connect", "联系人", 1000},
    {"b.totlemoney", "总金额", 1000},
    {"b.receivemoney", "收款金额", 1000},
    {"b.invoicetype", "发票", 1000},
    {"b.description", "备注", 1500},
    {"b.Createtime", "创建时间", 1000},
    {"b.sal_CZZ", "操作者", 800},
}};

// Matched by position to relatedlists::serviceItems(), so an item added there needs a heading here
// at the same place.
constexpr std::array<Heading, 15> kServiceHeadings{{
    {"id", 0},
    {"反馈日期", 1000},
    {"服务概述", 1500},
    {"单位名称", 3000},
    {"反馈人", 1000},
    {"服务类型", 1000},
    {"相关产品", 1000},
    {"状态", 1000},
    {"结束时间", 1000},
    {"相关内容", 1000},
    {"自定义字段1", 1500},
    {"自定义字段2", 1500},
    {"自定义字段3", 1500},
    {"自定义字段4", 1500},
    {"操作者", 800},
}};

// A function-local static, built on the first call and kept afterwards; since C++11 its
// initialization runs once even with concurrent callers. The entries must follow the order of
// View's enumerators, because viewInfo uses the enum's integer value as the index. Only the
// customer entry has no related scope, so listQuery gives it customerClause.
const std::array<ViewInfo, 6>& views()
{
    static const std::array<ViewInfo, 6> all{
        makeView(View::Customers, "CustList", kCustomerColumns, std::nullopt,
                 {"客户名称", "联系人", "客户编号", "客户地址", "电话", "传真", "手机", "email", "http",
                  "客户分类", "客户行业", "客户状态", "客户来源", "开户银行", "银行帐号", "积分", "创建时间",
                  "客户描述", "操作者"}),
        makeView(View::Contacts, "ConnectList", kContactColumns, Related::Contacts,
                 {"姓名", "客户编号", "单位", "地址", "电话", "传真", "手机", "email", "家庭电话", "VIP卡",
                  "爱好", "描述", "自定义字段1", "自定义字段2", "自定义字段3", "自定义字段4", "操作者"}),
        makeView(View::Activities, "ActionList", relatedlists::activityItems(), kActivityHeadings, Related::Activities,
                 {"活动概述", "相关客户", "联系人", "活动类型", "开始时间", "结束时间", "优先级", "活动细节",
                  "自定义字段1", "自定义字段2", "自定义字段3", "自定义字段4", "操作者"}),
        makeView(View::Opportunities, "ChanceList", kOpportunityColumns, Related::Opportunities,
                 {"概述", "相关客户", "联系人", "报价单号", "成功概率", "流程状态", "竞争对手", "总金额",
                  "预售日期", "是否结束", "机会内容", "自定义字段1", "自定义字段2", "自定义字段3",
                  "自定义字段4", "操作者"}),
        makeView(View::SalesOrders, "SalesList", kSalesOrderColumns, Related::SalesOrders,
                 {"销售概述", "相关客户", "相关联系人", "合同号", "发票类型", "订单金额", "销售日期", "合同内容",
                  "自定义字段1", "自定义字段2", "自定义字段3", "自定义字段4", "操作者"}),
        makeView(View::ServiceRecords, "ServiceList", relatedlists::serviceItems(), kServiceHeadings, Related::ServiceRecords,
                 {"服务概述", "相关客户", "相关联系人", "相关产品", "服务类型", "反馈日期", "是否完成",
                  "完成日期", "反馈内容", "自定义字段1", "自定义字段2", "自定义字段3", "自定义字段4",
                  "操作者"}),
    };
    // Returns a reference to the static array, so the references handed out by viewInfo stay
    // valid.
    return all;
}

} // namespace

const ViewInfo& viewInfo(View view)
{
    // Customers maps to 0 and so on up to ServiceRecords at 5, which are the positions in views().
    return views()[static_cast<std::size_t>(view)];
}

std::optional<View> viewOfKey(const QString& key)
{
    // A linear search over the six entries, using QString's exact, case-sensitive equality.
    for (const ViewInfo& info : views())
        if (info.key == key) return info.view;
    return std::nullopt;
}

QString recordTable(View view)
{
    // Every enumerator returns its table name; the empty return after the switch is reached only
    // for a value outside the enum.
    switch (view) {
    case View::Customers: return QStringLiteral("company");
    case View::Contacts: return QStringLiteral("KH_LXR");
    case View::Activities: return QStringLiteral("KH_ACT");
    case View::Opportunities: return QStringLiteral("chance");
    case View::SalesOrders: return QStringLiteral("Sales");
    case View::ServiceRecords: return QStringLiteral("Service");
    }
    return {};
}

QString selectList(View view)
{
    // The customer list's select list is the one the new-customer window refreshes with.
    if (view == View::Customers) return recordscope::customerSelectList();
    // The items are joined with bare commas; for contacts the result is "select
    // b.id,b.Connect_name,...,b.LXR_CZZ".
    return QStringLiteral("select ") + viewInfo(view).selectItems.join(QLatin1Char(','));
}

QString listQuery(View view)
{
    const ViewInfo& info = viewInfo(view);
    // A view with a related scope gets the joined clause for that scope; the customer view, whose
    // related is empty, gets the plain customer clause.
    return selectList(view)
        + (info.related ? recordscope::joinedClause(*info.related) : recordscope::customerClause());
}

QString countText(View view, int rows)
{
    // The contact list counts without the leading words.
    const QString count = QString::number(rows) + QStringLiteral(" 条记录");
    // For example, 12 rows give "12 条记录" for contacts and "显示共 12 条记录" for every other view.
    return view == View::Contacts ? count : QStringLiteral("显示共 ") + count;
}

} // namespace mainwin
