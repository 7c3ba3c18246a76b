// Start-up and shutdown of the main window: rights-based disabling, the
// settings row (SMS sender, reminder timer), status texts, the reminder
// tick, and closing the other windows newest first.
#include "mainwin_fixture.h"
#include "tests/support/busyfile.h"
#include "tests/support/patience.h"

#include "common/mainlists.h"
#include "platform/db/locale.h"
#include "platform/ui/desktop.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

// Adds a sender program to the scratch folder so a test can tell whether the main window started
// it, since a started process leaves no other trace the test can read.
class MainStartup : public MainWindowTest {
protected:
    // A sender program that leaves the file "started" when it runs.
    void placeSender()
    {
        // The script is named as the sender but is a shell script; when run, it creates the file
        // "started" in the same scratch folder, and that file is what senderStarted looks for.
        QFile sender(path(QStringLiteral("Hvsms.exe")));
        ASSERT_TRUE(sender.open(QIODevice::WriteOnly));
        sender.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(path(QStringLiteral("started"))).toUtf8());
        sender.close();
        // Without the owner-execute bit the script could not be run, and senderStarted would wait
        // in vain.
        sender.setPermissions(sender.permissions() | QFileDevice::ExeOwner);
    }
    // The sender runs as its own process, so its file can appear after openMain returns; the check
    // polls through patience::waitFor and returns false if the file never appears.
    bool senderStarted()
    {
        return patience::waitFor([this] { return QFile::exists(path(QStringLiteral("started"))); });
    }
};

// Each case withholds one right, logs in afresh, and checks that the commands tied to that right
// are disabled while commands tied to other rights stay enabled.
TEST_F(MainStartup, WithheldRightsDisableTheirCommands)
{
    const struct {
        const char* right;
        QStringList disabled;
        QStringList enabled;
    } cases[] = {
        {"per=1;", {"Image15", "Label12", "Image17", "Label11", "Image7", "Label13"}, {"Image5", "image16", "image14", "Image13", "cmDelete"}},
        {"d_cust=1;", {"image16", "Label9"}, {"cmDelete", "Image15", "Image7"}},
    };
    for (const auto& c : cases) {
        QString rights = allRights();
        // Only the named right is flipped: "d_cust=1;" becomes "d_cust=0;" in the full rights
        // string; replace('1','0') acts on the copy of the right, not on the whole string.
        rights.replace(QString::fromLatin1(c.right), QString::fromLatin1(c.right).replace('1', '0'));
        loginAs(QStringLiteral("system"), rights);
        openMain();
        const auto isEnabled = [&](const QString& name) {
            // A name that resolves to a ui::Label is checked on the label itself; any other name
            // is looked up through control<QWidget>.
            if (auto* label = main_->findChild<ui::Label*>(name)) return label->isEnabled();
            return main_->control<QWidget>(name)->isEnabled();
        };
        for (const QString& name : c.disabled) EXPECT_FALSE(isEnabled(name)) << c.right << name.toStdString();
        for (const QString& name : c.enabled) EXPECT_TRUE(isEnabled(name)) << c.right << name.toStdString();
        // Unloading between cases makes the next openMain build a new window that reads the new
        // login's rights.
        ui::Windows::unloadAll();
    }
}

// On with Sys_alert 1 and a one-minute interval whatever alertpl holds; off otherwise.
TEST_F(MainStartup, ReminderTimerFollowsTheSettingsRow)
{
    // alertpl is set to 5 to show that the interval does not follow it: the timer still runs once
    // a minute.
    exec(QStringLiteral("update DriveInfo set Sys_alert='1', alertpl='5'"));
    openMain();
    EXPECT_TRUE(ctl<ui::Timer>("Timer1")->isEnabled());
    EXPECT_EQ(ctl<ui::Timer>("Timer1")->interval(), 60000);
    // The window is unloaded so that the second openMain reads the changed settings row.
    ui::Windows::unloadAll();
    exec(QStringLiteral("update DriveInfo set Sys_alert='0'"));
    openMain();
    EXPECT_FALSE(ctl<ui::Timer>("Timer1")->isEnabled());
}

