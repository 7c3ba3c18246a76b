/*
 * Opens the customer picker for a record window, when the program defines that window kind.
 */
#include "common/customerpick.h"

#include "platform/ui/windows.h"

namespace customerpick {

void open(ui::Form* window)
{
    const QString kind = QStringLiteral("frmSelectKH");
    if (ui::Windows::isDefined(kind)) ui::Windows::openFor(kind, window);
}

} // namespace customerpick
