// The date picker: a date typed with the keyboard, year included, whatever
// the operator did to reach the box; the arrow keys still step the date; its
// calendar speaks Chinese.
#include "platform/ui/datepicker.h"

#include "platform/db/locale.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class DatePickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_ = std::make_unique<QWidget>();
        host_->resize(300, 100);
        before_ = new QLineEdit(host_.get());
        before_->setGeometry(0, 0, 100, 24);
        picker_ = new ui::DatePicker(host_.get());
        picker_->setGeometry(0, 40, 120, 24);
        picker_->setValue(QDate(2026, 12, 9));
        after_ = new QLineEdit(host_.get());
        after_->setGeometry(0, 70, 100, 24);
        host_->show();
        QApplication::setActiveWindow(host_.get());
    }

    QLineEdit* editor() { return picker_->findChild<QLineEdit*>(); }

    // Opens the box's right-click menu and hands it to `choose`, which picks
    // an entry or none; the menu closes after.
    void rightClick(const std::function<void(QMenu*)>& choose)
    {
        QTimer::singleShot(0, picker_, [choose] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            choose(menu);
            menu->close();
        });
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10), picker_->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(picker_, &click);
    }

    // The menu's entry for the edit a standard key makes.
    static QAction* entryFor(QMenu* menu, QKeySequence::StandardKey key)
    {
        const QString named = QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
        for (QAction* action : menu->actions())
            if (action->text().endsWith(named)) return action;
        return nullptr;
    }

    std::unique_ptr<QWidget> host_;
    QLineEdit* before_ = nullptr;
    QLineEdit* after_ = nullptr;
    ui::DatePicker* picker_ = nullptr;
};

TEST_F(DatePickerTest, TypedDateSetsTheYear)
{
    // Reached with Tab.
    before_->setFocus();
    QTest::keyClick(before_, Qt::Key_Tab);
    ASSERT_TRUE(picker_->hasFocus());
    QTest::keyClicks(picker_, QStringLiteral("2024-1-1"));
    EXPECT_EQ(picker_->value(), QDate(2024, 1, 1)) << editor()->text().toStdString();

    // Clicked into, at the start, in the middle and at the end of the text.
    for (int at : {2, 30, 110}) {
        picker_->setValue(QDate(2026, 12, 9));
        before_->setFocus();
        QTest::mouseClick(editor(), Qt::LeftButton, Qt::NoModifier, QPoint(at, 12));
        QTest::keyClicks(picker_, QStringLiteral("2024-1-1"));
        EXPECT_EQ(picker_->value(), QDate(2024, 1, 1)) << at << " " << editor()->text().toStdString();
    }

    // Other separators, a two-digit day, a mistyped digit taken back.
    QTest::keyClick(picker_, Qt::Key_Tab);
    picker_->setFocus();
    QTest::keyClicks(picker_, QStringLiteral("2023/11/23"));
    QTest::keyClick(picker_, Qt::Key_Backspace);
    QTest::keyClick(picker_, Qt::Key_8);
    EXPECT_EQ(picker_->value(), QDate(2023, 11, 28));
    EXPECT_EQ(editor()->text(), QStringLiteral("2023-11-28"));

    QTest::keyClick(picker_, Qt::Key_Tab);
    EXPECT_EQ(picker_->value(), QDate(2023, 11, 28));
    picker_->setFocus();

}

