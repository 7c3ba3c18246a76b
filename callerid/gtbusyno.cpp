/*
 * Builds the always-on-top notice on CallerNotice, adding a read-only number box, a blue reason
 * label that starts with the look-up-under-way text, and a close button. Loading fills the number
 * from the GtMain monitor's last caller and Label3 with the current date and time; showReason
 * later swaps the label's text.
 */
#include "callerid/gtbusyno.h"

#include "common/callmonitor.h"
#include "common/skin.h"
#include "platform/db/locale.h"
#include "platform/ui/looks.h"
#include "platform/ui/windows.h"

namespace callerid {

namespace {

const char* const kFileHeld = "另一台电脑正在使用数据文件，暂时查不到这个号码的客户；数据文件空出后会自动再查，再显示客户资料";
const char* const kUnderWay = "正在查这个号码的客户，查到后会自动显示客户资料";

} // namespace

GtBusyNo::GtBusyNo() : CallerNotice(QStringLiteral("GtBusyNo"), 3000)
{
    control<ui::TextBox>(QStringLiteral("ldhm"))->setReadOnly(true);
    ui::setForeColor(addLabel(QStringLiteral("Label4"), QString::fromUtf8(kUnderWay), 960, 1380, 5895, 795), 0x0000FF);
    addPictureButton(QStringLiteral("Image3"), QStringLiteral("bmp/close.bmp"), 3150, 2340, 750, 285)->onClick =
        [this] { Image3_Click(); };
    // The holders of the skin's banners.
    addPictureButton(QStringLiteral("Image5"), QString(), 0, 0, 0, 0);
    addPictureButton(QStringLiteral("Image4"), QString(), 0, 2000, 0, 0);
}

void GtBusyNo::Form_Load()
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // With no GtMain window loaded, the number box stays empty.
    if (auto* monitor = ui::Windows::loaded<CallMonitor>(QStringLiteral("GtMain"))) showCaller(monitor->PhoneID());
    control<ui::Label>(QStringLiteral("Label3"))->setCaption(db::locale::generalDate(db::locale::now()));
}

void GtBusyNo::showCaller(const QString& phoneId)
{
    // Blanks are trimmed from the number before it is shown.
    control<ui::TextBox>(QStringLiteral("ldhm"))->setText(db::trimBlanks(phoneId));
}

void GtBusyNo::showReason(bool fileHeld)
{
    // Passing false puts back the text the constructor set.
    control<ui::Label>(QStringLiteral("Label4"))->setCaption(QString::fromUtf8(fileHeld ? kFileHeld : kUnderWay));
}

void GtBusyNo::Image3_Click()
{
    ui::Windows::unload(this);
}

void GtBusyNo::Form_Paint()
{
    skin::paint(this);
}

} // namespace callerid
