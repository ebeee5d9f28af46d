/*
 * Sends key presses to a shown window and checks where Enter and Shift+Enter take the current cell
 * of a grid or the keyboard focus among controls. In grids the path follows the columns as shown:
 * moved columns count at their new place, hidden and zero-wide ones are passed over.
 * enterMovesInGrid or enterMovesOn installs the behaviour first, then focus is set, then keys are
 * sent. While a cell is edited the keys go to its editor, whose text must reach the model before
 * the cursor moves.
 */
#include "common/enter_moves.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QStyledItemDelegate>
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
    // Declared first because the controls below take it as parent in their initialisers; it
    // deletes them in its destructor.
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
        // QApplication::focusWidget() answers only for the active window, so the window is
        // activated and the events are run before a test looks at focus.
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
    // at() and cell() use the model's column numbers, which stay the same when the header shows
    // the columns in another order.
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
    // Starts at (1, 2), where the forward walk ended. The doubled (0, 0) is a press with nowhere
    // left to go.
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
    // One step past column 3 wraps to column 0 of row 1, where the default mode would go on to row
    // 2. Shift+Enter wraps the other way.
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
    // The editor takes the focus while events run, so focusWidget() is read only afterwards.
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Typing then replaces the cell's old text "0/2" instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("yeni"));
    // The key goes to the editor, not the grid, so three things must follow: the text is stored,
    // the current cell moves on, and the editor closes with focus back on the grid.
    enter(editor);
    QApplication::processEvents();
    EXPECT_EQ(model.item(0, 2)->text(), QStringLiteral("yeni"));
    EXPECT_EQ(cell(), std::make_pair(0, 3));
    EXPECT_EQ(QApplication::focusWidget(), grid) << "the editor is closed";
}

