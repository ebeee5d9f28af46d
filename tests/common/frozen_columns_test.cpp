#include "common/frozen_columns.h"

#include "../frozen_rows.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

struct FrozenFixture : ::testing::Test {
    QStandardItemModel model{5, 20};
    QTableView view;
    std::unique_ptr<FrozenColumns> frozen;

    void SetUp() override
    {
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 20; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("%1/%2").arg(r).arg(c)));
        view.setModel(&model);
        view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.resize(400, 200);
        for (int c = 0; c < 20; ++c)
            view.setColumnWidth(c, 60);
        view.setColumnHidden(0, true);
        frozen = std::make_unique<FrozenColumns>(&view);
        view.show();
        QApplication::processEvents();
    }
};

TEST_F(FrozenFixture, LeadingColumnsStayWhileScrollingRight)
{
    frozen->setCount(4);
    QTableView* over = frozen->overlay();
    ASSERT_TRUE(over->isVisible());
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_GT(view.horizontalScrollBar()->value(), 0);
    // The grid's own first columns have scrolled away; the overlay still shows 1..3 from its left edge.
    EXPECT_LT(view.columnViewportPosition(1), 0);
    EXPECT_EQ(over->columnViewportPosition(1), 0);
    EXPECT_EQ(over->columnViewportPosition(3) + over->columnWidth(3), 3 * 60);
    EXPECT_GE(over->width(), 3 * 60);
    EXPECT_EQ(over->indexAt(QPoint(70, 5)).column(), 2);
    EXPECT_TRUE(over->isColumnHidden(0));
    EXPECT_TRUE(over->isColumnHidden(4));
    EXPECT_FALSE(over->isColumnHidden(3));
}

TEST_F(FrozenFixture, FollowsWidthsAndHiddenColumns)
{
    frozen->setCount(4);
    view.setColumnWidth(2, 90);
    EXPECT_EQ(frozen->overlay()->width(), 60 + 90 + 60);
    view.setColumnHidden(3, true);
    frozen->refresh();
    EXPECT_EQ(frozen->overlay()->width(), 60 + 90);
    EXPECT_TRUE(frozen->overlay()->isColumnHidden(3));
}

TEST_F(FrozenFixture, NoneWhenCountIsZero)
{
    frozen->setCount(4);
    frozen->setCount(0);
    EXPECT_FALSE(frozen->overlay()->isVisible());
}

TEST_F(FrozenFixture, ACellUnderTheFixedColumnsIsBroughtOut)
{
    frozen->setCount(4);
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    view.setCurrentIndex(model.index(0, 6));
    QApplication::processEvents();
    EXPECT_GE(view.columnViewportPosition(6), 3 * 60);
}

// Scrolled sideways by any amount, no column of the grid shows only its tail beside the fixed
// columns: a column passing under them is covered whole, so "12.345,67" never shows as "345,67".
TEST_F(FrozenFixture, NoColumnShowsHalfBesideTheFixedColumns)
{
    frozen->setCount(4);
    for (const auto mode : {QAbstractItemView::ScrollPerPixel, QAbstractItemView::ScrollPerItem}) {
        view.setHorizontalScrollMode(mode);
        QApplication::processEvents();
        QScrollBar* bar = view.horizontalScrollBar();
        for (int at = 0; at <= bar->maximum(); ++at) {
            bar->setValue(at);
            const int edge = frozen->overlay()->geometry().right() + 1 - view.viewport()->geometry().left();
            for (int c = 4; c < model.columnCount(); ++c) {
                const int x = view.columnViewportPosition(c);
                EXPECT_FALSE(x < edge && x + view.columnWidth(c) > edge)
                    << "column " << c << " from " << x << " to " << x + view.columnWidth(c) << " beside the edge at " << edge
                    << ", scrolled to " << at << " mode " << int(mode);
            }
        }
    }
}

// A click on a fixed cell is a click on the grid: the grid makes the row current by its own
// rules (here a view that keeps its own row, as the attendance sheet does), says "clicked",
// stays scrolled where it was, takes the focus; a double click is the grid's double click.
class OwnRowView : public QTableView {
public:
    int row = -1;
protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        row = indexAt(e->position().toPoint()).row();
        QTableView::mousePressEvent(e);
    }
};

