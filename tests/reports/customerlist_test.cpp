// The customer-list printout: a ruled table under the column captions, one
// 360-twip line per customer, the captions repeated on every page.
#include "reports/datareport2.h"
#include "tests/reports/printout_fixture.h"

namespace {

using CustomerList = CustomerPrintouts;

// The paper's top-left margins, the page header under them, then the lines.
constexpr double kLeft = 440;
constexpr double kTop = 440;
constexpr double kFirstLine = kTop + 375;
constexpr double kLineHeight = 360;

void expectCaptions(const PdfPage& page)
{
    expectAt(page, QStringLiteral("客户名称"), kLeft + 990, kTop + 30);
    expectAt(page, QStringLiteral("客户地址"), kLeft + 3750, kTop + 45);
    expectAt(page, QStringLiteral("联系人"), kLeft + 6600, kTop + 45);
    expectAt(page, QStringLiteral("电话"), kLeft + 7800, kTop + 15);
    expectAt(page, QStringLiteral("传真"), kLeft + 9600, kTop + 15);
}

TEST_F(CustomerList, OneRuledLinePerCustomerUnderTheCaptions)
{
    addCustomers({
        {QStringLiteral("北京华信科技有限公司"), QStringLiteral("北京市海淀区中关村大街1号"), QStringLiteral("张伟"),
         QStringLiteral("010-62345678"), QStringLiteral("010-62345679"), QStringLiteral("VIP001")},
        {QStringLiteral("O'Brien贸易"), std::nullopt, QStringLiteral("李\"小\"明"), QString(),
         QStringLiteral("021-5555"), QString()},
   
        // A mobile number as the contact, too wide for its cell at the list's size.
        {QStringLiteral("深圳市客户2009"), QStringLiteral("深圳市南山区科技园路1号"), QStringLiteral("13912345678"),
         QString(), QString(), QString()},
    });
    setCustomerList();

    const std::vector<PdfPage> pages = printed<reports::DataReport2>();
    ASSERT_EQ(pages.size(), 1u);
    const PdfPage& page = pages[0];
    expectCaptions(page);
    EXPECT_EQ(page.lines(), QStringList({QStringLiteral("客户名称 客户地址 联系人 电话 传真"),
                                         QStringLiteral("深圳市客户2009 深圳市南山区科技园路1号 13912345678"),
                                         QStringLiteral("O'Brien贸易 李\"小\"明 021-5555"),
                                         QStringLiteral("北京华信科技有限公司 北京市海淀区中关村大街1号 张伟 "
                                                        "010-62345678 010-62345679")}));
    // Name, address, contact, telephone and fax in their cells; the customer
    // without address and telephone keeps its line and its other cells.
    expectAt(page, QStringLiteral("13912345678"), kLeft + 6360, kFirstLine + 30);
    expectAt(page, QStringLiteral("O'Brien贸易"), kLeft + 60, kFirstLine + kLineHeight + 15);
    expectAt(page, QStringLiteral("李\"小\"明"), kLeft + 6360, kFirstLine + kLineHeight + 30);
    expectAt(page, QStringLiteral("021-5555"), kLeft + 9120, kFirstLine + kLineHeight + 30);
    const double second = kFirstLine + 2 * kLineHeight;
    expectAt(page, QStringLiteral("北京华信科技有限公司"), kLeft + 60, second + 15);
    expectAt(page, QStringLiteral("北京市海淀区中关村大街1号"), kLeft + 2985, second + 30);
    expectAt(page, QStringLiteral("张伟"), kLeft + 6360, second + 30);
    expectAt(page, QStringLiteral("010-62345678"), kLeft + 7320, second + 15);
    expectAt(page, QStringLiteral("010-62345679"), kLeft + 9120, second + 30);
}

TEST_F(CustomerList, FortyThreeLinesToAPageAndTheCaptionsOnEach)
{
    addNumberedCustomers(50);
    setCustomerList();

    const std::vector<PdfPage> pages = printed<reports::DataReport2>();
    ASSERT_EQ(pages.size(), 2u);
    for (const PdfPage& page : pages)
        expectCaptions(page);
    expectAt(pages[0], QStringLiteral("客户50"), kLeft + 60, kFirstLine + 15);
    expectAt(pages[0], QStringLiteral("客户08"), kLeft + 60, kFirstLine + 42 * kLineHeight + 15);
    EXPECT_EQ(pages[0].find(QStringLiteral("客户07")), nullptr);
    expectAt(pages[1], QStringLiteral("客户07"), kLeft + 60, kFirstLine + 15);
    expectAt(pages[1], QStringLiteral("fax01"), kLeft + 9120, kFirstLine + 6 * kLineHeight + 30);
    EXPECT_EQ(pages[1].words.size(), 5u + 7u * 5u);
}

TEST_F(CustomerList, AnEmptyListPrintsTheCaptionsOnly)
{
    addNumberedCustomers(2);
    setCustomerList(QStringLiteral("company_name = ") + sqltext::quoted(QStringLiteral("nobody's")));

    const std::vector<PdfPage> pages = printed<reports::DataReport2>();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].lines(), QStringList{QStringLiteral("客户名称 客户地址 联系人 电话 传真")});
}

} // namespace

