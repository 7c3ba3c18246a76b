// A password change the disk or the folder refuses says the window's words,
// then why; the developer log names the statement, not the password.
#include "tests/support/datafolder.h"
#include "tests/support/desktopprobe.h"
#include "tests/support/developerlog.h"
#include "tests/support/mounts.h"
#include "tests/support/scratch.h"

#include "platform/ui/windows.h"


namespace {

using WriteFailureText = ScratchProgram;

TEST_F(WriteFailureText, APasswordChangeTheDiskRefusesShowsNoStatementPasswordOrEngineText)
{
    // Skips unless mounts are available to build folders that refuse writes.
    SKIP_WITHOUT_MOUNTS();
    exec(QStringLiteral("insert into sys_user (user_name, user_pwd) values ('bob', 'old')"));
    DeveloperLog developerLog;
    // Each refusal in kRefusals gets its own data folder, named after it, and its own trace label.
    for (const Refusal refusal : kRefusals) {
        SCOPED_TRACE(nameOf(refusal));
        // The returned object keeps the folder refusing for the rest of this iteration.
        const auto refusing = useRefusingDataFolder(path(QString::fromLatin1(nameOf(refusal))), refusal);
        developerLog.clear();
        ui::Form* window = ui::Windows::open(QStringLiteral("changePwd"));
        for (const auto& [box, text] : {std::pair{"text1", "bob"}, {"text2", "old"}, {"Text5", "王会计"}, {"Text3", "新密码1"}, {"Text4", "新密码1"}})
            typeInto(window->control<ui::TextBox>(QLatin1String(box)), QString::fromUtf8(text));
        clickWithMouse(window->control<ui::PictureButton>(QStringLiteral("command2")));
        // The expected text ends with the reason the refusing folder reports for the database.
        expectOnly(QStringLiteral("更改失败，密码和用户名都没有改变：") + refusing->databaseReason(), ui::Icon::Error,
                   QStringLiteral("更改密码"));
        EXPECT_EQ(scalar(QStringLiteral("select user_pwd from sys_user where user_name='bob'")), QStringLiteral("old"));
        const QString logged = developerLog.text();
        // The logged statement must show a '?' placeholder instead of the new password, which must
        // not appear anywhere in the log.
        EXPECT_TRUE(logged.contains(QStringLiteral("update sys_user set user_pwd='?'"))) << logged.toStdString();
        EXPECT_FALSE(logged.contains(QStringLiteral("新密码1"))) << logged.toStdString();
        // Unloads the window so the next refusal opens the change window fresh.
        ui::Windows::unloadAll();
    }
}

} // namespace
