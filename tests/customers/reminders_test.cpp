// The reminders with the clock set by the test: the main window's tick opens
// the reminder window only for the operator's own due reminders, the window
// lists and opens them, and the settings window switches the timer.
#include "tests/customers/customerfixture.h"

#include "tests/support/busyfile.h"
#include "tests/support/clerkhand.h"
#include "tests/support/tickcount.h"

#include "common/mymode.h"
#include "common/readfailure.h"
#include "common/sqltext.h"
#include "platform/db/locale.h"
#include "platform/ui/windows.h"

#include <QStandardPaths>
#include <QTest>

namespace {

// Fixture with reminders on and alertpl "1", a fixed test clock, and the main window whose Timer1
// drives each tick.
class Reminders : public CustomerTest {
protected:
    void SetUp() override
    {
        // Turned on before the fixture's SetUp so any standard-path lookup there already uses Qt's
        // test locations.
        QStandardPaths::setTestModeEnabled(true);
        CustomerTest::SetUp();
        // With alertpl "1" the tests expect a timer interval of 60000 ms, one minute.
        exec(QStringLiteral("update DriveInfo set Sys_alert='1', alertpl='1'"));
        customer = addCustomer({{QStringLiteral("company_name"), QStringLiteral("华东贸易")}});
        // Every due check compares against this clock, not the wall clock.
        setClock(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        mainWindow = ui::Windows::open(QStringLiteral("frmMain"));
    }
    void TearDown() override
    {
        // The clock is cleared after the fixture's teardown so later code reads the real clock.
        CustomerTest::TearDown();
        db::locale::setClockForTests(std::nullopt);
    }
    static void setClock(const QDateTime& now) { db::locale::setClockForTests(now); }

    // Adds a contact on customer with the given birthday and owner; alert defaults to "1"; returns
    // the contact's id.
    int addBirthday(const QString& name, const QString& owner, const QString& birthday, const QString& alert = QStringLiteral("1"))
    {
        return addContact(customer, {{QStringLiteral("Connect_name"), name}, {QStringLiteral("LXR_CZZ"), owner},
                                     {QStringLiteral("birthday"), birthday}, {QStringLiteral("alert"), alert}});
    }
    int addActivity(const QString& title, const QString& owner, const QString& alertTime)
    {
        // sqltext::quoted wraps title, owner and time, so an apostrophe in any of them cannot
        // break the statement.
        exec(QStringLiteral("insert into KH_ACT (companyid,ActionTitle,Action_CZZ,alert,alerttime) values (%1,%2,%3,'1',%4)")
                 .arg(customer)
                 .arg(sqltext::quoted(title), sqltext::quoted(owner), sqltext::quoted(alertTime)));
        // max(id) is the row just inserted.
        return scalar(QStringLiteral("select max(id) from KH_ACT")).toInt();
    }

    ui::Timer* timer() const { return mainWindow->control<ui::Timer>(QStringLiteral("Timer1")); }
    // One tick of the reminder timer; the reminder window it opened, if any.
    ui::Form* tick()
    {
        // Fires one tick on demand; the result is the sysalert window if the tick loaded it, else
        // nullptr.
        timer()->fire();
        return ui::Windows::loaded(QStringLiteral("sysalert"));
    }
    // Column 1 holds the contact's name or the activity's title.
    static QStringList listed(ui::Form* alert, const char* grid)
    {
        auto* list = alert->control<ui::DataGrid>(QString::fromLatin1(grid));
        QStringList shown;
        for (int row = 0; row < list->rowCount(); ++row) shown << list->cellText(row, 1);
        return shown;
    }

    int customer = 0;
    ui::Form* mainWindow = nullptr;
};

TEST_F(Reminders, TickOpensTheWindowOnlyForTheOperatorsOwnReminders)
{
    // Five rows due for nobody logged in as "system": another owner's birthday and activity, a
    // birthday with alert "0", a birthday on the next day, an activity one second after the clock.
    addBirthday(QStringLiteral("别人的"), QStringLiteral("clerk"), QStringLiteral("1970-06-15 00:00:00"));
    addActivity(QStringLiteral("别人的活动"), QStringLiteral("clerk"), QStringLiteral("2026-06-15 09:00:00"));
    addBirthday(QStringLiteral("提醒关闭"), QStringLiteral("system"), QStringLiteral("1970-06-15 00:00:00"), QStringLiteral("0"));
    addBirthday(QStringLiteral("明天"), QStringLiteral("system"), QStringLiteral("1970-06-16 00:00:00"));
    addActivity(QStringLiteral("还没到"), QStringLiteral("system"), QStringLiteral("2026-06-15 10:00:01"));
    EXPECT_EQ(tick(), nullptr);

    // Birthdays match on month and day whatever the year, and an activity whose time equals the
    // clock is due.
    addBirthday(QStringLiteral("张三"), QStringLiteral("system"), QStringLiteral("1980-06-15 00:00:00"));
    addActivity(QStringLiteral("回访"), QStringLiteral("system"), QStringLiteral("2026-06-15 10:00:00"));
    ui::Form* alert = tick();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->caption(), QStringLiteral("系统提醒"));
    EXPECT_EQ(listed(alert, "DataGrid1"), QStringList{QStringLiteral("张三")});
    EXPECT_EQ(listed(alert, "DataGrid2"), QStringList{QStringLiteral("回访")});
    auto* birthdays = alert->control<ui::DataGrid>(QStringLiteral("DataGrid1"));
    auto* activities = alert->control<ui::DataGrid>(QStringLiteral("DataGrid2"));
    EXPECT_EQ(birthdays->columnCaption(0), QStringLiteral("id"));
    EXPECT_EQ(birthdays->columnWidth(0), 0);
    EXPECT_EQ(birthdays->columnCaption(1), QStringLiteral("姓名"));
    EXPECT_EQ(activities->columnCaption(1), QStringLiteral("活动概述"));
    EXPECT_EQ(activities->columnWidth(1), 2500);

