#include "common/handover.h"

#include "platform/ui/boxtext.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/windows.h"

namespace handover {
namespace {

const char* const kStillForText = "“%1”中有尚未保存的内容，仍是“%2”的记录：请先保存或关闭它，再为这位客户新建";
const char* const kNobodyYetText = "“%1”中有尚未保存的内容，还没有指定客户：请先保存或关闭它，再为这位客户新建";

// What a new-record window's boxes held when it was shown or last took its
// party here: what differs from it now the operator entered. Rides with its window.
class Taken : public QObject {
public:
    Taken(QObject* window, QStringList entered) : QObject(window), entered(std::move(entered)) {}
    QStringList entered;
};

Taken* takenOf(const ui::Form& window)
{
    for (QObject* child : window.children())
        if (auto* found = dynamic_cast<Taken*>(child)) return found;
    return nullptr;
}

// Whether the operator typed, picked or ticked anything in the window since
// it was shown or took its party here; a window shown by another road counts
// as holding input.
bool holdsInput(const ui::Form& window)
{
    const Taken* taken = takenOf(window);
    return !taken || taken->entered != ui::enteredTexts(&window);
}

void markTaken(ui::Form& window)
{
    delete takenOf(window);
    new Taken(&window, ui::enteredTexts(&window));
}

void sayStillFor(const ui::Form& window, const QString& holder)
{
    ui::msgBox(holder.isEmpty() ? QString::fromUtf8(kNobodyYetText).arg(window.caption())
                                : QString::fromUtf8(kStillForText).arg(window.caption(), holder));
}

} // namespace

bool open(const QString& kind, const Party& named)
{
    if (!ui::Windows::isDefined(kind)) return false;
    // A window loaded unseen shows nobody's record yet: it takes this one.
    const ui::Form* before = ui::Windows::loaded(kind);
    const bool wasShown = before && before->isVisible();
    ui::Form* window = ui::Windows::open(kind);
    if (!window) return false;
    if (!wasShown || !holdsInput(*window)) {
        named.fillInto(*window);
        markTaken(*window);
    } else if (named.namesSomebody() && !named.isHeldBy(*window)) {
        sayStillFor(*window, named.holderIn(*window).trimmed());
    }
    return named.isHeldBy(*window);
}

} // namespace handover
