// Incoming-call timings at 10,000, 100,000 and 1,000,000 customers (one
// contact each) and as many call-log rows, of which 1,000 calls are today's:
// the caller match with the call kept (the tick, then the reader thread's
// answer shown, pop-ups off), the pop-up customer card shown and painted
// after the event enters the box (the poll period adds at most its 20 ms),
// and a call until today's list shows it; and 今天 on a busy day (2,000
// calls today, 1,333 of them from strangers, in a call log of 300,000); and,
// after a bulk write queued every contact for the number index, the caller
// look-up and the drain of the queue by one desk (at the end of this file).
// Each figure is printed with a plain-SQLite baseline measured in the same run,
// alternated with ours: the same statements on the same files (the main
// file and the number-area database beside the program), on handles opened
// as the layer opens its own and kept open as the layer keeps them, cells
// read with their own types. Each benchmark enters the program itself, so
// any of them runs alone, in any order, beside the program's other benchmarks.
#include "app/programwindows.h"
#include "bench/benchfigures.h"
#include "bench/callprogram.h"
#include "callerid/callercontact.h"
#include "callerid/gtmain.h"
#include "callerid/windows.h"
#include "common/callersearch.h"
#include "common/database.h"
#include "common/fileupgrade.h"
#include "common/firststart.h"
#include "common/mymode.h"
#include "common/schema.h"
#include "customers/windows.h"
#include "platform/gxbox/simulatedbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/desktop.h"
#include "platform/ui/windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// The longest a benchmark waits for the monitor: past it the benchmark
// fails rather than wait for ever.
constexpr double kLongestWaitMs = 60'000;

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs the event loop until `done` holds; false, and the benchmark failed,
// when it does not within kLongestWaitMs.
bool runUntil(benchmark::State& state, const std::function<bool()>& done)
{
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (millisecondsSince(start) > kLongestWaitMs) {
            state.SkipWithError("the call monitor did not answer within a minute");
            return false;
        }
        QCoreApplication::processEvents();
        if (!done()) std::this_thread::yield();
    }
    return true;
}

