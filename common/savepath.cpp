/*
 * Keeps each window's declared save boxes in a hidden child object of the window, so the
 * declaration is deleted with the window by Qt's parent ownership. declare() creates that child on
 * first use and appends a box and its control in step. check() and checkOnly() copy the boxes,
 * fill each with its control's current text, append any extra boxes, and ask columnrules for the
 * first refusal, which is shown in a box with the cursor moved to that control. failureText()
 * gives the window's own sentence for a record changed or deleted elsewhere, else savefailure's
 * wording.
 */
#include "common/savepath.h"

#include "common/savefailure.h"
#include "platform/ui/boxtext.h"
#include "platform/ui/msgbox.h"

#include <algorithm>

namespace savepath {

namespace {

// The declaration rides with its window, as a child object found by type.
class Declared : public QObject {
public:
    explicit Declared(QObject* window) : QObject(window) {}
    Declaration declaration;
};

Declared* declaredOf(const ui::Form* window)
{
    for (QObject* child : window->children())
        if (auto* found = dynamic_cast<Declared*>(child)) return found;
    return nullptr;
}

bool checkBoxes(const ui::Form* window, const std::vector<QString>* only, const std::vector<columnrules::Box>& more,
                const QString& title)
{
    std::vector<columnrules::Box> boxes;
    std::vector<QString> controls;
    if (const Declaration* declaration = declared(window)) {
        for (std::size_t i = 0; i < declaration->boxes.size(); ++i) {
            const QString& control = declaration->controls[i];
            // A filtered box drops out of both vectors together, keeping a refused index aligned
            // with controls.
            if (only && std::find(only->begin(), only->end(), control) == only->end()) continue;
            columnrules::Box box = declaration->boxes[i];
            box.text = ui::boxText(window, control);
            boxes.push_back(std::move(box));
            controls.push_back(control);
        }
    }
    boxes.insert(boxes.end(), more.begin(), more.end());
    const auto refused = columnrules::firstRefused(boxes);
    if (!refused) return true;
    if (title.isEmpty()) ui::msgBox(refused->text);
    else ui::msgBox(refused->text, ui::Buttons::Ok, ui::Icon::Error, title);
    // Indexes past the declared boxes belong to `more`, which has no control: with 3 declared
    // boxes kept and 2 in `more`, a refusal at index 4 shows its text but moves the cursor
    // nowhere.
    if (refused->index < controls.size()) window->control<QWidget>(controls[refused->index])->setFocus();
    return false;
}

} // namespace

void declare(ui::Form* window, const QString& saveButton, const QString& table, const std::vector<Box>& boxes,
             columnrules::File file)
{
    for (const Box& box : boxes)
        declare(window, saveButton, table, QString::fromLatin1(box.control), QString::fromUtf8(box.caption),
                QString::fromLatin1(box.column), file);
}

void declare(ui::Form* window, const QString& saveButton, const QString& table, const QString& control,
             const QString& caption, const QString& column, columnrules::File file)
{
    Declared* declared = declaredOf(window);
    if (!declared) declared = new Declared(window);
    // Each call overwrites the button, so for a window that declares several tables the last
    // declare's button is kept.
    declared->declaration.saveButton = saveButton;
    declared->declaration.boxes.push_back({table, column, caption, QString(), file});
    declared->declaration.controls.push_back(control);
}

const Declaration* declared(const ui::Form* window)
{
    const Declared* found = declaredOf(window);
    return found ? &found->declaration : nullptr;
}

bool check(const ui::Form* window, const std::vector<columnrules::Box>& more, const QString& title)
{
    return checkBoxes(window, nullptr, more, title);
}

bool checkOnly(const ui::Form* window, const std::vector<QString>& only)
{
    return checkBoxes(window, &only, {}, QString());
}

QString failureText(const QString& nothingChanged, const db::Error& error, const QString& changedElsewhere)
{
    const bool elsewhere = error.kind() == db::Error::Kind::Conflict || error.kind() == db::Error::Kind::Deleted;
    // When no changedElsewhere text is given, a conflict or deleted record falls back to the
    // general wording.
    if (elsewhere && !changedElsewhere.isEmpty()) return changedElsewhere;
    return savefailure::text(nothingChanged, error);
}

} // namespace savepath
