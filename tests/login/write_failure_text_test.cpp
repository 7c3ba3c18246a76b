// A write that the disk or the folder refuses is said in the operator's
// words: the window's own, then why. Neither the statement that failed, nor a
// value typed into it (a password), nor the database engine's English
// reaches the box; the statement goes to the developer log.
#include "tests/support/datafolder.h"
#include "tests/support/desktopprobe.h"
#include "tests/support/mounts.h"
#include "tests/support/scratch.h"

#include "platform/ui/windows.h"

#include <QStringList>
#include <QtGlobal>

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
    for (const Refusal refusal : kRefusals) {
        SCOPED_TRACE(nameOf(refusal));
        const auto refusing = useRefusingDataFolder(path(QString::fromLatin1(nameOf(refusal))), refusal);
        developerLog.clear();

        changePassword({QStringLiteral("bob"), QStringLiteral("old"), QStringLiteral("王会计"), QStringLiteral("新密码1"),
                        QStringLiteral("新密码1")});
        expectOnly(QStringLiteral("更改失败，密码和用户名都没有改变：") + refusing->databaseReason(), ui::Icon::Error,
                   QStringLiteral("更改密码"));
        EXPECT_EQ(scalar(QStringLiteral("select user_pwd from sys_user where user_name='bob'")), QStringLiteral("old"));
        // The log names the statement, not the values typed into it.
        const QString logged = developerLog.join(QLatin1Char('\n'));
        EXPECT_TRUE(logged.contains(QStringLiteral("update sys_user set user_pwd='?'"))) << logged.toStdString();
        EXPECT_FALSE(logged.contains(QStringLiteral("新密码1"))) << logged.toStdString();
        ui::Windows::unloadAll();
    }
}

} // namespace
