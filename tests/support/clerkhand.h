#pragma once
// A clerk's hand on a window's list and buttons: real presses, slid presses,
// double clicks and keys, sent as the window system sends them.
#include "platform/ui/datagrid.h"
#include "tests/support/patience.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace clerk {

// The middle of the row's first shown cell.
inline QPoint rowAt(ui::DataGrid* grid, int row)
{
    return grid->visualRect(grid->model()->index(row, 1)).center();
}

inline void pressRow(ui::DataGrid* grid, int row)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowAt(grid, row));
}

inline void doubleClickRow(ui::DataGrid* grid, int row)
{
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rowAt(grid, row));
}

// Pressed on one row, slid onto another and let go there.
inline void slideRow(ui::DataGrid* grid, int from, int to)
{
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, rowAt(grid, from));
    QTest::mouseMove(grid->viewport(), rowAt(grid, to));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, rowAt(grid, to));
}

// A click on a button, a picture or a box.
inline void press(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton);
}

// The window active, as after the clerk's click on it: its focus box takes
// the keys. The window system may take its time on a busy machine.
inline void activate(QWidget* window)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, patience::kMs));
}

// Tab from the control that has the focus until `target` has it.
inline void tabTo(QWidget* target)
{
    for (int step = 0; step < 20 && QApplication::focusWidget() != target; ++step) {
        ASSERT_NE(QApplication::focusWidget(), nullptr) << "nothing has the focus";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), target) << "Tab never reached " << target->objectName().toStdString();
}

// A key on the control that has the focus.
inline void key(Qt::Key pressed)
{
    ASSERT_NE(QApplication::focusWidget(), nullptr) << "nothing has the focus";
    QTest::keyClick(QApplication::focusWidget(), pressed);
}

// Keys typed, one by one, into the control that has the focus at each key,
// as the keyboard sends them.
inline void type(const QString& text)
{
    for (const QChar c : text) {
        ASSERT_NE(QApplication::focusWidget(), nullptr) << "nothing has the focus";
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
}

// A click into a box's text (a date box's too), then `text` typed key by key
// where the focus went.
inline void clickAndType(QWidget* box, const QString& text)
{
    QWidget* edit = qobject_cast<QLineEdit*>(box) ? box : box->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr) << box->objectName().toStdString() << " has no text to click into";
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    ASSERT_NE(QApplication::focusWidget(), nullptr) << "the click gave no focus";
    type(text);
}

// The rows shown highlighted.
inline std::vector<int> highlighted(ui::DataGrid* grid)
{
    std::vector<int> rows;
    for (const QModelIndex& index : grid->selectionModel()->selectedRows()) rows.push_back(index.row());
    return rows;
}

} // namespace clerk
