// Calls while another workstation holds the data file: each call is logged
// in order, with its contact and its recording, once the file is free; the
// monitor shows how many wait; a call that rings while a save waits for the
// file pops up at once; a caller the held file kept from being looked
// up is shown so and then as usual; beside a colleague's back-to-back saves
// every caller shows at once; a start during a hold uses the options read
// last; after an outage only the calls still in view pop up; a long hold
// costs little; the recording starts before any database step; the waiting
// calls survive a kill and are written once.
#include "callerid_fixture.h"

#include "callerid/waitingcalls.h"
#include "common/database.h"
#include "customers/windows.h"
#include "platform/db/busywait.h"
#include "platform/ui/desktop.h"
#include "platform/ui/menus.h"
#include "platform/ui/waitcursor.h"
#include "tests/support/busyfile.h"
#include "tests/support/sqliteshell.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <unistd.h>

namespace {

using Hold = OtherWorkstationWriting::Hold;

const char* const kNotLookedUpStrip = "数据文件正忙，客户暂时查不到";
// Long enough for the reader's first attempt on a held file.
constexpr int kReaderAttemptMs = callerid::MonitorReader::kAttemptMs * 2;
constexpr int kPollMs = callerid::GtMain::kPollMs;

// The processor time the threads of this process other than the window
// thread (the monitor's reader and writer) have used, in seconds.
double threadsCpuSeconds()
{
    double seconds = 0;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString& thread : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (thread == self) continue;
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(thread));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // utime and stime, the 14th and 15th fields, after the name in brackets.
        const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
        seconds += (fields.value(11).toDouble() + fields.value(12).toDouble()) / sysconf(_SC_CLK_TCK);
    }
    return seconds;
}

class HeldFile : public CallerIdTest {
protected:
    void SetUp() override
    {
        CallerIdTest::SetUp();
        makeAreaDatabase();
        QDir().mkpath(path(QStringLiteral("WavFile")));
        settings(QString(), QStringLiteral("1"), QStringLiteral("1"));
        const int customer = addCustomer(QStringLiteral("华星商行"));
        addContact(customer, QStringLiteral("王经理"), QString(), QStringLiteral("13800138000"));
        loadMonitor();
        mainWindow_ = ui::Windows::open(QStringLiteral("frmMain"));
    }
    void TearDown() override
    {
        ui::showWaitsForTheDataFile();
        const QString store = storePath();
        CallerIdTest::TearDown();
        EXPECT_EQ(integrityCheck(store), QStringLiteral("ok"));
    }
    static void closePopUps()
    {
        for (ui::Form* form : ui::Windows::all())
            if (QStringList{"frmCustDetail", "GtNewNo", "GtBusyNo"}.contains(form->kind())) ui::Windows::unload(form);
    }
    ui::Form* popUp(const char* kind) const
    {
        for (ui::Form* form : ui::Windows::all())
            if (form->kind() == QLatin1String(kind)) return form;
        return nullptr;
    }
    QString strip() const { return mainWindow_->control<ui::Label>(QStringLiteral("Label14"))->caption(); }
    ui::Label* waitingLabel() const { return ctl<ui::Label>("WaitingLabel"); }
    // The calls logged after the id, oldest first: number, contact, recording.
    QStringList callsAfter(int id)
    {
        QStringList rows;
        auto calls = database::query(
            QStringLiteral("select CallerID, UserNO, WavFile from Hv_Cidlist where id>%1 order by id").arg(id));
        for (; !calls->eof(); calls->moveNext())
            rows << calls->field(0).toText() + QLatin1Char('|') + calls->field(1).toText() + QLatin1Char('|')
                    + (calls->field(2).toText().isEmpty() ? QString() : QStringLiteral("wav"));
        return rows;
    }
    int lastId() { return count(QStringLiteral("select max(id) from Hv_Cidlist")); }
    // Runs the clerk's `action` while a colleague holds the whole file, which
    // waits at most `waitMs`; `number` rings 100 ms into it (none: nobody), and
    // the hold ends after `releasedAfterMs`.
    void whileHeldAndRinging(const char* number, int releasedAfterMs, int waitMs, const std::function<void()>& action)
    {
        std::optional<OtherWorkstationWriting> other(std::in_place, Hold::Exclusive);
        db::setBusyWaitForTests(waitMs);
        QElapsedTimer sinceStart;
        bool rang = number == nullptr;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!rang && sinceStart.elapsed() >= 100) {
                ring(0, number);
                rang = true;
            }
            if (other && sinceStart.elapsed() >= releasedAfterMs) other.reset();
        });
        sinceStart.start();
        watch.start(10);
        action();
    }

    ui::Form* mainWindow_ = nullptr;
};

