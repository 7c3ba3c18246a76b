// The password window: refusals, the password change and the rename of an
// operator together with the owner of every record the operator owns.
#include "tests/support/scratch.h"

#include "common/database.h"
#include "common/mymode.h"
#include "common/sqltext.h"
#include "platform/ui/windows.h"

#include <span>

namespace {

// Refusals for a missing, unknown or taken name and for differing new passwords come under this
// title with the error icon; a wrong old password and a successful change come with no title and
// no icon.
const QString kTitle = QStringLiteral("更改密码");
const QString kChanged = QStringLiteral("已成功更改密码，下次登录生效");
const QString kNothingChanged = QStringLiteral("更改失败，密码和用户名都没有改变");

// One table and the column in it that holds the name of the operator owning each row; a rename
// must rewrite exactly these columns.
struct Owner {
    const char* table;
    const char* column;
};
// Six pairs in a fixed order: owned() returns its counts in this order, so the lists none and one
// depend on it, and service being last lets the failed-rename test still count the first five
// after dropping it.
const Owner kOwners[] = {
    {"company", "KH_CZZ"}, {"KH_LXR", "LXR_CZZ"}, {"KH_ACT", "Action_CZZ"},
    {"chance", "chance_CZZ"}, {"sales", "sal_CZZ"}, {"service", "service_CZZ"},
};

class PasswordChange : public ScratchProgram {
protected:
    // Each test starts from the same data: the operators system and bob, and one owned row per
    // owner table for each of three names.
    void SetUp() override
    {
        ScratchProgram::SetUp();
        // bob's old password is 'old'; with system this makes two operators, which the refusal
        // test checks are still the only two.
        exec(QStringLiteral("insert into sys_user (user_name, user_pwd) values ('bob', 'old')"));
        // system, bob and other each own exactly one row in each of the six tables, so a correct
        // rename moves one row per table and leaves the other names' counts at one.
        for (const char* name : {"system", "bob", "other"}) {
            for (const Owner& owner : kOwners)
                exec(QStringLiteral("insert into ") + QLatin1String(owner.table) + QStringLiteral(" (")
                     + QLatin1String(owner.column) + QStringLiteral(") values ('") + QLatin1String(name)
                     + QStringLiteral("')"));
            // Call log rows carry each name too; the rename test checks that they keep the old
            // name.
            exec(QStringLiteral("insert into Hv_Cidlist (CidName) values ('") + QLatin1String(name) + QStringLiteral("')"));
        }
        // A single outbox row owned by bob, checked later to keep its name.
        sms().execute(QStringLiteral("insert into sms (SMSCZZ) values ('bob')"));
    }

    // Opened on first use and kept in sms_ for the rest of the test; the main connect string with
    // its file name swapped points at SMS.mdb in the same folder as the main file.
    db::Connection& sms()
    {
        if (!sms_) {
            sms_ = std::make_unique<db::Connection>();
            sms_->open(QString(Mymode::ConnectString).replace(QStringLiteral("hvcrm.hvd"), QStringLiteral("SMS.mdb")));
        }
        return *sms_;
    }

    // Types the five boxes (name, old password, new name, new password, again) and saves.
    ui::Form* change(const QStringList& boxes)
    {
        // Returns the window so a test can check it stays open and keeps what was typed.
        ui::Form* w = ui::Windows::open(QStringLiteral("changePwd"));
        const char* names[] = {"text1", "text2", "Text5", "Text3", "Text4"};
        // boxes needs at least five entries; entry i is typed into names[i], so the order is name,
        // old password, new name, new password, again.
        for (int i = 0; i < 5; ++i) w->control<ui::TextBox>(QLatin1String(names[i]))->setText(boxes[i]);
        w->control<ui::PictureButton>(QStringLiteral("command2"))->click();
        return w;
    }

    QString passwordOf(const QString& name)
    {
        return scalar(QStringLiteral("select user_pwd from sys_user where user_name=") + sqltext::quoted(name));
    }
    // How many records of each owner table (the first `tables`) the name owns, exact letter case.
    QList<int> owned(const QString& name, int tables = 6)
    {
        QList<int> counts;
        // Every value of the column is read and compared in C++ with ==, so letter case counts
        // exactly, however the database compares text; e.g. after O'Neil becomes o'neil,
        // owned("o'neil") is {1,0,0,0,0,0}, as only the company row was moved to O'Brien before.
        for (const Owner& owner : std::span(kOwners).first(tables)) {
            auto rows = database::query(QStringLiteral("select ") + QLatin1String(owner.column)
                                        + QStringLiteral(" from ") + QLatin1String(owner.table));
            int n = 0;
            for (; !rows->eof(); rows->moveNext()) n += rows->field(0).toText() == name;
            counts << n;
        }
        return counts;
    }
    // Expected owned() results over all six tables.
    const QList<int> none{0, 0, 0, 0, 0, 0};
    const QList<int> one{1, 1, 1, 1, 1, 1};