// How the grid is shown before Enter: columns moved in the header, hidden or zero-wide.
struct ShownCase {
    // Also becomes the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::pair<int, int>> moves; // (from visual, to visual), in order
    int zeroWide;                           // a column made zero wide, -1 none
    int hiddenRow;                          // a row hidden, -1 none
    bool rows;                              // the grid selects whole rows
    GridWrap wrap;
    std::pair<int, int> start;
    bool back;
    std::vector<std::pair<int, int>> cells; // the current cell after each press
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one EnterWindow already has.
class EnterInAShownGrid : public EnterWindow, public ::testing::WithParamInterface<ShownCase> {
};

TEST_P(EnterInAShownGrid, FollowsTheColumnsAsShown)
{
    const ShownCase& c = GetParam();
    // moveSection takes positions as shown, and each move sees the order left by the one before.
    // {3, 0} turns 0 1 2 3 into 3 0 1 2, and {3, 1} then gives 3 2 0 1, or 3 2 0 with column 1
    // hidden.
    for (const auto& [from, to] : c.moves)
        grid->horizontalHeader()->moveSection(from, to);
    // resizeSection takes the model's column number, not the shown position. Zero width is a
    // separate state from hidden, so it needs a case of its own.
    if (c.zeroWide >= 0)
        grid->horizontalHeader()->resizeSection(c.zeroWide, 0);
    if (c.hiddenRow >= 0)
        grid->setRowHidden(c.hiddenRow, true);
    // Whole-row selection changes what a cursor on a hidden column means. With column 1 moved to
    // the front, (1, 1) counts as column 0, so Enter goes to (1, 2) and Shift+Enter to the row
    // above at (0, 3).
    if (c.rows)
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    enterMovesInGrid(grid, c.wrap);
    grid->setFocus();
    at(c.start.first, c.start.second);
    // In moved_forward the order shown is 3, 0, 2: from (0, 3) the presses give (0, 0), (0, 2),
    // then (1, 3), because row 1 begins at column 3, and then (1, 0).
    for (const auto& expected : c.cells) {
        enter(grid, c.back);
        EXPECT_EQ(cell(), expected) << c.name;
    }
}

// Columns 0..3, column 1 hidden (fixture).
INSTANTIATE_TEST_SUITE_P(
    Cases, EnterInAShownGrid,
    ::testing::Values(
        // Column 3 shown first: 3, 0, 2.
        ShownCase{"moved_forward", {{3, 0}}, -1, -1, false, GridWrap::NextRow, {0, 3}, false, {{0, 0}, {0, 2}, {1, 3}, {1, 0}}},
        ShownCase{"moved_back", {{3, 0}}, -1, -1, false, GridWrap::NextRow, {1, 0}, true, {{1, 3}, {0, 2}, {0, 0}, {0, 3}, {0, 3}}},
        // Shown: 3, 2, 0.
        ShownCase{"reversed_same_row", {{3, 0}, {3, 1}}, -1, -1, false, GridWrap::SameRow, {2, 3}, false, {{2, 2}, {2, 0}, {2, 3}}},
        ShownCase{"zero_wide_passed", {}, 2, -1, false, GridWrap::NextRow, {0, 0}, false, {{0, 3}, {1, 0}, {1, 3}}},
        ShownCase{"hidden_row_passed", {}, -1, 1, false, GridWrap::NextRow, {0, 3}, false, {{2, 0}}},
        ShownCase{"hidden_row_passed_back", {}, -1, 1, false, GridWrap::NextRow, {2, 0}, true, {{0, 3}}},
        // A cursor left on the hidden column goes on to the column shown after it, or before it.
        ShownCase{"from_hidden_forward", {}, -1, -1, false, GridWrap::NextRow, {1, 1}, false, {{1, 2}}},
        ShownCase{"from_hidden_back", {}, -1, -1, false, GridWrap::NextRow, {1, 1}, true, {{1, 0}}},
        // In a list marking whole rows a cursor on a hidden column (here put first) stands on
        // the first column shown.
        ShownCase{"list_from_hidden_forward", {{1, 0}}, -1, -1, true, GridWrap::NextRow, {1, 1}, false, {{1, 2}}},
        ShownCase{"list_from_hidden_back", {{1, 0}}, -1, -1, true, GridWrap::NextRow, {1, 1}, true, {{0, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pick list typed into (an editable combo, as the kind column of the movements) and a date.
class PickDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // An editable combo is an editor made of two widgets, with the text held in an inner line
    // edit, whereas the default text editor is a single one.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems({QStringLiteral("AVANS"), QStringLiteral("BES")});
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // On an editable combo this sets the text even when the list does not have it, as with
        // "0/2".
        static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
};

TEST_F(EnterWindow, APickListBeingTypedIntoHandsItsTextOverAndMovesOnAsShown)
{
    PickDelegate pick;
    grid->setItemDelegateForColumn(2, &pick);
    grid->horizontalHeader()->moveSection(3, 0); // shown: 3, 0, 2
    enterMovesInGrid(grid);
    grid->setFocus();
    at(0, 2);
    grid->edit(model.index(0, 2));
    QApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    // Without an open editor the keys below would go to the grid itself.
    ASSERT_NE(editor, grid);
    // Selects the old text so that BES replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("BES"));
    enter(editor);
    QApplication::processEvents();
    EXPECT_EQ(model.item(0, 2)->text(), QStringLiteral("BES"));
    EXPECT_EQ(cell(), std::make_pair(1, 3)) << "the last column shown: on to the next row's first shown";
    // Shift+Enter from an editor goes back the same way.
    at(1, 0);
    grid->edit(model.index(1, 0));
    QApplication::processEvents();
    editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    QTest::keyClicks(editor, QStringLiteral("x"));
    // Column 3 is shown just before column 0, so going back from (1, 0) stays in row 1 instead of
    // climbing to row 0.
    enter(editor, true);
    QApplication::processEvents();
    EXPECT_EQ(cell(), std::make_pair(1, 3));
    EXPECT_EQ(QApplication::focusWidget(), grid);
    // A view does not own its delegate, and pick is destroyed at the end of this body while the
    // grid lives on in the fixture.
    grid->setItemDelegateForColumn(2, nullptr);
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
    // Enter belongs to the text here: the focus stays and a line break is added, although the
    // whole window has the behaviour.
    enter(memo);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n"));
    // A single edit given the behaviour.
    enterMovesOn(third);
    third->setFocus();
    enter(third);
    // Asks only that the focus leaves the edit, not where it lands.
    EXPECT_NE(QApplication::focusWidget(), third);
}

// A date box passes Enter on rather than to its month and year; a combo typed into, even one
// made after the window took the behaviour, passes it on too.
TEST(EnterInBoxes, DateBoxesAndTypedInCombosPassEnterOn)
{
    QWidget window;
    auto* l = new QVBoxLayout(&window);
    auto* date = new QDateEdit(QDate(2024, 3, 15), &window);
    l->addWidget(date);
    // Must stay above the creation of the combo and the edit, or the case of controls made later
    // would go untested.
    enterMovesOn(&window);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->addItems({QStringLiteral("AVANS"), QStringLiteral("MAAŞ")});
    auto* edit = new QLineEdit(&window);
    l->addWidget(combo);
    l->addWidget(edit);
    window.show();
    QApplication::setActiveWindow(&window);
    date->setFocus();
    QApplication::processEvents();
    // The steps form a chain, each starting where the last one left the focus: date, combo, edit,
    // then back to combo and date.
    const std::pair<QWidget*, bool> steps[] = {{combo, false}, {edit, false}, {combo, true}, {date, true}};
    for (const auto& [to, back] : steps) {
        // The key goes to whichever widget has the focus. For an editable combo that is the combo,
        // since its inner line edit uses it as focus proxy.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, back ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), to) << (back ? "Shift+Enter to " : "Enter to ")
                                                  << to->metaObject()->className();
    }
    // An editable combo's default insert policy lets Enter add typed text to the list, so the
    // count must still be the two items given.
    EXPECT_EQ(combo->count(), 2) << "Enter adds nothing to the combo";
}

} // namespace
} // namespace velmora