TEST_F(HeldFile, EachCallIsLoggedInOrderWithItsContactAndRecordingOnceTheFileIsFree)
{
    for (const Hold hold : {Hold::Write, Hold::Exclusive}) {
        SCOPED_TRACE(hold == Hold::Write ? "write" : "exclusive");
        closePopUps();
        const int before = lastId();
        {
            OtherWorkstationWriting other(hold);
            ring(0, "075581234567");
            pump();
            ring(0, "13800138000");
            lineEvent(0, gxevent::OffHook);
            pump();
            EXPECT_TRUE(box().isRecording(0));
            lineEvent(0, gxevent::LineCut);
            pump();
            EXPECT_EQ(monitor()->waitingCalls(), 2);
            EXPECT_FALSE(waitingLabel()->isHidden());
            EXPECT_EQ(waitingLabel()->caption(), QStringLiteral("有2个来电等待记入数据文件，数据文件空出后自动记入"));
        }
        settle();
        EXPECT_EQ(callsAfter(before), (QStringList{"075581234567||", "13800138000|王经理|wav"}));
        EXPECT_EQ(monitor()->waitingCalls(), 0);
        EXPECT_TRUE(waitingLabel()->isHidden());
        // The day's list shows them once written.
        EXPECT_EQ(list()->itemCount(), count(QStringLiteral("select count(*) from Hv_Cidlist")));
        EXPECT_EQ(list()->text(0, 1), QStringLiteral("13800138000"));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from Hv_Cidlist")), 4);
}

// Held by a colleague (BEGIN EXCLUSIVE), out of reach (the shared folder gone)
// or answered late (the window thread busy), the caller is not looked up: the
// notice names another workstation only when one holds the file; the card or
// unknown-caller window follows the answer unless the notice was closed after
// the call ended. The call is logged with its contact.
TEST_F(HeldFile, ACallerNotLookedUpIsShownSoAndThenAsUsual)
{
    enum class Away { Held, OutOfReach, Loaded };
    struct Case {
        Away away;
        const char* number;
        bool noticeClosed;
        const char* popsUp;   // after the file answers; nullptr: nothing
        const char* strip;
        const char* contact;
        bool closedOnTheLine = false;   // else once the call ended
    };
    const Case cases[] = {
        {Away::Held, "13800138000", false, "frmCustDetail", "华星商行", "王经理"},
        {Away::Held, "075581234567", false, "GtNewNo", "广东--深圳", ""},
        {Away::Held, "13800138000", true, nullptr, "华星商行", "王经理"},
        {Away::OutOfReach, "13800138000", false, "frmCustDetail", "华星商行", "王经理"},
        {Away::OutOfReach, "075581234567", false, "GtNewNo", "广东--深圳", ""},
        {Away::Loaded, "13800138000", true, "frmCustDetail", "华星商行", "王经理", true},
    };
    // The monitor works on a shared folder that can go away.
    const QString shared = path(QStringLiteral("shared"));
    const QString away = path(QStringLiteral("shared-away"));
    QDir().mkpath(shared);
    exec(QStringLiteral("vacuum into ") + sqltext::quoted(shared + QStringLiteral("/hvcrm.hvd")));
    Mymode::ConnectString = database::connectStringFor(shared);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        closePopUps();
        {
            std::optional<OtherWorkstationWriting> other;
            if (c.away == Away::Held)
                other.emplace(Hold::Exclusive);
            else if (c.away == Away::OutOfReach)
                ASSERT_TRUE(QDir().rename(shared, away));
            ring(0, c.number);
            monitor()->PollBoxEvents();
            if (c.away == Away::Loaded) QThread::msleep(callerid::GtMain::kNoticeAfterMs);
            monitor()->PollBoxEvents();   // loaded: its notice is up before the reader's answer gets through
            ASSERT_TRUE(waitUntil([&] { return popUp("GtBusyNo") != nullptr; }));
            EXPECT_EQ(windowsOf("frmCustDetail") + windowsOf("GtNewNo"), 0);
            ui::Form* notice = popUp("GtBusyNo");
            EXPECT_EQ(notice->control<ui::TextBox>(QStringLiteral("ldhm"))->text(), QString::fromLatin1(c.number));
            EXPECT_EQ(notice->control<ui::Label>(QStringLiteral("Label4"))->caption(),
                      c.away == Away::Held ? QStringLiteral("另一台电脑正在使用数据文件，暂时查不到这个号码的客户；数据文件空出后会自动再查，再显示客户资料")
                                           : QStringLiteral("正在查这个号码的客户，查到后会自动显示客户资料"));
            EXPECT_EQ(strip(), c.away == Away::Held ? QString::fromUtf8(kNotLookedUpStrip) : QStringLiteral("正在查这个号码的客户"));
            if (c.noticeClosed && !c.closedOnTheLine) lineEvent(0, gxevent::LineCut);
            monitor()->PollBoxEvents();   // takes in the line cut, if any
            if (c.noticeClosed) QTest::keyClick(notice->focusWidget() ? notice->focusWidget() : notice, Qt::Key_Escape);
            if (c.away == Away::OutOfReach) ASSERT_TRUE(QDir().rename(away, shared));
        }
        settle();
        EXPECT_EQ(windowsOf("GtBusyNo"), 0);
        EXPECT_EQ(windowsOf("frmCustDetail") + windowsOf("GtNewNo"), c.popsUp ? 1 : 0);
        if (c.popsUp) ASSERT_EQ(windowsOf(c.popsUp), 1);
        if (c.popsUp && std::string(c.popsUp) == "GtNewNo")
            EXPECT_EQ(popUp("GtNewNo")->control<ui::TextBox>(QStringLiteral("ldhm"))->text(), QString::fromLatin1(c.number));
        EXPECT_EQ(strip(), QString::fromUtf8(c.strip));
        auto newest = database::query(QStringLiteral("select top 1 CallerID, UserNO from Hv_Cidlist order by id desc"));
        EXPECT_EQ(newest->field(0).toText(), QString::fromLatin1(c.number));
        EXPECT_EQ(newest->field(1).toText(), QString::fromUtf8(c.contact));
    }
}

