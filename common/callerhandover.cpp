#include "common/callerhandover.h"

#include "common/handover.h"
#include "platform/ui/boxtext.h"

namespace callerhandover {
namespace {

// The number a window's telephone box holds: the caller its record is for.
QString numberIn(const ui::Form& window)
{
    return ui::boxText(&window, QStringLiteral("tel")).trimmed();
}

// A caller handed to a window that takes callers.
class NamedCaller : public handover::Party {
public:
    explicit NamedCaller(const Caller& caller) : caller_(caller) {}

    void fillInto(ui::Form& window) const override
    {
        if (auto* taker = dynamic_cast<Taker*>(&window)) taker->takeCaller(caller_);
    }
    bool isHeldBy(const ui::Form& window) const override
    {
        return !dynamic_cast<const Taker*>(&window) || numberIn(window) == caller_.number.trimmed();
    }
    QString holderIn(const ui::Form& window) const override { return numberIn(window); }
    bool namesSomebody() const override { return true; }

private:
    Caller caller_;
};

} // namespace

bool open(const QString& kind, const Caller& caller)
{
    return handover::open(kind, NamedCaller(caller));
}

} // namespace callerhandover
