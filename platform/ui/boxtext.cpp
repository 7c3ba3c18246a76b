/*
 * Reads and writes a Form's box text by name, trying a multi-line box, then a drop-down, then a
 * text box, and lists what every entry control holds.
 */
#include "platform/ui/boxtext.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace ui {

QString boxText(const Form* window, const QString& name)
{
    // Only when no multi-line box or drop-down has the name does control<TextBox> look it up.
    if (auto* area = window->findChild<TextArea*>(name)) return area->text();
    if (auto* list = window->findChild<ComboBox*>(name)) return list->text();
    return window->control<TextBox>(name)->text();
}

void setBoxText(Form* window, const QString& name, const QString& text)
{
    // The same lookup order as boxText.
    if (auto* area = window->findChild<TextArea*>(name)) area->setText(text);
    else if (auto* list = window->findChild<ComboBox*>(name)) list->setText(text);
    else window->control<TextBox>(name)->setText(text);
}

// A date box and an editable list keep their text in a line box of their
// own, which is read with the others.
QStringList enteredTexts(const Form* window)
{
    QStringList texts;
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        // A checkable button adds "1" or "0"; other buttons add nothing.
        if (const auto* line = qobject_cast<const QLineEdit*>(control)) texts << line->text();
        else if (const auto* area = qobject_cast<const QPlainTextEdit*>(control)) texts << area->toPlainText();
        else if (const auto* list = qobject_cast<const QComboBox*>(control)) texts << list->currentText();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(control); button && button->isCheckable())
            texts << QString::number(button->isChecked());
    }
    return texts;
}

} // namespace ui
