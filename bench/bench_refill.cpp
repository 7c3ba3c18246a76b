// The number indexes written afresh from the rows (their triggers dropped by
// another tool) on a file of 100,000 customers with a contact each, while a
// colleague adds, changes and deletes customers and contacts, one row a
// commit, about 50 commits a second. The refill goes as the main window takes
// it: a step, a pause of 30 ms, the next step, until nothing is left.
// Reported per run: the time until the refill ended, its steps (and the tries
// that found the file held by the colleague's commit, taken again after the
// pause), the colleague's commits and the ones refused (goal: none), and
// whether fts5's own check of each index passes afterwards (1: it does).
//   BM_RefillBesideAColleague          through the program's layer
//   BM_RefillBesideAColleagueSqlite    baseline: plain SQLite filling a new
//                                      index 2,000 rows a transaction beside
//                                      the same colleague
#include "bench/benchfigures.h"
#include "common/database.h"
#include "common/fileupgrade.h"
#include "common/schema.h"
#include "platform/db/connection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStepPause = std::chrono::milliseconds(30);
constexpr auto kColleaguePace = std::chrono::milliseconds(20);   // 50 commits a second

// A file of `customers` customers with a contact each, its number triggers dropped as another tool
// drops them; each run works on a copy of it.
class RefillFile {
public:
    explicit RefillFile(int customers)
    {
        const QString file = folder_.filePath(QStringLiteral("template.hvd"));
        db::createDatabase(file, schema::mainDatabase());
        const QString connect = database::connectStringFor(folder_.path()).replace(QStringLiteral("hvcrm.hvd"),
                                                                                    QStringLiteral("template.hvd"));
        {
            db::Connection connection;
            connection.open(connect);
            const QString rows = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ")
                                     .arg(customers);
            connection.execute(QStringLiteral("insert into company (company_name, company_tel, company_mobil, KH_CZZ) ") + rows
                               + QStringLiteral("select '客户' || i, '0755-' || (81000000 + i), '133' || (10000000 + i), 'system' from n"));
            connection.execute(QStringLiteral("insert into KH_LXR (companyid, Connect_name, tel, mobil) ") + rows
                               + QStringLiteral("select i, '联系人' || i, '0755-' || (82000000 + i), '139' || (10000000 + i) from n"));
        }
        fileupgrade::upgrade(connect);
        sqlite3* plain = benchfigures::openPlain(file);
        for (const char* table : {"KH_LXR", "company"})
            for (const char* trigger : {"insert", "update", "delete"})
                sqlite3_exec(plain, QStringLiteral("DROP TRIGGER %1_numbertext_%2").arg(QLatin1String(table), QLatin1String(trigger))
                                        .toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_close_v2(plain);
    }
    // A fresh copy as hvcrm.hvd of the folder; its connection string.
    QString copy() const
    {
        const QString run = folder_.filePath(QStringLiteral("hvcrm.hvd"));
        QFile::remove(run);
        QFile::copy(folder_.filePath(QStringLiteral("template.hvd")), run);
        return database::connectStringFor(folder_.path());
    }
    QString runFile() const { return folder_.filePath(QStringLiteral("hvcrm.hvd")); }

private:
    QTemporaryDir folder_;
};

RefillFile& fileOf(int customers)
{
    static std::map<int, std::unique_ptr<RefillFile>> made;
    auto& file = made[customers];
    if (!file) file = std::make_unique<RefillFile>(customers);
    return *file;
}

// The colleague: one single-row write a commit, at its pace, until stopped; `write` returns false
// when the commit was refused.
class Colleague {
public:
    Colleague(int customers, std::function<bool(const QString&)> write)
        : thread_([this, customers, write = std::move(write)] {
              const auto start = Clock::now();
              for (int n = 0; !stop_; ++n) {
                  const int row = 1 + n * 7919 % customers;
                  const QString statements[] = {
                      QStringLiteral("insert into company (company_name, company_tel) values ('新客户%1', '0571-8%1')").arg(n),
                      QStringLiteral("update KH_LXR set tel='0755-7%1' where id=%2").arg(n).arg(row),
                      QStringLiteral("insert into KH_LXR (companyid, Connect_name, mobil) values (%2, '新联系人', '136%1')").arg(n).arg(row),
                      QStringLiteral("update company set company_mobil='137%1' where id=%2").arg(n).arg(row),
                      QStringLiteral("delete from KH_LXR where id=%1").arg(row + 1),
                      QStringLiteral("delete from company where company_name='新客户%1'").arg(n - 5),
                  };
                  (write(statements[n % std::size(statements)]) ? commits_ : refused_)++;
                  std::this_thread::sleep_until(start + kColleaguePace * (n + 1));
              }
          })
    {
    }
    ~Colleague() { stop(); }
    void stop()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    void report(benchmark::State& state) const
    {
        state.counters["colleague_commits"] = commits_.load();
        state.counters["refused"] = refused_.load();
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> commits_{0}, refused_{0};
    std::thread thread_;
};

// 1 when fts5's check of both indexes and SQLite's of the file pass.
int sound(const QString& file)
{
    sqlite3* plain = benchfigures::openPlain(file);
    const bool indexes = sqlite3_exec(plain,
                                      "INSERT INTO KH_LXR_numbertext(KH_LXR_numbertext) VALUES('integrity-check');"
                                      "INSERT INTO company_numbertext(company_numbertext) VALUES('integrity-check');",
                                      nullptr, nullptr, nullptr)
        == SQLITE_OK;
    const bool rows = benchfigures::readTyped(plain, "pragma integrity_check") == 1;
    sqlite3_close_v2(plain);
    return indexes && rows ? 1 : 0;
}

void BM_RefillBesideAColleague(benchmark::State& state)
{
    const int customers = static_cast<int>(state.range(0));
    RefillFile& file = fileOf(customers);
    int steps = 0, held = 0;
    for (auto _ : state) {
        const QString connect = file.copy();
        steps = held = 0;
        Colleague colleague(customers, [&](const QString& statement) {
            try {
                db::Connection connection;
                connection.open(connect);
                connection.execute(statement);
                return true;
            } catch (const db::Error&) {
                return false;
            }
        });
        const auto start = Clock::now();
        fileupgrade::upgrade(connect);
        for (fileupgrade::Refill left; (left = fileupgrade::refillStep(connect)) != fileupgrade::Refill::Done;) {
            ++(left == fileupgrade::Refill::Going ? steps : held);
            std::this_thread::sleep_for(kStepPause);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        colleague.stop();
        colleague.report(state);
        fileupgrade::refillStep(connect);   // the colleague's last writes
        state.counters["sound"] = sound(file.runFile());
    }
    state.counters["steps"] = steps;
    state.counters["held"] = held;   // steps the file was held by the colleague's commit at that moment
}
BENCHMARK(BM_RefillBesideAColleague)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);

void BM_RefillBesideAColleagueSqlite(benchmark::State& state)
{
    const int customers = static_cast<int>(state.range(0));
    RefillFile& file = fileOf(customers);
    int steps = 0;
    for (auto _ : state) {
        file.copy();
        steps = 0;
        Colleague colleague(customers, [&](const QString& statement) {
            sqlite3* plain = benchfigures::openPlain(file.runFile());
            const bool written = sqlite3_exec(plain, statement.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
            sqlite3_close_v2(plain);
            return written;
        });
        const auto start = Clock::now();
        sqlite3* plain = benchfigures::openPlain(file.runFile());
        const struct {
            const char* table;
            const char* columns;
        } tables[] = {{"KH_LXR", "tel, fax, mobil, hometel"}, {"company", "company_tel, company_fax, company_mobil"}};
        for (const auto& numbers : tables) {
            const QString index = QLatin1String(numbers.table) + QStringLiteral("_plain");
            sqlite3_exec(plain, QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, tokenize='trigram')")
                                    .arg(index, QLatin1String(numbers.columns)).toUtf8().constData(), nullptr, nullptr, nullptr);
            for (int first = 1; first <= customers + 2000; first += 2000, ++steps) {
                sqlite3_exec(plain, QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT id, %2 FROM %3 WHERE id >= %4 AND id < %5")
                                        .arg(index, QLatin1String(numbers.columns), QLatin1String(numbers.table))
                                        .arg(first).arg(first + 2000).toUtf8().constData(), nullptr, nullptr, nullptr);
                std::this_thread::sleep_for(kStepPause);
            }
        }
        sqlite3_close_v2(plain);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        colleague.stop();
        colleague.report(state);
    }
    state.counters["steps"] = steps;
}
BENCHMARK(BM_RefillBesideAColleagueSqlite)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);

} // namespace
