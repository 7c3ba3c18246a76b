#pragma once
// Typing into a grid's cell as the operator does: the first key opens the
// cell's editor, Enter stores; a refused edit is told once the editor closed.
#include "platform/ui/datagrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// The open editor of a cell of the grid, if any.
inline QLineEdit* cellEditor(ui::DataGrid* grid)
{
    for (QLineEdit* editor : grid->viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible()) return editor;
    return nullptr;
}

inline void typeIntoCell(ui::DataGrid* grid, int row, int column, const QString& text)
{
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, column));
    QTest::keyClicks(grid, text.left(1));
    QLineEdit* editor = cellEditor(grid);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}
