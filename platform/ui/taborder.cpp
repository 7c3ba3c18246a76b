#include "platform/ui/taborder.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <algorithm>
#include <map>

namespace ui {

namespace {

const char* const kSequenceLead = "tabSequenceLead";
const char* const kSequenceIndex = "tabSequenceIndex";

// The parts of a compound control (a list's text box, a grid's cells) are
// reached through the control itself.
bool isCompound(const QWidget* control)
{
    return qobject_cast<const QComboBox*>(control) || qobject_cast<const QAbstractSpinBox*>(control) ||
           qobject_cast<const QAbstractScrollArea*>(control);
}

bool takesTab(const QWidget* control, const QWidget* window)
{
    return control->window() == window && !control->focusProxy() && (control->focusPolicy() & Qt::TabFocus) &&
           control->isEnabled() && control->isVisibleTo(window) && control->width() > 0 && control->height() > 0;
}

// Which of the controls of one container that Tab could reach, given in
// stacking order (later lies above), lie wholly under a later one: the mouse
// cannot reach them either. A control that covers another is at least as tall
// and starts no lower, so each control is compared only with those whose top
// lies within the tallest one's height above its own: a frame of many rows of
// boxes costs in step with its rows, not with their square.
std::vector<bool> coveredAmong(const std::vector<QWidget*>& stacked)
{
    std::vector<std::size_t> byTop(stacked.size());
    int tallest = 0;
    for (std::size_t i = 0; i < stacked.size(); ++i) {
        byTop[i] = i;
        tallest = std::max(tallest, stacked[i]->height());
    }
    const auto top = [&](std::size_t i) { return stacked[i]->geometry().top(); };
    std::stable_sort(byTop.begin(), byTop.end(), [&](std::size_t a, std::size_t b) { return top(a) < top(b); });
    std::vector<bool> covered(stacked.size(), false);
    for (std::size_t i = 0; i < stacked.size(); ++i) {
        const QRect place = stacked[i]->geometry();
        auto above = std::lower_bound(byTop.begin(), byTop.end(), place.bottom() + 1 - tallest,
                                      [&](std::size_t each, int value) { return top(each) < value; });
        for (; above != byTop.end() && top(*above) <= place.top() && !covered[i]; ++above)
            covered[i] = *above > i && stacked[*above]->geometry().contains(place);
    }
    return covered;
}

// Appends the controls inside `container` that Tab reaches now, each before
// the controls inside it. The parts of a compound control are not reached alone.
void addReachable(const QWidget* container, const QWidget* window, bool inCompound, std::vector<QWidget*>& controls)
{
    std::vector<QWidget*> children;
    std::vector<QWidget*> stacked;
    for (QObject* child : container->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control) continue;
        children.push_back(control);
        if (!inCompound && takesTab(control, window)) stacked.push_back(control);
    }
    const std::vector<bool> covered = coveredAmong(stacked);
    std::size_t next = 0;
    for (QWidget* control : children) {
        if (next < stacked.size() && stacked[next] == control && !covered[next++]) controls.push_back(control);
        addReachable(control, window, inCompound || isCompound(control), controls);
    }
}

struct Place {
    QWidget* control;
    QRect rect;   // in the window's coordinates
};

// Top to bottom; controls whose tops lie within half a row's height of the
// row's first control share its row and go left to right.
std::vector<QWidget*> byPlace(std::vector<Place> places)
{
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.rect.top() < b.rect.top(); });
    std::vector<std::vector<Place>> rows;
    int rowTop = 0;
    int rowHeight = 0;
    for (const Place& place : places) {
        if (rows.empty() || place.rect.top() >= rowTop + std::max(rowHeight / 2, 1)) {
            rows.emplace_back();
            rowTop = place.rect.top();
            rowHeight = place.rect.height();
        }
        rows.back().push_back(place);
    }
    std::vector<QWidget*> order;
    for (std::vector<Place>& row : rows) {
        std::stable_sort(row.begin(), row.end(), [](const Place& a, const Place& b) { return a.rect.left() < b.rect.left(); });
        for (const Place& place : row) order.push_back(place.control);
    }
    return order;
}

QObject* sequenceLead(const QWidget* control)
{
    return control->property(kSequenceLead).value<QObject*>();
}

} // namespace

void setTabOrder(const std::vector<QWidget*>& controls)
{
    if (controls.empty()) return;
    QObject* lead = controls.front();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        controls[i]->setProperty(kSequenceLead, QVariant::fromValue(lead));
        controls[i]->setProperty(kSequenceIndex, static_cast<int>(i));
    }
}

std::vector<QWidget*> tabOrder(const QWidget* window)
{
    std::vector<Place> places;
    std::map<QObject*, std::map<int, QWidget*>> sequences;
    std::vector<QWidget*> reachable;
    addReachable(window, window, false, reachable);
    for (QWidget* control : reachable) {
        places.push_back({control, QRect(control->mapTo(window, QPoint(0, 0)), control->size())});
        if (QObject* lead = sequenceLead(control)) sequences[lead][control->property(kSequenceIndex).toInt()] = control;
    }
    // A sequence is walked where its first control stands (its first one
    // that Tab reaches now); its other controls only with it.
    std::vector<QWidget*> order;
    for (QWidget* control : byPlace(std::move(places))) {
        QObject* lead = sequenceLead(control);
        if (!lead) {
            order.push_back(control);
            continue;
        }
        const std::map<int, QWidget*>& members = sequences[lead];
        if (members.begin()->second != control) continue;
        for (const auto& [index, member] : members) order.push_back(member);
    }
    return order;
}

bool moveTabFocus(QWidget* window, bool next)
{
    const std::vector<QWidget*> order = tabOrder(window);
    if (order.empty()) return false;
    // From the box the window's own focus is in, whichever window has the
    // keyboard (a Tab given back after a wait reaches a window that may not).
    const QWidget* focus = window->focusWidget();
    auto current = order.end();
    for (const QWidget* holder = focus; holder && current == order.end(); holder = holder->parentWidget())
        current = std::find(order.begin(), order.end(), holder);
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    std::ptrdiff_t target = 0;
    if (current == order.end()) target = next ? 0 : count - 1;
    else target = ((current - order.begin()) + (next ? 1 : count - 1)) % count;
    order[static_cast<std::size_t>(target)]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace ui
