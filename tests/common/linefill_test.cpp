// The windows that open on stored lines (the order editor, the quotation
// editor, the quotation -> order conversion): opening takes time in step with
// the lines, and the rows show the figures of the line rule.
#include "tests/support/datafolder.h"
#include "tests/support/scratch.h"

#include "common/mymode.h"
#include "platform/ui/boxtext.h"
#include "platform/ui/controlarray.h"
#include "platform/ui/windows.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <ctime>

namespace {

struct StoredLine {
    const char* product;
    const char* price;
    const char* quantity;
    const char* discount;   // SQL literal: null stores none
    const char* total;
};

class StoredLines : public ScratchProgram {
protected:
    // An order and a quotation of customer 1 with the same lines and the
    // stored total 1234.5; the lines' products exist.
    std::pair<int, int> storeOrderAndQuotation(const std::vector<StoredLine>& lines)
    {
        const QString key = QStringLiteral("k%1").arg(++documents);
        exec(QStringLiteral("insert or ignore into company (id, company_name, company_address) values (1, '华东贸易', '北京路1号')"));
        exec(QStringLiteral("insert into sales (companyid, orderno, indexflag, salesdate, totlemoney, receivemoney) "
                            "values (1, 'SH1', '%1', '2026-04-01', 1234.5, 0)").arg(key));
        exec(QStringLiteral("insert into chance (companyid, chance_title, chance_connect, indexflag, salesdate, totalmoney) "
                            "values (1, '年度采购', '李四', '%1', '2026-04-01', 1234.5)").arg(key));
        QStringList values;
        QSet<QString> products;
        for (const StoredLine& line : lines) {
            const QString product = QString::fromUtf8(line.product);
            if (!products.contains(product))
                exec(QStringLiteral("insert into product (product, Product_no, price) select '%1', 'N-%1', 1 "
                                    "where not exists (select 1 from product where product='%1')").arg(product));
            products.insert(product);
            values << QStringLiteral("('%1', 1, '%2', %3, %4, %5, %6)")
                          .arg(key, product, QLatin1String(line.price), QLatin1String(line.quantity),
                               QLatin1String(line.discount), QLatin1String(line.total));
        }
        for (const char* table : {"SalesMX", "chanceMX"})
            exec(QStringLiteral("insert into %1 (indexflag, companyid, productname, price, num, zk, unitprice) values ")
                     .arg(QLatin1String(table))
                 + values.join(QLatin1Char(',')));
        return {scalar(QStringLiteral("select id from sales where indexflag='%1'").arg(key)).toInt(),
                scalar(QStringLiteral("select id from chance where indexflag='%1'").arg(key)).toInt()};
    }

    std::pair<int, int> storeLines(int size)
    {
        std::vector<StoredLine> lines;
        const char* const products[] = {"螺栓", "螺母", "垫圈", "螺钉"};
        for (int i = 0; i < size; ++i) lines.push_back({products[i % 4], "12.5", "2", "90", "22.5"});
        return storeOrderAndQuotation(lines);
    }

    // Opens the window on the record as its openers do, until it is shown.
    static ui::Form* open(const QString& kind, int id)
    {
        Mymode::CurrentRecordId = id;
        ui::Form* window = ui::Windows::open(kind);
        QCoreApplication::processEvents();
        return window;
    }

    // The medians of five openings of each record, taken in turns, in
    // milliseconds of the thread's processor time: other programs busy on the
    // machine change neither.
    static std::pair<double, double> openingTimes(const QString& kind, int shortId, int longId)
    {
        std::vector<double> times[2];
        for (int run = 0; run < 10; ++run) {
            timespec start{}, end{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
            open(kind, run % 2 ? longId : shortId);
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
            times[run % 2].push_back((end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6);
            ui::Windows::unloadAll();
            QCoreApplication::processEvents();
        }
        for (auto& each : times) std::sort(each.begin(), each.end());
        return {times[0][2], times[1][2]};
    }

    static QString cell(ui::Form* window, const char* column, int row)
    {
        const auto* box = ui::element<ui::TextBox>(window, QString::fromLatin1(column), row);
        return box ? box->text() : QStringLiteral("(no box)");
    }

    int documents = 0;
};

// Which record each window opens: the order, or the quotation.
struct Opened {
    const char* kind;
    bool order;
};
const Opened kWindows[] = {{"SalesDetail", true}, {"ChanceDetail", false}, {"becomeOrder", false}};

TEST_F(StoredLines, OpeningTakesTimeInStepWithTheLines)
{
    // Eight times the lines take at most twelve times as long: with the
    // figures worked out after every box, the longer one took sixty times.
    const auto [shortOrder, shortQuotation] = storeLines(100);
    const auto [longOrder, longQuotation] = storeLines(800);
    for (const Opened& window : kWindows) {
        SCOPED_TRACE(window.kind);
        const QString kind = QString::fromLatin1(window.kind);
        const auto [shortTime, longTime] =
            openingTimes(kind, window.order ? shortOrder : shortQuotation, window.order ? longOrder : longQuotation);
        EXPECT_LE(longTime / shortTime, 12.0) << "100 lines " << shortTime << " ms, 800 lines " << longTime << " ms";
    }
}

TEST_F(StoredLines, TheRowsShowTheFiguresOfTheRuleAndTheStoredTotal)
{
    // Half to even at two decimals; a line without a discount shows "Err" and
    // adds nothing; the last line too shows its figure, not the stored one.
    const auto [order, quotation] = storeOrderAndQuotation({{"螺栓", "0.125", "1", "100", "0.13"},
                                                            {"螺母", "12.5", "2", "90", "22.5"},
                                                            {"垫圈", "3", "1", "null", "3"},
                                                            {"螺钉", "0.375", "1", "100", "99"}});
    for (const Opened& opened : kWindows) {
        SCOPED_TRACE(opened.kind);
        ui::Form* window = open(QString::fromLatin1(opened.kind), opened.order ? order : quotation);
        const char* const shown[] = {"0.12", "22.5", "Err", "0.38"};
        for (int row = 0; row < 4; ++row) EXPECT_EQ(cell(window, "TotalSM", row), QLatin1String(shown[row])) << row;
        EXPECT_EQ(cell(window, "num", 4), QString()) << "the empty row below the lines";
        EXPECT_EQ(ui::boxText(window, QStringLiteral("totalMx")), QStringLiteral("1234.5")) << "the stored total";

        // The first change in a row works the order total out from the lines.
        typeInto(ui::element<ui::TextBox>(window, QStringLiteral("num"), 1), QStringLiteral("4"));
        EXPECT_EQ(cell(window, "TotalSM", 1), QStringLiteral("45"));
        EXPECT_EQ(ui::boxText(window, QStringLiteral("totalMx")), QStringLiteral("45.5"));
        ui::Windows::unloadAll();
        QCoreApplication::processEvents();
    }
}

} // namespace
