/*
 * Gives the benchmarks plain SQLite handles opened with the settings every connection of the
 * system uses, a reader that touches each cell of a result, memory figures read from the process's
 * status file, and a console reporter that adds tables after the usual output. The reporter only
 * gathers times in ReportRuns as runs are reported and prints everything in Finalize, so compare()
 * must be called before the runs end. Rows are paired with their baselines by benchmark name
 * alone.
 */
#include "bench/benchfigures.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace benchfigures {

sqlite3* openPlain(const QString& file)
{
    sqlite3* handle = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A locked file makes SQLite sleep and retry for up to 8 s rather than fail with SQLITE_BUSY
    // at once.
    sqlite3_busy_timeout(handle, 8000);
    sqlite3_exec(handle, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    return handle;
}

int readTyped(sqlite3_stmt* statement)
{
    // Each cell taken as its storage class gives it, and folded into a sum
    // that is kept nowhere: the least any reader of the rows can do.
    std::uint64_t sum = 0;
    const int columns = sqlite3_column_count(statement);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER: sum += static_cast<std::uint64_t>(sqlite3_column_int64(statement, i)); break;
            case SQLITE_FLOAT: sum += static_cast<std::uint64_t>(sqlite3_column_double(statement, i)); break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, i));
                const int size = sqlite3_column_bytes(statement, i);
                // Text and blobs add their size plus their first and last byte, so "abc" adds 3 +
                // 'a' + 'c'; a zero size skips the byte reads, and NULL cells fall to default and
                // add nothing.
                sum += static_cast<std::uint64_t>(size) + (size > 0 ? bytes[0] + bytes[size - 1] : 0);
                break;
            }
            default: break;
            }
        }
        ++rows;
    }
    // Without this the sum, never read, would let the compiler drop the cell reads being timed.
    benchmark::DoNotOptimize(sum);
    return rows;
}

int readTyped(sqlite3* handle, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    // A query that fails to prepare stops the whole run, printing the SQL and SQLite's message, so
    // a baseline never times reading nothing.
    if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(handle));
        std::abort();
    }
    const int rows = readTyped(statement);
    sqlite3_finalize(statement);
    return rows;
}

namespace {
double statusMiB(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::string(key).size())) / 1024.0;
    return 0;
}
} // namespace

double residentMiB()
{
    return statusMiB("VmRSS:");
}

double peakMiB()
{
    return statusMiB("VmHWM:");
}

void resetPeak()
{
    // Writing 5 makes Linux reset the peak resident figure to the current one.
    std::ofstream("/proc/self/clear_refs") << "5";
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const std::string name = run.run_name.str();
        const double ms = run.GetAdjustedRealTime();   // the benchmarks report in ms
        // Only median aggregates are kept; means and deviations are ignored.
        if (run.run_type == Run::RT_Iteration) repetitions_[name].push_back(ms);
        else if (run.aggregate_name == "median") medians_[name] = ms;
    }
}

namespace {
double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    // An even count averages the two middle values: 3, 1, 4, 2 sorts to 1, 2, 3, 4 and gives 2.5.
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}
} // namespace

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::map<std::string, double> milliseconds = medians_;
    // try_emplace keeps the library's median where it reported one, and the repetitions' median
    // otherwise.
    for (const auto& [name, times] : repetitions_) milliseconds.try_emplace(name, medianOf(times));
    std::ostream& out = GetOutputStream();
    char line[160];
    std::snprintf(line, sizeof line, "\n%-44s %12s %12s %8s\n", "road / size", "ours ms", "sqlite ms", "ratio");
    out << line;
    for (const auto& [name, ours] : milliseconds) {
        const std::size_t slash = name.find('/');
        const std::string road = name.substr(0, slash);
        // For "BM_Start/1000" the road is "BM_Start" and the rest "/1000", so the baseline looked
        // up is "BM_StartSqlite/1000"; roads ending in "Sqlite" are baselines and get no row.
        if (road.size() > 6 && road.compare(road.size() - 6, 6, "Sqlite") == 0) continue;
        const std::string rest = slash == std::string::npos ? std::string() : name.substr(slash);
        const auto baseline = milliseconds.find(road + "Sqlite" + rest);
        // A zero baseline is left out, so no ratio divides by zero.
        if (baseline == milliseconds.end() || baseline->second <= 0) continue;
        std::snprintf(line, sizeof line, "%-44s %12.2f %12.2f %8.2f\n", name.c_str(), ours, baseline->second,
                      ours / baseline->second);
        out << line;
    }
    for (const auto& [road, against] : comparisons_) {
        std::snprintf(line, sizeof line, "\n%-44s %12s %12s %8s\n", (road + " / size").c_str(), "ms", (against + " ms").c_str(), "ratio");
        out << line;
        for (const auto& [name, ours] : milliseconds) {
            // Only names starting with the road and a slash match: "BM_A/10" under road "BM_A" is
            // paired with the against name followed by "/10".
            if (name.compare(0, road.size() + 1, road + "/") != 0) continue;
            const auto other = milliseconds.find(against + name.substr(road.size()));
            if (other == milliseconds.end() || other->second <= 0) continue;
            std::snprintf(line, sizeof line, "%-44s %12.2f %12.2f %8.2f\n", name.c_str(), ours, other->second, ours / other->second);
            out << line;
        }
    }
    out.flush();
}

} // namespace benchfigures
