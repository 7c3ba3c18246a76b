#include "common/productpick.h"

#include "platform/ui/form.h"
#include "platform/ui/windows.h"

#include <QPointer>

namespace productpick {

namespace {

const char* const kPickerKind = "productmgr";

void setText(ui::TextBox* box, const QString& text)
{
    if (box) box->setText(text);
}

} // namespace

Caller* callerOf(ui::Form* window)
{
    if (!window) return nullptr;
    return dynamic_cast<Caller*>(window->findChild<QObject*>(QStringLiteral("lineRows")));
}

void openPicker(ui::Form* window, int line)
{
    if (Caller* caller = callerOf(window)) setText(caller->selIndexBox(), QString::number(line));
    if (ui::Windows::isDefined(QString::fromLatin1(kPickerKind))) ui::Windows::openFor(QString::fromLatin1(kPickerKind), window);
}

} // namespace productpick

namespace Mymode {

void FillPickedProduct()
{
    using productpick::Caller;
    ui::Form* list = ui::Windows::loaded(QString::fromLatin1(productpick::kPickerKind));
    ui::DataGrid* grid = list && list->hasControl(QStringLiteral("DataGrid1"))
                             ? list->control<ui::DataGrid>(QStringLiteral("DataGrid1"))
                             : nullptr;
    // A correction still in a cell's editor is stored first, so that the line
    // takes the product as stored; a refused one keeps the list open on it.
    if (grid && !grid->commitEdit()) return;
    // The row shown highlighted; an empty list hands back nothing and stays open.
    const int row = grid ? grid->currentRow() : -1;
    if (row < 0) return;
    ui::Form* window = ui::Windows::askedBy(list);
    Caller* caller = productpick::callerOf(window);
    bool isLine = false;
    const int line = caller && caller->selIndexBox() ? caller->selIndexBox()->text().trimmed().toInt(&isLine) : 0;
    if (caller && isLine && line >= 0) {
        // Each write runs the window's own change handlers, as typing does.
        QPointer<ui::Form> alive(window);
        const std::pair<const char*, QString> boxes[] = {
            {"product", grid->cellText(row, 1)}, {"description", grid->cellText(row, 2)},
            {"dw", grid->cellText(row, 5)},      {"Price", grid->cellText(row, 4)},
            {"num", QStringLiteral("1")},         {"zk", QStringLiteral("100")}};
        for (const auto& [column, text] : boxes)
            if (alive) productpick::setText(caller->lineBox(QString::fromLatin1(column), line), text);
        if (alive) caller->addPickedLine(line + 1);
    }
    ui::Windows::unload(list);
}

} // namespace Mymode
