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

#include <functional>

namespace {

class ChangedBoxes : public ScratchProgram {
protected:
    void SetUp() override
    {
        ScratchProgram::SetUp();
        exec(QStringLiteral("create table DriveInfoAsMade as select * from DriveInfo"));
        gateway = std::make_shared<smsgateway::SimulatedGateway>();
        gateway->addAccount(QStringLiteral("acct"), QStringLiteral("Secret"), 57);
        smsgateway::install(gateway);
    }
    void TearDown() override
    {
        smsgateway::install(nullptr);
        ScratchProgram::TearDown();
    }

    // The settings row as the database came, then `columns` set in it.
    void settings(const QString& columns)
    {
        exec(QStringLiteral("delete from DriveInfo"));
        exec(QStringLiteral("insert into DriveInfo select * from DriveInfoAsMade"));
        exec(QStringLiteral("update DriveInfo set ") + columns);
    }
    static void execSms(const QString& sql) { database::openLocalSms()->execute(sql); }
    static QString smsScalar(const QString& sql)
    {
        auto connection = database::openLocalSms();
        db::Recordset row;
        row.open(sql, *connection, db::CursorType::Keyset);
        return row.eof() ? QString() : row.field(0).toText();
    }
    static void type(ui::Form* form, const char* box, const char* text)
    {
        form->control<ui::TextBox>(QString::fromLatin1(box))->setText(QString::fromUtf8(text));
    }
    static QString typed(ui::Form* form, const char* box)
    {
        return form->control<ui::TextBox>(QString::fromLatin1(box))->text();
    }
    static void tick(ui::Form* form, const char* box)
    {
        form->control<ui::CheckBox>(QString::fromLatin1(box))->setValue(1);
    }
    static QString ticked(ui::Form* form, const char* box)
    {
        return QString::number(form->control<ui::CheckBox>(QString::fromLatin1(box))->value());
    }
    // Picks the operator in the list, as a click on his row does.
    static void pick(ui::Form* form, const QString& name)
    {
        auto* grid = form->control<ui::DataGrid>(QStringLiteral("DataGrid1"));
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->cellText(row, 1) == name) grid->clickRow(row);
    }

    std::shared_ptr<smsgateway::SimulatedGateway> gateway;
    media::SimulatedPlayers players;
};

// One window: the row desk A opens it on, desk A's change of one box, what
// the colleague changes meanwhile, and the columns read back as "a|b|c".
struct Window {
    const char* name;
    std::function<void()> prepare;
    std::function<void(ui::Form*)> change;
    std::function<QString(ui::Form*)> typing;   // what desk A's box holds
    const char* save;
    const char* saved;       // the window's success message
    const char* refused;     // the same box changed elsewhere
    const char* gone;        // the row deleted elsewhere
    std::function<void(const QString&)> elsewhere;
    const char* otherBox;    // a colleague's change of another box
    const char* sameBox;     // a colleague's change of the same box
    const char* deleteRow;
    std::function<QString()> stored;
    // Afterwards: desk A's change alone (a box shown otherwise than stored
    // left as stored), with the colleague's other box, with only the
    // colleague's change of the same box.
    const char* afterSave;
    const char* afterOther;
    const char* afterSame;
};

} // namespace