// With pop-ups off a known caller leaves the status strip alone, whether the
// file answered at once or only after a colleague's hold; an unknown caller
// always shows its number and area there.
TEST_F(HeldFile, WithPopUpsOffAKnownCallerLeavesTheStripAlone)
{
    settings(QString(), QStringLiteral("0"), QStringLiteral("0"));
    const char* const kEarlier = "前一个来电";
    struct Case {
        bool held;
        const char* number;
        const char* strip;
    };
    const Case cases[] = {
        {false, "13800138000", kEarlier},
        {true, "13800138000", kEarlier},
        {false, "075581234567", "广东--深圳"},
        {true, "075581234567", "广东--深圳"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + (c.held ? " held" : " free"));
        mainWindow_->control<ui::Label>(QStringLiteral("Label14"))->setCaption(QString::fromUtf8(kEarlier));
        {
            std::optional<OtherWorkstationWriting> other;
            if (c.held) other.emplace(Hold::Exclusive);
            ring(0, c.number);
            pump();
            QThread::msleep(kReaderAttemptMs);
            QCoreApplication::processEvents();
            if (c.held) EXPECT_EQ(strip(), QString::fromUtf8(kEarlier));
        }
        settle();
        EXPECT_EQ(strip(), QString::fromUtf8(c.strip));
        EXPECT_EQ(windowsOf("frmCustDetail") + windowsOf("GtNewNo") + windowsOf("GtBusyNo"), 0);
    }
}

// Started while a colleague held the file, the monitor reads its options
// once the file answers: the first call after the hold has its prefix
// removed, pops up and is recorded.
TEST_F(HeldFile, OptionsUnreadAtTheStartAreReadOnceTheFileAnswers)
{
    settings(QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("1"));
    ui::Windows::unload(monitor());
    {
        OtherWorkstationWriting other(Hold::Exclusive);
        ui::Windows::get<callerid::GtMain>(QStringLiteral("GtMain"));
        QThread::msleep(kReaderAttemptMs);
        QCoreApplication::processEvents();
    }
    loadMonitor();
    ring(0, "913800138000");
    lineEvent(0, gxevent::OffHook);
    tick();
    EXPECT_EQ(windowsOf("frmCustDetail"), 1);
    EXPECT_TRUE(box().isRecording(0));
    EXPECT_EQ(newestCall("CallerID"), QStringLiteral("13800138000"));
    EXPECT_EQ(newestCall("UserNO"), QStringLiteral("王经理"));
    EXPECT_FALSE(newestCall("WavFile").isEmpty());
    lineEvent(0, gxevent::LineCut);
    pump();
}

// Started while a colleague holds the file, the monitor works with the
// options this desk read last (kept beside the waiting calls): the outside
// line's digit is taken off, the busy notice shows and the answered call is
// recorded during the hold; afterwards the call is logged with its contact
// and its card replaces the notice.
TEST_F(HeldFile, AStartDuringAHoldUsesTheOptionsReadLast)
{
    settings(QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("1"));
    ring(0, "913800138000");
    tick();
    closePopUps();
    ui::Windows::unload(monitor());
    EXPECT_EQ(sqliteShell(storePath(), QStringLiteral("select outline, ispop, recordflag from options")),
              QStringLiteral("9|1|1"));
    {
        OtherWorkstationWriting other(Hold::Exclusive);
        auto* started = ui::Windows::get<callerid::GtMain>(QStringLiteral("GtMain"));
        ring(0, "913800138000");
        lineEvent(0, gxevent::OffHook);
        started->PollBoxEvents();
        EXPECT_EQ(started->PhoneID(), QStringLiteral("13800138000"));
        EXPECT_TRUE(box().isRecording(0));
        ASSERT_TRUE(waitUntil([&] { return popUp("GtBusyNo") != nullptr; }));
        EXPECT_EQ(windowsOf("frmCustDetail"), 0);
    }
    loadMonitor();
    EXPECT_EQ(windowsOf("GtBusyNo"), 0);
    EXPECT_EQ(windowsOf("frmCustDetail"), 1);
    EXPECT_EQ(newestCall("CallerID"), QStringLiteral("13800138000"));
    EXPECT_EQ(newestCall("UserNO"), QStringLiteral("王经理"));
    lineEvent(0, gxevent::LineCut);
    pump();
    EXPECT_FALSE(newestCall("WavFile").isEmpty());
}

