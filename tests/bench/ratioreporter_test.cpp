// The closing table of the benchmarks: each road against its plain-SQLite
// baseline, by the median of the repetitions, never by the last one.
#include "bench/benchfigures.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using BenchRun = benchmark::BenchmarkReporter::Run;

BenchRun timed(const std::string& name, double milliseconds)
{
    BenchRun run;
    run.run_name.function_name = name;
    run.run_type = BenchRun::RT_Iteration;
    run.iterations = 1;
    run.time_unit = benchmark::kMillisecond;
    run.real_accumulated_time = milliseconds / 1000;
    run.cpu_accumulated_time = milliseconds / 1000;
    return run;
}

BenchRun median(const std::string& name, double milliseconds)
{
    BenchRun run = timed(name, milliseconds);
    run.run_type = BenchRun::RT_Aggregate;
    run.aggregate_name = "median";
    return run;
}

// The table's line for the road, as the reporter prints it after the runs.
std::string ratioLine(const std::vector<std::vector<BenchRun>>& reports, const std::string& road)
{
    std::ostringstream out, errors;
    benchfigures::RatioReporter reporter(benchmark::ConsoleReporter::OO_None);
    reporter.SetOutputStream(&out);
    reporter.SetErrorStream(&errors);
    for (const std::vector<BenchRun>& runs : reports) reporter.ReportRuns(runs);
    reporter.Finalize();
    // The road's last line: its row in the usual output comes before the table.
    std::istringstream lines(out.str());
    std::string found = "<none>";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(road + " ", 0) == 0) found = line;
    return found;
}

std::string expected(const std::string& road, double ours, double sqlite)
{
    char line[160];
    std::snprintf(line, sizeof line, "%-44s %12.2f %12.2f %8.2f", road.c_str(), ours, sqlite, ours / sqlite);
    return line;
}

TEST(RatioTable, GivesTheMediansOfTheRepetitions)
{
    const struct {
        const char* what;
        std::vector<std::vector<BenchRun>> reports;
        double ours, sqlite;
    } cases[] = {
        {"one run each", {{timed("BM_Card/1000", 4)}, {timed("BM_CardSqlite/1000", 2)}}, 4, 2},
        {"three repetitions, the last one far off",
         {{timed("BM_Card/1000", 9), timed("BM_Card/1000", 10), timed("BM_Card/1000", 1.9), median("BM_Card/1000", 9)},
          {timed("BM_CardSqlite/1000", 20), timed("BM_CardSqlite/1000", 10), timed("BM_CardSqlite/1000", 30),
           median("BM_CardSqlite/1000", 20)}},
         9, 20},
        {"repetitions without the library's median",
         {{timed("BM_Card/1000", 9), timed("BM_Card/1000", 10), timed("BM_Card/1000", 1.9), timed("BM_Card/1000", 8)},
          {timed("BM_CardSqlite/1000", 20), timed("BM_CardSqlite/1000", 10)}},
         8.5, 15},
        {"only the library's medians", {{median("BM_Card/1000", 9)}, {median("BM_CardSqlite/1000", 20)}}, 9, 20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ratioLine(c.reports, "BM_Card/1000"), expected("BM_Card/1000", c.ours, c.sqlite)) << c.what;
}

} // namespace