TEST_F(ChangedBoxes, EachWindowWritesWhatTheClerkChangedAgainstWhatItShowed)
{
    const auto onMain = [this](const QString& sql) { exec(sql); };
    const auto column = [this](const char* sql) { return [this, sql] { return scalar(QString::fromUtf8(sql)); }; };
    const Window windows[] = {
        {"CompanySet", [this] { settings(QStringLiteral("KH_name='  卖方  ', KH_add='甲地', KH_tel='1'")); },
         [](ui::Form* w) { type(w, "KH_add", "乙地"); }, [](ui::Form* w) { return typed(w, "KH_add"); }, "command2",
         "设置已生效", "设置未能保存：单据信息已在别处被修改，请关闭后重新打开再修改", "设置保存失败，单据信息没有改变",
         onMain, "update DriveInfo set KH_tel='2'", "update DriveInfo set KH_add='丙地'", "delete from DriveInfo",
         column("select KH_name || '|' || KH_add || '|' || KH_tel from DriveInfo"),
         "  卖方  |乙地|1", "  卖方  |乙地|2", "  卖方  |丙地|1"},
        {"sysOther",
         [this] { settings(QStringLiteral("OutLine='9', FlterChar='#', RecordFlag='1', isPop='x'")); },
         [](ui::Form* w) { type(w, "text2", "*"); }, [](ui::Form* w) { return typed(w, "text2"); }, "command1",
         "设置已生效", "设置未能保存：其它设置已在别处被修改，请关闭后重新打开再修改",
         "设置保存失败：数据文件中没有设置记录", onMain, "update DriveInfo set OutLine='8'",
         "update DriveInfo set FlterChar='%'", "delete from DriveInfo",
         column("select OutLine || '|' || FlterChar || '|' || isPop from DriveInfo"), "9|*|x", "8|*|x", "9|%|x"},
        {"systx", [this] { settings(QStringLiteral("Sys_alert='x', alertpl='5'")); },
         [](ui::Form* w) { type(w, "alertpl", "10"); }, [](ui::Form* w) { return typed(w, "alertpl"); }, "command1",
         "设置已生效", "设置未能保存：提醒设置已在别处被修改，请关闭后重新打开再修改",
         "设置保存失败，提醒设置没有改变：数据文件中没有提醒设置", onMain, "update DriveInfo set Sys_alert='1'",
         "update DriveInfo set alertpl='7'", "delete from DriveInfo",
         column("select Sys_alert || '|' || alertpl from DriveInfo"), "x|10", "1|10", "x|7"},
        {"frmNetSet", [this] { settings(QStringLiteral("WorkModel='1', WorkPath='/srv/a', StarSMS='x'")); },
         [](ui::Form* w) { type(w, "text1", "/srv/b"); }, [](ui::Form* w) { return typed(w, "text1"); }, "command2",
         "设置成功,重新启动程序后生效！", "设置未能保存：工作模式已在别处被修改，请关闭后重新打开再修改",
         "设置保存失败，工作模式没有改变", onMain, "update DriveInfo set WorkModel='3'",
         "update DriveInfo set WorkPath='/srv/c'", "delete from DriveInfo",
         column("select WorkModel || '|' || WorkPath || '|' || StarSMS from DriveInfo"), "1|/srv/b|x", "3|/srv/b|x",
         "1|/srv/c|x"},
        {"SMSSet",
         [this] {
             settings(QStringLiteral("StarSMS='0'"));
             execSms(QStringLiteral("delete from SMSSET"));
             execSms(QStringLiteral("insert into SMSSET (RegNO, RegPass) values (' acct ', 'Secret')"));
         },
         [](ui::Form* w) { tick(w, "StarSMS"); }, [](ui::Form* w) { return ticked(w, "StarSMS"); }, "command1",
         "网关设置成功", "网关设置未能保存：网关设置已在别处被修改，请关闭后重新打开再修改", "网关设置保存失败！",
         [](const QString& sql) {
             if (sql.contains(QLatin1String("SMSSET"))) execSms(sql);
             else database::openLocal()->execute(sql);
         },
         "update SMSSET set RegPass='New'", "update DriveInfo set StarSMS='2'", "delete from DriveInfo",
         [this] {
             return smsScalar(QStringLiteral("select RegNO || '|' || RegPass from SMSSET")) + QLatin1Char('|')
                 + scalar(QStringLiteral("select StarSMS from DriveInfo"));
         },
         " acct |Secret|1", " acct |New|1", " acct |Secret|2"},
        {"frmComeing",
         [this] {
             exec(QStringLiteral("delete from Hv_Cidlist"));
             exec(QStringLiteral("insert into Hv_Cidlist (DateTime, CallerID, CidName) values ('2026-03-10 09:00:00', '81234567', '李')"));
             Mymode::CurrentRecordId = count(QStringLiteral("select max(id) from Hv_Cidlist"));
         },
         [](ui::Form* w) { w->control<ui::TextArea>(QStringLiteral("text1"))->setText(QStringLiteral("要报价")); },
         [](ui::Form* w) { return w->control<ui::TextArea>(QStringLiteral("text1"))->text(); }, "Image1",
         "来电内容已加入", "来电内容未能保存：该来电的内容已在别处被修改，请关闭后重新打开再修改",
         "找不到记录，可能已经被删除", onMain, "update Hv_Cidlist set CidName='王'",
         "update Hv_Cidlist set Contant='已回电'", "delete from Hv_Cidlist",
         column("select ifnull(Contant, '-') || '|' || CidName from Hv_Cidlist"), "要报价|李", "要报价|王", "已回电|李"},
        {"frmUserManage",
         [this] {
             exec(QStringLiteral("delete from sys_user where user_name='小李'"));
             exec(QStringLiteral("insert into sys_user (user_name, user_pwd, Uright, e_cust, e_serv, d_sals) "
                                   "values ('小李', '', '2', null, '0', '0')"));
         },
         [](ui::Form* w) {
             pick(w, QStringLiteral("小李"));
             tick(w, "e_serv");
         },
         [](ui::Form* w) { return ticked(w, "e_serv"); }, "command3", "用户权限已成功修改",
         "用户权限未能修改：该用户已在别处被修改，请重新选定后再修改", "用户不存在，权限未修改", onMain,
         "update sys_user set d_sals='1' where user_name='小李'", "update sys_user set e_serv='2' where user_name='小李'",
         "delete from sys_user where user_name='小李'",
         column("select ifnull(e_cust, '-') || '|' || e_serv || '|' || d_sals || '|' || Uright from sys_user "
                "where user_name='小李'"),
         "-|1|0|2", "-|1|1|2", "-|2|0|2"},
    };
    enum class Elsewhere { Nothing, OtherBox, SameBox, Deleted };
    for (const Window& w : windows) {
        for (const Elsewhere elsewhere : {Elsewhere::Nothing, Elsewhere::OtherBox, Elsewhere::SameBox, Elsewhere::Deleted}) {
            const std::string what = std::string(w.name) + " #" + std::to_string(int(elsewhere));
            ui::Windows::unloadAll();
            messages.clear();
            w.prepare();
            ui::Form* form = ui::Windows::open(QString::fromLatin1(w.name));
            w.change(form);
            const QString typing = w.typing(form);
            if (elsewhere == Elsewhere::OtherBox) w.elsewhere(QString::fromUtf8(w.otherBox));
            if (elsewhere == Elsewhere::SameBox) w.elsewhere(QString::fromUtf8(w.sameBox));
            if (elsewhere == Elsewhere::Deleted) w.elsewhere(QString::fromUtf8(w.deleteRow));
            form->control<ui::PictureButton>(QString::fromLatin1(w.save))->click();

            ASSERT_EQ(messages.shown().size(), 1u) << what;
            switch (elsewhere) {
            case Elsewhere::Nothing:
            case Elsewhere::OtherBox:
                EXPECT_EQ(messages.lastText(), QString::fromUtf8(w.saved)) << what;
                EXPECT_EQ(w.stored(), QString::fromUtf8(elsewhere == Elsewhere::Nothing ? w.afterSave : w.afterOther)) << what;
                break;
            case Elsewhere::SameBox:
                EXPECT_EQ(messages.lastText(), QString::fromUtf8(w.refused)) << what;
                EXPECT_EQ(w.stored(), QString::fromUtf8(w.afterSame)) << what;
                ASSERT_EQ(ui::Windows::loaded(QString::fromLatin1(w.name)), form) << what;
                EXPECT_EQ(w.typing(form), typing) << what;
                break;
            case Elsewhere::Deleted: EXPECT_EQ(messages.lastText(), QString::fromUtf8(w.gone)) << what; break;
            }
        }
    }
}
