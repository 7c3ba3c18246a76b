// The settings windows, the call record and the operators window save what
// the clerk changed, checked against what they showed: desk A opens the
// window, a colleague's desk (plain SQL) changes the row meanwhile, desk A
// saves. Another box changed elsewhere is kept, the same box changed
// elsewhere refuses the save with the window's words (nothing stored, the
// typing kept), a box shown otherwise than stored stays as stored, and a row
// deleted elsewhere is told.
#include "tests/support/scratch.h"

#include "common/database.h"
#include "common/mymode.h"
#include "platform/media/player.h"
#include "platform/smsgateway/simulated.h"
#include "platform/ui/windows.h"

namespace {

class ChangedBoxes : public ScratchProgram {
protected:
    void SetUp() override
    {
        ScratchProgram::SetUp();
        exec(QStringLiteral("create table DriveInfoAsMade as select * from DriveInfo"));
        gateway->addAccount(QStringLiteral("acct"), QStringLiteral("Secret"), 57);
        smsgateway::install(gateway);
    }
    void TearDown() override
    {
        smsgateway::install(nullptr);
        ScratchProgram::TearDown();
    }

    // The file a statement's table is in: SMSSET in the SMS file, the rest in the main one.
    static std::unique_ptr<db::Connection> fileOf(const QString& sql)
    {
        return sql.contains(QLatin1String("SMSSET")) ? database::openLocalSms() : database::openMain();
    }
    // Statements separated by ";": the rows a window opens on, or a colleague's desk.
    static void run(const char* statements)
    {
        for (const QString& sql : QString::fromUtf8(statements).split(u';')) fileOf(sql)->execute(sql);
    }
    // The answers of queries separated by ";", joined as "a|b".
    static QString stored(const char* queries)
    {
        QStringList answers;
        for (const QString& sql : QString::fromUtf8(queries).split(u';')) {
            auto connection = fileOf(sql);
            db::Recordset row;
            row.open(sql, *connection, db::CursorType::Keyset);
            answers << (row.eof() ? QString() : row.field(0).toText());
        }
        return answers.join(u'|');
    }
    // What a box shows ("1"/"0" for a check box), once set to `value` when one is given.
    static QString box(ui::Form* form, const char* name, const char* value = nullptr)
    {
        const QString id = QString::fromLatin1(name), text = QString::fromUtf8(value);
        if (auto* check = form->findChild<ui::CheckBox*>(id)) {
            if (value) check->setValue(text.toInt());
            return QString::number(check->value());
        }
        const auto typed = [&](auto* box) {
            if (value) box->setText(text);
            return box->text();
        };
        auto* area = form->findChild<ui::TextArea*>(id);
        return area ? typed(area) : typed(form->control<ui::TextBox>(id));
    }
    // Picks the operator in the list, as a click on his row does.
    static void pick(ui::Form* form, const QString& name)
    {
        auto* grid = form->control<ui::DataGrid>(QStringLiteral("DataGrid1"));
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->cellText(row, 1) == name) grid->clickRow(row);
    }

    std::shared_ptr<smsgateway::SimulatedGateway> gateway = std::make_shared<smsgateway::SimulatedGateway>();
    media::SimulatedPlayers players;
};

// One window: the statements run on the settings row as the file came before
// it opens, the operator picked in it, desk A's change of one box and the save
// button; the window's words on success, on the same box changed elsewhere and
// on the row gone; the colleague's change of another box, of the same box, his
// deletion; the columns read back after desk A alone (a box shown otherwise
// than stored left as stored), with the other box, with the same box.
struct Window {
    const char *name, *prepare, *pick, *box, *value, *save;
    const char *saved, *refused, *gone;
    const char *otherBox, *sameBox, *deleteRow;
    const char *stored, *afterSave, *afterOther, *afterSame;
};

} // namespace

