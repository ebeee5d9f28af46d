#include "common/enter_moves.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// A window of three edits, a memo and a grid of 3 rows by 4 columns (the second hidden).
struct EnterWindow : ::testing::Test {
    QWidget window;
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
    QPlainTextEdit* memo = new QPlainTextEdit(&window);
    QLineEdit* third = new QLineEdit(&window);
    QTableView* grid = new QTableView(&window);
    QStandardItemModel model{3, 4};

    void SetUp() override
    {
        auto* l = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(memo),
                           static_cast<QWidget*>(third), static_cast<QWidget*>(grid)})
            l->addWidget(w);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("%1/%2").arg(r).arg(c)));
        grid->setModel(&model);
        grid->setColumnHidden(1, true);
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
    void at(int row, int column) { grid->setCurrentIndex(model.index(row, column)); }
    std::pair<int, int> cell() const { return {grid->currentIndex().row(), grid->currentIndex().column()}; }
    void enter(QWidget* w, bool back = false)
    {
        QTest::keyClick(w, Qt::Key_Return, back ? Qt::ShiftModifier : Qt::NoModifier);
    }
};

TEST_F(EnterWindow, EnterInTheGridWalksTheVisibleColumnsOnToTheNextRowAndShiftEnterBack)
{
    enterMovesInGrid(grid);
    grid->setFocus();
    at(0, 0);
    const std::pair<int, int> forward[] = {{0, 2}, {0, 3}, {1, 0}, {1, 2}};
    for (const auto& expected : forward) {
        enter(grid);
        EXPECT_EQ(cell(), expected) << "the hidden column is passed over";
    }
    const std::pair<int, int> backward[] = {{1, 0}, {0, 3}, {0, 2}, {0, 0}, {0, 0}};
    for (const auto& expected : backward) {
        enter(grid, true);
        EXPECT_EQ(cell(), expected) << "the grid's first cell stays";
    }
    at(2, 3);
    enter(grid);
    EXPECT_EQ(cell(), std::make_pair(2, 3)) << "the grid's last cell stays";
}

TEST_F(EnterWindow, InASameRowGridEnterComesBackToTheRowsFirstColumn)
{
    enterMovesInGrid(grid, GridWrap::SameRow);
    grid->setFocus();
    at(1, 3);
    enter(grid);
    EXPECT_EQ(cell(), std::make_pair(1, 0));
    enter(grid, true);
    EXPECT_EQ(cell(), std::make_pair(1, 3));
}

TEST_F(EnterWindow, ACellBeingTypedIntoKeepsWhatWasTypedAndMovesOn)
{
    enterMovesInGrid(grid);
    grid->setFocus();
    at(0, 2);
    grid->edit(model.index(0, 2));
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("yeni"));
    enter(editor);
    QApplication::processEvents();
    EXPECT_EQ(model.item(0, 2)->text(), QStringLiteral("yeni"));
    EXPECT_EQ(cell(), std::make_pair(0, 3));
    EXPECT_EQ(QApplication::focusWidget(), grid) << "the editor is closed";
}

TEST_F(EnterWindow, EnterInTheEditsMovesToTheNextControlAndShiftEnterBackButAMemoTakesItsLineBreak)
{
    enterMovesOn(&window);
    first->setFocus();
    QApplication::processEvents();
    enter(first);
    EXPECT_EQ(QApplication::focusWidget(), second);
    enter(second, true);
    EXPECT_EQ(QApplication::focusWidget(), first);
    memo->setFocus();
    enter(memo);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n"));
    // A single edit given the behaviour.
    enterMovesOn(third);
    third->setFocus();
    enter(third);
    EXPECT_NE(QApplication::focusWidget(), third);
}

} // namespace
} // namespace velmora