// The shared folder out of reach for minutes: while it is away the monitor
// says how many calls wait; when it comes back, the card replaces the notice
// still open, an ended call whose notice the operator closed pops up nothing, and a
// call that rang minutes ago pops up nothing and its notice closes. Every
// call is in the day list.
TEST_F(HeldFile, AfterAnOutageOnlyTheCallsStillInViewPopUp)
{
    const QString shared = path(QStringLiteral("shared"));
    const QString away = path(QStringLiteral("shared-away"));
    QDir().mkpath(shared);
    exec(QStringLiteral("vacuum into ") + sqltext::quoted(shared + QStringLiteral("/hvcrm.hvd")));
    Mymode::ConnectString = database::connectStringFor(shared);
    loadMonitor();
    ASSERT_TRUE(QDir().rename(shared, away));
    ring(0, "075581230001");   // rang minutes before the folder came back
    pump();
    ASSERT_TRUE(waitUntil([&] { return windowsOf("GtBusyNo") == 1; }));
    setNow(QDate(2026, 3, 10), QTime(9, 33, 15));
    ring(0, "13800138000");   // its notice stays open
    pump();
    ASSERT_TRUE(waitUntil([&] { return windowsOf("GtBusyNo") == 2; }));
    ring(0, "075581230003");   // its notice is closed
    pump();
    ASSERT_TRUE(waitUntil([&] { return windowsOf("GtBusyNo") == 3; }));
    lineEvent(0, gxevent::LineCut);
    pump();
    ui::Form* closed = ui::Windows::all().back();
    closed->control<ui::PictureButton>(QStringLiteral("Image3"))->click();
    EXPECT_EQ(windowsOf("GtBusyNo"), 2);
    EXPECT_EQ(waitingLabel()->caption(), QStringLiteral("有3个来电等待记入数据文件，数据文件空出后自动记入"));
    ASSERT_TRUE(QDir().rename(away, shared));
    settle();
    EXPECT_EQ(windowsOf("GtBusyNo"), 0);
    EXPECT_EQ(windowsOf("GtNewNo"), 0);
    EXPECT_EQ(windowsOf("frmCustDetail"), 1);
    monitor()->image12_Click();
    settle();
    EXPECT_EQ(list()->columnTexts(1), (QStringList{"075581230003", "13800138000", "075581230001"}));
}

// Under a long exclusive hold the reader's and the writer's attempts thin
// out, so the monitor costs little while it waits; once the hold ends, the
// caller that waited shows at once (the test prints how soon; bench_heldfile
// measures the goal).
TEST_F(HeldFile, ALongHoldCostsLittleAndItsEndShowsTheCallersAtOnce)
{
    constexpr int kMeasuredMs = 2000;
    const auto runFor = [&](int ms) {
        QElapsedTimer ran;
        ran.start();
        while (ran.elapsed() < ms) {
            pump();
            QThread::msleep(kPollMs);
        }
    };
    QElapsedTimer sinceRelease;
    double cpuSeconds = 0;
    {
        OtherWorkstationWriting other(Hold::Exclusive);
        ring(0, "13800138000");
        pump();
        ASSERT_TRUE(waitUntil([&] { return popUp("GtBusyNo") != nullptr; }));
        // Once the hold has lasted a second.
        runFor(1000);
        const double cpuBefore = threadsCpuSeconds();
        runFor(kMeasuredMs);
        cpuSeconds = threadsCpuSeconds() - cpuBefore;
        sinceRelease.start();
    }
    ASSERT_TRUE(waitUntil([&] {
        pump();
        return popUp("frmCustDetail") != nullptr;
    }));
    std::cout << "[          ] the caller shown " << sinceRelease.elapsed() << " ms after the hold ended\n";
    EXPECT_EQ(windowsOf("GtBusyNo"), 0);
    // A quarter of a core at most: far below attempts without pauses, with room for a machine busy
    // with other builds, on which the same attempts cost more (bench_heldfile measures the goal).
    EXPECT_LT(cpuSeconds, kMeasuredMs / 1000.0 * 0.25);
    settle();
}