namespace {

// The words that start between two of the list's rules, top to bottom,
// joined without blanks; each must end before the right-hand rule.
QString column(const PdfPage& page, double left, double right)
{
    std::vector<PdfWord> words;
    for (const PdfWord& word : page.words) {
        if (word.left < left || word.left >= right)
            continue;
        EXPECT_LE(word.right, right) << word.text.toStdString();
        words.push_back(word);
    }
    std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) { return a.top < b.top; });
    QString text;
    for (const PdfWord& word : words)
        text += word.text;
    return text;
}

TEST_F(CustomerList, ALongAddressAndNameWrapInTheirCellsAndTheLineGrows)
{
    const QString address = QStringLiteral("广东省深圳市福田区华强北街道华强北路1002号华强电子世界三号楼二层A区218室");
    const QString name = QStringLiteral("深圳市华强北电子世界科技发展有限公司");
    addCustomers({{QStringLiteral("第二家"), QStringLiteral("北京路1号"), QStringLiteral("李四"), QString(), QString(), QString()},
                  {name, address, QStringLiteral("张伟"), QString(), QString(), QString()}});
    setCustomerList();

    const std::vector<PdfPage> pages = printed<reports::DataReport2>();
    ASSERT_EQ(pages.size(), 1u);
    const PdfPage& page = pages[0];
    EXPECT_EQ(column(page, kLeft + 30, kLeft + 2955), QStringLiteral("客户名称") + name + QStringLiteral("第二家"));
    EXPECT_EQ(column(page, kLeft + 2955, kLeft + 6360), QStringLiteral("客户地址") + address + QStringLiteral("北京路1号"));
    // The next customer's line starts under the last line of the address.
    double lowest = 0;
    for (const PdfWord& word : page.words)
        if (word.left >= kLeft + 2955 && word.left < kLeft + 6360 && word.text != QStringLiteral("北京路1号"))
            lowest = std::max(lowest, word.bottom);
    const PdfWord* next = page.find(QStringLiteral("第二家"));
    ASSERT_TRUE(next);
    EXPECT_GT(lowest, kFirstLine + kLineHeight);
    EXPECT_GT(next->top, lowest);
    EXPECT_NEAR(page.find(QStringLiteral("北京路1号"))->top, next->top + 15, 30);
}

} // namespace

