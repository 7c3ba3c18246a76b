// The analyses' arithmetic and grouping: per product and per customer, by
// year, month and calendar day, exact sums and full quantities.
#include "salesfixture.h"

#include "reports/composition.h"
#include "reports/trend.h"

namespace {

// Result text separates its lines with CR LF, so splitting on this constant rather than on a bare
// newline gives back the rows exactly as they were built.
const QString kCrLf = QStringLiteral("\r\n");

// Fixture for the composition and trend runs; it takes its table helpers from SalesData, and each
// test fills the tables before it calls run.
class Analyses : public SalesData {
protected:
    // The text starts with CR LF and then the heading, so the split gives an empty piece, the
    // heading, then the data rows; mid(2) keeps only the rows, and a heading-only result gives an
    // empty list.
    static QStringList lines(const analysis::Result& result) { return result.text.split(kCrLf).mid(2); }
};

// Only lines sold on 2009-6-15 are grouped, one row per product name: amount is price × quantity ×
// discount / 100 as traced below, and quantity is made whole.
TEST_F(Analyses, PerProductAmountsFromPriceQuantityAndDiscount)
{
    const int customer = addCustomer(QStringLiteral("甲"));
    const QString at = QStringLiteral("2009-6-15 9:00:00");
    // After the product come price, quantity, a field left at 0 here and the discount percent, so
    // this line gives 1.25 × 3 × 90 / 100 = 3.375.
    addLine(customer, QStringLiteral("a"), at, QStringLiteral("Pen"), QStringLiteral("1.25"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("90"));
    addLine(customer, QStringLiteral("b"), at, QStringLiteral("Pen"), QStringLiteral("0.3333"), QStringLiteral("2.5"), QStringLiteral("0"), QStringLiteral("100"));
    addLine(customer, QStringLiteral("c"), at, QStringLiteral("Pen"), QStringLiteral("10"), QStringLiteral("40000"), QStringLiteral("0"), QStringLiteral("50"));
    // Lower-case "pen" differs from "Pen" only in letter case, yet it gets its own row: 2 × 1 = 2.
    addLine(customer, QStringLiteral("d"), at, QStringLiteral("pen"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("100"));
    // A price of 0 gives an amount of 0, but its quantity of 4 is still counted and the row still
    // appears.
    addLine(customer, QStringLiteral("e"), at, QStringLiteral("zero"), QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("100"));
    // Midnight of the next day lies after the queried end day, so none of its 9 × 9 reaches the
    // Pen row.
    addLine(customer, QStringLiteral("f"), QStringLiteral("2009-6-16 0:00:00"), QStringLiteral("Pen"), QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("0"));

    // Equal start and end days cover the whole of that one day.
    const auto result = composition::run(composition::By::Product, day(2009, 6, 15), day(2009, 6, 15));
    EXPECT_TRUE(result.text.startsWith(kCrLf + QStringLiteral("  产品名称  \t销售金额\t销售数量") + kCrLf));
    // 1.25×3×90/100 = 3.375; 0.3333×2.5 = 0.83325 → 0.8332 (halves to even); 10×40000×50/100 = 200000
    // quantities: 3 + 2 (2.5 to even) + 40000; case makes its own group; the last group counts though zero.
    const QStringList expected{QStringLiteral("Pen\t200004.2082\t40005"), QStringLiteral("pen\t2\t1"), QStringLiteral("zero\t0\t4")};
    // The row order is not pinned, so each expected row is only looked up; the size check keeps
    // extra rows out.
    QStringList sorted = lines(result);
    EXPECT_EQ(sorted.size(), 3);
    for (const QString& line : expected) EXPECT_TRUE(sorted.contains(line)) << line.toStdString() << result.text.toStdString();
    // 200004.2082 + 2 + 0 = 200006.2082, and the quantities 40005 + 1 + 4 = 40010.
    EXPECT_EQ(result.amountTotal, QStringLiteral("总金额：200006.2082"));
    EXPECT_EQ(result.secondTotal, QStringLiteral("总数量：40010"));
    EXPECT_EQ(result.title, QStringLiteral("按产品统计"));
    // One chart entry for each product row.
    ASSERT_EQ(result.chart.size(), 3u);

    // A start after the end selects nothing: the text stops after the heading with no trailing CR
    // LF, and the totals keep their captions with no number.
    const auto none = composition::run(composition::By::Product, day(2009, 6, 16), day(2009, 6, 15));
    EXPECT_EQ(none.text, kCrLf + QStringLiteral("  产品名称  \t销售金额\t销售数量"));
    EXPECT_EQ(none.amountTotal, QStringLiteral("总金额："));
    EXPECT_EQ(none.secondTotal, QStringLiteral("总数量："));
    EXPECT_TRUE(none.chart.empty());
}

// Customer rows show amount and unpaid (amount less received); orders at 14:00 on the end day
// still count.
TEST_F(Analyses, PerCustomerCountsTheEndDayAndKeepsMissingCustomers)
{
    const int a = addCustomer(QStringLiteral("甲公司"));
    const int b = addCustomer(QStringLiteral("乙公司"));
    // A hundred orders of 0.1 must add to exactly 10, with no floating-point near miss; since 0
    // was received, all 10 is unpaid.
    for (int i = 0; i < 100; ++i)
        addOrder(a, QStringLiteral("a%1").arg(i), QStringLiteral("2009-6-15 14:00:00"), QStringLiteral("0.1"), QStringLiteral("0"));
    // Receiving 80 on an amount of 50 leaves unpaid at −30, and the negative value is kept.
    addOrder(b, QStringLiteral("b1"), QStringLiteral("2009-6-15 9:00:00"), QStringLiteral("50"), QStringLiteral("80"));
    // Customer 77 was never added, yet its order still forms a row under missingCustomerLabel with
    // the id as text: 5 − 1 = 4 unpaid.
    addOrder(77, QStringLiteral("gone"), QStringLiteral("2009-6-15 9:00:00"), QStringLiteral("5"), QStringLiteral("1"));

    const auto result = composition::run(composition::By::Customer, day(2009, 6, 15), day(2009, 6, 15));
    EXPECT_EQ(lines(result), (QStringList{QStringLiteral("甲公司\t10\t10"), QStringLiteral("乙公司\t50\t-30"),
                                          composition::missingCustomerLabel(QStringLiteral("77")) + QStringLiteral("\t5\t4")}));
    // 10 + 50 + 5 = 65 and 10 − 30 + 4 = −16.
    EXPECT_EQ(result.amountTotal, QStringLiteral("总金额：65"));
    EXPECT_EQ(result.secondTotal, QStringLiteral("未付金额：-16"));
    // The chart's first entry pairs the customer name with its amount as a double.
    EXPECT_EQ(result.chart.at(0), std::make_pair(QStringLiteral("甲公司"), 10.0));
}

// Customers come in the order of their ids as the database orders them:
// orders without a customer first, then ids by value, then ids that are text.
TEST_F(Analyses, PerCustomerGroupsComeInTheOrderOfTheirIds)
{
    const int named = addCustomer(QStringLiteral("甲公司"));
    // Id 10 appears twice, so both of its orders merge into one row: 2.5 + 2.5 = 5 and 1.5 + 1.5 =
    // 3; the expected order puts the added customer's id between −3 and 9.
    for (const int id : {10, named, 9, -3, 10})
        addOrder(id, QStringLiteral("o"), QStringLiteral("2009-6-15 9:00:00"), QStringLiteral("2.5"), QStringLiteral("1"));
    // Raw SQL stores a Null customer and the text ids 'abc' and 'ab'; the order whose received sum
    // is Null shows 0 unpaid, and 'ab' sorts before 'abc'.
    exec(QStringLiteral("insert into sales (companyid, salesdate, totlemoney, receivemoney) values "
                        "(Null, #2009-6-15 10:00:00#, 1, Null), ('abc', #2009-6-15 10:00:00#, 4, 4), ('ab', #2009-6-15 10:00:00#, 8, 0)"));

    const auto result = composition::run(composition::By::Customer, day(2009, 6, 15), day(2009, 6, 15));
    EXPECT_EQ(lines(result), (QStringList{composition::missingCustomerLabel(QString()) + QStringLiteral("\t1\t0"),
                                          composition::missingCustomerLabel(QStringLiteral("-3")) + QStringLiteral("\t2.5\t1.5"),
                                          QStringLiteral("甲公司\t2.5\t1.5"),
                                          composition::missingCustomerLabel(QStringLiteral("9")) + QStringLiteral("\t2.5\t1.5"),
                                          composition::missingCustomerLabel(QStringLiteral("10")) + QStringLiteral("\t5\t3"),
                                          composition::missingCustomerLabel(QStringLiteral("ab")) + QStringLiteral("\t8\t8"),
                                          composition::missingCustomerLabel(QStringLiteral("abc")) + QStringLiteral("\t4\t0")}));
    // 1 + 2.5 × 3 + 5 + 8 + 4 = 25.5; unpaid 0 + 1.5 × 3 + 3 + 8 + 0 = 15.5.
    EXPECT_EQ(result.amountTotal, QStringLiteral("总金额：25.5"));
    EXPECT_EQ(result.secondTotal, QStringLiteral("未付金额：15.5"));
}

// Amount and unpaid come from the orders, and the quantity from the lines that carry each order's
// key.
TEST_F(Analyses, TrendOfEveryOrderByMonth)
{
    const int c = addCustomer(QStringLiteral("甲"));
    addOrder(c, QStringLiteral("o1"), QStringLiteral("2009-1-5 10:00:00"), QStringLiteral("100"), QStringLiteral("100"));
    addLine(c, QStringLiteral("o1"), QStringLiteral("2009-1-5 10:00:00"), QStringLiteral("p"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"));
    addLine(c, QStringLiteral("o1"), QStringLiteral("2009-1-5 10:00:00"), QStringLiteral("p"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    // This line carries key o1 but is dated in December 2008, before the queried range, and adds
    // nothing: January's 8 is o1's 2 + 1 plus o2's 5.
    addLine(c, QStringLiteral("o1"), QStringLiteral("2008-12-5 10:00:00"), QStringLiteral("p"), QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("7"));
    addOrder(c, QStringLiteral("o2"), QStringLiteral("2009-1-20 10:00:00"), QStringLiteral("50"), QStringLiteral("0"));
    addLine(c, QStringLiteral("o2"), QStringLiteral("2009-1-20 10:00:00"), QStringLiteral("p"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("5"));
    // o3 receives 30 of 80, so February's unpaid is 50.
    addOrder(c, QStringLiteral("o3"), QStringLiteral("2009-2-3 10:00:00"), QStringLiteral("80"), QStringLiteral("30"));
    addLine(c, QStringLiteral("o3"), QStringLiteral("2009-2-3 10:00:00"), QStringLiteral("p"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("4"));

    // std::nullopt asks for every product; the range spans January and February 2009.
    const auto result = trend::run(trend::Mode::Month, std::nullopt, day(2009, 1, 1), day(2009, 2, 28));
    // Month labels are year-month without zero padding; January's amount is 100 + 50 = 150 and its
    // unpaid is 0 + 50.
    EXPECT_EQ(result.text, kCrLf + QStringLiteral("  月 份 \t销售金额\t未付金额\t销售数量") + kCrLf
                               + QStringLiteral("2009-1\t150\t50\t8") + kCrLf + QStringLiteral("2009-2\t80\t50\t4"));
    EXPECT_EQ(result.amountTotal, QStringLiteral("总金额：230"));
    EXPECT_EQ(result.secondTotal, QStringLiteral("未付金额：100"));
    EXPECT_EQ(result.title, QStringLiteral("按月份统计"));
    // Each chart entry pairs a month label with that month's amount.
    EXPECT_EQ(result.chart, (std::vector<std::pair<QString, double>>{{"2009-1", 150}, {"2009-2", 80}}));

    // An order given no received sum shows its whole amount as unpaid here.
    addOrder(c, QStringLiteral("o4"), QStringLiteral("2009-10-1 10:00:00"), QStringLiteral("1"));
    // 23:00 on 30 September stays in September; rows come in calendar order, so 2009-9 comes
    // before 2009-10 even though as text it would sort after it.
    addOrder(c, QStringLiteral("o5"), QStringLiteral("2009-9-30 23:00:00"), QStringLiteral("2"));
    EXPECT_EQ(lines(trend::run(trend::Mode::Month, std::nullopt, day(2009, 9, 1), day(2009, 10, 31))),
              (QStringList{"2009-9\t2\t2\t0", "2009-10\t1\t1\t0"}));
}

TEST_F(Analyses, TrendByCalendarDayAndForOneProduct)
{
    const int c = addCustomer(QStringLiteral("甲"));
    // Two orders on one day at different hours merge into a single calendar-day row: 10 + 5 = 15,
    // unpaid 10 + 0, and quantity 0 because neither has lines.
    addOrder(c, QStringLiteral("o1"), QStringLiteral("2009-3-1 9:00:00"), QStringLiteral("10"), QStringLiteral("0"));
    addOrder(c, QStringLiteral("o2"), QStringLiteral("2009-3-1 15:30:00"), QStringLiteral("5"), QStringLiteral("5"));
    const auto days = trend::run(trend::Mode::Day, std::nullopt, day(2009, 3, 1), day(2009, 3, 1));
    EXPECT_EQ(lines(days), (QStringList{"2009-3-1\t15\t10\t0"}));
    EXPECT_EQ(days.title, QStringLiteral("按天统计"));

    // The apostrophe in the name has to survive the product filter.
    const QString name = QStringLiteral("Jim's 笔");
    addLine(c, QStringLiteral("o1"), QStringLiteral("2009-3-1 9:00:00"), name, QStringLiteral("2"), QStringLiteral("1.5"), QStringLiteral("3"));
    // At half price this line gives 2 × 1.5 × 50 / 100 = 1.5, next to 2 × 1.5 = 3 for the first,
    // which makes 4.5; the orders' own sums of 10 and 5 play no part once a product is chosen.
    addLine(c, QStringLiteral("o2"), QStringLiteral("2009-3-2 9:00:00"), name, QStringLiteral("2"), QStringLiteral("1.5"), QStringLiteral("3"), QStringLiteral("50"));
    const QDate from = day(2009, 1, 1);
    const QDate to = day(2009, 12, 31);
    const auto year = trend::run(trend::Mode::Year, name, from, to);
    // With a product chosen, the unpaid column holds a fixed filler that depends on the mode: this
    // text for a year, nothing for a month, one space for a day.
    EXPECT_EQ(lines(year), (QStringList{"2009\t4.5\t未知\t3"}));
    EXPECT_EQ(year.secondTotal, QStringLiteral("总数量：4"));
    EXPECT_EQ(year.amountTotal, QStringLiteral("总金额：4.5"));
    EXPECT_EQ(lines(trend::run(trend::Mode::Month, name, from, to)), (QStringList{"2009-3\t4.5\t\t4"}));
    const auto perDay = trend::run(trend::Mode::Day, name, from, to);
    EXPECT_EQ(lines(perDay), (QStringList{"2009-3-1\t3\t \t2", "2009-3-2\t1.5\t \t2"}));
    // The per-product day title differs from the all-orders day title checked above.
    EXPECT_EQ(perDay.title, QStringLiteral("按天分析图表"));
}

// Each order's quantity is the sum of its lines' whole quantities, found by
// the exact line key wherever the lines lie: orders that share a key each
// count all its lines, a key differing in letter case is another key, an
// order without a key (missing, empty or blank) has no lines however many
// lines lack one, and a date stored in another form still finds its period.
TEST_F(Analyses, TrendAddsEachOrdersLinesByItsExactKeyWhereverTheyLie)
{
    const int c = addCustomer(QStringLiteral("甲"));
    // K receives 4 of 10, so April's unpaid starts at 6.
    addOrder(c, QStringLiteral("K"), QStringLiteral("2009-4-2 10:00:00"), QStringLiteral("10"), QStringLiteral("4"));
    addLine(c, QStringLiteral("K"), QStringLiteral("2009-4-2 10:00:00"), QStringLiteral("p"), QStringLiteral("1"), QStringLiteral("2.5"), QStringLiteral("1"));
    // Order m has no received sum, so it adds 0 to the unpaid column, as a Null did earlier.
    addOrder(c, QStringLiteral("m"), QStringLiteral("2009-4-30 23:59:59"), QStringLiteral("1.5"), QString());
    // 3.5 is made whole as 4, which is m's quantity.
    addLine(c, QStringLiteral("m"), QStringLiteral("2009-4-30 23:59:59"), QStringLiteral("p"), QStringLiteral("1"), QStringLiteral("3.5"), QStringLiteral("1"));
    // Although dated in May, this K line still counts toward the April K order, and the April line
    // counts toward the May one: each K order gets 2 + 1 = 3.
    addLine(c, QStringLiteral("K"), QStringLiteral("2009-5-3 10:00:00"), QStringLiteral("p"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    // Lower-case k is a different key, so its 100 never reaches either K order.
    addLine(c, QStringLiteral("k"), QStringLiteral("2009-4-2 10:00:00"), QStringLiteral("p"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("1"));
    // June lies after the queried range, so this line's 50 adds nothing, as the 3 per K order
    // shows.
    addLine(c, QStringLiteral("K"), QStringLiteral("2009-6-1 10:00:00"), QStringLiteral("p"), QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("1"));
    // A line with no quantity adds nothing, so m stays at 4.
    addLine(c, QStringLiteral("m"), QStringLiteral("2009-4-30 10:00:00"), QStringLiteral("p"), QStringLiteral("1"), QString(), QStringLiteral("1"));
    // A second order with the same key K, fully paid.
    addOrder(c, QStringLiteral("K"), QStringLiteral("2009-5-3 10:00:00"), QStringLiteral("20"), QStringLiteral("20"));
    // Neither this order nor this line has a key, so the line's 6 is never linked: 2009-5-10 shows
    // quantity 0.
    exec(QStringLiteral("insert into sales (companyid, salesdate, totlemoney, receivemoney) values (%1, #2009-5-10 8:00:00#, 7, 7)").arg(c));
    exec(QStringLiteral("insert into SalesMX (companyid, salesdate, num) values (%1, #2009-5-10 8:00:00#, 6)").arg(c));
    // Orders with empty and blank keys, and a line with an empty key, link nothing either; their
    // zero amounts leave 2009-5-10 at 7.
    exec(QStringLiteral("insert into sales (companyid, salesdate, totlemoney, receivemoney, indexflag) values (%1, #2009-5-10 9:00:00#, 0, 0, '')").arg(c));
    exec(QStringLiteral("insert into sales (companyid, salesdate, totlemoney, receivemoney, indexflag) values (%1, #2009-5-10 9:00:00#, 0, 0, '  ')").arg(c));
    exec(QStringLiteral("insert into SalesMX (companyid, salesdate, num, indexflag) values (%1, #2009-5-10 9:00:00#, 5, '')").arg(c));
    addOrder(c, QStringLiteral("q"), QStringLiteral("2009-5-20 10:00:00"), QStringLiteral("3"), QStringLiteral("1"));
    addLine(c, QStringLiteral("q"), QStringLiteral("2009-5-20 10:00:00"), QStringLiteral("p"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"));
    // The date is rewritten as text in another form, and the order still groups under 2009-5-20.
    exec(QStringLiteral("update sales set salesdate = '2009-05-20' where indexflag = 'q'"));

    const QDate from = day(2009, 4, 1);
    const QDate to = day(2009, 5, 31);
    const auto months = trend::run(trend::Mode::Month, std::nullopt, from, to);
    // K: 2.5 → 2 and 1 for each of its two orders; m: 3.5 → 4; no key: nothing; q: 2.
    EXPECT_EQ(lines(months), (QStringList{"2009-4\t11.5\t6\t7", "2009-5\t30\t2\t5"}));
    // April's 10 + 1.5 = 11.5 and May's 20 + 7 + 0 + 0 + 3 = 30 give 41.5; unpaid 6 + 0 + 0 + 0 +
    // 2 = 8.
    EXPECT_EQ(months.amountTotal, QStringLiteral("总金额：41.5"));
    EXPECT_EQ(months.secondTotal, QStringLiteral("未付金额：8"));
    EXPECT_EQ(lines(trend::run(trend::Mode::Day, std::nullopt, from, to)),
              (QStringList{"2009-4-2\t10\t6\t3", "2009-4-30\t1.5\t0\t4", "2009-5-3\t20\t0\t3", "2009-5-10\t7\t0\t0",
                           "2009-5-20\t3\t2\t2"}));
    // The year row adds both months together: quantity 7 + 5 = 12.
    EXPECT_EQ(lines(trend::run(trend::Mode::Year, std::nullopt, from, to)), (QStringList{"2009\t41.5\t8\t12"}));
}

} // namespace