// A hold that starts after the caller was looked up: the card shows at once
// what the reader read with the caller, its tab's rows and lists included,
// and the window thread waits for nothing; an off-hook is recorded meanwhile.
TEST_F(HeldFile, AHoldBeforeTheCardShowsHoldsUpNothing)
{
    exec(QStringLiteral("insert into client_type (client_type) values ('批发')"));
    exec(QStringLiteral("insert into KH_ACT (companyid, ActionTitle) values (1, '送货上门')"));
    ring(0, "13800138000");
    monitor()->PollBoxEvents();
    // The reader answers while the window thread is busy elsewhere.
    QThread::msleep(kReaderAttemptMs);
    int waits = 0;
    {
        OtherWorkstationWriting other(Hold::Exclusive);
        db::busywait::setObserver([&](int) { ++waits; });
        QCoreApplication::processEvents();
        ASSERT_EQ(windowsOf("frmCustDetail"), 1);
        ui::Form* card = popUp("frmCustDetail");
        EXPECT_EQ(card->control<ui::TextBox>(QStringLiteral("companyname"))->text(), QStringLiteral("华星商行"));
        EXPECT_EQ(card->control<ui::TextBox>(QStringLiteral("text1"))->text(), QStringLiteral("1"));
        EXPECT_GE(card->control<ui::ComboBox>(QStringLiteral("Custtype"))->findText(QStringLiteral("批发")), 0);
        EXPECT_EQ(card->control<ui::DataGrid>(QStringLiteral("DataGrid1"))->rowCount(), 1);
        EXPECT_EQ(windowsOf("GtBusyNo"), 0);
        lineEvent(0, gxevent::OffHook);
        pump();
        EXPECT_TRUE(box().isRecording(0));
        EXPECT_TRUE(messages.shown().empty());
        db::busywait::setObserver({});
    }
    EXPECT_EQ(waits, 0);
    settle();
    EXPECT_EQ(windowsOf("frmCustDetail"), 1);
    EXPECT_TRUE(messages.shown().empty());
    lineEvent(0, gxevent::LineCut);
    pump();
}

// Beside a colleague's process committing small transactions back to back,
// every caller shows its card, at once (the test prints how soon;
// bench_heldfile measures the goal), and the window thread waits for none of the
// colleague's commits. A card that cannot be made ahead is told in a box and
// the monitor runs on.
TEST_F(HeldFile, BesideBackToBackCommitsEveryCallerShowsAtOnce)
{
    constexpr int kCalls = 8;
    int waits = 0;
    {
        ColleagueCommitting colleague(path(QStringLiteral("hvcrm/hvcrm.hvd")));
        QThread::msleep(100);
        ASSERT_TRUE(colleague.running());
        db::busywait::setObserver([&](int) { ++waits; });
        for (int call = 0; call < kCalls; ++call) {
            SCOPED_TRACE(call);
            closePopUps();
            ring(0, "13800138000");
            QElapsedTimer sinceRing;
            sinceRing.start();
            ASSERT_TRUE(waitUntil([&] {
                pump();
                return popUp("frmCustDetail") != nullptr;
            }));
            std::cout << "[          ] call " << call << " shown " << sinceRing.elapsed() << " ms after the ring\n";
            EXPECT_EQ(popUp("frmCustDetail")->control<ui::TextBox>(QStringLiteral("companyname"))->text(),
                      QStringLiteral("华星商行"));
            EXPECT_EQ(windowsOf("GtBusyNo"), 0);
        }
        db::busywait::setObserver({});
        ASSERT_TRUE(colleague.running());
    }
    EXPECT_EQ(waits, 0);
    settle();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Hv_Cidlist where UserNO='王经理'")), kCalls);
    EXPECT_TRUE(messages.shown().empty());

    ui::Windows::unloadAll();
    const auto cardsAgain = qScopeGuard([] { customers::defineWindows(); });
    ui::Windows::define(QStringLiteral("frmCustDetail"), []() -> std::unique_ptr<ui::Form> {
        throw db::Error(QStringLiteral("内存不足"));
    });
    loadMonitor();
    ASSERT_TRUE(waitUntil([&] { return !messages.shown().empty(); }));
    EXPECT_EQ(messages.shown().front().text, QStringLiteral("程序出错，本次操作未完成：内存不足"));
    EXPECT_NE(ui::Windows::loaded(QStringLiteral("GtMain")), nullptr);
}

// Any statement of the off-hook that waited for the file would do so with
// the line not yet recorded.
TEST_F(HeldFile, TheRecordingStartsBeforeAnyDatabaseStep)
{
    for (const Hold hold : {Hold::Write, Hold::Exclusive}) {
        SCOPED_TRACE(hold == Hold::Write ? "write" : "exclusive");
        ring(0, "13800138000");
        pump();
        settle();
        QList<bool> recordingWhileWaiting;
        {
            OtherWorkstationWriting other(hold);
            db::busywait::setObserver([&](int) { recordingWhileWaiting << box().isRecording(0); });
            lineEvent(0, gxevent::OffHook);
            pump();
            ui::showWaitsForTheDataFile();
            EXPECT_TRUE(box().isRecording(0));
            EXPECT_FALSE(recordingWhileWaiting.contains(false));
        }
        settle();
        const QString name = newestCall("WavFile");
        EXPECT_TRUE(name.startsWith(QStringLiteral("260310093015-13800138000-0")));
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("WavFile/") + name)));
        lineEvent(0, gxevent::LineCut);
        pump();
    }
}