TEST_F(MainStartup, ReminderTickOpensTheReminderWindowOnlyWhenSomethingIsDue)
{
    ensureWindow(QStringLiteral("sysalert"));
    const int customer = addCustomer(QStringLiteral("c"));
    openMain();
    // The birthday has a fixed year and today's month and day, so it falls on today whatever the
    // year; with alert '0' the first tick must still open nothing.
    const QDate today = db::locale::now().date();
    insert(QStringLiteral("KH_LXR"), QStringLiteral("companyid,birthday,alert,LXR_CZZ"),
           QStringLiteral("%1,'1980-%2 00:00:00','0','system'").arg(customer).arg(today.toString(QStringLiteral("MM-dd"))));
    ctl<ui::Timer>("Timer1")->fire();
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("sysalert")), nullptr);
    exec(QStringLiteral("update KH_LXR set alert='1'"));
    ctl<ui::Timer>("Timer1")->fire();
    EXPECT_NE(ui::Windows::loaded(QStringLiteral("sysalert")), nullptr);

    // Unloading here means the last check can only pass if the reminder window is opened again.
    ui::Windows::unload(QStringLiteral("sysalert"));
    exec(QStringLiteral("update KH_LXR set alert='0'"));
    // The alert time lies long in the past, so it is due, but its owner is 'other' rather than the
    // logged-in "system", so the next tick must ignore it.
    insert(QStringLiteral("KH_ACT"), QStringLiteral("companyid,alert,alerttime,Action_CZZ"),
           QStringLiteral("%1,'1','2000-01-01 08:00:00','other'").arg(customer));
    ctl<ui::Timer>("Timer1")->fire();
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("sysalert")), nullptr) << "another operator's reminder";
    exec(QStringLiteral("update KH_ACT set Action_CZZ='system'"));
    ctl<ui::Timer>("Timer1")->fire();
    EXPECT_NE(ui::Windows::loaded(QStringLiteral("sysalert")), nullptr);
}

TEST_F(MainStartup, StartsTheSmsSenderWhenAskedAndMissesItSilently)
{
    exec(QStringLiteral("update DriveInfo set StarSMS='1'"));
    // With StarSMS on and no sender present, the start must show no message at all.
    openMain();   // no sender program in the folder
    EXPECT_TRUE(messages.shown().empty());
    ui::Windows::unloadAll();

    placeSender();
    openMain();
    EXPECT_TRUE(senderStarted());
}

