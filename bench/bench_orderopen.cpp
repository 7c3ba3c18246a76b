// Opening a stored order in the order editor and a quotation in the
// quotation -> order conversion, at 100, 400, 800 and 2,000 lines, on a shop
// of 1,000 customers and 2,000 products: from the open to the window shown
// with every line in its row and the figures worked out. Opening must grow
// with the lines, not with their square. The baselines read in plain SQLite
// what each window reads: the header, the customer (the conversion: every
// customer of the list and the invoice types), the lines and each line's
// product.
#include "app/programwindows.h"
#include "bench/benchfigures.h"
#include "bench/shopprogram.h"
#include "common/mymode.h"
#include "platform/db/connection.h"
#include "platform/ui/windows.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCustomers = 1'000;
constexpr int kProducts = 2'000;

QString lineKey(const char* kind, int lines)
{
    return QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(lines);
}

// The products once, then for each size an order and a quotation of that
// many lines, each line a product of its own as far as the products go.
// Returns the ids of the order and the quotation.
std::pair<int, int> documentsOf(int lines)
{
    shopprogram::use(kCustomers);
    defineProgramWindows();
    db::Connection connection;
    connection.open(Mymode::ConnectString);
    auto idOf = [&](const QString& sql) {
        db::Recordset found;
        found.open(sql, connection);
        return found.eof() ? 0 : static_cast<int>(found.field(0).toLong());
    };
    const QString orderKey = lineKey("order", lines);
    if (!idOf(QStringLiteral("select id from sales where indexflag='%1'").arg(orderKey))) {
        connection.beginTrans();
        const QString upTo = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ");
        if (!idOf(QStringLiteral("select count(*) from product")))
            connection.execute(QStringLiteral("insert into product (product, Product_no, description, dw, price, KCL) ")
                               + upTo.arg(kProducts)
                               + QStringLiteral("select '商品' || i, 'P' || i, '型号' || i, '个', (i % 90) + 0.125, 100000 from n"));
        const QString quoteKey = lineKey("quote", lines);
        connection.execute(QStringLiteral("insert into sales (companyid, orderno, indexflag, salesdate, totlemoney, receivemoney) "
                                          "values (1, 'SH-open', '%1', '2009-06-15 10:00:00', 1234.5, 100)").arg(orderKey));
        connection.execute(QStringLiteral("insert into chance (companyid, chance_title, Chance_No, chance_connect, indexflag, "
                                          "salesdate, totalmoney) values (1, '年度采购', 'BJ-open', '李四', '%1', "
                                          "'2009-06-15', 1234.5)").arg(quoteKey));
        for (const char* table : {"SalesMX", "chanceMX"})
            connection.execute(QStringLiteral("insert into %1 (productname, companyid, price, num, zk, unitprice, indexflag) ")
                                   .arg(QLatin1String(table))
                               + upTo.arg(lines)
                               + QStringLiteral("select '商品' || ((i - 1) % %1 + 1), 1, (i % 90) + 0.125, i % 7 + 1, 90, "
                                                "round(((i % 90) + 0.125) * (i % 7 + 1) * 0.9, 2), '%2' from n")
                                     .arg(kProducts)
                                     .arg(QLatin1String(table) == QLatin1String("SalesMX") ? orderKey : quoteKey));
        connection.commitTrans();
    }
    return {idOf(QStringLiteral("select id from sales where indexflag='%1'").arg(orderKey)),
            idOf(QStringLiteral("select id from chance where indexflag='%1'").arg(lineKey("quote", lines)))};
}

// Opens the window of `kind` on the record, as its openers do, until it is shown.
void timeOpening(benchmark::State& state, const QString& kind, int recordId)
{
    for (auto _ : state) {
        Mymode::CurrentRecordId = recordId;
        ui::Windows::open(kind);
        QCoreApplication::processEvents();
        state.PauseTiming();
        ui::Windows::unloadAll();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(state.range(0));
}

void BM_OrderEditorOpen(benchmark::State& state)
{
    timeOpening(state, QStringLiteral("SalesDetail"), documentsOf(static_cast<int>(state.range(0))).first);
}

void BM_ConversionOpen(benchmark::State& state)
{
    timeOpening(state, QStringLiteral("becomeOrder"), documentsOf(static_cast<int>(state.range(0))).second);
}

// What a window reads, in plain SQLite: the header by id, the lists beside
// it, the lines and each line's product by name.
struct PlainReads {
    const char* header;               // its table
    std::vector<const char*> lists;   // read whole
    const char* lines;                // the lines' table
    const char* product;              // a line's product, by its name (?1)
};

const PlainReads kEditorReads{"sales", {"select id, company_address from company where id=1"}, "SalesMX",
                              "select Product_no, dw from product where product=?1"};
const PlainReads kConversionReads{"chance", {"select id, company_name from company order by id desc", "select * from invoice"},
                                  "chanceMX", "select description from product where product=?1 order by id"};

void timePlainReads(benchmark::State& state, const PlainReads& reads, const char* kind, int recordId)
{
    sqlite3* handle = benchfigures::openPlain(shopprogram::dataFile());
    const QByteArray header = QByteArray("select * from ") + reads.header + " where id=" + QByteArray::number(recordId);
    const QByteArray lines = QByteArray("select productname, * from ") + reads.lines + " where indexflag='"
                             + lineKey(kind, static_cast<int>(state.range(0))).toUtf8() + "' order by id";
    for (auto _ : state) {
        benchfigures::readTyped(handle, header.constData());
        for (const char* list : reads.lists) benchfigures::readTyped(handle, list);
        sqlite3_stmt* product = nullptr;
        sqlite3_prepare_v2(handle, reads.product, -1, &product, nullptr);
        sqlite3_stmt* stored = nullptr;
        sqlite3_prepare_v2(handle, lines.constData(), -1, &stored, nullptr);
        while (sqlite3_step(stored) == SQLITE_ROW) {
            sqlite3_bind_text(product, 1, reinterpret_cast<const char*>(sqlite3_column_text(stored, 0)), -1,
                              SQLITE_TRANSIENT);
            benchfigures::readTyped(product);
            sqlite3_reset(product);
        }
        sqlite3_finalize(stored);
        sqlite3_finalize(product);
    }
    sqlite3_close(handle);
}

void BM_OrderEditorOpenSqlite(benchmark::State& state)
{
    timePlainReads(state, kEditorReads, "order", documentsOf(static_cast<int>(state.range(0))).first);
}

void BM_ConversionOpenSqlite(benchmark::State& state)
{
    timePlainReads(state, kConversionReads, "quote", documentsOf(static_cast<int>(state.range(0))).second);
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(100)->Arg(400)->Arg(800)->Arg(2'000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
}

BENCHMARK(BM_OrderEditorOpen)->Apply(sizes);
BENCHMARK(BM_OrderEditorOpenSqlite)->Apply(sizes);
BENCHMARK(BM_ConversionOpen)->Apply(sizes);
BENCHMARK(BM_ConversionOpenSqlite)->Apply(sizes);

} // namespace