// A colleague's long write holds the file while the clerk saves a customer card and a call rings: the
// pop-up is on screen within a second while the save waits; the waiting card takes no press and shows
// the wait cursor; the keys typed meanwhile into its box and the main window's search box arrive once the
// save has ended; the save is stored once the file is free, or gives up with its plain words.
TEST_F(HeldFile, ACallRingingWhileASaveWaitsPopsUpAtOnce)
{
    const struct {
        Hold hold;
        const char* number;
        const char* popsUp;      // while the save waits
        bool released;           // the hold ends during the wait, else it outlasts it
        const char* popsUpFree;  // once the file is free
    } cases[] = {
        {Hold::Write, "13800138000", "frmCustDetail", true, "frmCustDetail"},
        {Hold::Write, "075581234567", "GtNewNo", true, "GtNewNo"},
        {Hold::Exclusive, "13800138000", "GtBusyNo", true, "frmCustDetail"},
        {Hold::Exclusive, "075581234567", "GtBusyNo", false, "GtNewNo"},
    };
    // The save's wait and the hold's end, seconds apart, so that "at once" and
    // "held for the wait" differ by seconds whatever else the machine does.
    constexpr int kWaitMs = 10000;
    constexpr int kReleasedAfterMs = 5000;
    constexpr int kAtOnceMs = kReleasedAfterMs / 2;
    qint64 longestHold = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        closePopUps();
        settle();
        messages.clear();
        Mymode::CurrentRecordId = count(QStringLiteral("select id from company"));
        ui::Form* card = ui::Windows::open(QStringLiteral("frmCustDetail"));
        auto* address = card->control<ui::TextBox>(QStringLiteral("company_address"));
        auto* save = card->control<ui::PictureButton>(QStringLiteral("command1"));
        auto* search = mainWindow_->control<ui::TextBox>(QStringLiteral("text1"));
        search->clear();
        const QString typed = QStringLiteral("深圳路%1号").arg(&c - cases);
        address->setText(typed);
        const int beside = QLatin1String(c.popsUp) == QLatin1String("frmCustDetail");   // the card that saves

        std::optional<OtherWorkstationWriting> other(std::in_place, c.hold);
        db::setBusyWaitForTests(kWaitMs);
        QElapsedTimer sinceClick;
        qint64 rangAt = -1;
        qint64 shownAfter = -1;
        QString textAfterKey;
        std::optional<std::size_t> messagesWhileWaiting;   // set once pressed again
        std::optional<bool> waitCursor;
        bool inWatch = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (std::exchange(inWatch, true)) return;
            const qint64 now = sinceClick.elapsed();
            if (rangAt < 0 && now >= 100) {
                ring(0, c.number);
                rangAt = now;
            }
            if (rangAt >= 0 && shownAfter < 0 && windowsOf(c.popsUp) > beside) shownAfter = now - rangAt;
            if (shownAfter >= 0 && !messagesWhileWaiting) {
                QTest::mouseClick(save, Qt::LeftButton);
                QTest::keyClick(address, Qt::Key_Return);
                QTest::keyClicks(address, QStringLiteral("9"));
                QTest::keyClicks(search, QStringLiteral("138"));
                QTest::keyClick(search, Qt::Key_Backspace);
                QTest::keyClicks(search, QStringLiteral("9"));
                textAfterKey = address->text() + search->text();
                messagesWhileWaiting = messages.shown().size();
            }
            if (!waitCursor && now >= 500)
                waitCursor = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
            if (c.released && now >= kReleasedAfterMs) other.reset();
            inWatch = false;
        });
        WindowThreadGaps gaps;
        sinceClick.start();
        watch.start(10);
        QTest::mouseClick(save, Qt::LeftButton);
        const qint64 saveTook = sinceClick.elapsed();
        watch.stop();
        longestHold = std::max(longestHold, gaps.longestMs());
        other.reset();

        ASSERT_GE(shownAfter, 0);
        EXPECT_LT(shownAfter, kAtOnceMs);
        EXPECT_EQ(textAfterKey, typed);
        EXPECT_EQ(messagesWhileWaiting, std::optional<std::size_t>(0));
        EXPECT_EQ(waitCursor, std::optional<bool>(true));
        EXPECT_GE(saveTook, (c.released ? kReleasedAfterMs : kWaitMs) - 20);
        if (c.released) EXPECT_LT(saveTook, kWaitMs);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.lastText(), c.released ? QStringLiteral("客户资料修改成功！")
                                                  : QStringLiteral("客户资料未能保存：另一台电脑正在使用数据文件，这次没有改变任何数据，"
                                                                   "输入的内容仍然保留，请再试一次"));
        EXPECT_EQ(scalar(QStringLiteral("select company_address from company")) == typed, c.released);
        // As the save returns, the keys typed meanwhile arrive in their boxes (the card that saved has
        // closed); the press and Enter given to the waiting card were refused.
        EXPECT_EQ(search->text(), QStringLiteral("139"));
        EXPECT_EQ(address->text(), c.released ? typed : typed + QStringLiteral("9"));
        settle();
        if (!c.released) ui::Windows::unload(card);
        EXPECT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(windowsOf("GtBusyNo"), 0);
        EXPECT_EQ(windowsOf(c.popsUpFree), 1);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_LT(longestHold, kAtOnceMs);
    RecordProperty("LongestWindowThreadHoldMs", static_cast<int>(longestHold));
}

