// The repair of the run's data file, until it is done: the upgrade the login
// could not do (another workstation held the file then), and the number
// indexes written from the rows a short step at a time, so that no other
// workstation waits long for the file. Between two steps the desk goes on
// working; the status strip and the busy cursor say the indexes are being
// written afresh meanwhile. Once it is done, the number indexes are looked at
// every few seconds: rows written since by any workstation or tool, or an
// index found damaged, set the repair going again. The few rows colleagues
// write take one step; the long queue of a bulk write (an import, another
// tool) is written step after step, as an index written afresh is.
#include "mainwin/frmmain.h"

#include "common/fileupgrade.h"
#include "common/mymode.h"
#include "mainwin/maker.h"
#include "platform/db/busywait.h"
#include "platform/ui/waitcursor.h"

namespace mainwin {
namespace {

// A file that could not be changed is tried again this often, each time
// waiting at most the brief wait for another workstation's hold.
constexpr int kRetryMs = 3000;
constexpr int kRetryWaitMs = 200;
// The pause between two steps of writing an index: other workstations' saves
// and this desk's own work go on in it.
constexpr int kStepPauseMs = 30;
// How often the number indexes are looked at once the repair is done; a file
// held elsewhere at that moment is looked at the next time, without waiting.
constexpr int kIndexLookMs = 3000;

const char* const kRefillingText = "正在整理来电号码索引……";

} // namespace

void FrmMain::RepairTimer_Timer()
{
    const db::busywait::Limit brief(kRetryWaitMs);
    if (!fileUpToDate_) fileUpToDate_ = fileupgrade::upgrade(Mymode::ConnectString);
    const fileupgrade::Refill left =
        fileUpToDate_ ? fileupgrade::refillStep(Mymode::ConnectString) : fileupgrade::Refill::Held;
    RepairTimer->setInterval(left == fileupgrade::Refill::Going ? kStepPauseMs : kRetryMs);
    RepairTimer->setEnabled(left != fileupgrade::Refill::Done);
    IndexTimer->setInterval(kIndexLookMs);
    IndexTimer->setEnabled(left == fileupgrade::Refill::Done);
    ui::showWorkingInSteps(left == fileupgrade::Refill::Going);
    // A step the file refused leaves the line as it was.
    auto* line = control<ui::Label>(QStringLiteral("Label5"));
    if (left == fileupgrade::Refill::Going) line->setCaption(QString::fromUtf8(kRefillingText));
    if (left == fileupgrade::Refill::Done) line->setCaption(kSupportText);
}

void FrmMain::IndexTimer_Timer()
{
    const db::busywait::Limit noWait(0);
    if (fileupgrade::indexBehind(Mymode::ConnectString)) RepairTimer_Timer();
}

} // namespace mainwin