// Started while another workstation holds the file: the settings row is read
// again, quietly, until the file answers; then the sender starts and the
// reminder timer runs as at any start.
TEST_F(MainStartup, ASettingsRowHeldAtTheStartIsReadOnceTheFileAnswers)
{
    exec(QStringLiteral("update DriveInfo set StarSMS='1', Sys_alert='1'"));
    placeSender();
    {
        // While this object is in scope, the data file is held exclusively, so the settings row
        // cannot be read.
        OtherWorkstationWriting other(OtherWorkstationWriting::Hold::Exclusive);
        openMain();
        QCoreApplication::processEvents();
        messages.clear();   // the tree's and the list's own
        // Two retries while the hold lasts: neither may show a message, the reminder timer must
        // stay at interval 0, and the retry timer must stay enabled.
        for (int retry = 0; retry < 2; ++retry) {
            ctl<ui::Timer>("SettingsTimer")->fire();
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(messages.shown().empty()) << messages.lastText().toStdString();
        EXPECT_EQ(ctl<ui::Timer>("Timer1")->interval(), 0);
        EXPECT_TRUE(ctl<ui::Timer>("SettingsTimer")->isEnabled());
    }
    // The hold ends when the object leaves scope, yet the sender has not started, because nothing
    // starts until the next retry tick.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("started"))));
    // This retry reads the row: the reminder timer starts at one minute, the retry timer stops and
    // the sender is launched.
    ctl<ui::Timer>("SettingsTimer")->fire();
    EXPECT_TRUE(ctl<ui::Timer>("Timer1")->isEnabled());
    EXPECT_EQ(ctl<ui::Timer>("Timer1")->interval(), 60000);
    EXPECT_FALSE(ctl<ui::Timer>("SettingsTimer")->isEnabled());
    EXPECT_TRUE(senderStarted());
}

TEST_F(MainStartup, StatusStripTexts)
{
    // Work mode 3 expects the single-machine mode text; mode 1 expects the networked mode text.
    for (const char* mode : {"3", "1"}) {
        exec(QStringLiteral("update DriveInfo set WorkModel='%1'").arg(QString::fromLatin1(mode)));
        openMain();
        QCoreApplication::processEvents();
        EXPECT_EQ(ctl<ui::Label>("Label4")->caption(), QStringLiteral("当前日期：") + db::locale::shortDate(db::locale::now().date()));
        EXPECT_EQ(ctl<ui::Label>("Label7")->caption(), "话机状态：空闲");
        EXPECT_EQ(ctl<ui::Label>("Label6")->caption(), "操作员：system");
        EXPECT_EQ(ctl<ui::Label>("Label16")->caption(),
                  QString::fromLatin1(mode) == QLatin1String("3") ? "工作模式：单机运行" : "工作模式：联机运行");
        ui::Windows::unloadAll();
    }
}

TEST_F(MainStartup, OtherWindowsReachTheListProcedures)
{
    openMain();
    // The main window must be reachable as MainLists under its own kind.
    EXPECT_NE(ui::Windows::loaded<MainLists>(QStringLiteral("frmMain")), nullptr);
}

// Every other window closes, newest first; then the rectangle is kept,
// unless the window is minimised.
TEST_F(MainStartup, ShutdownClosesOtherWindowsNewestFirstAndKeepsTheRectangle)
{
    // The settings store is opened under the program title for both names and cleared first, so
    // any key found later was written by this shutdown.
    QSettings store(ui::programTitle(), ui::programTitle());
    store.clear();
    for (const char* kind : {"ProbeOne", "ProbeTwo", "ProbeThree"}) ensureWindow(QString::fromLatin1(kind));
    openMain();
    ui::Windows::open(QStringLiteral("ProbeOne"));
    ui::Windows::open(QStringLiteral("ProbeTwo"));
    ui::Windows::open(QStringLiteral("ProbeThree"));
    // The width is read before unloading, since main_ no longer names a live window afterwards.
    const double width = main_->widthTwips();
    // Unloading the main window closes the three probes first, and unloadLog records their order.
    ui::Windows::unload(main_);
    EXPECT_EQ(ProbeWindow::unloadLog, (QStringList{"ProbeThree", "ProbeTwo", "ProbeOne"}));
    EXPECT_TRUE(ui::Windows::all().empty());
    // sync makes this store see what the closing window wrote.
    store.sync();
    EXPECT_EQ(store.value(QStringLiteral("Settings/MainWidth")).toString(), QString::number(width));
    EXPECT_TRUE(store.contains(QStringLiteral("Settings/MainLeft")));

    // Minimised, it keeps no rectangle of its own (the call monitor, closed
    // on the way, may have stored its own under the same keys).
    store.clear();
    openMain();
    // The main window's width is taken as text before minimising, so it can be compared with what
    // is stored.
    const QString mainWidth = QString::number(main_->widthTwips());
    main_->showMinimized();
    ui::Windows::unload(main_);
    store.sync();
    // Whatever the call monitor may have stored, the stored width must not be the main window's.
    EXPECT_NE(store.value(QStringLiteral("Settings/MainWidth")).toString(), mainWidth);
}
