// The closing table of the benchmarks: each road against its plain-SQLite
// baseline, by the median of the repetitions, never by the last one.
#include "bench/benchfigures.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using BenchRun = benchmark::BenchmarkReporter::Run;

// One report of a road: a run per time in ms, then the library's median when not 0.
std::vector<BenchRun> report(const std::string& name, std::vector<double> times, double median = 0)
{
    if (median) times.push_back(median);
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
        const char* what;
        std::vector<std::vector<BenchRun>> reports;
        double ours, baseline;
    } cases[] = {
        {"one run each", {report(card, {4}), report(sqlite, {2})}, 4, 2},
        {"three repetitions, the last one far off", {report(card, {9, 10, 1.9}, 9), report(sqlite, {20, 10, 30}, 20)}, 9, 20},
        {"repetitions without the library's median", {report(card, {9, 10, 1.9, 8}), report(sqlite, {20, 10})}, 8.5, 15},
        {"only the library's medians", {report(card, {}, 9), report(sqlite, {}, 20)}, 9, 20},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        benchfigures::RatioReporter reporter(benchmark::ConsoleReporter::OO_None);
        reporter.SetOutputStream(&out);
        for (const std::vector<BenchRun>& runs : c.reports) reporter.ReportRuns(runs);
        reporter.Finalize();
        // The road's last line is the table's: its row in the usual output comes first.
        std::istringstream lines(out.str());
        std::string last;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(card + " ", 0) == 0) last = line;
        char line[160];
        std::snprintf(line, sizeof line, "%-44s %12.2f %12.2f %8.2f", card.c_str(), c.ours, c.baseline, c.ours / c.baseline);
        EXPECT_EQ(last, line) << c.what;
    }
}

} // namespace