// A typed text that is no date stays as typed, with or without the focus,
// however the box is left, and holds no date: no other date takes its place.
TEST_F(DatePickerTest, TypedTextThatIsNoDateStaysAndHoldsNoDate)
{
    const char* const typedTexts[] = {"2009-6-31", "2009-2-29", "2025-2-30", "2009-5", "2009-13-1", "2009-", "20091"};
    for (const char* typed : typedTexts) {
        for (const char* leave : {"stay", "Tab", "click", "Enter", "Up"}) {
            const std::string what = std::string(typed) + " " + leave;
            picker_->setValue(QDate(2009, 6, 15));
            before_->setFocus();
            QTest::mouseClick(editor(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 12));
            QTest::keyClicks(picker_, QString::fromLatin1(typed));
            if (leave == std::string("Tab")) QTest::keyClick(picker_, Qt::Key_Tab);
            if (leave == std::string("click")) QTest::mouseClick(after_, Qt::LeftButton);
            if (leave == std::string("Enter")) QTest::keyClick(picker_, Qt::Key_Return);
            if (leave == std::string("Up")) QTest::keyClick(picker_, Qt::Key_Up);   // nothing to step
            EXPECT_EQ(picker_->value(), QDate()) << what;
            EXPECT_FALSE(picker_->holdsDate()) << what;
            EXPECT_FALSE(picker_->isEmpty()) << what;
            EXPECT_EQ(picker_->text(), QString::fromLatin1(typed)) << what;
            EXPECT_EQ(editor()->text(), QString::fromLatin1(typed)) << what;
        }
    }

    // The leap day of a leap year is a date; typing on replaces the text.
    picker_->setFocus();
    QTest::keyClicks(picker_, QStringLiteral("2008-2-29"));
    QTest::mouseClick(after_, Qt::LeftButton);
    EXPECT_EQ(picker_->value(), QDate(2008, 2, 29));

    // A date set by the window, or picked, replaces a typed text.
    picker_->setFocus();
    QTest::keyClicks(picker_, QStringLiteral("2009-6-31"));
    picker_->setValue(QDate(2009, 6, 30));
    EXPECT_EQ(editor()->text(), QStringLiteral("2009-6-30"));
    picker_->setValue(QDate());
    EXPECT_TRUE(picker_->isEmpty());
    EXPECT_EQ(picker_->text(), QString());
}

// Backspace takes back the last character of the text shown, a date shown
// as well as a typed one; a box emptied so holds nothing, also when left.
TEST_F(DatePickerTest, BackspaceEditsTheTextShown)
{
    picker_->setValue(QDate(2009, 6, 30));
    before_->setFocus();
    QTest::keyClick(before_, Qt::Key_Tab);
    QTest::keyClick(picker_, Qt::Key_Backspace);
    EXPECT_EQ(editor()->text(), QStringLiteral("2009-6-3"));
    EXPECT_EQ(picker_->value(), QDate(2009, 6, 3));
    QTest::keyClick(picker_, Qt::Key_1);
    EXPECT_EQ(picker_->value(), QDate()) << "2009-6-31";
    QTest::keyClick(picker_, Qt::Key_Backspace);
    QTest::keyClick(picker_, Qt::Key_0);
    EXPECT_EQ(picker_->value(), QDate(2009, 6, 30));

    for (int i = 0; i < 9; ++i) QTest::keyClick(picker_, Qt::Key_Backspace);
    EXPECT_EQ(editor()->text(), QString());
    EXPECT_TRUE(picker_->isEmpty());
    QTest::keyClick(picker_, Qt::Key_Tab);
    EXPECT_TRUE(picker_->isEmpty());
    EXPECT_EQ(picker_->value(), QDate());
}

