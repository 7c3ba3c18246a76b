#include "platform/ui/datepicker.h"

#include "platform/db/locale.h"
#include "platform/ui/controls.h"
#include "platform/ui/keypress.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

namespace ui {

namespace {
// The lowest date the picker holds stands for "no date": it shows the special
// text, a blank for an empty box or the typed text that is no date.
const QDate kEmpty(1752, 9, 14);
const QString kBlank = QStringLiteral(" ");

bool isDateCharacter(QChar c)
{
    return c.isDigit() || QStringLiteral("-/.").contains(c);
}

// What typing `text` key by key puts into the box: its date characters, each
// separator as "-".
QString asTyped(const QString& text)
{
    QString typed;
    for (const QChar c : text)
        if (isDateCharacter(c)) typed += c.isDigit() ? c : QLatin1Char('-');
    return typed;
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

// The month a typed text names ("2009-5", "2009-6-31"), on its day where the
// month has it, else on its last day or, without a day, on the first; a null
// date when it names none.
QDate namedMonth(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})-(\\d{1,2})(?:-(\\d{1,2}))?"));
    const QRegularExpressionMatch parts = shape.match(text);
    if (!parts.hasMatch()) return QDate();
    const QDate first(parts.captured(1).toInt(), parts.captured(2).toInt(), 1);
    if (!first.isValid() || first <= kEmpty) return QDate();
    const int day = parts.captured(3).toInt();
    return first.addDays(std::clamp(day, 1, first.daysInMonth()) - 1);
}

bool isModifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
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
    calendarWidget()->installEventFilter(this);
    connect(this, &QDateEdit::dateChanged, this, [this] {
        // A date from the calendar or the arrows replaces a typed text.
        if (date() != kEmpty && specialValueText() != kBlank) setSpecialValueText(kBlank);
        // Typing after a pick from the calendar goes on from the picked date.
        if (calendarWidget()->isVisible()) {
            typing_ = true;
            lineEdit()->setCursorPosition(static_cast<int>(lineEdit()->text().size()));
        }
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
    undo_.clear();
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

// Date characters, Backspace, Delete, a cut, a paste and Ctrl+Z edit the
// text as a text box's; the keys that move the cursor or select go to the
// text as they would in a text box. The arrows step a shown date; a box
// without one has nothing to step. Any other key does what the date entry
// does with it.
void DatePicker::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (event->matches(QKeySequence::Paste)) {
        edit(asTyped(QGuiApplication::clipboard()->text()), Removal::None);
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        if (lineEdit()->hasSelectedText()) {
            QGuiApplication::clipboard()->setText(lineEdit()->selectedText());
            edit(QString(), Removal::Forward);
        }
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        if (!undo_.isEmpty()) {
            const QString before = undo_.takeLast();
            typing_ = true;
            holdText(before, static_cast<int>(before.size()));
        }
        return;
    }
    if (plain && text.size() == 1 && isDateCharacter(text[0])) {
        edit(asTyped(text), Removal::None);
        return;
    }
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        edit(QString(), event->key() == Qt::Key_Backspace ? Removal::Back : Removal::Forward);
        return;
    }
    const bool moves = event->matches(QKeySequence::SelectAll) || event->key() == Qt::Key_Left
        || event->key() == Qt::Key_Right || event->key() == Qt::Key_Home || event->key() == Qt::Key_End;
    if (moves) {
        // The keys of a text box move its cursor and select. The date entry
        // follows the cursor to the part of the date the arrows step, yet
        // would snap a selection to such a part: it does not see a selecting key.
        typing_ = true;
        const bool selects = (event->modifiers() & Qt::ShiftModifier) || event->matches(QKeySequence::SelectAll);
        const QSignalBlocker quiet(selects ? lineEdit() : nullptr);
        static_cast<QObject*>(lineEdit())->event(event);
        return;
    }
    if (isModifier(event->key())) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    typing_ = false;
    if (isStep(event->key()) && !holdsDate()) return;
    const QString before = lineEdit()->text();
    QDateEdit::keyPressEvent(event);
    if (lineEdit()->text() != before) holdText(lineEdit()->text(), lineEdit()->cursorPosition());
}

// One edit of the text: `inserted` replaces the selection, or the whole text
// when it is the first key typed since the box was reached, else goes in at
// the cursor; with nothing selected, Backspace takes the character before
// the cursor (the last one, first thing after reaching the box) and Delete
// the one after it.
void DatePicker::edit(const QString& inserted, Removal removal)
{
    QLineEdit* line = lineEdit();
    QString shown = line->text();
    int cursor = line->cursorPosition();
    if (line->hasSelectedText()) {
        cursor = line->selectionStart();
        shown.remove(cursor, line->selectedText().size());
    } else if (!typing_ && removal == Removal::None) {
        shown.clear();
        cursor = 0;
    } else {
        if (!typing_) cursor = static_cast<int>(shown.size());
        if (removal == Removal::Back && cursor > 0) shown.remove(--cursor, 1);
        if (removal == Removal::Forward) shown.remove(cursor, 1);
    }
    shown.insert(cursor, inserted);
    typing_ = true;
    if (shown == line->text()) return;
    undo_ << line->text();
    holdText(shown, cursor + static_cast<int>(inserted.size()));
}

// The text box's own menu, each edit made by the key that makes it (the
// key an entry names after its tab, Delete for the one that names none), so
// that a cut, a paste or an undo from the menu is held as typing is; then the
// date entry's steps, for a shown date only. The box keeps no edit to redo.
void DatePicker::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(lineEdit()->createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        const QKeySequence named(action->text().section(QLatin1Char('\t'), 1), QKeySequence::NativeText);
        if (named == QKeySequence(QKeySequence::Redo)) {
            menu->removeAction(action);
            continue;
        }
        const QKeyCombination key = named.isEmpty() ? QKeyCombination(Qt::Key_Delete) : named[0];
        if (named == QKeySequence(QKeySequence::Undo)) action->setEnabled(!undo_.isEmpty());
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, [this, key] { press(key); });
    }
    menu->addSeparator();
    const std::pair<QString, Qt::Key> steps[] = {{QAbstractSpinBox::tr("&Step up"), Qt::Key_Up},
                                                 {QAbstractSpinBox::tr("Step &down"), Qt::Key_Down}};
    for (const auto& [caption, key] : steps) {
        QAction* step = menu->addAction(caption);
        step->setEnabled(holdsDate() && stepEnabled().testFlag(key == Qt::Key_Up ? StepUpEnabled : StepDownEnabled));
        connect(step, &QAction::triggered, this, [this, key] { press(key); });
    }
    menu->exec(event->globalPos());
}

