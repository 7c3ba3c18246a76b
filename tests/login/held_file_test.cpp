// The administration windows while another workstation holds the data file:
// a read that fails says why and shows nothing as if stored, a settings
// window then cannot save its defaults over the stored row, a refused delete
// says nothing of kept input; once the file is free the same action passes.
#include "tests/support/busyfile.h"
#include "tests/support/patience.h"
#include "tests/support/scratch.h"

#include "app/programstart.h"
#include "app/programwindows.h"

#include "common/database.h"
#include "common/mymode.h"
#include "common/readfailure.h"
#include "common/sqltext.h"
#include "platform/db/busywait.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/windows.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <functional>

namespace {

using Hold = OtherWorkstationWriting::Hold;

const QString kBusyRead = QString::fromUtf8(readfailure::kBusyText);

class HeldFile : public ScratchProgram {
protected:
    static ui::PictureButton* button(ui::Form* form, const char* name)
    {
        return form->control<ui::PictureButton>(QLatin1String(name));
    }
    static QString boxText(ui::Form* form, const char* name)
    {
        return form->control<ui::TextBox>(QLatin1String(name))->text();
    }
    static ui::DataGrid* grid(ui::Form* form) { return form->control<ui::DataGrid>(QStringLiteral("DataGrid1")); }
    // The next action waits for the file again.
    static void backToTheEventLoop() { QCoreApplication::processEvents(); }

    // A server's shared folder with a copy of the data files and a second
    // operator "remote"; the connection string of its main file.
    QString sharedFolder()
    {
        const QString shared = database::connectStringFor(path(QStringLiteral("server/hvcrm")));
        EXPECT_TRUE(QDir().mkpath(path(QStringLiteral("server/hvcrm"))));
        for (const QString file : {QStringLiteral("hvcrm.hvd"), QStringLiteral("SMS.mdb")})
            EXPECT_TRUE(QFile::copy(path(QStringLiteral("hvcrm/") + file), path(QStringLiteral("server/hvcrm/") + file)));
        Mymode::ConnectString = shared;
        exec(QStringLiteral("insert into sys_user (user_name) values ('remote')"));
        return shared;
    }
    void setWorkMode(const char* workModel)
    {
        database::openLocal()->execute(QStringLiteral("update DriveInfo set WorkModel='%1', WorkPath=%2")
                                           .arg(QLatin1String(workModel), sqltext::quoted(path(QStringLiteral("server/hvcrm")))));
    }
    static ui::Label* waitingLine(ui::Form* login) { return login->control<ui::Label>(QStringLiteral("Label3")); }
    static ui::ComboBox* operators(ui::Form* login) { return login->control<ui::ComboBox>(QStringLiteral("text1")); }
    // 确定 with the operators listed logs "system" in to the main window, with no box.
    void expectLoginGoesOnToTheMainWindow(ui::Form* login)
    {
        QTest::mouseClick(button(login, "command1"), Qt::LeftButton);
        EXPECT_TRUE(messages.shown().empty()) << messages.lastText().toStdString();
        EXPECT_EQ(Mymode::OperatorName, QStringLiteral("system"));
        EXPECT_NE(ui::Windows::loaded(QStringLiteral("frmMain")), nullptr);
        ui::Windows::unloadAll();
    }
};

TEST_F(HeldFile, ASettingsWindowThatCannotReadItsRowSaysWhyAndCannotSaveOverIt)
{
    database::openLocal()->execute(QStringLiteral("update DriveInfo set WorkModel='1', WorkPath='/srv/shared'"));
    exec(QStringLiteral("update DriveInfo set KH_name='好帮手'"));
    const struct {
        const char* kind;
        const char* save;
        const char* box;
        const char* stored;   // what the box shows once the row is read
        const char* saved;    // the save's message then
    } cases[] = {
        {"frmNetSet", "command2", "text1", "/srv/shared", "设置成功,重新启动程序后生效！"},
        {"CompanySet", "command2", "kh_name", "好帮手", "设置已生效"},
    };
    const QString row = QStringLiteral("select WorkModel || WorkPath || KH_name from DriveInfo");
    const QString before = scalar(row);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ui::Form* window = nullptr;
        {
            OtherWorkstationWriting other(Hold::Exclusive);
            window = ui::Windows::open(QLatin1String(c.kind));
            EXPECT_NE(boxText(window, c.box), QString::fromUtf8(c.stored));
            EXPECT_FALSE(button(window, c.save)->isEnabled());
            button(window, c.save)->click();
        }
        expectOnly(kBusyRead);
        EXPECT_EQ(scalar(row), before);

        ui::Windows::unload(window);
        backToTheEventLoop();
        window = ui::Windows::open(QLatin1String(c.kind));
        EXPECT_EQ(boxText(window, c.box), QString::fromUtf8(c.stored));
        button(window, c.save)->click();
        expectOnly(QString::fromUtf8(c.saved));
        EXPECT_EQ(scalar(row), before);
        ui::Windows::unloadAll();
    }
}

