#include "platform/ui/datepicker.h"

#include "platform/db/locale.h"
#include "platform/ui/controls.h"
#include "platform/ui/keypress.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace ui {

namespace {
// The lowest date the picker holds stands for "no date": it shows the special
// text, a blank for an empty box or the typed text that is no date.
const QDate kEmpty(1752, 9, 14);
const QString kBlank = QStringLiteral(" ");

bool isDateCharacter(const QString& text)
{
    return text.size() == 1 && (text[0].isDigit() || QStringLiteral("-/.").contains(text[0]));
}

// A typed date: year, month and day; a null date unless it is complete and real.
QDate typedDate(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch parts = shape.match(text);
    if (!parts.hasMatch()) return QDate();
    const QDate date(parts.captured(1).toInt(), parts.captured(2).toInt(), parts.captured(3).toInt());
    return date.isValid() && date > kEmpty ? date : QDate();
}

bool isStep(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}
} // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QString::fromLatin1(db::locale::kShortDateFormat));
    setMinimumDate(kEmpty);
    setSpecialValueText(kBlank);
    // The layouts give a date entry the width of its text; the drop-down
    // button takes its own room, so the text is set a little smaller.
    QFont smaller = font();
    smaller.setPointSizeF(smaller.pointSizeF() * 0.85);
    setFont(smaller);
    setValue(db::locale::now().date());
    connect(this, &QDateEdit::dateChanged, this, [this] {
        // A date from the calendar or the arrows replaces a typed text.
        if (date() != kEmpty && specialValueText() != kBlank) setSpecialValueText(kBlank);
        fire(onChange);
    });
}

QDate DatePicker::value() const
{
    const QDate shown = date();
    return shown == kEmpty ? QDate() : shown;
}

void DatePicker::setValue(const QDate& date)
{
    typing_ = false;
    if (date.isValid() && date > kEmpty) {
        setDate(date);
        return;
    }
    setSpecialValueText(kBlank);
    setDate(kEmpty);
}

void DatePicker::setToday()
{
    setValue(db::locale::now().date());
}

bool DatePicker::isEmpty() const
{
    return date() == kEmpty && specialValueText() == kBlank;
}

QString DatePicker::text() const
{
    if (date() != kEmpty) return db::locale::shortDate(date());
    return isEmpty() ? QString() : specialValueText();
}

// Date characters build the typed text, which replaces the shown one;
// Backspace takes back the last character of the text shown. The arrows step
// a shown date; a box without one has nothing to step. Any other key ends the
// typing and does what the date entry does with it; an edit of its own (Delete,
// a paste) leaves the box holding the text it then shows.
void DatePicker::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (isDateCharacter(text) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (!typing_) typed_.clear();
        typing_ = true;
        typed_ += text[0].isDigit() ? text : QStringLiteral("-");
        holdText(typed_, static_cast<int>(typed_.size()));
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        if (!typing_) typed_ = this->text();
        typing_ = true;
        typed_.chop(1);
        holdText(typed_, static_cast<int>(typed_.size()));
        return;
    }
    typing_ = false;
    if (isStep(event->key()) && !holdsDate()) return;
    QDateEdit::keyPressEvent(event);
    holdText(lineEdit()->text(), lineEdit()->cursorPosition());
}

// The box holds the text it shows: the date it reads as, else the text itself
// (nothing when blank).
void DatePicker::hold(const QString& shown)
{
    const QString text = shown.trimmed();
    const QDate date = typedDate(text);
    if (date.isValid()) {
        setDate(date);
        return;
    }
    setSpecialValueText(text.isEmpty() ? kBlank : text);
    setDate(kEmpty);
}

// The box holds `shown` and shows it as it is, with the cursor at `cursor`:
// the date entry must not read it again and put a date of its own in its
// place (its check of a typed text would make "2025-2-30" the 28th).
void DatePicker::holdText(const QString& shown, int cursor)
{
    hold(shown);
    if (lineEdit()->text() != shown) {
        const QSignalBlocker quiet(lineEdit());
        const QValidator* check = lineEdit()->validator();
        lineEdit()->setValidator(nullptr);
        lineEdit()->setText(shown);
        lineEdit()->setValidator(check);
    }
    lineEdit()->setCursorPosition(cursor);
}

void DatePicker::focusOutEvent(QFocusEvent* event)
{
    typing_ = false;
    hold(lineEdit()->text());
    QDateEdit::focusOutEvent(event);
}

bool DatePicker::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

DatePicker* addDatePicker(QWidget* parent, const QString& name, double left, double top, double width, double height)
{
    return placeNamed(new DatePicker(parent), name, left, top, width, height);
}

} // namespace ui
