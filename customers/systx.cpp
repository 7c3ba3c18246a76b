#include "customers/systx.h"

#include "common/database.h"
#include "common/keptsave.h"
#include "common/readfailure.h"
#include "common/savepath.h"
#include "common/skin.h"
#include "customers/customerrecord.h"
#include "customers/remindertimer.h"
#include "platform/db/numbertext.h"
#include "platform/ui/desktop.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/windows.h"

#include <limits>

namespace customers {

namespace {

const char* const kNoNumberText = "提醒时间间隔不是一个数值";
const char* const kTooShortText = "提醒时间间隔必须大于0，且不能短于1秒（0.0167分钟）";
const char* const kSavedText = "设置已生效";
const char* const kNotSavedText = "设置保存失败，提醒设置没有改变";
const char* const kNoRowText = "数据文件中没有提醒设置";
const char* const kReadNowText = "打开时没能读出提醒设置，现在已读出并显示，这次没有保存，请核对后再修改";
const char* const kChangedText = "设置未能保存：提醒设置已在别处被修改，请关闭后重新打开再修改";

} // namespace

SysTx::SysTx() : ui::Form(QStringLiteral("systx"))
{
    setCaption(QStringLiteral("系统提醒设置"));
    setSizeTwips(3750, 2640);

    addCheckBox(QStringLiteral("Sys_alert"), QStringLiteral("系统提醒"), 480, 840, 1335, 285);
    addTextBox(QStringLiteral("alertpl"), 480, 1260, 735, 285);
    addLabel(QStringLiteral("Label1"), QStringLiteral("分钟提醒一次"), 1320, 1290, 1335, 255);

    auto button = [this](const char* name, const char* picture, const char* caption, double left) {
        ui::PictureButton* b = addPictureButton(QString::fromLatin1(name), ui::programPath(QString::fromLatin1(picture)),
                                                left, 1740, 735, 330);
        b->setToolTip(QString::fromUtf8(caption));
        return b;
    };
    button("command1", "bmp/save.bmp", "保存", 1200)->onClick = [this] { command1_Click(); };
    button("command2", "bmp/close.bmp", "关闭", 2160)->onClick = [this] { command2_Click(); };
    savepath::declare(this, QStringLiteral("command1"), QStringLiteral("DriveInfo"), {{"alertpl", "提醒时间间隔", "alertpl"}});
}

// Settings that cannot be read are said so (a box): the two boxes then stay
// disabled and empty, not passing for stored settings, and the next save
// reads them again instead of writing over the stored settings.
void SysTx::Form_Load()
{
    if (readSettings()) return;
    ui::msgBox(readfailure::text(*readFailure_));
    control<ui::CheckBox>(QStringLiteral("Sys_alert"))->setEnabled(false);
    control<ui::TextBox>(QStringLiteral("alertpl"))->setEnabled(false);
}

// Reads the stored settings into the boxes and keeps them as shown; false,
// with the reason kept in readFailure_, when they cannot be read now.
bool SysTx::readSettings()
{
    const bool read = settings_.load(QStringLiteral("select * from DriveInfo"), database::openMain, &readFailure_);
    if (settings_.holds()) {
        control<ui::CheckBox>(QStringLiteral("Sys_alert"))
            ->setValue(customerrecord::flagSet(settings_.field(QStringLiteral("Sys_alert"))));
        control<ui::TextBox>(QStringLiteral("alertpl"))->setText(settings_.field(QStringLiteral("alertpl")).toText());
    }
    settings_.shows([this](db::Recordset& settings) { writeSettings(settings); });
    return read;
}

// The switch as "1" or "0", the interval as typed.
void SysTx::writeSettings(db::Recordset& settings) const
{
    settings.setField(QStringLiteral("Sys_alert"),
                      customerrecord::flagText(control<ui::CheckBox>(QStringLiteral("Sys_alert"))->value() == 1));
    settings.setField(QStringLiteral("alertpl"), control<ui::TextBox>(QStringLiteral("alertpl"))->text());
}

// A save in a window that could not read the settings writes nothing: they
// are read now and shown, for the operator to change and save; while they
// still cannot be read the save says why.
void SysTx::showSettingsReadAgain()
{
    if (!readSettings()) {
        ui::msgBox(savepath::failureText(QString::fromUtf8(kNotSavedText), *readFailure_));
        return;
    }
    control<ui::CheckBox>(QStringLiteral("Sys_alert"))->setEnabled(true);
    control<ui::TextBox>(QStringLiteral("alertpl"))->setEnabled(true);
    ui::msgBox(QString::fromUtf8(kReadNowText));
}

// Stores what the clerk changed, against what the window showed: a setting
// changed elsewhere meanwhile in the same box refuses the save, one changed
// in the other box is kept. The settings row is written first: the timer
// changes only when the row was stored.
void SysTx::command1_Click()
{
    if (readFailure_) {
        showSettingsReadAgain();
        return;
    }
    if (!savepath::check(this)) return;
    const QString interval = control<ui::TextBox>(QStringLiteral("alertpl"))->text();
    const std::optional<double> minutes = db::numbertext::parse(interval);
    if (!minutes) {
        ui::msgBox(QString::fromUtf8(kNoNumberText));
        return;
    }
    // Zero or less would stop the reminders, and a few milliseconds would
    // show the reminder window without a pause.
    if (!(*minutes * 60000 >= 1000)) {
        ui::msgBox(QString::fromUtf8(kTooShortText));
        return;
    }
    const bool on = control<ui::CheckBox>(QStringLiteral("Sys_alert"))->value() == 1;
    const QString notSaved = QString::fromUtf8(kNotSavedText);
    if (!keptsave::stored(settings_, {notSaved, QString::fromUtf8(kChangedText),
                                      savepath::failureText(notSaved, db::Error(QString::fromUtf8(kNoRowText))), {}}))
        return;

    if (ui::Timer* timer = reminderTimer()) {
        if (on) {
            timer->setEnabled(true);
            // An interval the timer's signed 32-bit count cannot hold keeps the previous one.
            const double milliseconds = db::numbertext::roundTiesEven(*minutes * 60000);
            if (milliseconds >= std::numeric_limits<std::int32_t>::min()
                && milliseconds <= std::numeric_limits<std::int32_t>::max())
                timer->setInterval(static_cast<int>(milliseconds));
        } else {
            timer->setEnabled(false);
        }
    }
    ui::msgBox(QString::fromUtf8(kSavedText));
    ui::Windows::unload(this);
}

void SysTx::command2_Click()
{
    ui::Windows::unload(this);
}

void SysTx::Form_Paint()
{
    skin::paint(this);
}

} // namespace customers