    std::unique_ptr<db::Connection> sms_;
};

TEST_F(PasswordChange, RefusesAndWritesNothing)
{
    struct Case {
        QStringList boxes;
        QString text;
        ui::Icon icon;
        QString title;
    };
    // "   " counts as an empty name, so the name is trimmed; "new" against "New" and "Old" against
    // "old" are refused, so both comparisons keep letter case; "SYSTEM" is refused as taken, so
    // the name clash check ignores it.
    const Case cases[] = {
        {{"", "", "", "", ""}, QStringLiteral("用户名不能为空"), ui::Icon::Error, kTitle},
        {{"   ", "old", "", "n", "n"}, QStringLiteral("用户名不能为空"), ui::Icon::Error, kTitle},
        {{"bob", "old", "", "new", "New"}, QStringLiteral("两次输入新密码不一致"), ui::Icon::Error, kTitle},
        {{"nobody", "old", "", "n", "n"}, QStringLiteral("系统无此用户"), ui::Icon::Error, kTitle},
        {{"bob", "Old", "", "n", "n"}, QStringLiteral("旧密码输入不正确，更改失败！"), ui::Icon::None, QString()},
        {{"bob", "wrong", "rob", "n", "n"}, QStringLiteral("旧密码输入不正确，更改失败！"), ui::Icon::None, QString()},
        {{"bob", "old", "system", "n", "n"}, QStringLiteral("新用户名已被其他操作员使用，请换一个用户名"),
         ui::Icon::Error, kTitle},
        {{"bob", "old", "SYSTEM", "n", "n"}, QStringLiteral("新用户名已被其他操作员使用，请换一个用户名"),
         ui::Icon::Error, kTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxes.join(QLatin1Char('|')).toStdString());
        messages.clear();
        ui::Form* w = change(c.boxes);
        expectOnly(c.text, c.icon, c.title);
        EXPECT_EQ(passwordOf(QStringLiteral("bob")), QStringLiteral("old"));
        EXPECT_EQ(owned(QStringLiteral("bob")), one);
        // After a refusal the new password box still holds what was typed.
        EXPECT_EQ(w->control<ui::TextBox>(QStringLiteral("Text3"))->text(), c.boxes[3]);
    }
    // No refusal adds or removes an operator, and the logged-in operator stays system.
    EXPECT_EQ(count(QStringLiteral("select count(*) from sys_user")), 2);
    EXPECT_EQ(Mymode::OperatorName, QStringLiteral("system"));
}

TEST_F(PasswordChange, StoresTheTrimmedNewPasswordAndTakesANullOneAsEmpty)
{
    // Trimming makes " bob " find bob, " old " match 'old', and "  new " match "new" in the second
    // box, so "new" is stored; the window stays open afterwards.
    ui::Form* w = change({QStringLiteral(" bob "), QStringLiteral(" old "), QString(), QStringLiteral("  new "),
                          QStringLiteral("new")});
    expectOnly(kChanged, ui::Icon::None, QString());
    EXPECT_EQ(passwordOf(QStringLiteral("bob")), QStringLiteral("new"));
    EXPECT_EQ(owned(QStringLiteral("bob")), one);
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("changePwd")), w);

    messages.clear();
    // With a NULL password, "anything" is refused and the NULL is left as it was.
    exec(QStringLiteral("update sys_user set user_pwd=NULL where user_name='bob'"));
    change({QStringLiteral("bob"), QStringLiteral("anything"), QString(), QString(), QString()});
    expectOnly(QStringLiteral("旧密码输入不正确，更改失败！"), ui::Icon::None, QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from sys_user where user_name='bob' and user_pwd is null")), 1);

    // Both new boxes empty: the empty password.
    messages.clear();
    // Two spaces trim to empty, which matches the NULL password; the empty new boxes then store ''
    // rather than NULL.
    change({QStringLiteral("bob"), QStringLiteral("  "), QString(), QString(), QString()});
    expectOnly(kChanged, ui::Icon::None, QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from sys_user where user_name='bob' and user_pwd=''")), 1);
}

TEST_F(PasswordChange, RenamesTheAccountAndTheOwnerOfItsRecordsOnly)
{
    // system's old password is empty, so an empty box passes; " Xu " is stored trimmed as Xu.
    change({QStringLiteral("system"), QString(), QStringLiteral(" Xu "), QStringLiteral("pw"), QStringLiteral("pw")});
    expectOnly(kChanged, ui::Icon::None, QString());
    EXPECT_EQ(passwordOf(QStringLiteral("Xu")), QStringLiteral("pw"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from sys_user where user_name='system'")), 0);
    EXPECT_EQ(owned(QStringLiteral("Xu")), one);
    EXPECT_EQ(owned(QStringLiteral("system")), none);
    EXPECT_EQ(owned(QStringLiteral("bob")), one);
    EXPECT_EQ(owned(QStringLiteral("other")), one);
    // Renaming the logged-in operator also renames it in Mymode::OperatorName.
    EXPECT_EQ(Mymode::OperatorName, QStringLiteral("Xu"));
    // The call log and the SMS outbox keep the name the operator had.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Hv_Cidlist where CidName='system'")), 1);
    db::Recordset outbox;
    outbox.open(QStringLiteral("select SMSCZZ from sms"), sms(), db::CursorType::Keyset);
    ASSERT_FALSE(outbox.eof());
    EXPECT_EQ(outbox.field(0).toText(), QStringLiteral("bob"));
}

TEST_F(PasswordChange, RenamingAnotherAccountLeavesTheLoggedInOperator)
{
    // Moves bob's account and only his company row to O'Brien; the doubled quote is SQL for one
    // quote.
    exec(QStringLiteral("update sys_user set user_name='O''Brien' where user_name='bob'"));
    exec(QStringLiteral("update company set KH_CZZ='O''Brien' where KH_CZZ='bob'"));
    change({QStringLiteral("O'Brien"), QStringLiteral("old"), QStringLiteral("O'Neil"), QString(), QString()});
    expectOnly(kChanged, ui::Icon::None, QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from company where KH_CZZ='O''Neil'")), 1);
    EXPECT_EQ(Mymode::OperatorName, QStringLiteral("system"));

    // A change of letter case renames; the same name again renames nothing.
    messages.clear();
    // The first call only changes letter case and still renames; the second keeps the name and
    // changes only the password, and each shows one message.
    change({QStringLiteral("O'Neil"), QString(), QStringLiteral("o'neil"), QString(), QString()});
    change({QStringLiteral("o'neil"), QString(), QStringLiteral("o'neil"), QStringLiteral("b"), QStringLiteral("b")});
    EXPECT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(owned(QStringLiteral("o'neil")), (QList<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(passwordOf(QStringLiteral("o'neil")), QStringLiteral("b"));
}

TEST_F(PasswordChange, AFailedRenameChangesNeitherPasswordNorNames)
{
    // With service, the last owner table, gone, the rename fails partway; the checks below expect
    // nothing committed: no password, no account and none of the first five owner columns changed.
    exec(QStringLiteral("drop table service"));
    ui::Form* w = change({QStringLiteral("system"), QString(), QStringLiteral("Xu"), QStringLiteral("pw"),
                          QStringLiteral("pw")});
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.lastText().startsWith(kNothingChanged + QStringLiteral("："))) << "with the reason";
    EXPECT_EQ(messages.shown()[0].title, kTitle);
    messages.clear();
    EXPECT_EQ(passwordOf(QStringLiteral("system")), QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from sys_user where user_name='Xu'")), 0);
    EXPECT_EQ(owned(QStringLiteral("system"), 5), one.mid(0, 5));
    EXPECT_EQ(Mymode::OperatorName, QStringLiteral("system"));
    // The new name stays in its box for another try.
    EXPECT_EQ(w->control<ui::TextBox>(QStringLiteral("Text5"))->text(), QStringLiteral("Xu"));
}

TEST_F(PasswordChange, NameLongerThanTheColumnsIsRefusedAndNothingChanges)
{
    // 51 copies of one character, one over the 50 the refusal names; 50 copies are accepted below.
    const QString tooLong(51, QChar(0x738B));
    change({"bob", "old", tooLong, "new", "new"});
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("新用户名太长，最多50个字"));
    EXPECT_EQ(passwordOf("bob"), "old");
    EXPECT_EQ(owned("bob"), QList<int>({1, 1, 1, 1, 1, 1}));

    messages.clear();
    const QString fits(50, QChar(0x738B));
    change({"bob", "old", fits, "new", "new"});
    EXPECT_EQ(messages.lastText(), kChanged);
    EXPECT_EQ(passwordOf(fits), "new");
    EXPECT_EQ(owned(fits), QList<int>({1, 1, 1, 1, 1, 1}));
}

} // namespace