    // "关  闭" closes it until the next tick that finds something.
    alert->control<ui::CommandButton>(QStringLiteral("command1"))->click();
    EXPECT_FALSE(isOpen(QStringLiteral("sysalert")));
    EXPECT_TRUE(timer()->isEnabled());
    EXPECT_NE(tick(), nullptr);
}

// A due reminder while the clerk types in another window: every tick brings
// the reminder window up without taking the keyboard, so no key typed there
// lands in it (a blank would press "我知道了,不再提醒"). The same after its
// "关  闭", and for an editor the clerk opened from it.
TEST_F(Reminders, TheTicksNeverTakeTheKeyboard)
{
    addActivity(QStringLiteral("回访"), QStringLiteral("system"), QStringLiteral("2026-06-15 09:00:00"));
    // 20 ms so several ticks arrive quickly; waitFor(3) waits for three more fires.
    timer()->setInterval(20);
    TickCount ticked(timer());
    const auto ticks = [&] { ASSERT_TRUE(ticked.waitFor(3)); };
    // Cases run in order and build on each other: the first leaves the window up, the third closes
    // it, and the fourth double-clicks in the window the ticks reopened.
    const struct {
        const char* name;
        std::function<QWidget*()> typingIn;   // the box the clerk types into, made current as the clerk does
    } cases[] = {
        {"the main window's quick search, the reminder not up yet",
         [this] { return mainWindow->control<ui::TextBox>(QStringLiteral("text1")); }},
        {"the quick search again, the reminder up",
         [this] { return mainWindow->control<ui::TextBox>(QStringLiteral("text1")); }},
        {"the quick search, the reminder closed by 关  闭",
         [this] {
             clerk::press(ui::Windows::loaded(QStringLiteral("sysalert"))->control<ui::CommandButton>(QStringLiteral("command1")));
             return mainWindow->control<ui::TextBox>(QStringLiteral("text1"));
         }},
        {"the activity editor opened from the reminder",
         [] {
             ui::Form* alert = ui::Windows::loaded(QStringLiteral("sysalert"));
             // Row 0 of DataGrid2 is the due activity; its editor, opened by the clerk, does take
             // focus.
             clerk::doubleClickRow(alert->control<ui::DataGrid>(QStringLiteral("DataGrid2")), 0);
             ui::Form* editor = ui::Windows::loaded(QStringLiteral("ActionDetal"));
             EXPECT_TRUE(editor && patience::waitFor([editor] {
                 return QApplication::focusWidget() && QApplication::focusWidget()->window() == editor;
             })) << "the editor the clerk opened takes the keyboard";
             return editor ? static_cast<QWidget*>(editor->control<ui::TextBox>(QStringLiteral("ActionTitle"))) : nullptr;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The box made current with the ticks held, the clerk's choice done; they come while he types.
        timer()->setEnabled(false);
        QWidget* box = c.typingIn();
        ASSERT_NE(box, nullptr);
        clerk::activate(box->window());
        box->setFocus();
        static_cast<ui::TextBox*>(box)->setText(QString());
        timer()->setEnabled(true);
        clerk::type(QStringLiteral("AB"));
        ticks();
        ASSERT_TRUE(isOpen(QStringLiteral("sysalert")));
        // The focus stays on the box after ticks while the reminder window is up.
        EXPECT_EQ(QApplication::focusWidget(), box) << "the next key goes where the clerk typed";
        // The blank in "C D" is the key that would press a focused button on the reminder window.
        clerk::type(QStringLiteral("C D"));
        ticks();
        clerk::type(QStringLiteral("E"));
        // All five keys reached the box.
        EXPECT_EQ(static_cast<ui::TextBox*>(box)->text(), QStringLiteral("ABC DE"));
        EXPECT_TRUE(isOpen(QStringLiteral("sysalert")));
        // command2 switches the timer off, so a running timer shows it was never pressed.
        EXPECT_TRUE(timer()->isEnabled()) << "a key pressed 我知道了,不再提醒";
    }
}

// No operator asked for the tick: one that cannot read the file shows
// nothing and pops up no box, and the next one finds the reminder. The
// reminder window's own lists say why (once) and stay plainly empty.
TEST_F(Reminders, ABusyTickShowsNothingAndTheWindowSaysWhy)
{
    addActivity(QStringLiteral("回访"), QStringLiteral("system"), QStringLiteral("2026-06-15 09:00:00"));
    {
        // Holds the database file exclusively for this block, so reads fail as busy.
        OtherWorkstationWriting other(OtherWorkstationWriting::Hold::Exclusive);
        EXPECT_EQ(tick(), nullptr);
        EXPECT_TRUE(messages.shown().empty());
        // Opened directly, the window reports the busy read exactly once, and both lists stay
        // empty.
        ui::Form* alert = ui::Windows::open(QStringLiteral("sysalert"));
        expectOnly(QString::fromUtf8(readfailure::kBusyText));
        EXPECT_EQ(listed(alert, "DataGrid1"), QStringList());
        EXPECT_EQ(listed(alert, "DataGrid2"), QStringList());
        ui::Windows::unload(alert);
    }
    // After the hold ends, the next tick finds the activity with no message.
    ui::Form* alert = tick();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(listed(alert, "DataGrid2"), QStringList{QStringLiteral("回访")});
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Reminders, OperatorNameWithAQuoteFindsItsOwnReminders)
{
    // The operator name and KH_LXR owner contain an apostrophe.
    loginAs(QStringLiteral("O'Brien"), allRights());
    addBirthday(QStringLiteral("张三"), QStringLiteral("O'Brien"), QStringLiteral("1980-06-15 00:00:00"));
    ui::Form* alert = tick();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(listed(alert, "DataGrid1"), QStringList{QStringLiteral("张三")});
}

TEST_F(Reminders, TwentyNinthOfFebruaryOnlyInALeapYear)
{
    addBirthday(QStringLiteral("闰日"), QStringLiteral("system"), QStringLiteral("2000-02-29 00:00:00"));
    // A leap-day birthday shows neither on the last day of February nor on the first of March in a
    // year without a 29th.
    for (const QDate& day : {QDate(2027, 2, 28), QDate(2027, 3, 1)}) {
        setClock(QDateTime(day, QTime(9, 0)));
        EXPECT_EQ(tick(), nullptr) << day.toString().toStdString();
    }
    setClock(QDateTime(QDate(2028, 2, 29), QTime(9, 0)));
    ui::Form* alert = tick();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(listed(alert, "DataGrid1"), QStringList{QStringLiteral("闰日")});
}

TEST_F(Reminders, DoubleClickOpensTheContactAnEmptyListNothing)
{
    const int contact = addBirthday(QStringLiteral("张三"), QStringLiteral("system"), QStringLiteral("1980-06-15 00:00:00"));
    ui::Form* alert = tick();
    ASSERT_NE(alert, nullptr);
    // 77 is a marker; a double click on the empty DataGrid2 stores 0 and opens no editor.
    Mymode::CurrentRecordId = 77;
    alert->control<ui::DataGrid>(QStringLiteral("DataGrid2"))->doubleClickRow(0);
    EXPECT_EQ(Mymode::CurrentRecordId, 0);
    EXPECT_FALSE(isOpen(QStringLiteral("ActionDetal")));

    // A birthday row stores the contact's id and opens its editor, while the reminder window stays
    // open.
    alert->control<ui::DataGrid>(QStringLiteral("DataGrid1"))->doubleClickRow(0);
    EXPECT_EQ(Mymode::CurrentRecordId, contact);
    ui::Form* editor = ui::Windows::loaded(QStringLiteral("frmContectDet"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(text(editor, QStringLiteral("LXR")), QStringLiteral("张三"));
    EXPECT_TRUE(isOpen(QStringLiteral("sysalert")));
}

TEST_F(Reminders, NoMoreRemindersStopsTheTimerAndWritesNothing)
{
    addBirthday(QStringLiteral("张三"), QStringLiteral("system"), QStringLiteral("1980-06-15 00:00:00"));
    ui::Form* alert = tick();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(timer()->isEnabled());
    // command2 closes the window and switches the timer off but stores nothing: alert and
    // Sys_alert stay "1".
    alert->control<ui::CommandButton>(QStringLiteral("command2"))->click();
    EXPECT_FALSE(isOpen(QStringLiteral("sysalert")));
    EXPECT_FALSE(timer()->isEnabled());
    EXPECT_EQ(scalar(QStringLiteral("select alert from KH_LXR")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select Sys_alert from DriveInfo")), QStringLiteral("1"));
    EXPECT_TRUE(messages.shown().empty());
}

// Settings window tests, on top of the reminder fixture so the timer can be checked after each
// save.
class ReminderSettings : public Reminders {
protected:
    ui::Form* openSettings() { return ui::Windows::open(QStringLiteral("systx")); }
    void save(ui::Form* settings, bool on, const QString& interval)
    {
        // Value 1 ticks the box and 0 clears it.
        settings->control<ui::CheckBox>(QStringLiteral("Sys_alert"))->setValue(on ? 1 : 0);
        type(settings, QStringLiteral("alertpl"), interval);
        click(settings, QStringLiteral("command1"));
    }
    // Reads the stored text as is, so untrimmed input shows as typed.
    QString stored(const char* column)
    {
        return scalar(QStringLiteral("select %1 from DriveInfo").arg(QString::fromLatin1(column)));
    }
};

TEST_F(ReminderSettings, SaveStoresTheSettingsAndSwitchesTheTimer)
{
    exec(QStringLiteral("update DriveInfo set alertpl='3'"));
    ui::Form* settings = openSettings();
    EXPECT_EQ(settings->control<ui::CheckBox>(QStringLiteral("Sys_alert"))->value(), 1);
    EXPECT_EQ(text(settings, QStringLiteral("alertpl")), QStringLiteral("3"));

    // 0.5 minutes × 60000 = 30000 ms.
    save(settings, true, QStringLiteral("0.5"));
    expectOnly(QStringLiteral("设置已生效"));
    EXPECT_FALSE(isOpen(QStringLiteral("systx")));
    EXPECT_EQ(stored("Sys_alert"), QStringLiteral("1"));
    EXPECT_EQ(stored("alertpl"), QStringLiteral("0.5"));
    EXPECT_TRUE(timer()->isEnabled());
    EXPECT_EQ(timer()->interval(), 30000);

    // Half a millisecond rounds to the even neighbour.
    save(openSettings(), true, QStringLiteral(" 0.025025 "));
    expectOnly(QStringLiteral("设置已生效"));
    // 0.025025 × 60000 = 1501.5, which rounds to the even 1502; the text is stored with its
    // spaces, the number is read trimmed.
    EXPECT_EQ(timer()->interval(), 1502);
    EXPECT_EQ(stored("alertpl"), QStringLiteral(" 0.025025 "));

    save(openSettings(), false, QStringLiteral("7"));
    expectOnly(QStringLiteral("设置已生效"));
    EXPECT_EQ(stored("Sys_alert"), QStringLiteral("0"));
    EXPECT_EQ(stored("alertpl"), QStringLiteral("7"));
    EXPECT_FALSE(timer()->isEnabled());
    // Switching off keeps the timer's interval at 1502 rather than deriving one from "7".
    EXPECT_EQ(timer()->interval(), 1502);

    settings = openSettings();
    EXPECT_EQ(settings->control<ui::CheckBox>(QStringLiteral("Sys_alert"))->value(), 0);
    // More minutes than the timer's count holds: switched on with the interval it had.
    save(settings, true, QStringLiteral("40000"));
    expectOnly(QStringLiteral("设置已生效"));
    // 40000 × 60000 = 2,400,000,000, above 2147483647, so the timer keeps 1502 while the text is
    // still stored.
    EXPECT_TRUE(timer()->isEnabled());
    EXPECT_EQ(timer()->interval(), 1502);
    EXPECT_EQ(stored("alertpl"), QStringLiteral("40000"));
}

TEST_F(ReminderSettings, RefusedOrFailedSaveChangesNothing)
{
    ui::Form* settings = openSettings();
    save(settings, false, QStringLiteral("五"));
    // A non-number is refused: the window stays and neither column nor the timer changes.
    expectOnly(QStringLiteral("提醒时间间隔不是一个数值"));
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("systx")), settings);
    EXPECT_EQ(stored("Sys_alert"), QStringLiteral("1"));
    EXPECT_EQ(stored("alertpl"), QStringLiteral("1"));
    EXPECT_TRUE(timer()->isEnabled());

    // A number longer than its column holds cannot be stored: the timer stays as it was.
    save(settings, false, QString(60, QLatin1Char('1')));
    expectOnly(QStringLiteral("提醒时间间隔太长，最多50个字"));
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("systx")), settings);
    EXPECT_EQ(stored("Sys_alert"), QStringLiteral("1"));
    EXPECT_TRUE(timer()->isEnabled());
    // Still 60000, the minute alertpl "1" gave.
    EXPECT_EQ(timer()->interval(), 60000);
}

// An interval of no time or less, or under a second, would switch the
// reminders off or fire them without a pause: it is refused, ticked or not,
// and the input stays for correcting.
TEST_F(ReminderSettings, IntervalThatIsNotPositiveOrUnderASecondIsRefused)
{
    ui::Form* settings = openSettings();
    // 0.0166 × 60000 = 996 ms, under a second; 0.00001 is 0.6 ms; zero and the negatives are
    // refused the same way, ticked or not.
    for (const char* interval : {"0", "-1", "-0.5", "0.00001", "0.0166", "-40000"}) {
        for (bool on : {true, false}) {
            save(settings, on, QString::fromLatin1(interval));
            expectOnly(QStringLiteral("提醒时间间隔必须大于0，且不能短于1秒（0.0167分钟）"));
            EXPECT_EQ(ui::Windows::loaded(QStringLiteral("systx")), settings);
            EXPECT_EQ(text(settings, QStringLiteral("alertpl")), QString::fromLatin1(interval));
            EXPECT_EQ(stored("Sys_alert"), QStringLiteral("1"));
            EXPECT_EQ(stored("alertpl"), QStringLiteral("1"));
            EXPECT_TRUE(timer()->isEnabled());
            EXPECT_EQ(timer()->interval(), 60000);
        }
    }
    // One second exactly is the shortest interval taken.
    save(settings, true, QStringLiteral("0.01666666666666667"));
    expectOnly(QStringLiteral("设置已生效"));
    // 0.01666666666666667 × 60000 = 1000.0000000000002, which comes out at 1000 ms and is
    // accepted.
    EXPECT_EQ(timer()->interval(), 1000);
}

TEST_F(ReminderSettings, WithoutTheMainWindowTheSaveStillStores)
{
    // With the main window and its timer gone, the save still stores its setting and shows its
    // message.
    ui::Windows::unload(mainWindow);
    save(openSettings(), true, QStringLiteral("2"));
    expectOnly(QStringLiteral("设置已生效"));
    EXPECT_EQ(stored("alertpl"), QStringLiteral("2"));
}

} // namespace