// The clerk double-clicks 乙公司 in the customer list while a colleague holds the whole file, and 华星商行's
// 王经理 rings: whenever the hold ends, the card the clerk opened shows 乙公司 and its save goes to 乙公司,
// while the caller's own card pops up beside it and names the caller once the open has ended. The caller
// rings 100 ms into the wait and the hold ends across the race, or the caller was looked up just before
// the double-click and pops up inside the open's first wait.
TEST_F(HeldFile, ACardOpenedWhileACallRingsShowsAndSavesTheCustomerChosen)
{
    const int chosen = addCustomer(QStringLiteral("乙公司"));
    const int caller = count(QStringLiteral("select id from company where company_name='华星商行'"));
    exec(QStringLiteral("update company set company_address='旧地址'"));
    mainWindow_->control<ui::MenuItem>(QStringLiteral("mnuCustList"))->click();
    auto* grid = mainWindow_->control<ui::DataGrid>(QStringLiteral("DataGrid1"));
    int row = 0;
    while (row < grid->rowCount() && grid->cellText(row, 0).toInt() != chosen) ++row;
    ASSERT_LT(row, grid->rowCount());
    constexpr int kWaitMs = 4000;
    const struct {
        bool lookedUpBefore;
        int releasedAfterMs;
    } cases[] = {{true, 300}, {false, 300}, {false, 450}, {false, 700}, {false, 1000}, {false, 1400}, {false, 2500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.lookedUpBefore ? "looked up before" : "rang") << ", released after "
                                        << c.releasedAfterMs << " ms");
        closePopUps();
        settle();
        messages.clear();
        Mymode::handOverCustomer(chosen);
        if (c.lookedUpBefore) {
            // The reader's answer waits in the window thread's queue for its next events.
            ring(0, "13800138000");
            ui::Windows::loaded<callerid::GtMain>(QStringLiteral("GtMain"))->PollBoxEvents();
            QThread::msleep(300);
        }
        whileHeldAndRinging(c.lookedUpBefore ? nullptr : "13800138000", c.releasedAfterMs, kWaitMs,
                            [&] { grid->doubleClickRow(row); });
        ui::Form* card = ui::Windows::loaded(QStringLiteral("frmCustDetail"));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->control<ui::TextBox>(QStringLiteral("companyname"))->text(), QStringLiteral("乙公司"));
        settle();
        ASSERT_EQ(windowsOf("frmCustDetail"), 2);
        EXPECT_EQ(Mymode::CurrentRecordId, caller);

        const QString typed = QStringLiteral("重庆路%1号").arg(c.releasedAfterMs);
        card->control<ui::TextBox>(QStringLiteral("company_address"))->setText(typed);
        QTest::mouseClick(card->control<ui::PictureButton>(QStringLiteral("command1")), Qt::LeftButton);
        EXPECT_EQ(messages.lastText(), QStringLiteral("客户资料修改成功！"));
        EXPECT_EQ(scalar(QStringLiteral("select company_address from company where id=%1").arg(chosen)), typed);
        EXPECT_EQ(scalar(QStringLiteral("select company_address from company where id=%1").arg(caller)),
                  QStringLiteral("旧地址"));
    }
}

