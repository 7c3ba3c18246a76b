// A write that the disk or the folder refuses is said in the operator's
// words: the window's own, then why. Neither the statement that failed, nor a
// value typed into it (a password), nor the database engine's English
// reaches the box; the statement goes to the developer log.
#include "tests/support/datafolder.h"
#include "tests/support/desktopprobe.h"
#include "tests/support/mounts.h"
#include "tests/support/scratch.h"

#include "platform/ui/windows.h"

#include <QDir>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace {

QStringList developerLog;

void keepLogged(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (context.category && QLatin1String(context.category) == QLatin1String("halvex.db")) developerLog << text;
}

class WriteFailureText : public ScratchProgram {
protected:
    void SetUp() override
    {
        ScratchProgram::SetUp();
        exec(QStringLiteral("insert into sys_user (user_name, user_pwd) values ('bob', 'old')"));
        developerLog.clear();
        previous_ = qInstallMessageHandler(keepLogged);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previous_);
        ScratchProgram::TearDown();
    }

    // The clerk types the five boxes of the password window and clicks save.
    void changePassword(const QStringList& boxes)
    {
        ui::Form* window = ui::Windows::open(QStringLiteral("changePwd"));
        const char* names[] = {"text1", "text2", "Text5", "Text3", "Text4"};
        for (int i = 0; i < 5; ++i) typeInto(window->control<ui::TextBox>(QLatin1String(names[i])), boxes[i]);
        clickWithMouse(window->control<ui::PictureButton>(QStringLiteral("command2")));
    }

    QtMessageHandler previous_ = nullptr;
};

TEST_F(WriteFailureText, APasswordChangeTheDiskRefusesShowsNoStatementPasswordOrEngineText)
{
    SKIP_WITHOUT_MOUNTS();
    const struct {
        const char* folder;
        bool full;   // else read-only
        QString reason;
    } cases[] = {
        {"full", true, QStringLiteral("磁盘已满，数据没有写入：请腾出磁盘空间后再试")},
        {"readonly", false, QStringLiteral("数据文件只能读不能写：请让数据文件夹和数据文件可以写入（检查权限或共享设置）")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = path(QString::fromLatin1(c.folder));
        std::optional<SmallDisk> disk;
        std::optional<ReadOnlyFolder> readOnly;
        if (c.full) disk.emplace(folder, 4 << 20);
        else QDir().mkpath(folder);
        useDataFolder(folder);
        if (c.full) disk->fill();
        else readOnly.emplace(folder);
        developerLog.clear();

        changePassword({QStringLiteral("bob"), QStringLiteral("old"), QStringLiteral("王会计"), QStringLiteral("新密码1"),
                        QStringLiteral("新密码1")});
        expectOnly(QStringLiteral("更改失败，密码和用户名都没有改变：") + c.reason, ui::Icon::Error,
                   QStringLiteral("更改密码"));
        EXPECT_EQ(scalar(QStringLiteral("select user_pwd from sys_user where user_name='bob'")), QStringLiteral("old"));
        EXPECT_TRUE(developerLog.join(QLatin1Char('\n')).contains(QStringLiteral("update sys_user set user_pwd=")))
            << developerLog.join(QLatin1Char('\n')).toStdString();
        ui::Windows::unloadAll();
    }
}

} // namespace