void DatePicker::press(QKeyCombination key)
{
    QKeyEvent event(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    keyPressEvent(&event);
}

void DatePicker::wheelEvent(QWheelEvent* event)
{
    typing_ = false;
    if (!holdsDate()) {
        event->accept();
        return;
    }
    QDateEdit::wheelEvent(event);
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

// Reaching the box starts its typing afresh; the calendar dropping down from
// it and closing again is no leaving and no reaching.
void DatePicker::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    if (event->reason() == Qt::PopupFocusReason) return;
    typing_ = false;
    lineEdit()->deselect();
}

void DatePicker::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::PopupFocusReason) {
        typing_ = false;
        hold(lineEdit()->text());
    }
    QDateEdit::focusOutEvent(event);
}

// The calendar opens on the date shown; a box without one opens it on the
// month its text names, else on today, never on the lowest date that stands
// for "no date". Quietly, so that opening it puts no date into the box.
bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == calendarWidget() && event->type() == QEvent::Show && !holdsDate()) {
        QCalendarWidget* calendar = calendarWidget();
        const QDate opening = calendarOpening();
        const QSignalBlocker quiet(calendar);
        calendar->setSelectedDate(opening);
        calendar->setCurrentPage(opening.year(), opening.month());
    }
    return QDateEdit::eventFilter(watched, event);
}

QDate DatePicker::calendarOpening() const
{
    const QDate named = namedMonth(text());
    return named.isValid() ? named : db::locale::now().date();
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