TEST(FrozenColumnsClicks, AClickOnAFixedCellIsTheGridsClickOnThatRow)
{
    for (const auto mode : {QAbstractItemView::ScrollPerPixel, QAbstractItemView::ScrollPerItem}) {
        for (const int column : {0, 1}) {
            QStandardItemModel model(6, 20);
            for (int r = 0; r < 6; ++r)
                for (int c = 0; c < 20; ++c)
                    model.setItem(r, c, new QStandardItem(QStringLiteral("%1/%2").arg(r).arg(c)));
            OwnRowView view;
            view.setModel(&model);
            view.setEditTriggers(QAbstractItemView::NoEditTriggers);
            view.setHorizontalScrollMode(mode);
            view.resize(400, 250);
            FrozenColumns frozen(&view);
            frozen.setCount(2);
            view.show();
            QApplication::setActiveWindow(&view);
            QApplication::processEvents();
            view.setCurrentIndex(model.index(0, 10));
            QScrollBar* bar = view.horizontalScrollBar();
            bar->setValue(bar->maximum());
            QApplication::processEvents();
            const int scrolled = bar->value();
            ASSERT_GT(scrolled, 0);
            QList<QModelIndex> clicked, doubled;
            QObject::connect(&view, &QTableView::clicked, [&](const QModelIndex& i) { clicked << i; });
            QObject::connect(&view, &QTableView::doubleClicked, [&](const QModelIndex& i) { doubled << i; });
            QTableView* over = frozen.overlay();
            const QPoint at = over->visualRect(model.index(3, column)).center();
            QTest::mouseClick(over->viewport(), Qt::LeftButton, {}, at);
            EXPECT_EQ(view.row, 3) << "mode " << int(mode) << " column " << column;
            EXPECT_EQ(view.currentIndex(), model.index(3, column));
            ASSERT_EQ(clicked.size(), 1);
            EXPECT_EQ(clicked[0], model.index(3, column));
            EXPECT_EQ(bar->value(), scrolled) << "the figures stay in view";
            EXPECT_EQ(QApplication::focusWidget(), &view);
            QTest::mouseDClick(over->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(over->viewport(), Qt::LeftButton, {}, at);
            ASSERT_EQ(doubled.size(), 1);
            EXPECT_EQ(doubled[0], model.index(3, column));
        }
    }
}

// A grid that owns its model (a table widget) empties the model while it is destroyed; by then
// the grid's own parts are gone, so the fixed columns must not follow that reset.
TEST(FrozenColumnsOfAGoneGrid, DestroyingAGridWithRowsTouchesNothingOfIt)
{
    for (int round = 0; round < 20; ++round) {
        auto* grid = new QTableWidget(30, 12);
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 12; ++c)
                grid->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1/%2").arg(r).arg(c)));
        grid->resize(300, 200);
        auto* frozen = new FrozenColumns(grid);
        frozen->setCount(2);
        grid->show();
        QApplication::processEvents();
        ASSERT_TRUE(frozen->overlay()->isVisible());
        delete grid;
    }
}


// Rows added after the fixed columns were set (a sheet growing by its persons), a grid row
// height other than the style's, a horizontal scroll bar: every row of the fixed columns stays
// beside its row, scrolled to the top, the middle and the bottom.
TEST(FrozenColumnsRows, EachRowStaysBesideItsRowAsTheGridGrowsAndScrolls)
{
    for (const auto mode : {QAbstractItemView::ScrollPerItem, QAbstractItemView::ScrollPerPixel}) {
        QStandardItemModel model(2, 30);
        QTableView view;
        view.setModel(&model);
        view.setVerticalScrollMode(mode);
        view.verticalHeader()->hide();
        view.verticalHeader()->setDefaultSectionSize(20);
        view.resize(500, 300);
        FrozenColumns frozen(&view);
        frozen.setCount(3);
        view.show();
        QApplication::processEvents();
        for (int r = 0; r < 60; ++r)
            model.appendRow(new QStandardItem(QStringLiteral("row %1").arg(r)));
        view.setRowHeight(5, 33);
        QApplication::processEvents();
        QScrollBar* bar = view.verticalScrollBar();
        for (const int at : {0, bar->maximum() / 2, bar->maximum()}) {
            bar->setValue(at);
            QApplication::processEvents();
            EXPECT_EQ(test::frozenRowsApart(frozen), QString()) << "scrolled to " << at << " mode " << int(mode);
        }
    }
}

} // namespace
} // namespace velmora
