#include "sms/smsset.h"

#include "common/columnrules.h"
#include "common/database.h"
#include "common/savepath.h"
#include "platform/smsgateway/gateway.h"
#include "platform/ui/desktop.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/windows.h"

namespace sms {

namespace {

const char* const kTitle = "短讯网关设置";
const char* const kNoNameText = "注册名不能为空";
const char* const kNoPasswordText = "密码不能为空";
const char* const kRefusedText = "非法用户";
const char* const kSavedText = "网关设置成功";
const char* const kNotSavedText = "网关设置保存失败！";
const char* const kChangedText = "网关设置未能保存：网关设置已在别处被修改，请关闭后重新打开再修改";
const char* const kFailedText = "处理失败！";
const char* const kNoteText =
    "注：第一次使用时向我公司申请网关帐户，得到网关帐户后这些设置，设置成功后请不要变动。";

// The results of validateUser the window tells apart; a call that cannot be
// made counts as a failed check, never as a refusal.
constexpr int kRefused = 0;
constexpr int kValid = 1;
constexpr int kCheckFailed = -1;

} // namespace

SMSSet::SMSSet() : GatewayWindow(QStringLiteral("SMSSet"), QStringLiteral("短讯网关设置"))
{
    setSizeTwips(5400, 5100);
    auto* frame1 = addFrame(QStringLiteral("Frame1"), QStringLiteral("短讯网送参数设置"), 240, 960, 4800, 1860);
    addLabel(QStringLiteral("Label1"), QStringLiteral("注册号:"), 240, 420, 900, 255, frame1);
    text1 = addTextBox(QStringLiteral("text1"), 1200, 360, 3360, 315, frame1);
    addLabel(QStringLiteral("Label2"), QStringLiteral("密  码:"), 240, 900, 900, 255, frame1);
    text2 = addTextBox(QStringLiteral("text2"), 1200, 840, 3360, 315, frame1);
    text2->setPasswordChar(QLatin1Char('*'));
    StarSMS = addCheckBox(QStringLiteral("StarSMS"), QStringLiteral("启动主程序时自动启动短讯发送程序"),
                          240, 1380, 4320, 255, frame1);
    addLabel(QStringLiteral("Label3"), QString::fromUtf8(kNoteText), 240, 2940, 4800, 615);

    auto* command1 = addPictureButton(QStringLiteral("command1"), ui::programPath(QStringLiteral("bmp/save.bmp")),
                                      2520, 3660, 1125, 375);
    command1->onClick = [this] { command1_Click(); };
    addCloseButton(QStringLiteral("command3"), 3840, 3660);
    savepath::declare(this, QStringLiteral("command1"), QStringLiteral("SMSSET"),
                      {{"text1", "注册号", "RegNO"}, {"text2", "密码", "RegPass"}}, columnrules::File::LocalSms);
}

// Shows the stored account and switch, and keeps their rows as shown; a
// switch that cannot be read shows ticked. When either cannot be read, the
// window says why and cannot save: a save would store what it shows over what
// is stored.
void SMSSet::Form_Load()
{
    const bool read = account_.load(QStringLiteral("select * from SMSSET"), database::openLocalSms)
                      && switch_.load(QStringLiteral("select * from DriveInfo"), database::openLocal);
    if (account_.holds()) {
        text1->setText(account_.field(QStringLiteral("RegNO")).toText());
        text2->setText(account_.field(QStringLiteral("RegPass")).toText());
    }
    const bool start = !switch_.holds() || switch_.field(QStringLiteral("StarSMS")).toText() == QLatin1String("1");
    StarSMS->setValue(start ? 1 : 0);
    if (!read) control<ui::PictureButton>(QStringLiteral("command1"))->setEnabled(false);
    account_.shows([this](db::Recordset& account) { writeAccount(account); });
    switch_.shows([this](db::Recordset& settings) { writeSwitch(settings); });
}

// Stores the account and the switch only after the gateway accepted the
// account, each as far as the clerk changed it against what the window showed.
void SMSSet::command1_Click()
{
    const QString title = QString::fromUtf8(kTitle);
    const QString name = db::trimBlanks(text1->text());
    const QString password = db::trimBlanks(text2->text());
    if (name.isEmpty()) {
        ui::msgBox(QString::fromUtf8(kNoNameText), ui::Buttons::Ok, ui::Icon::Error, title);
        return;
    }
    if (password.isEmpty()) {
        ui::msgBox(QString::fromUtf8(kNoPasswordText), ui::Buttons::Ok, ui::Icon::Error, title);
        return;
    }
    // What the account's row cannot take is refused before the gateway is asked.
    if (!savepath::check(this, {}, title)) return;

    const int result = callGateway([&](smsgateway::Library& gateway) { return gateway.validateUser(name, password); })
                           .value_or(kCheckFailed);
    if (result == kRefused) {
        ui::msgBox(QString::fromUtf8(kRefusedText));
        return;
    }
    if (result != kValid) {
        ui::msgBox(QString::fromUtf8(kFailedText));
        return;
    }

    if (!stored(account_) || !stored(switch_)) return;
    ui::msgBox(QString::fromUtf8(kSavedText));
    ui::Windows::unload(this);
}

// The account trimmed, in the first SMSSET row of the local SMS.mdb.
void SMSSet::writeAccount(db::Recordset& account) const
{
    account.setField(QStringLiteral("RegNO"), db::trimBlanks(text1->text()));
    account.setField(QStringLiteral("RegPass"), db::trimBlanks(text2->text()));
}

// StarSMS of the local settings row, whatever the work mode.
void SMSSet::writeSwitch(db::Recordset& settings) const
{
    settings.setField(QStringLiteral("StarSMS"), StarSMS->value() == 1 ? QStringLiteral("1") : QStringLiteral("0"));
}

// Stores what the clerk changed of one row; otherwise says that nothing of it
// was stored, or that a box changed here was changed elsewhere meanwhile.
bool SMSSet::stored(keptrow::KeptRow& row)
{
    const keptrow::Outcome outcome = row.save({}, nullptr);
    if (outcome == keptrow::Outcome::Saved) return true;
    const bool changed = outcome == keptrow::Outcome::Stale;
    ui::msgBox(QString::fromUtf8(changed ? kChangedText : kNotSavedText), ui::Buttons::Ok, ui::Icon::Error,
               QString::fromUtf8(kTitle));
    return false;
}

} // namespace sms
