// The customer list's export to the workbook, at 60,000 and 100,000 customers
// with every exported column filled: the export statement the main window
// runs, from the query to the file written. The floor beside it reads the
// same rows in plain SQLite, each cell with its own type, and writes their
// values to a file. Goal: at most three times the floor.
#include "bench/benchfigures.h"
#include "bench/freshfile.h"
#include "common/database.h"
#include "common/mymode.h"
#include "mainwin/customerexport.h"

#include <QFile>
#include <map>
#include <memory>
#include <benchmark/benchmark.h>

namespace {

// One data file per size for the whole run, made with the system's own schema.
class Customers {
public:
    // The shop of that size, made on first use, becomes the main database.
    static const Customers& use(int customers)
    {
        static std::map<int, std::unique_ptr<Customers>> made;
        auto& shop = made[customers];
        if (!shop) shop.reset(new Customers(customers));
        Mymode::ConnectString = shop->file_.connectString();
        return *shop;
    }
    QString file() const { return file_.file(); }
    QString workbook() const { return file_.beside(QStringLiteral("Export2excel.xls")); }

private:
    explicit Customers(int customers)
    {
        db::Connection connection;
        connection.open(file_.connectString());
        connection.execute(
            QStringLiteral("insert into company (company_name, company_dute, company_address, company_connect, company_tel, "
                           "company_fax, company_mail, company_mobil, company_http, company_postcode, company_area, "
                           "company_client_type, company_clientsource, company_industry, company_client_status, "
                           "company_description, company_khyh, company_yhzh, company_YJ, company_QK, company_zje, company_Zsl, "
                           "KH_CZZ, KH_GK) "
                           "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                           "select '深圳市客户' || i || '贸易有限公司', 'KH' || i, '广东省深圳市南山区科技园路' || i || '号', "
                           "'联系人' || (i % 977), '0755-' || (20000000 + i), '0755-' || (30000000 + i), "
                           "'kh' || i || '@example.com', '139' || (10000000 + i), 'www.kh' || i || '.com', 'VIP' || (i % 5000), "
                           "'' || (i % 300), '一般客户', '展会', '贸易', '正常', '老客户，每月' || (i % 28 + 1) || '日结账', "
                           "'招商银行', '6225' || (100000000 + i), (i % 10) * 100, (i % 37) * 1.25, (i % 1000) * 99.99, i % 90, "
                           "'system', '1' from n")
                .arg(customers));
    }

    FreshFile file_;
};

// The export as the main window runs it for the whole customer list.
void BM_CustomerExport(benchmark::State& state)
{
    const Customers& shop = Customers::use(static_cast<int>(state.range(0)));
    const QString statement = mainwin::customerExportStatement(
        shop.workbook(), QStringLiteral("select * from company where KH_GK='1' order by id"));
    auto connection = database::openMain();
    for (auto _ : state) connection->execute(statement);
    state.counters["MB"] = static_cast<double>(QFile(shop.workbook()).size()) / 1e6;
}
BENCHMARK(BM_CustomerExport)->Arg(60'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same rows read in plain SQLite, each cell with its own type, their
// values (texts as UTF-16, numbers as eight bytes) written to a file.
void BM_CustomerExportSqlite(benchmark::State& state)
{
    const Customers& shop = Customers::use(static_cast<int>(state.range(0)));
    const char* const sql =
        "select company_name, company_dute, company_address, company_connect, company_dute, company_tel, company_fax, "
        "company_mail, company_mobil, company_http, company_postcode, company_area, company_client_type, "
        "company_clientsource, company_industry, company_client_status, company_description, company_khyh, company_yhzh, "
        "company_YJ, company_QK, company_ZJE, company_ZSL from company where KH_GK='1' order by id";
    sqlite3* handle = benchfigures::openPlain(shop.file());
    const QString target = shop.workbook() + QStringLiteral(".plain");
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(handle));
            break;
        }
        QByteArray out;
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                switch (sqlite3_column_type(statement, i)) {
                case SQLITE_INTEGER:
                case SQLITE_FLOAT: {
                    const double value = sqlite3_column_double(statement, i);
                    out.append(reinterpret_cast<const char*>(&value), sizeof value);
                    break;
                }
                case SQLITE_TEXT: {
                    const void* text = sqlite3_column_text16(statement, i);
                    out.append(static_cast<const char*>(text), sqlite3_column_bytes16(statement, i));
                    break;
                }
                default: break;
                }
            }
        }
        sqlite3_finalize(statement);
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) state.SkipWithError("cannot write");
    }
    sqlite3_close_v2(handle);
}
BENCHMARK(BM_CustomerExportSqlite)->Arg(60'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