namespace {

// Two numbers typed into one cell, parted by punctuation of either width, or
// a time typed with either colon: each prints whole on a line of its cell at the size a number prints at
// alone in that column, and no line starts with closing punctuation or ends
// with opening punctuation where the cell holds the number otherwise.
TEST_F(CustomerList, NumbersPartedByPunctuationPrintWholeAtTheirOwnSize)
{
    struct Row {
        QString contact, tel, fax;
        QStringList contactLines, telLines, faxLines;
    };
    const Row rows[] = {
        {QStringLiteral("王经理，13912345678"), QStringLiteral("0571-88886666，13800138000"), QStringLiteral("0571-88886666,13800138000"),
         {QStringLiteral("王经理，"), QStringLiteral("13912345678")},
         {QStringLiteral("0571-88886666，"), QStringLiteral("13800138000")},
         {QStringLiteral("0571-88886666,"), QStringLiteral("13800138000")}},
        {QStringLiteral("李四、13812345678"), QStringLiteral("0571-88886666，13800138000，13900139000"),
         QStringLiteral("0571-88886666；0571-88886667（传真）"),
         {QStringLiteral("李四、"), QStringLiteral("13812345678")},
         {QStringLiteral("0571-88886666，"), QStringLiteral("13800138000，"), QStringLiteral("13900139000")},
         {QStringLiteral("0571-88886666；"), QStringLiteral("0571-88886667（传真）")}},
        // The number is as wide as the contact's cell: its brackets go where they fit.
        {QStringLiteral("张先生（13712345678）"), QStringLiteral("13800138000、13900139000"),
         QStringLiteral("（0571）88886666;13800138000"),
         {QStringLiteral("张先生（"), QStringLiteral("13712345678"), QStringLiteral("）")},
         {QStringLiteral("13800138000、"), QStringLiteral("13900139000")},
         {QStringLiteral("（0571）88886666;"), QStringLiteral("13800138000")}},
        // A time, typed with the input method's colon and in half width, is a number too.
        {QStringLiteral("9：30后打13912345678"), QStringLiteral("收货时间：上午9：30-11：30"), QStringLiteral("收货时间:上午9:30-11:30"),
         {QStringLiteral("9：30后打"), QStringLiteral("13912345678")},
         {QStringLiteral("收货时间："), QStringLiteral("上午9：30-11：30")},
         {QStringLiteral("收货时间:上午9:30-11:30")}},
    };
    // First a contact's number alone, and a number alone at the list's own size.
    std::vector<Customer> customers{{QStringLiteral("客户0"), QStringLiteral("地址"), QStringLiteral("13912345678"), QString(),
                                     QStringLiteral("13800138000"), QString()}};
    for (const Row& row : rows)
        customers.push_back({QStringLiteral("客户%1").arg(customers.size()), QStringLiteral("地址"), row.contact, row.tel, row.fax, QString()});
    addCustomers(customers);
    setCustomerList();

    const std::vector<PdfPage> pages = printed<reports::DataReport2>();
    ASSERT_EQ(pages.size(), 1u);
    const PdfPage& page = pages[0];
    // A customer's cell between two of the list's rules, from its name down to the name printed under it.
    const auto cell = [&](int customer, double left, double right) {
        const PdfWord* name = page.find(QStringLiteral("客户%1").arg(customer));
        const PdfWord* under = page.find(QStringLiteral("客户%1").arg(customer - 1));
        const double top = name ? name->top - 30 : 0;
        return QRectF(kLeft + left - 30, top, right - left, (under ? under->top - 30 : page.height) - top);
    };
    const struct {
        double left, right;
        QStringList Row::*lines;
        double aloneLeft, aloneRight;   // the cell of the number alone to compare with
    } columns[] = {{6360, 7305, &Row::contactLines, 6360, 7305},
                   {7305, 9105, &Row::telLines, 9105, 11010},
                   {9105, 11010, &Row::faxLines, 9105, 11010}};
    for (const auto& column : columns) {
        const std::vector<double> alone = wordHeights(page, cell(0, column.aloneLeft, column.aloneRight));
        ASSERT_EQ(alone.size(), 1u);
        for (int customer = 1; customer <= int(std::size(rows)); ++customer) {
            const QStringList& lines = rows[customer - 1].*column.lines;
            SCOPED_TRACE(lines.join(QString()).toStdString());
            const QRectF box = cell(customer, column.left, column.right);
            EXPECT_EQ(linesIn(page, box), lines);
            const std::vector<double> heights = wordHeights(page, box);
            EXPECT_FALSE(heights.empty());
            for (double height : heights)
                EXPECT_EQ(height, alone[0]);
        }
    }
}

} // namespace
