#pragma once
// A date entry with a drop-down calendar. It holds what it shows: a date, a
// text the operator typed that is no date ("2009-6-31", "2009-5"), or nothing.
// Its value is the date shown, a null date otherwise, so a window that checks
// the value refuses a typed text with its own message and never takes another
// date for it. The text edits as a text box's does: the first date
// character typed after reaching the box replaces the shown text ("2024-1-1",
// also with "/" or "."), later ones go in at the cursor; a selection (Ctrl+A,
// Shift+arrows, the mouse) is replaced by what is typed or pasted and taken
// off by Backspace or Delete; Ctrl+Z takes back the last edit. The box holds
// the text as it stands after every edit, with or without the focus. The
// arrow keys and the wheel step the part of a shown date under the cursor; a
// box without a date has nothing to step. The right-click menu edits as
// the keys do. The calendar opens on the shown
// date, else on the month the text names, else on today. Tab leaves the box.
#include <QDate>
#include <QDateEdit>
#include <QStringList>
#include <functional>

namespace ui {

class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent);

    QDate value() const;                  // a null date when no date is shown
    void setValue(const QDate& date);     // a null or invalid date empties the picker
    void setToday();                      // today by the system's clock (db::locale::now)
    bool holdsDate() const { return value().isValid(); }
    bool isEmpty() const;                 // nothing shown, neither a date nor a typed text
    QString text() const;                 // the short-date text, the typed text that is no date, or ""

    std::function<void()> onChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Removal { None, Back, Forward };
    void edit(const QString& inserted, Removal removal);
    void press(QKeyCombination key);
    void hold(const QString& shown);
    void holdText(const QString& shown, int cursor);
    QDate calendarOpening() const;

    bool typing_ = false;        // an edit began since the box was reached: keys go in at the cursor
    QStringList undo_;           // the texts before each edit, the last one latest
};

// Creates a date picker on `parent` with its name, placed in twips.
DatePicker* addDatePicker(QWidget* parent, const QString& name, double left, double top, double width, double height);

} // namespace ui