TEST_F(ChangedBoxes, EachWindowWritesWhatTheClerkChangedAgainstWhatItShowed)
{
    const Window windows[] = {
        {"CompanySet", "update DriveInfo set KH_name='  卖方  ', KH_add='甲地', KH_tel='1'", nullptr, "KH_add", "乙地", "command2",
         "设置已生效", "设置未能保存：单据信息已在别处被修改，请关闭后重新打开再修改", "设置保存失败，单据信息没有改变",
         "update DriveInfo set KH_tel='2'", "update DriveInfo set KH_add='丙地'", "delete from DriveInfo",
         "select KH_name || '|' || KH_add || '|' || KH_tel from DriveInfo", "  卖方  |乙地|1", "  卖方  |乙地|2", "  卖方  |丙地|1"},
        {"sysOther", "update DriveInfo set OutLine='9', FlterChar='#', RecordFlag='1', isPop='x'", nullptr, "text2", "*", "command1",
         "设置已生效", "设置未能保存：其它设置已在别处被修改，请关闭后重新打开再修改", "设置保存失败：数据文件中没有设置记录",
         "update DriveInfo set OutLine='8'", "update DriveInfo set FlterChar='%'", "delete from DriveInfo",
         "select OutLine || '|' || FlterChar || '|' || isPop from DriveInfo", "9|*|x", "8|*|x", "9|%|x"},
        {"systx", "update DriveInfo set Sys_alert='x', alertpl='5'", nullptr, "alertpl", "10", "command1",
         "设置已生效", "设置未能保存：提醒设置已在别处被修改，请关闭后重新打开再修改", "设置保存失败，提醒设置没有改变：数据文件中没有提醒设置",
         "update DriveInfo set Sys_alert='1'", "update DriveInfo set alertpl='7'", "delete from DriveInfo",
         "select Sys_alert || '|' || alertpl from DriveInfo", "x|10", "1|10", "x|7"},
        {"frmNetSet", "update DriveInfo set WorkModel='1', WorkPath='/srv/a', StarSMS='x'", nullptr, "text1", "/srv/b", "command2",
         "设置成功,重新启动程序后生效！", "设置未能保存：工作模式已在别处被修改，请关闭后重新打开再修改", "设置保存失败，工作模式没有改变",
         "update DriveInfo set WorkModel='3'", "update DriveInfo set WorkPath='/srv/c'", "delete from DriveInfo",
         "select WorkModel || '|' || WorkPath || '|' || StarSMS from DriveInfo", "1|/srv/b|x", "3|/srv/b|x", "1|/srv/c|x"},
        {"SMSSet", "update DriveInfo set StarSMS='0'; delete from SMSSET; insert into SMSSET (RegNO, RegPass) values (' acct ', 'Secret')",
         nullptr, "StarSMS", "1", "command1",
         "网关设置成功", "网关设置未能保存：网关设置已在别处被修改，请关闭后重新打开再修改", "网关设置保存失败！",
         "update SMSSET set RegPass='New'", "update DriveInfo set StarSMS='2'", "delete from DriveInfo",
         "select RegNO || '|' || RegPass from SMSSET; select StarSMS from DriveInfo", " acct |Secret|1", " acct |New|1", " acct |Secret|2"},
        {"frmComeing", "delete from Hv_Cidlist; insert into Hv_Cidlist (DateTime, CallerID, CidName) values ('2026-03-10 09:00:00', '81234567', '李')",
         nullptr, "text1", "要报价", "Image1",
         "来电内容已加入", "来电内容未能保存：该来电的内容已在别处被修改，请关闭后重新打开再修改", "找不到记录，可能已经被删除",
         "update Hv_Cidlist set CidName='王'", "update Hv_Cidlist set Contant='已回电'", "delete from Hv_Cidlist",
         "select ifnull(Contant, '-') || '|' || CidName from Hv_Cidlist", "要报价|李", "要报价|王", "已回电|李"},
        {"frmUserManage", "delete from sys_user where user_name='小李'; insert into sys_user (user_name, user_pwd, Uright, e_cust, e_serv, "
         "d_sals) values ('小李', '', '2', null, '0', '0')", "小李", "e_serv", "1", "command3",
         "用户权限已成功修改", "用户权限未能修改：该用户已在别处被修改，请重新选定后再修改", "用户不存在，权限未修改",
         "update sys_user set d_sals='1' where user_name='小李'", "update sys_user set e_serv='2' where user_name='小李'",
         "delete from sys_user where user_name='小李'",
         "select ifnull(e_cust, '-') || '|' || e_serv || '|' || d_sals || '|' || Uright from sys_user where user_name='小李'",
         "-|1|0|2", "-|1|1|2", "-|2|0|2"},
    };
    for (const Window& w : windows) {
        // Desk A alone, then with a colleague's change of another box, of the same box, the row deleted.
        const char* colleague[] = {nullptr, w.otherBox, w.sameBox, w.deleteRow};
        const char* said[] = {w.saved, w.saved, w.refused, w.gone};
        const char* after[] = {w.afterSave, w.afterOther, w.afterSame, nullptr};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(w.name) + " #" + std::to_string(i));
            ui::Windows::unloadAll();
            messages.clear();
            exec(QStringLiteral("delete from DriveInfo"));
            exec(QStringLiteral("insert into DriveInfo select * from DriveInfoAsMade"));
            run(w.prepare);
            Mymode::CurrentRecordId = count(QStringLiteral("select max(id) from Hv_Cidlist"));   // the call the record shows
            ui::Form* form = ui::Windows::open(QString::fromLatin1(w.name));
            if (w.pick) pick(form, QString::fromUtf8(w.pick));
            box(form, w.box, w.value);
            if (colleague[i]) run(colleague[i]);
            form->control<ui::PictureButton>(QString::fromLatin1(w.save))->click();

            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.lastText(), QString::fromUtf8(said[i]));
            if (after[i]) EXPECT_EQ(stored(w.stored), QString::fromUtf8(after[i]));
            if (colleague[i] == w.sameBox) {
                ASSERT_EQ(ui::Windows::loaded(QString::fromLatin1(w.name)), form);
                EXPECT_EQ(box(form, w.box), QString::fromUtf8(w.value));
            }
        }
    }
}
