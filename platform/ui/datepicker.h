#pragma once
// A date entry with a drop-down calendar. It holds what it shows: a date, a
// text the operator typed that is no date ("2009-6-31", "2009-5"), or nothing.
// Its value is the date shown, a null date otherwise, so a window that checks
// the value refuses a typed text with its own message and never takes another
// date for it. The operator types a whole date ("2024-1-1", also with "/" or
// "."): typing replaces the shown text, Backspace takes back its last
// character, and the box holds the text as it stands after every key, with or
// without the focus. The arrow keys step the part of the date under the
// cursor; Tab leaves the box.
#include <QDate>
#include <QDateEdit>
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
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void hold(const QString& shown);
    void holdText(const QString& shown, int cursor);

    bool typing_ = false;
    QString typed_;
};

// Creates a date picker on `parent` with its name, placed in twips.
DatePicker* addDatePicker(QWidget* parent, const QString& name, double left, double top, double width, double height);

} // namespace ui
