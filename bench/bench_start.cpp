// The start, from the login window opened to the main window shown after OK,
// on a shop of 100,000 customers: with today's calls only (1,000) and with a
// call log of 300,000 rows, the earlier years' purged of their recordings.
// The two sizes stand side by side in the closing table; the start must not
// grow with the log. The baseline is the least the start reads, in plain
// SQLite: the settings row, the operators, the old calls naming a recording,
// the customer list and today's calls.
#include "app/programwindows.h"
#include "bench/benchfigures.h"
#include "bench/shopprogram.h"
#include "common/schema.h"
#include "common/mymode.h"
#include "platform/db/locale.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCustomers = 100'000;

// The program as it starts: no window, nobody logged in.
void useShop(benchmark::State& state)
{
    shopprogram::use(kCustomers, static_cast<int>(state.range(0)));
    defineProgramWindows();
}

void BM_Start(benchmark::State& state)
{
    useShop(state);
    for (auto _ : state) {
        state.PauseTiming();
        ui::Windows::unloadAll();
        QCoreApplication::processEvents();
        Mymode::OperatorName.clear();
        Mymode::UserRights.clear();
        state.ResumeTiming();
        ui::Form* login = ui::Windows::open(QStringLiteral("frmLogin"));
        login->control<ui::PictureButton>(QStringLiteral("command1"))->click();
        QCoreApplication::processEvents();
        if (!ui::Windows::loaded(QStringLiteral("frmMain"))) {
            state.SkipWithError("the main window did not open");
            break;
        }
    }
    ui::Windows::unloadAll();
    QCoreApplication::processEvents();
    state.counters["calls"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Start)->Arg(shopprogram::kTodaysCalls)->Arg(300'000)->Unit(benchmark::kMillisecond)->Iterations(9)->Repetitions(3);

void BM_StartSqlite(benchmark::State& state)
{
    useShop(state);
    sqlite3* handle = benchfigures::openPlain(shopprogram::dataFile());
    const QString today = db::locale::now().date().toString(QStringLiteral("yyyy-MM-dd"));
    const QByteArray recordings = (QStringLiteral("select id, WavFile from Hv_Cidlist where ") + schema::namesARecording()
                                   + QStringLiteral(" and DateTime <= '")
                                   + db::locale::now().date().addDays(-30).toString(QStringLiteral("yyyy-MM-dd"))
                                   + QStringLiteral(" 00:00:00'")).toUtf8();
    const QByteArray todaysCalls =
        (QStringLiteral("select * from Hv_Cidlist where DateTime >= '") + today + QStringLiteral(" 00:00:00' order by DateTime desc")).toUtf8();
    for (auto _ : state) {
        benchfigures::readTyped(handle, "select * from DriveInfo");
        benchfigures::readTyped(handle, "select * from sys_user");
        benchfigures::readTyped(handle, recordings.constData());
        benchfigures::readTyped(handle, "select * from company order by id desc");
        benchfigures::readTyped(handle, todaysCalls.constData());
    }
    sqlite3_close_v2(handle);
    state.counters["calls"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_StartSqlite)->Arg(shopprogram::kTodaysCalls)->Arg(300'000)->Unit(benchmark::kMillisecond)->Iterations(9)->Repetitions(3);

} // namespace