// The same for the new customer the clerk opens for the caller on the line while a colleague holds the
// whole file: a second caller who rings meanwhile pops up his own window, and the new customer keeps the
// number of the caller it was opened for; the second caller is the last one once the open has ended.
TEST_F(HeldFile, ANewCustomerOpenedWhileACallRingsTakesTheCallerItWasOpenedFor)
{
    ring(0, "075581234567");
    settle();
    closePopUps();
    whileHeldAndRinging("02087654321", 600, 3000,
                        [&] { mainWindow_->control<ui::MenuItem>(QStringLiteral("mnuAddCust"))->click(); });
    ui::Form* added = ui::Windows::loaded(QStringLiteral("frmCustAdd"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->control<ui::TextBox>(QStringLiteral("tel"))->text(), QStringLiteral("075581234567"));
    settle();
    EXPECT_EQ(ui::Windows::loaded<CallMonitor>(QStringLiteral("GtMain"))->PhoneID(), QStringLiteral("02087654321"));
}

// The day's list under a held file keeps its rows, its count and its day,
// says why beside its caption without a box, and reads again once free. A
// call is listed once the writer has written its row, so the call itself
// reads nothing.
TEST_F(HeldFile, TheDayListKeepsItsRowsAndSaysWhy)
{
    addCall(QDateTime(QDate(2026, 3, 10), QTime(8, 0)), QStringLiteral("81234567"));
    addCall(QDateTime(QDate(2026, 3, 10), QTime(8, 5)), QStringLiteral("81234568"));
    monitor()->image12_Click();
    settle();
    const struct {
        const char* name;
        std::function<void()> act;
        bool read;   // the list was read, and says why it could not be
    } actions[] = {
        {"previous day", [this] { ctl<ui::PictureButton>("image14")->click(); }, true},
        {"next day", [this] { ctl<ui::PictureButton>("image16")->click(); }, true},
        {"today", [this] { ctl<ui::PictureButton>("image12")->click(); }, true},
        {"after a call", [this] {
             ring(0, "81234569");
             pump();
         }, false},
    };
    auto* state = ctl<ui::Label>("ListStateLabel");
    for (const auto& action : actions) {
        SCOPED_TRACE(action.name);
        {
            OtherWorkstationWriting other(Hold::Exclusive);
            action.act();
            if (action.read)
                ASSERT_TRUE(waitUntil([&] { return !state->isHidden(); }));
            else
                QThread::msleep(kReaderAttemptMs);
            QCoreApplication::processEvents();
            EXPECT_EQ(list()->columnTexts(1), (QStringList{"81234568", "81234567"}));
            EXPECT_EQ(ctl<ui::TextBox>("ldian")->text(), QStringLiteral("2"));
            EXPECT_EQ(ctl<ui::TextBox>("hvDay")->text(), QStringLiteral("2026-3-10"));
            EXPECT_EQ(state->isHidden(), !action.read);
            if (action.read)
                EXPECT_EQ(state->caption(), QStringLiteral("另一台电脑正在使用数据文件，这次没能读出数据，请稍后再试"));
            EXPECT_TRUE(messages.shown().empty());
        }
        settle();
        if (!action.read) EXPECT_EQ(list()->columnTexts(1), (QStringList{"81234569", "81234568", "81234567"}));
        ctl<ui::PictureButton>("image12")->click();
        settle();
        EXPECT_TRUE(state->isHidden());
        exec(QStringLiteral("delete from Hv_Cidlist where CallerID='81234569'"));
        ctl<ui::PictureButton>("image12")->click();
        settle();
        closePopUps();
    }
}

// The child of the kill test: adds calls with their recordings through the
// monitor of the parent's program folder, and is killed at once.
TEST(WaitingCallsChild, AddsCallsAndIsKilled)
{
    const QString folder = qEnvironmentVariable("HALVEX_CALLS_CHILD");
    if (folder.isEmpty()) GTEST_SKIP() << "run by HeldFile.WaitingCallsSurviveAKillAndAreWrittenOnce";
    auto* monitor = childMonitorIn(folder);
    const int calls = qEnvironmentVariableIntValue("HALVEX_CALLS_CHILD_COUNT");
    for (int i = 0; i < calls; ++i) {
        ringAnswerAndHangUp(QByteArray::number(81230000 + i));
        monitor->PollBoxEvents();
    }
    std::raise(SIGKILL);
}

// Killed with calls waiting (the file held by a colleague's save), or in the
// middle of the writer's work (the file free): the next start writes every
// call and every recording link exactly once.
TEST_F(HeldFile, WaitingCallsSurviveAKillAndAreWrittenOnce)
{
    constexpr int kCalls = 15;
    settings(QString(), QStringLiteral("0"), QStringLiteral("1"));
    ui::Windows::unloadAll();
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "free");
        exec(QStringLiteral("delete from Hv_Cidlist"));
        std::optional<OtherWorkstationWriting> other;
        if (held) other.emplace(Hold::Write);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HALVEX_CALLS_CHILD"), dir.path());
        environment.insert(QStringLiteral("HALVEX_CALLS_CHILD_COUNT"), QString::number(kCalls));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=WaitingCallsChild.AddsCallsAndIsKilled")});
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
        other.reset();
        if (held) EXPECT_EQ(count(QStringLiteral("select count(*) from Hv_Cidlist")), 0);

        loadMonitor();
        settle();
        EXPECT_EQ(count(QStringLiteral("select count(*) from Hv_Cidlist")), kCalls);
        EXPECT_EQ(count(QStringLiteral("select count(distinct CallerID) from Hv_Cidlist")), kCalls);
        QStringList inOrder;
        for (int i = 0; i < kCalls; ++i) inOrder << QString::number(81230000 + i);
        QStringList logged;
        for (auto rows = database::query(QStringLiteral("select CallerID from Hv_Cidlist order by id")); !rows->eof();
             rows->moveNext())
            logged << rows->field(0).toText();
        EXPECT_EQ(logged, inOrder);
        EXPECT_EQ(count(QStringLiteral("select count(*) from Hv_Cidlist where WavFile like '%-' || CallerID || '-0%.wav'")),
                  kCalls);
        EXPECT_EQ(monitor()->waitingCalls(), 0);
        ui::Windows::unloadAll();
        EXPECT_EQ(integrityCheck(path(QStringLiteral("hvcrm/hvcrm.hvd"))), QStringLiteral("ok"));
    }
}

} // namespace