// The box edits as a text box: a selection made with Ctrl+A or Shift and the
// arrows is replaced by what is typed or pasted and taken off by Backspace or
// Delete; a paste is taken as typing is; Ctrl+Z takes back an edit; the
// right-click menu's cut, paste and undo edit as their keys do.
TEST_F(DatePickerTest, SelectionsPasteAndUndoEditAsInATextBox)
{
    const struct {
        const char* what;
        std::vector<QKeyCombination> keys;
        const char* clipboard;   // pasted after the keys with Ctrl+V, when set
        const char* typed;       // typed after that
        const char* shown;
        QDate value;
        QKeySequence::StandardKey fromMenu = QKeySequence::UnknownKey;   // chosen last, in place of the Ctrl+V paste
        const char* clipped = nullptr;                                   // the clipboard after
    } edits[] = {
        {"select all, Backspace, type", {Qt::CTRL | Qt::Key_A, Qt::Key_Backspace}, nullptr, "2024-1-1", "2024-1-1", QDate(2024, 1, 1)},
        {"select all, Delete", {Qt::CTRL | Qt::Key_A, Qt::Key_Delete}, nullptr, "", "", QDate()},
        {"select all, paste", {Qt::CTRL | Qt::Key_A}, "2009-6-30", "", "2009-6-30", QDate(2009, 6, 30)},
        {"select all, paste no date", {Qt::CTRL | Qt::Key_A}, "2009/6/31", "", "2009-6-31", QDate()},
        {"select the day, type", {Qt::Key_End, Qt::SHIFT | Qt::Key_Left, Qt::SHIFT | Qt::Key_Left}, nullptr, "1", "2009-6-1", QDate(2009, 6, 1)},
        {"Delete before the cursor's end", {Qt::Key_Home, Qt::Key_Delete}, nullptr, "", "009-6-15", QDate()},
        {"type, undo", {Qt::CTRL | Qt::Key_A}, nullptr, "7", "2009-6-15", QDate(2009, 6, 15)},
        {"select all, paste from the menu", {Qt::CTRL | Qt::Key_A}, "2009-6-30", "", "2009-6-30", QDate(2009, 6, 30), QKeySequence::Paste},
        {"select all, paste no date from the menu", {Qt::CTRL | Qt::Key_A}, "2009-6-31", "", "2009-6-31", QDate(), QKeySequence::Paste},
        {"select the day, cut from the menu", {Qt::Key_End, Qt::SHIFT | Qt::Key_Left, Qt::SHIFT | Qt::Key_Left}, nullptr, "", "2009-6-",
         QDate(), QKeySequence::Cut, "15"},
        {"type, undo from the menu", {Qt::CTRL | Qt::Key_A}, nullptr, "7", "2009-6-15", QDate(2009, 6, 15), QKeySequence::Undo},
    };
    for (const auto& e : edits) {
        picker_->setValue(QDate(2009, 6, 15));
        before_->setFocus();
        QTest::keyClick(before_, Qt::Key_Tab);
        for (const QKeyCombination key : e.keys) QTest::keyClick(picker_, key.key(), key.keyboardModifiers());
        if (e.clipboard) {
            QGuiApplication::clipboard()->setText(QString::fromLatin1(e.clipboard));
            if (e.fromMenu == QKeySequence::UnknownKey) QTest::keyClick(picker_, Qt::Key_V, Qt::ControlModifier);
        }
        QTest::keyClicks(picker_, QString::fromLatin1(e.typed));
        if (e.what == std::string("type, undo")) QTest::keyClick(picker_, Qt::Key_Z, Qt::ControlModifier);
        if (e.fromMenu != QKeySequence::UnknownKey)
            rightClick([&](QMenu* menu) {
                QAction* entry = entryFor(menu, e.fromMenu);
                ASSERT_NE(entry, nullptr) << e.what;
                ASSERT_TRUE(entry->isEnabled()) << e.what;
                entry->trigger();
            });
        if (e.clipped) EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(e.clipped)) << e.what;
        EXPECT_EQ(editor()->text(), QString::fromLatin1(e.shown)) << e.what;
        EXPECT_EQ(picker_->value(), e.value) << e.what;
        QTest::keyClick(picker_, Qt::Key_Tab);
        EXPECT_EQ(picker_->text(), QString::fromLatin1(e.shown)) << e.what;
    }
}