// The operator list of the login, the login itself, the operators window and
// a reference list: each says why instead of showing no rows or no operator.
TEST_F(HeldFile, AReadThatFailsSaysWhyAndShowsNothingAsIfStored)
{
    exec(QStringLiteral("update sys_user set user_pwd='pw'"));
    const struct {
        const char* what;
        std::function<ui::Form*()> open;      // run before the hold
        std::function<void(ui::Form*)> act;   // run while the file is held, then once it is free
        std::function<bool(ui::Form*)> shownAsStored;
    } cases[] = {
        {"login",
         [] { return ui::Windows::open(QStringLiteral("frmLogin")); },
         [](ui::Form* login) {
             login->control<ui::TextBox>(QStringLiteral("text2"))->setText(QStringLiteral("pw"));
             button(login, "command1")->click();
         },
         [](ui::Form*) { return ui::Windows::loaded(QStringLiteral("frmMain")) != nullptr; }},
        {"operators",
         [] { return nullptr; },
         [](ui::Form*) { ui::Windows::open(QStringLiteral("frmUserManage")); },
         [](ui::Form*) {
             ui::Form* window = ui::Windows::loaded(QStringLiteral("frmUserManage"));
             return grid(window)->rowCount() == 1;
         }},
        {"reference list",
         [] { return nullptr; },
         [](ui::Form*) { ui::Windows::open(QStringLiteral("setregarding")); },
         [](ui::Form*) { return grid(ui::Windows::loaded(QStringLiteral("setregarding")))->rowCount() > 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::Form* window = c.open();
        messages.clear();
        {
            OtherWorkstationWriting other(Hold::Exclusive);
            c.act(window);
            EXPECT_FALSE(c.shownAsStored(window));
        }
        expectOnly(kBusyRead);

        backToTheEventLoop();
        if (!window) ui::Windows::unloadAll();
        c.act(window);
        EXPECT_TRUE(c.shownAsStored(window));
        EXPECT_TRUE(messages.shown().empty());
        ui::Windows::unloadAll();
        loginAs(QStringLiteral("system"), allRights());
    }
}

TEST_F(HeldFile, ADeleteRefusedOnAHeldFileSaysSoAndNothingOfKeptInput)
{
    exec(QStringLiteral("insert into sys_user (user_name, permission) values ('clerk', '0')"));
    const QString refused = QStringLiteral("记录删除失败，数据未改变。另一台电脑正在使用数据文件，这次没有改变任何数据，请再试一次");
    const struct {
        const char* kind;
        const char* remove;
        const char* rows;
        Hold hold;
    } cases[] = {
        {"setregarding", "command1", "select count(*) from regarding", Hold::Write},
        {"setregarding", "command1", "select count(*) from regarding", Hold::Exclusive},
        {"frmUserManage", "Command4", "select count(*) from sys_user", Hold::Write},
        {"frmUserManage", "Command4", "select count(*) from sys_user", Hold::Exclusive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.hold == Hold::Write ? " write" : " exclusive"));
        ui::Form* window = ui::Windows::open(QLatin1String(c.kind));
        grid(window)->setCurrentRow(grid(window)->rowCount() - 1);
        const int rows = count(QLatin1String(c.rows));
        messages.clear();
        {
            OtherWorkstationWriting other(c.hold);
            messages.answerNext(ui::Answer::Yes);
            button(window, c.remove)->click();
        }
        ASSERT_EQ(messages.shown().size(), 2u);
        EXPECT_EQ(messages.shown()[1].text, refused);
        EXPECT_EQ(messages.shown()[1].title, window->caption());
        EXPECT_EQ(count(QLatin1String(c.rows)), rows);

        backToTheEventLoop();
        messages.clear();
        messages.answerNext(ui::Answer::Yes);
        grid(window)->setCurrentRow(grid(window)->rowCount() - 1);
        button(window, c.remove)->click();
        EXPECT_EQ(messages.shown().size(), 1u) << messages.lastText().toStdString();
        EXPECT_EQ(count(QLatin1String(c.rows)), rows - 1);
        ui::Windows::unloadAll();
        exec(QStringLiteral("insert into regarding (regarding) values ('again')"));
        exec(QStringLiteral("insert into sys_user (user_name, permission) values ('clerk', '0')"));
    }
}

// The login started while another workstation holds a file: it says at
// once that it waits, with no box; OK during the hold waits as any action
// does and the box says which read failed; OK then reads again, never
// "用户名不能为空" for a list that was not read and never a login to this
// computer's own file when the shop works on the shared one.
TEST_F(HeldFile, TheLoginStartedDuringAHoldIsOnScreenAndReadsAgainWhenTriedAgain)
{
    const QString local = database::localConnectString();
    const QString shared = sharedFolder();

    const QString noWorkMode = QStringLiteral("没能读出本机的工作模式设置，不知道该使用哪个数据文件，这次不能登录：") + kBusyRead;
    const struct {
        const char* what;
        const char* workModel;
        QString held;           // the file the other workstation holds
        QString message;        // the box at the load and at OK during the hold
        ui::Icon icon;
        QString title;
        QString ofTheRun;       // the file the login then opens
        int operators;
    } cases[] = {
        {"server, its file held", "2", local, noWorkMode, ui::Icon::Error, QStringLiteral("用户登录"), local, 1},
        {"workstation, the shared file held", "1", shared, kBusyRead, ui::Icon::None, QString(), shared, 2},
        {"workstation, its own file held", "1", local, noWorkMode, ui::Icon::Error, QStringLiteral("用户登录"), shared, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setWorkMode(c.workModel);
        loginAs(QString(), QString());
        messages.clear();
        int waits = 0;
        int waitsUnseen = 0;
        db::busywait::setObserver([&](int) {
            ++waits;
            ui::Form* login = ui::Windows::loaded(QStringLiteral("frmLogin"));
            if (!login || !login->isVisible()) ++waitsUnseen;
        });
        ui::Form* login = nullptr;
        {
            Mymode::ConnectString = c.held;
            OtherWorkstationWriting other(Hold::Exclusive);
            login = ui::Windows::open(QStringLiteral("frmLogin"));
            EXPECT_TRUE(waitingLine(login)->isVisible());
            EXPECT_EQ(operators(login)->listCount(), 0);
            db::busywait::endAction();
            button(login, "command1")->click();
            expectOnly(c.message, c.icon, c.title);
            EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmMain")), nullptr);
            // No file chosen while the settings row could not be read.
            EXPECT_EQ(Mymode::ConnectString, c.message == kBusyRead ? c.ofTheRun : QString());
        }
        EXPECT_GT(waits, 0);
        EXPECT_EQ(waitsUnseen, 0);
        ui::showWaitsForTheDataFile();
        db::busywait::endAction();

        button(login, "command1")->click();
        EXPECT_TRUE(messages.shown().empty()) << messages.lastText().toStdString();
        EXPECT_EQ(Mymode::ConnectString, c.ofTheRun);
        EXPECT_EQ(operators(login)->listCount(), c.operators);
        EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmMain")), nullptr) << "the operator chooses first";
        expectLoginGoesOnToTheMainWindow(login);
    }
}

// The program started while another program holds the data file for good
// (BEGIN EXCLUSIVE), with a long wait for the file: the login is on screen
// at once, without waiting that wait out, and says that it waits,
// with the wait cursor and no box, trying again meanwhile. Once the file is
// free it lists the operators by itself, or at the clerk's 确定, and the
// login goes on to the main window.
TEST_F(HeldFile, TheFirstWindowComesAtOnceAndTheLoginGoesOnOnceTheFileIsFree)
{
    const QString local = database::localConnectString();
    const QString shared = sharedFolder();
    const struct {
        const char* what;
        const char* workModel;
        QString held;
        bool atOk;   // the list comes at the clerk's 确定, not by itself
        QString ofTheRun;
        int operators;
    } cases[] = {
        {"alone, its file held", "3", local, false, local, 1},
        {"workstation, the shared file held", "1", shared, false, shared, 2},
        {"workstation, its own file held", "1", local, true, shared, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setWorkMode(c.workModel);
        Mymode::reset();
        messages.clear();
        ui::Form* login = nullptr;
        {
            Mymode::ConnectString = c.held;
            OtherWorkstationWriting other(Hold::Exclusive);
            // The file's wait made long: a start that waited it out would
            // take tens of seconds, one that does not a moment, however busy
            // the machine.
            db::setBusyWaitForTests(patience::kMs);
            Mymode::ConnectString.clear();
            QElapsedTimer started;
            started.start();
            startProgram();
            EXPECT_LT(started.elapsed(), db::busywait::timeoutMs() / 2);
            login = ui::Windows::loaded(QStringLiteral("frmLogin"));
            ASSERT_NE(login, nullptr);
            EXPECT_TRUE(login->isVisible());
            EXPECT_TRUE(waitingLine(login)->isVisible());
            EXPECT_EQ(waitingLine(login)->caption(),
                      QStringLiteral("另一台电脑正在使用数据文件，空出后会自动列出操作员"));
            ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            // It tries again while the file stays held, saying nothing more.
            QTest::qWait(600);   // tries again meanwhile, none of which may change what is shown
            EXPECT_TRUE(waitingLine(login)->isVisible());
            EXPECT_EQ(operators(login)->listCount(), 0);
            EXPECT_TRUE(messages.shown().empty()) << messages.lastText().toStdString();
        }
        if (c.atOk)
            QTest::mouseClick(button(login, "command1"), Qt::LeftButton);
        else
            EXPECT_TRUE(patience::waitFor([&] { return operators(login)->listCount() > 0; }));
        EXPECT_EQ(operators(login)->listCount(), c.operators);
        EXPECT_FALSE(waitingLine(login)->isVisible());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(Mymode::ConnectString, c.ofTheRun);
        expectLoginGoesOnToTheMainWindow(login);
    }
}

// Beside a colleague saving back to back the file is free only for moments
// between his saves: the login lists the operators by itself all the same,
// and logs in, while he goes on, also when the file is one to bring up to
// date (an index of an earlier build's file missing), which needs the file
// to itself.
TEST_F(HeldFile, BesideAColleagueSavingBackToBackTheLoginGoesOnByItself)
{
    exec(QStringLiteral("drop index Hv_Cidlist_recordings"));
    Mymode::reset();
    messages.clear();
    ColleagueCommitting colleague(path(QStringLiteral("hvcrm/hvcrm.hvd")));
    QThread::msleep(100);
    ASSERT_TRUE(colleague.running());
    startProgram();
    ui::Form* login = ui::Windows::loaded(QStringLiteral("frmLogin"));
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(patience::waitFor([&] { return operators(login)->listCount() == 1; }));
    EXPECT_FALSE(waitingLine(login)->isVisible());
    expectLoginGoesOnToTheMainWindow(login);
    EXPECT_TRUE(colleague.running());
}

// The main window as the login hands over to it: it notes whether the login
// is still in sight while it loads (its reads may wait for the file).
class MainStandIn : public ui::Form {
public:
    MainStandIn() : ui::Form(QStringLiteral("frmMain")) {}
    void Form_Load() override
    {
        ui::Form* login = ui::Windows::loaded(QStringLiteral("frmLogin"));
        loginInSight = login && login->isVisible();
    }
    static inline bool loginInSight = false;
};

TEST_F(HeldFile, TheMainWindowLoadsWithTheLoginStillInSight)
{
    const auto programWindows = qScopeGuard([] { defineProgramWindows(); });
    ui::Windows::define(QStringLiteral("frmMain"), [] { return std::make_unique<MainStandIn>(); });
    ui::Form* login = ui::Windows::open(QStringLiteral("frmLogin"));
    QTest::mouseClick(button(login, "command1"), Qt::LeftButton);
    EXPECT_TRUE(MainStandIn::loginInSight);
    EXPECT_NE(ui::Windows::loaded(QStringLiteral("frmMain")), nullptr);
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmLogin")), nullptr);
}

} // namespace
