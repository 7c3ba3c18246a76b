// The two customer printouts of 2,000 customers whose addresses are 25, 80
// and 200 characters long: the labels and the list laid out (the rows read
// through the stored customer list, every text broken into its lines, the
// sheets made), side by side in one run. Goal: the labels take at most four
// times the list at every length. The floor beside each is the same rows
// read in plain SQLite and every text broken into the lines of its box by
// Qt's own line breaker, at the printout's size.
#include "bench/benchfigures.h"
#include "common/database.h"
#include "common/mymode.h"
#include "common/schema.h"
#include "reports/datareport1.h"
#include "reports/datareport2.h"

#include <QTextLayout>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCustomers = 2'000;
const char* const kListSql = "select * from company where KH_GK='1' order by id desc";

// An address that runs on: streets, numbers, a building and a room.
QString addressText(int length)
{
    const QString street = QStringLiteral("广东省深圳市福田区华强北街道华强北路1002号华强电子世界三号楼二层A区218室转");
    return street.repeated(length / street.size() + 1).left(length);
}

// One data file per address length for the whole run, made with the system's own schema.
class Customers {
public:
    static const Customers& use(int addressLength)
    {
        static std::map<int, std::unique_ptr<Customers>> made;
        auto& shop = made[addressLength];
        if (!shop) shop.reset(new Customers(addressLength));
        Mymode::ConnectString = shop->connectString_;
        Mymode::CustListSql = QString::fromLatin1(kListSql);
        return *shop;
    }
    QString file() const { return db::dataSourceOf(connectString_); }

private:
    explicit Customers(int addressLength)
    {
        db::createDatabase(database::mainFileIn(dir_.path()), schema::mainDatabase());
        connectString_ = database::connectStringFor(dir_.path());
        db::Connection connection;
        connection.open(connectString_);
        // The address starts with the customer's number, so no two are alike.
        connection.execute(
            QStringLiteral("insert into company (company_name, company_address, company_connect, company_tel, company_fax, "
                           "company_postcode, KH_CZZ, KH_GK) "
                           "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                           "select '深圳市客户' || i || '贸易有限公司', substr(i || '%2', 1, %3), '联系人' || (i % 977), "
                           "'0755-' || (20000000 + i), '0755-' || (30000000 + i), '6222021234' || (100000000 + i), "
                           "'system', '1' from n")
                .arg(kCustomers)
                .arg(addressText(addressLength))
                .arg(addressLength));
    }

    QTemporaryDir dir_;
    QString connectString_;
};

template <class Printout>
void layOut(benchmark::State& state)
{
    Customers::use(static_cast<int>(state.range(0)));
    int pages = 0;
    for (auto _ : state) pages = Printout::DataReport_Initialize()->pageCount();
    state.counters["pages"] = pages;
}

void BM_CustomerLabels(benchmark::State& state)
{
    layOut<reports::DataReport1>(state);
}

void BM_CustomerList(benchmark::State& state)
{
    layOut<reports::DataReport2>(state);
}

// The printout's rows read in plain SQLite and each text box's text broken
// into lines of its box's width by QTextLayout, in the printout's font.
void layOutPlain(benchmark::State& state, const print::Layout& layout, const std::map<QString, const char*>& columns)
{
    const Customers& shop = Customers::use(static_cast<int>(state.range(0)));
    std::vector<std::pair<const print::Field*, QFont>> boxes;
    QString sql = QStringLiteral("select ");
    for (const print::Field& field : layout.detail.fields) {
        const auto column = columns.find(field.name);
        if (field.kind != print::Field::Kind::TextBox || column == columns.end()) continue;
        QFont font(QString::fromLatin1(print::kFontFamily));
        font.setPixelSize(int(field.font.pointSize * print::kTwipsPerPoint));
        font.setBold(field.font.bold);
        font.setHintingPreference(QFont::PreferNoHinting);
        boxes.emplace_back(&field, font);
        sql += (boxes.size() > 1 ? QStringLiteral(", ") : QString()) + QString::fromLatin1(column->second);
    }
    sql += QStringLiteral(" from company where KH_GK='1' order by id desc");
    const QByteArray statementText = sql.toUtf8();
    sqlite3* handle = benchfigures::openPlain(shop.file());
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, statementText.constData(), -1, &statement, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(handle));
            break;
        }
        int lines = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int i = 0; i < int(boxes.size()); ++i) {
                const QString text = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_text16(statement, i)),
                                                        sqlite3_column_bytes16(statement, i) / 2);
                QTextLayout breaker(text, boxes[i].second);
                breaker.beginLayout();
                for (QTextLine line = breaker.createLine(); line.isValid(); line = breaker.createLine()) {
                    line.setLineWidth(boxes[i].first->width);
                    ++lines;
                }
                breaker.endLayout();
            }
        benchmark::DoNotOptimize(lines);
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(handle);
}

void BM_CustomerLabelsSqlite(benchmark::State& state)
{
    layOutPlain(state, reports::labelLayout(),
                {{QStringLiteral("Text1"), "company_postcode"}, {QStringLiteral("Text2"), "company_address"},
                 {QStringLiteral("Text3"), "company_connect"}, {QStringLiteral("Text4"), "company_name"}});
}

void BM_CustomerListSqlite(benchmark::State& state)
{
    layOutPlain(state, reports::customerListLayout(),
                {{QStringLiteral("Text1"), "company_name"}, {QStringLiteral("Text2"), "company_address"},
                 {QStringLiteral("Text3"), "company_connect"}, {QStringLiteral("Text4"), "company_tel"},
                 {QStringLiteral("Text5"), "company_fax"}});
}

void addressLengths(benchmark::internal::Benchmark* bench)
{
    bench->Arg(25)->Arg(80)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
}
BENCHMARK(BM_CustomerLabels)->Apply(addressLengths);
BENCHMARK(BM_CustomerList)->Apply(addressLengths);
BENCHMARK(BM_CustomerLabelsSqlite)->Apply(addressLengths);
BENCHMARK(BM_CustomerListSqlite)->Apply(addressLengths);

} // namespace