// The wheel and the right-click menu step a shown date; over a box without
// one they do nothing.
TEST_F(DatePickerTest, TheWheelLeavesABoxWithoutADate)
{
    for (const char* typed : {"2009-6-31", ""}) {
        picker_->setValue(QDate(2009, 6, 15));
        picker_->setFocus();
        QTest::keyClick(picker_, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(picker_, Qt::Key_Backspace);
        QTest::keyClicks(picker_, QString::fromLatin1(typed));
        QWheelEvent wheel(QPointF(10, 12), picker_->mapToGlobal(QPointF(10, 12)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picker_, &wheel);
        // Nor do the menu's steps.
        rightClick([&](QMenu* menu) {
            for (QAction* action : menu->actions())
                if (action->text() == QAbstractSpinBox::tr("&Step up") || action->text() == QAbstractSpinBox::tr("Step &down"))
                    EXPECT_FALSE(action->isEnabled()) << typed;
        });
        EXPECT_EQ(picker_->value(), QDate()) << typed;
        EXPECT_EQ(picker_->text(), QString::fromLatin1(typed)) << typed;
    }
}

TEST_F(DatePickerTest, ArrowsStepThePartUnderTheCursor)
{
    before_->setFocus();
    QTest::keyClick(before_, Qt::Key_Tab);
    QTest::keyClick(picker_, Qt::Key_Up);
    EXPECT_EQ(picker_->value(), QDate(2027, 12, 9));
    QTest::keyClick(picker_, Qt::Key_End);
    QTest::keyClick(picker_, Qt::Key_Down);
    EXPECT_EQ(picker_->value(), QDate(2027, 12, 8));

    // After a typed date the arrows step from it.
    QTest::keyClicks(picker_, QStringLiteral("2024-1-1"));
    QTest::keyClick(picker_, Qt::Key_Up);
    EXPECT_EQ(picker_->value(), QDate(2024, 1, 2));
    QTest::keyClick(picker_, Qt::Key_Home);
    QTest::keyClick(picker_, Qt::Key_Down);
    EXPECT_EQ(picker_->value(), QDate(2023, 1, 2));
}

// The program's locale is Chinese: the calendar that drops down from the
// box's button names its month and its days of the week in Chinese.
TEST_F(DatePickerTest, TheCalendarNamesMonthAndDaysInChinese)
{
    // The drop-down button at the right end of the box.
    QTest::mouseClick(picker_, Qt::LeftButton, Qt::NoModifier, QPoint(picker_->width() - 5, picker_->height() / 2));
    QCalendarWidget* calendar = picker_->calendarWidget();
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))->text(), QStringLiteral("十二月"));
    const QAbstractItemModel* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))->model();
    QStringList header;
    for (int column = 0; column < days->columnCount(); ++column)
        if (const QString day = days->index(0, column).data().toString(); !day.isEmpty()) header << day;
    EXPECT_EQ(header.join(QLatin1Char(' ')), QStringLiteral("周日 周一 周二 周三 周四 周五 周六"));
    QTest::keyClick(calendar, Qt::Key_Escape);
}

// A box without a date opens its calendar on the month its text names, else
// on today, and keeps its text; Enter there picks the day shown, and typing
// goes on from the picked date's text.
TEST_F(DatePickerTest, TheCalendarOfABoxWithoutADateOpensNearTheText)
{
    const struct {
        const char* typed;
        QDate opening;
    } boxes[] = {{"2009-5", QDate(2009, 5, 1)}, {"2009-6-31", QDate(2009, 6, 30)}, {"", db::locale::now().date()},
                 {"20091", db::locale::now().date()}};
    for (const auto& b : boxes) {
        picker_->setValue(QDate(2026, 12, 9));
        picker_->setFocus();
        QTest::keyClick(picker_, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(picker_, Qt::Key_Backspace);
        QTest::keyClicks(picker_, QString::fromLatin1(b.typed));
        QTest::mouseClick(picker_, Qt::LeftButton, Qt::NoModifier, QPoint(picker_->width() - 5, picker_->height() / 2));
        QCalendarWidget* calendar = picker_->calendarWidget();
        ASSERT_TRUE(calendar->isVisible()) << b.typed;
        EXPECT_EQ(calendar->yearShown(), b.opening.year()) << b.typed;
        EXPECT_EQ(calendar->monthShown(), b.opening.month()) << b.typed;
        EXPECT_EQ(picker_->text(), QString::fromLatin1(b.typed)) << "opening the calendar changes nothing";
        QTest::keyClick(calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")), Qt::Key_Return);
        EXPECT_FALSE(calendar->isVisible());
        EXPECT_EQ(picker_->value(), b.opening) << b.typed;
    }
    // Picked 2009-5-20 after "2009-5": a key typed goes on from the picked text.
    picker_->setFocus();
    QTest::keyClick(picker_, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(picker_, QStringLiteral("2009-5"));
    QTest::mouseClick(picker_, Qt::LeftButton, Qt::NoModifier, QPoint(picker_->width() - 5, picker_->height() / 2));
    picker_->calendarWidget()->setSelectedDate(QDate(2009, 5, 20));
    QTest::keyClick(picker_->calendarWidget()->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")), Qt::Key_Return);
    EXPECT_EQ(picker_->value(), QDate(2009, 5, 20));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
    EXPECT_EQ(picker_->text(), QStringLiteral("2009-5-201"));
}

} // namespace