// Runs the event loop for that long.
void runFor(int milliseconds)
{
    const auto start = std::chrono::steady_clock::now();
    while (millisecondsSince(start) < milliseconds) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Until the call-log writer and the monitor's reader have nothing left to
// do; false, and the benchmark failed, when they still have after kLongestWaitMs.
bool settle(benchmark::State& state, callerid::GtMain* monitor)
{
    int quiet = 0;
    return runUntil(state, [monitor, &quiet] {
        quiet = monitor->writer().idle() && monitor->readsAnswered() ? quiet + 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return quiet >= 2;
    });
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The program: its folder, the windows, the call monitor on the simulated box.
class Program {
public:
    static Program& instance()
    {
        static Program program;
        return program;
    }
    // The program pointed at its folder again, and its call monitor, loaded
    // again when a benchmark before this one unloaded every window.
    callerid::GtMain* enter() const
    {
        enterCallProgram(dir_.path());
        return ui::Windows::get<callerid::GtMain>(QStringLiteral("GtMain"));
    }
    QString folder(const QString& name) const { return dir_.filePath(name); }

private:
    Program()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_callerid";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        startCallProgram(dir_.path());
        gxbox::SimulatedBox::instance().configure({1});
    }

    QTemporaryDir dir_;
};

// The call log of a database: its rows, and today's calls among them with
// how many of those come from strangers.
struct CallLog {
    int rows;
    int todaysCalls;
    int todaysStrangers;
    auto operator<=>(const CallLog&) const = default;
};

// A busy day's end: 1,000 calls today, three in ten from strangers, and as
// many rows as customers.
CallLog dayEnd(int customers)
{
    return {customers, 1000, 300};
}

// One main database of the given size, made as a first start makes it.
class CallDatabase {
public:
    static CallDatabase& of(int customers, CallLog log)
    {
        static std::map<std::pair<int, CallLog>, std::unique_ptr<CallDatabase>> made;
        auto& database = made[{customers, log}];
        if (!database) database.reset(new CallDatabase(customers, log));
        return *database;
    }
    static CallDatabase& of(int customers) { return of(customers, dayEnd(customers)); }
    // The program works on this database from now on; its call monitor.
    callerid::GtMain* use(const char* isPop) const
    {
        callerid::GtMain* monitor = Program::instance().enter();
        Mymode::ConnectString = database::connectStringFor(folder_);
        database::openMain()->execute(
            QStringLiteral("update DriveInfo set isPop='%1', RecordFlag='0', OutLine=''").arg(QLatin1String(isPop)));
        return monitor;
    }
    std::string file() const { return QDir(folder_).filePath(QStringLiteral("hvcrm.hvd")).toStdString(); }
    static std::string areaFile() { return Program::instance().folder(QStringLiteral("MobilDB.mdb")).toStdString(); }
    // The condition the layer sends for the rows of `table` holding the
    // numbers whole, the list of numbers left as "(?)".
    std::string holdingCondition(const char* table) const
    {
        db::Connection connection;
        connection.open(database::connectStringFor(folder_));
        return QString(callersearch::holding(connection, QLatin1String(table), {QStringLiteral("0")}))
            .replace(QStringLiteral("('0')"), QStringLiteral("(?)"))
            .toStdString();
    }
    // A contact's number to call with, a different one each time.
    QByteArray contactNumber(int i) const { return contactNumbers_.at(i % contactNumbers_.size()); }

private:
    CallDatabase(int customers, CallLog log)
    {
        folder_ = Program::instance().folder(QStringLiteral("data%1-%2-%3-%4")
                                                 .arg(customers)
                                                 .arg(log.rows)
                                                 .arg(log.todaysCalls)
                                                 .arg(log.todaysStrangers));
        const QString path = QDir(folder_).filePath(QStringLiteral("hvcrm.hvd"));
        db::createDatabase(path, schema::mainDatabase());
        db::Connection connection;
        connection.open(database::connectStringFor(folder_));
        const QString rows = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ");
        // Numbers as a shop's customers have them: a few area codes and
        // carrier prefixes, the rest of the digits at random.
        connection.execute(QStringLiteral("insert into company (company_name, company_tel, company_mobil, KH_CZZ) ") + rows
                               .arg(customers)
                           + QStringLiteral("select '客户' || i, '0' || (755 + i % 7) || '-' || printf('%08d', abs(random()) % 100000000), "
                                            "'13' || (i % 10) || printf('%08d', abs(random()) % 100000000), 'system' from n"));
        connection.execute(QStringLiteral("insert into KH_LXR (companyid, Connect_name, tel, mobil) ") + rows.arg(customers)
                           + QStringLiteral("select i, '联系人' || i, '0' || (755 + i % 7) || '-' || printf('%08d', abs(random()) % 100000000), "
                                            "'15' || (i % 10) || printf('%08d', abs(random()) % 100000000) from n"));
        // Earlier years: 2020 to 2025, seven calls in ten from a contact.
        connection.execute(QStringLiteral("insert into Hv_Cidlist (DateTime, CallerID, UserNO, CidName) ")
                           + rows.arg(log.rows - log.todaysCalls)
                           + QStringLiteral("select printf('%04d-%02d-%02d %02d:%02d:00', 2020 + i / 200000, 1 + (i / 16000) % 12, "
                                            "1 + (i / 1440) % 28, (i / 60) % 24, i % 60), "
                                            "case when i % 10 < 7 then (select mobil from KH_LXR where id = 1 + i % %1) "
                                            "else '137' || printf('%08d', abs(random()) % 100000000) end, "
                                            "case when i % 10 < 7 then '联系人' || (1 + i % %1) end, 'system' from n")
                                 .arg(customers));
        // Today's calls: the strangers' spread evenly among them, the others
        // from a customer's mobile, some of them twice.
        connection.execute(QStringLiteral("insert into Hv_Cidlist (DateTime, CallerID, CidName) ") + rows.arg(log.todaysCalls)
                           + QStringLiteral("select now(), case when (i * %2) / %3 = ((i - 1) * %2) / %3 then (select company_mobil "
                                            "from company where id = 1 + ((i % 120) * 7919) % %1) "
                                            "else '136' || printf('%08d', abs(random()) % 100000000) end, 'system' from n")
                                 .arg(customers)
                                 .arg(log.todaysStrangers)
                                 .arg(log.todaysCalls));
        db::Recordset contacts;
        contacts.open(QStringLiteral("select top 1000 mobil from KH_LXR order by id"), connection);
        for (; !contacts.eof(); contacts.moveNext()) contactNumbers_ << contacts.field(0).toText().toLatin1();
        connection.close();
        // The file is brought up to this build's indexes as the program does
        // when it opens it, the number indexes written as its main window writes them.
        fileupgrade::upgrade(database::connectStringFor(folder_));
        while (fileupgrade::refillStep(database::connectStringFor(folder_)) == fileupgrade::Refill::Going) {
        }
    }

    QString folder_;
    QList<QByteArray> contactNumbers_;
};

// A plain SQLite handle opened as the layer opens its handles.
class PlainHandle {
public:
    explicit PlainHandle(const std::string& file)
    {
        sqlite3_open_v2(file.c_str(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_busy_timeout(handle_, 8000);
        sqlite3_exec(handle_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    ~PlainHandle() { sqlite3_close_v2(handle_); }
    PlainHandle(const PlainHandle&) = delete;
    PlainHandle& operator=(const PlainHandle&) = delete;

    // Runs the statement with text parameters and reads every cell with its own type.
    std::vector<std::vector<std::string>> rows(const std::string& sql, const std::vector<std::string>& texts = {})
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(handle_, sql.c_str(), -1, &statement, nullptr);
        for (size_t i = 0; i < texts.size(); ++i)
            sqlite3_bind_text(statement, static_cast<int>(i + 1), texts[i].c_str(), -1, SQLITE_TRANSIENT);
        std::vector<std::vector<std::string>> result;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                switch (sqlite3_column_type(statement, c)) {
                case SQLITE_INTEGER: row.push_back(std::to_string(sqlite3_column_int64(statement, c))); break;
                case SQLITE_FLOAT: row.push_back(std::to_string(sqlite3_column_double(statement, c))); break;
                case SQLITE_NULL: row.emplace_back(); break;
                default: row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)));
                }
            }
            result.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* handle_ = nullptr;
};

// The number's last six characters as one phrase, as the call handling asks the index.
std::string phrase(const std::string& number)
{
    return '"' + number.substr(number.size() > 6 ? number.size() - 6 : 0) + '"';
}

// Every "(?)" of the condition replaced by the list.
std::string withList(std::string condition, const std::string& list)
{
    for (size_t at = condition.find("(?)"); at != std::string::npos; at = condition.find("(?)", at + list.size()))
        condition.replace(at, 3, list);
    return condition;
}

// The plain handles of one benchmark: the main file and the number-area database.
struct PlainFiles {
    PlainHandle main;
    PlainHandle area;
    std::string contactsHolding;   // the contacts holding the number whole, "?" its place
    explicit PlainFiles(const CallDatabase& data)
        : main(data.file()), area(CallDatabase::areaFile()), contactsHolding(data.holdingCondition("KH_LXR"))
    {
    }
};

// The caller match and the call-log row in plain SQLite: the options, the
// contacts holding the number whole or else those the number index names,
// the matched contact, the number's area, the new row.
std::string plainMatchAndLog(PlainFiles& files, const std::string& number)
{
    files.main.rows("select OutLine, isPop, RecordFlag from DriveInfo");
    std::string contactId;
    const auto whole = files.main.rows("select id, tel, fax, mobil, hometel from KH_LXR where "
                                           + withList(files.contactsHolding, "(?)"),
                                       {number});
    for (const auto& row : whole)
        if (contactId.empty() || std::stoll(row[0]) < std::stoll(contactId)) contactId = row[0];
    if (contactId.empty()) {
        const auto candidates = files.main.rows(
            "select id, tel, fax, mobil, hometel from KH_LXR where id in "
            "(select rowid from KH_LXR_numbertext where KH_LXR_numbertext match ?)",
            {phrase(number)});
        for (const auto& row : candidates)
            for (size_t c = 1; c < row.size() && contactId.empty(); ++c)
                if (row[c].find(number) != std::string::npos) contactId = row[0];
    }
    std::string name;
    std::string companyId;
    if (!contactId.empty()) {
        const auto contact = files.main.rows("select Connect_name, companyid, * from KH_LXR where id=?", {contactId});
        if (!contact.empty()) name = contact[0][0], companyId = contact[0][1];
    }
    const auto area = files.area.rows("select area, t from list where num=?", {number.substr(0, 7)});
    files.main.rows("insert into Hv_Cidlist (DateTime, CallerID, UserNO, CidName, CIDarea) "
                    "values (datetime('now'), ?, nullif(?, ''), 'system', ?)",
                    {number, name, area.empty() ? std::string() : area[0][0] + "--" + area[0][1]});
    return companyId;
}

struct Figures {
    std::vector<double> ours;
    std::vector<double> baseline;
};

void report(benchmark::State& state, const Figures& figures)
{
    const double ours = median(figures.ours);
    const double baseline = median(figures.baseline);
    state.counters["ours_ms"] = ours;
    state.counters["plain_ms"] = baseline;
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
}

// One caller ID of a contact, pop-ups off: the tick keeps the call, the
// reader matches the caller and the answer is shown (the writer logs the row
// meanwhile; today's list follows it, outside the measure).
void BM_MatchAndLogCaller(benchmark::State& state)
{
    const CallDatabase& data = CallDatabase::of(static_cast<int>(state.range(0)));
    callerid::GtMain* monitor = data.use("0");
    PlainFiles files(data);
    Figures figures;
    int i = 0;
    for (auto _ : state) {
        const QByteArray number = data.contactNumber(i++);
        auto start = std::chrono::steady_clock::now();
        gxbox::SimulatedBox::instance().push({gxevent::FskCallerId, 0, number});
        monitor->PollBoxEvents();
        if (!runUntil(state, [monitor] { return monitor->callersPending() == 0; })) break;
        figures.ours.push_back(millisecondsSince(start));
        state.PauseTiming();
        if (!settle(state, monitor)) break;
        start = std::chrono::steady_clock::now();
        plainMatchAndLog(files, number.toStdString());
        figures.baseline.push_back(millisecondsSince(start));
        state.ResumeTiming();
    }
    report(state, figures);
}
BENCHMARK(BM_MatchAndLogCaller)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(20);

// When the caller's card is shown (its show event: loaded, with its tabs)
// and when it has painted (its window exposed, which Qt paints in the same
// step), after `start`.
class CardWatch : public QObject {
public:
    CardWatch() { qApp->installEventFilter(this); }
    ~CardWatch() override { qApp->removeEventFilter(this); }
    void reset(std::chrono::steady_clock::time_point start)
    {
        start_ = start;
        card_ = nullptr;
        shownMs_ = 0;
    }
    double shownMs() const { return shownMs_; }
    bool painted() const { return card_ && card_->windowHandle() && card_->windowHandle()->isExposed(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* form = qobject_cast<ui::Form*>(watched);
        if (event->type() == QEvent::Show && form && form->kind() == QLatin1String("frmCustDetail") && !card_) {
            shownMs_ = millisecondsSince(start_);
            card_ = form;
        }
        return false;
    }

private:
    std::chrono::steady_clock::time_point start_;
    QPointer<ui::Form> card_;
    double shownMs_ = 0;
};

// Pop-ups on: from the event to the customer card shown with its tabs, and
// to its first paint. Between calls the line is quiet for a moment, as a
// shop's lines are, so the monitor makes the next card ahead. The baseline
// adds to the match and the row the card's reads: the customer, its
// contacts and the rows of each tab.
void BM_CardShownAfterTheEvent(benchmark::State& state)
{
    const CallDatabase& data = CallDatabase::of(static_cast<int>(state.range(0)));
    callerid::GtMain* monitor = data.use("1");
    PlainFiles files(data);
    CardWatch card;
    Figures figures;
    std::vector<double> painted;
    int i = 0;
    for (auto _ : state) {
        const QByteArray number = data.contactNumber(500 + i++);
        auto start = std::chrono::steady_clock::now();
        card.reset(start);
        gxbox::SimulatedBox::instance().push({gxevent::FskCallerId, 0, number});
        monitor->PollBoxEvents();
        if (!runUntil(state, [&card] { return card.painted(); })) break;
        painted.push_back(millisecondsSince(start));
        figures.ours.push_back(card.shownMs());
        state.PauseTiming();
        if (!settle(state, monitor)) break;
        runFor(callerid::GtMain::kPrepareCardMs + 50);
        for (ui::Form* form : ui::Windows::all())
            if (form->kind() == QLatin1String("frmCustDetail")) ui::Windows::unload(form);
        start = std::chrono::steady_clock::now();
        {
            PlainHandle& handle = files.main;
            const std::string company = plainMatchAndLog(files, number.toStdString());
            handle.rows("select * from company where id=?", {company});
            const auto contacts = handle.rows("select tel, fax, mobil, hometel, * from KH_LXR where companyid=?", {company});
            for (const char* table : {"KH_ACT", "KH_LXR", "chance", "sales", "SalesMX", "service"})
                handle.rows(std::string("select * from ") + table + " where companyid=? order by id desc", {company});
            std::string numbers;
            for (const auto& contact : contacts) numbers += contact[0] + contact[1] + contact[2] + contact[3];
            handle.rows("select ID,DateTime,CallerID,UserNO,Contant,WavFile from Hv_Cidlist where instr(?,CallerID) "
                        "order by id desc",
                        {numbers});
        }
        figures.baseline.push_back(millisecondsSince(start));
        state.ResumeTiming();
    }
    report(state, figures);
    state.counters["painted_ms"] = median(painted);
}
BENCHMARK(BM_CardShownAfterTheEvent)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(10);

// The day's calls read in plain SQLite, newest first; their distinct numbers.
std::vector<std::string> plainDayNumbers(PlainHandle& handle)
{
    const QDate today = QDate::currentDate();
    std::vector<std::string> numbers;
    for (const auto& call : handle.rows("select id,CallerID,DateTime,UserNO,CidName,WavFile from Hv_Cidlist "
                                        "where datetime>=? and datetime<? order by datetime desc",
                                        {today.toString(Qt::ISODate).toStdString(),
                                         today.addDays(1).toString(Qt::ISODate).toStdString()}))
        if (std::find(numbers.begin(), numbers.end(), call[1]) == numbers.end()) numbers.push_back(call[1]);
    return numbers;
}

// The count of writes to the customers' numbers, read as the monitor reads it.
void plainCustomerNumberWrites(PlainHandle& handle)
{
    handle.rows("select count(*) from sqlite_master where name in ('company_numberwrites')");
    handle.rows("select writes from company_numberwrites");
}

// Today's list read whole in plain SQLite, as the monitor reads it once a
// customer's numbers were written: the day's calls newest first; the count;
// the customers holding one of the day's numbers whole, from the held-number
// indexes; for the numbers none holds whole (more than a few dozen), every
// customer's numbers; the names of the customers found. The day's strangers
// are in no customer's numbers here, so the names are those of the customers
// holding a number whole. Every cell is read with its own type; finding the
// numbers in the stored ones is ours alone. Returns the ids found.
std::string plainDayReading(PlainHandle& handle, const std::string& customersHolding)
{
    const std::vector<std::string> numbers = plainDayNumbers(handle);
    plainCustomerNumberWrites(handle);
    std::string list;
    for (const std::string& number : numbers) list += (list.empty() ? "('" : "','") + number;
    std::map<std::string, std::string> customerOf;
    for (const auto& company : handle.rows("select id, company_tel, company_fax, company_mobil from company where "
                                           + withList(customersHolding, list + "')")))
        for (size_t c = 1; c < company.size(); ++c)
            if (!customerOf.count(company[c]) || std::stoll(company[0]) < std::stoll(customerOf[company[c]]))
                customerOf[company[c]] = company[0];
    handle.rows("select id, company_tel, company_fax, company_mobil from company");
    std::string ids;
    for (const auto& [number, id] : customerOf) ids += (ids.empty() ? "" : ",") + id;
    handle.rows("select id, company_name from company where id in (" + ids + ")");
    return ids;
}

// Today's list in plain SQLite as the monitor lists it while no customer's
// numbers were written: the day's calls, the count, the number new to the
// list looked up (the customers holding it whole, else those the number index
// names), the names of the customers found (`ids`, kept as the monitor keeps them).
void plainKeptDayReading(PlainHandle& handle, const std::string& customersHolding, const std::string& number,
                         const std::string& ids)
{
    plainDayNumbers(handle);
    plainCustomerNumberWrites(handle);
    if (handle.rows("select id, company_tel, company_fax, company_mobil from company where "
                    + withList(customersHolding, "(?)"),
                    {number})
            .empty())
        handle.rows("select id, company_tel, company_fax, company_mobil from company where id in "
                    "(select rowid from company_numbertext where company_numbertext match ?)",
                    {phrase(number)});
    handle.rows("select id, company_name from company where id in (" + ids + ")");
}

// 今天 on a busy day: 2,000 calls today, 1,333 of them from strangers, in a
// call log of 300,000 rows; from the button's click to the list filled. Ours
// and the baseline are the reading after a colleague changed a customer's
// number, when every number of the day is looked up again (as at the
// monitor's opening); `unchanged_ms` is a second click, with nothing written
// since.
void BM_DayListReload(benchmark::State& state)
{
    const CallDatabase& data = CallDatabase::of(static_cast<int>(state.range(0)), {300'000, 2'000, 1'333});
    callerid::GtMain* monitor = data.use("0");
    PlainHandle handle(data.file());
    const std::string customersHolding = data.holdingCondition("company");
    if (!settle(state, monitor)) return;
    const auto today = [&state, monitor] {
        const auto start = std::chrono::steady_clock::now();
        monitor->image12_Click();
        return runUntil(state, [monitor] { return monitor->readsAnswered(); }) ? millisecondsSince(start) : -1.0;
    };
    Figures figures;
    std::vector<double> unchanged;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        handle.rows("update company set company_fax=? where id=1", {std::to_string(i++)});
        state.ResumeTiming();
        const double whole = today();
        if (whole < 0) break;
        figures.ours.push_back(whole);
        state.PauseTiming();
        const double kept = today();
        if (kept < 0) break;
        unchanged.push_back(kept);
        const auto start = std::chrono::steady_clock::now();
        plainDayReading(handle, customersHolding);
        figures.baseline.push_back(millisecondsSince(start));
        state.ResumeTiming();
    }
    report(state, figures);
    state.counters["unchanged_ms"] = median(unchanged);
    state.counters["calls"] = monitor->control<ui::ListView>(QStringLiteral("ListView3"))->itemCount();
}
BENCHMARK(BM_DayListReload)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(10);

// A call from a stranger late in a busy day, pop-ups off: from the event to
// today's list showing the call, each row with the customer holding its
// number now. The baseline is the same work in plain SQLite: the match and
// the row, then today's list as the monitor lists it with no customer's
// numbers written since the last listing.
void BM_CallWithTodaysList(benchmark::State& state)
{
    const CallDatabase& data = CallDatabase::of(static_cast<int>(state.range(0)));
    callerid::GtMain* monitor = data.use("0");
    PlainFiles files(data);
    const std::string customersHolding = data.holdingCondition("company");
    monitor->image12_Click();
    if (!settle(state, monitor)) return;
    auto* list = monitor->control<ui::ListView>(QStringLiteral("ListView3"));
    const std::string ids = plainDayReading(files.main, customersHolding);
    Figures figures;
    int i = 0;
    for (auto _ : state) {
        const QByteArray number = "139" + QByteArray::number(10'000'000 + (i++ * 7'368'787) % 90'000'000);
        auto start = std::chrono::steady_clock::now();
        gxbox::SimulatedBox::instance().push({gxevent::FskCallerId, 0, number});
        monitor->PollBoxEvents();
        if (!runUntil(state, [&] { return list->itemCount() > 0 && list->text(0, 1) == QLatin1String(number); })) break;
        figures.ours.push_back(millisecondsSince(start));
        state.PauseTiming();
        if (!settle(state, monitor)) break;
        start = std::chrono::steady_clock::now();
        plainMatchAndLog(files, number.toStdString());
        plainKeptDayReading(files.main, customersHolding, number.toStdString(), ids);
        figures.baseline.push_back(millisecondsSince(start));
        state.ResumeTiming();
    }
    report(state, figures);
}
BENCHMARK(BM_CallWithTodaysList)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(20);


// ---- A long queue of the number index --------------------------------------
// After a bulk write (an import, another tool) every written contact waits in
// the number index's queue. On a copy of the 100,000-contact file: the caller
// look-up while every contact is queued, beside the same look-up while the
// index is written afresh, when it reads every row; and the drain of the
// queue by one desk's main window, its repair paced as it paces it. Each has
// its plain-SQLite baseline as a benchmark of its own ("...Sqlite"), beside it
// in the closing table.

// The pause the main window leaves between two steps of writing an index.
constexpr auto kStepPause = std::chrono::milliseconds(30);

// A fresh copy of the data file in a folder of its own, named for the state
// it is put in, with the program's SMS database beside it; its connection string.
QString copyOf(const CallDatabase& data, const QString& state)
{
    const QDir folder(Program::instance().folder(QStringLiteral("copy-") + state));
    folder.mkpath(QStringLiteral("."));
    const std::pair<QString, QString> files[] = {
        {QString::fromStdString(data.file()), QStringLiteral("hvcrm.hvd")},
        {Program::instance().folder(QStringLiteral("hvcrm/SMS.mdb")), QStringLiteral("SMS.mdb")},
    };
    for (const auto& [from, name] : files) {
        QFile::remove(folder.filePath(name));
        QFile::copy(from, folder.filePath(name));
    }
    return database::connectStringFor(folder.path());
}

// A statement run by another tool on its own plain handle.
void byAnotherTool(const QString& connect, const char* sql)
{
    sqlite3* tool = benchfigures::openPlain(db::dataSourceOf(connect));
    if (sqlite3_exec(tool, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(tool));
        std::abort();
    }
    sqlite3_close_v2(tool);
}

// Every contact's numbers written again in one statement, as an import or
// another tool writes them: each contact's id is queued for the index.
constexpr const char* kBulkWrite = "update KH_LXR set tel=tel";

// A contact to look for: the digits after the area code of its telephone, a
// number its box holds inside a longer text; its id and name.
struct Caller {
    QString number;
    std::int64_t id;
    QString name;
};

std::vector<Caller> callersOf(const QString& connect)
{
    db::Connection connection;
    connection.open(connect);
    db::Recordset contacts;
    contacts.open(QStringLiteral("select top 200 id, tel, Connect_name from KH_LXR where id % 499 = 0 order by id"), connection);
    std::vector<Caller> callers;
    for (; !contacts.eof(); contacts.moveNext())
        callers.push_back({contacts.field(1).toText().section(QLatin1Char('-'), 1), contacts.field(0).toLong(),
                           contacts.field(2).toText()});
    return callers;
}

// The caller look-up as the call handling asks it, on a connection kept open.
void lookUp(benchmark::State& state, const QString& connect)
{
    const std::vector<Caller> callers = callersOf(connect);
    db::Connection connection;
    connection.open(connect);
    std::size_t i = 0;
    for (auto _ : state) {
        const Caller& caller = callers[i++ % callers.size()];
        const std::optional<callercontact::Contact> found = callercontact::of(connection, caller.number);
        if (!found || found->name != caller.name) {
            state.SkipWithError("the look-up did not find the caller");
            break;
        }
    }
}

// The same reads in plain SQLite: the contacts holding the number whole (none
// does), every contact's numbers, the contact found.
void lookUpSqlite(benchmark::State& state, const CallDatabase& data, const QString& connect)
{
    const std::vector<Caller> callers = callersOf(connect);
    sqlite3* plain = benchfigures::openPlain(db::dataSourceOf(connect));
    const std::string holding = "select id, tel, fax, mobil, hometel from KH_LXR where " + data.holdingCondition("KH_LXR");
    sqlite3_stmt* whole = nullptr;
    sqlite3_stmt* contact = nullptr;
    sqlite3_prepare_v2(plain, holding.c_str(), -1, &whole, nullptr);
    sqlite3_prepare_v2(plain, "select * from KH_LXR where id=?", -1, &contact, nullptr);
    std::size_t i = 0;
    for (auto _ : state) {
        const Caller& caller = callers[i++ % callers.size()];
        const QByteArray number = caller.number.toLatin1();
        sqlite3_bind_text(whole, 1, number.constData(), -1, SQLITE_TRANSIENT);
        benchfigures::readTyped(whole);
        sqlite3_reset(whole);
        benchfigures::readTyped(plain, "select id, tel, fax, mobil, hometel from KH_LXR");
        sqlite3_bind_int64(contact, 1, caller.id);
        benchfigures::readTyped(contact);
        sqlite3_reset(contact);
    }
    sqlite3_finalize(whole);
    sqlite3_finalize(contact);
    sqlite3_close_v2(plain);
}

// Every contact queued by a bulk write: the look-up reads no more than every row.
QString queuedCopy(const CallDatabase& data)
{
    const QString connect = copyOf(data, QStringLiteral("queued"));
    byAnotherTool(connect, kBulkWrite);
    return connect;
}

void BM_CallerLookUpQueued(benchmark::State& state)
{
    lookUp(state, queuedCopy(CallDatabase::of(static_cast<int>(state.range(0)))));
}
BENCHMARK(BM_CallerLookUpQueued)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

void BM_CallerLookUpQueuedSqlite(benchmark::State& state)
{
    const CallDatabase& data = CallDatabase::of(static_cast<int>(state.range(0)));
    lookUpSqlite(state, data, queuedCopy(data));
}
BENCHMARK(BM_CallerLookUpQueuedSqlite)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// The contacts' index being written afresh (its triggers lost to another
// tool and made again at the open): the look-up reads every row.
QString refillingCopy(const CallDatabase& data)
{
    const QString connect = copyOf(data, QStringLiteral("refilling"));
    byAnotherTool(connect, "drop trigger KH_LXR_numbertext_update");
    fileupgrade::upgrade(connect);
    return connect;
}

void BM_CallerLookUpEveryRow(benchmark::State& state)
{
    lookUp(state, refillingCopy(CallDatabase::of(static_cast<int>(state.range(0)))));
}
BENCHMARK(BM_CallerLookUpEveryRow)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

void BM_CallerLookUpEveryRowSqlite(benchmark::State& state)
{
    const CallDatabase& data = CallDatabase::of(static_cast<int>(state.range(0)));
    lookUpSqlite(state, data, refillingCopy(data));
}
BENCHMARK(BM_CallerLookUpEveryRowSqlite)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// Whether the contacts' queue is empty, read on a plain handle.
bool drained(sqlite3* plain)
{
    return benchfigures::readTyped(plain, "select id from KH_LXR_numbertext_queue limit 1") == 0;
}

// One desk drains the queue of a bulk write: the main window runs, its timers
// find the queue and write it a step at a time. From the bulk write's commit
// to the queue empty; `longest_hold_ms` is the longest the window thread was
// held by one turn of its event loop meanwhile, `holds` the turns that held
// it over 10 ms (the repair's steps) and `holds_over_250ms` those over 250 ms,
// `first_step_ms` when the first began.
void BM_DrainQueueAtOneDesk(benchmark::State& state)
{
    const CallDatabase& data = CallDatabase::of(static_cast<int>(state.range(0)));
    double longest = 0, firstStep = 0;
    int holds = 0, longHolds = 0;
    for (auto _ : state) {
        Program::instance().enter();
        defineProgramWindows();
        Mymode::ConnectString = copyOf(data, QStringLiteral("drain"));
        ui::Form* main = ui::Windows::open(QStringLiteral("frmMain"));
        auto* repair = main->control<ui::Timer>(QStringLiteral("RepairTimer"));
        if (!runUntil(state, [repair] { return !repair->isEnabled(); })) break;
        runFor(100);
        sqlite3* plain = benchfigures::openPlain(db::dataSourceOf(Mymode::ConnectString));
        sqlite3_exec(plain, kBulkWrite, nullptr, nullptr, nullptr);
        longest = firstStep = 0;
        holds = longHolds = 0;
        const auto start = std::chrono::steady_clock::now();
        auto looked = start;
        while (true) {
            const auto turn = std::chrono::steady_clock::now();
            QCoreApplication::processEvents();
            const double held = millisecondsSince(turn);
            longest = std::max(longest, held);
            if (held > 10 && holds++ == 0) firstStep = millisecondsSince(start) - held;
            longHolds += held > 250;
            if (millisecondsSince(looked) > 20) {
                if (drained(plain)) break;
                looked = std::chrono::steady_clock::now();
            }
            if (millisecondsSince(start) > 10 * kLongestWaitMs) {
                state.SkipWithError("the queue was not drained within ten minutes");
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        state.SetIterationTime(millisecondsSince(start) / 1000);
        sqlite3_close_v2(plain);
        ui::Windows::unloadAll();
        QCoreApplication::processEvents();
    }
    state.counters["longest_hold_ms"] = longest;
    state.counters["holds"] = holds;
    state.counters["holds_over_250ms"] = longHolds;
    state.counters["first_step_ms"] = firstStep;
}
BENCHMARK(BM_DrainQueueAtOneDesk)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);

// The same writes in plain SQLite: the queued ids 2,000 a transaction, their
// entries in the index replaced by their rows, the pause between two steps.
void BM_DrainQueueAtOneDeskSqlite(benchmark::State& state)
{
    const CallDatabase& data = CallDatabase::of(static_cast<int>(state.range(0)));
    double longest = 0;
    int steps = 0;
    for (auto _ : state) {
        sqlite3* plain = benchfigures::openPlain(db::dataSourceOf(copyOf(data, QStringLiteral("drainsqlite"))));
        sqlite3_exec(plain, kBulkWrite, nullptr, nullptr, nullptr);
        longest = 0;
        steps = 0;
        const auto start = std::chrono::steady_clock::now();
        for (; !drained(plain); ++steps) {
            const auto step = std::chrono::steady_clock::now();
            const char* const writes =
                "BEGIN;"
                "CREATE TEMP TABLE IF NOT EXISTS step (id INTEGER PRIMARY KEY);"
                "INSERT INTO step SELECT id FROM KH_LXR_numbertext_queue ORDER BY id LIMIT 2000;"
                "DELETE FROM KH_LXR_numbertext WHERE rowid IN (SELECT id FROM step);"
                "INSERT INTO KH_LXR_numbertext (rowid, tel, fax, mobil, hometel) "
                "SELECT id, tel, fax, mobil, hometel FROM KH_LXR WHERE id IN (SELECT id FROM step);"
                "DELETE FROM KH_LXR_numbertext_queue WHERE id IN (SELECT id FROM step);"
                "DELETE FROM step;"
                "COMMIT;";
            sqlite3_exec(plain, writes, nullptr, nullptr, nullptr);
            longest = std::max(longest, millisecondsSince(step));
            std::this_thread::sleep_for(kStepPause);
        }
        state.SetIterationTime(millisecondsSince(start) / 1000);
        sqlite3_close_v2(plain);
    }
    state.counters["longest_step_ms"] = longest;
    state.counters["steps"] = steps;
}
BENCHMARK(BM_DrainQueueAtOneDeskSqlite)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);

} // namespace
