// The benchmarks' closing tables: each road against its plain-SQLite baseline,
// or against another road of ours, by the median of the repetitions, never by
// the last one.
#include "bench/benchfigures.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using BenchRun = benchmark::BenchmarkReporter::Run;

// A run of the road per time in ms; the last one is the library's median when `median`.
std::vector<BenchRun> report(const std::string& name, const std::vector<double>& times, bool median = false)
{
    std::vector<BenchRun> runs(times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        runs[i].run_name.function_name = name;
        runs[i].time_unit = benchmark::kMillisecond;
        runs[i].real_accumulated_time = times[i] / 1000;
    }
    if (median) runs.back().run_type = BenchRun::RT_Aggregate, runs.back().aggregate_name = "median";
    return runs;
}

TEST(RatioTable, GivesTheMediansOfTheRepetitions)
{
    const std::string card = "BM_Card/1000", sqlite = "BM_CardSqlite/1000";
    const struct {
        std::vector<BenchRun> ours, baseline;
        const char* line;      // the table's row of the road
        std::string against;   // a road of ours it is compared with, the second one's road
    } cases[] = {
        {report(card, {9, 10, 1.9, 9}, true), report(sqlite, {20}, true), "        9.00        20.00     0.45", ""},
        {report(card, {9, 10, 1.9, 8}), report(sqlite, {20, 10}), "        8.50        15.00     0.57", ""},
        {report(card, {9, 10, 1.9, 8}), report("BM_List/1000", {3, 4, 2}), "        8.50         3.00     2.83", "BM_List"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        benchfigures::RatioReporter reporter(benchmark::ConsoleReporter::OO_None);
        reporter.SetOutputStream(&out);
        if (!c.against.empty()) reporter.compare("BM_Card", c.against);
        reporter.ReportRuns(c.ours);
        reporter.ReportRuns(c.baseline);
        reporter.Finalize();
        // The table comes after the usual output, so the road's last line is the table's.
        const std::string text = out.str();
        EXPECT_EQ(text.substr(text.rfind(card + " ")), card + std::string(45 - card.size(), ' ') + c.line + "\n");
    }
}

} // namespace
