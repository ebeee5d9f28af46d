#include "common/column_fit.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

struct ColumnFitFixture : ::testing::Test {
    QStandardItemModel model{300, 3};
    QTableView view;
    ColumnFit* fit = nullptr;

    void SetUp() override
    {
        for (int r = 0; r < 300; ++r)
            for (int c = 0; c < 3; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("%1").arg(r % 10)));
        // The widest text stands far below the rows shown.
        model.item(290, 1)->setText(QStringLiteral("Karamustafaoğulları Muhammed"));
        view.setModel(&model);
        view.horizontalHeader()->setDefaultSectionSize(30);
        view.resize(400, 200);
        view.setColumnHidden(2, true);
        fit = new ColumnFit(&view);
        view.show();
        QApplication::setActiveWindow(&view);
        fit->fitAll();
    }
    int textWidth(const QString& text, const QFont& font) const { return QFontMetrics(font).horizontalAdvance(text); }
};

// Loaded: every row measured; typed: the cell's column widens; never narrower than the user made
// a column; a hidden column left alone.
TEST_F(ColumnFitFixture, ColumnsFitTheirTextsAndOnlyWiden)
{
    EXPECT_GE(view.columnWidth(1), textWidth(QStringLiteral("Karamustafaoğulları Muhammed"), view.font()));
    EXPECT_EQ(view.columnWidth(2), 0) << "hidden";
    view.setColumnWidth(0, 300);
    // A long text typed into column 1 widens it; column 0 keeps the clerk's width.
    const QModelIndex cell = model.index(3, 1);
    view.setCurrentIndex(cell);
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_F2);
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Abdurrahman Nureddin Karamustafaogullari"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents(); // the editor hands its text over
    QApplication::processEvents(); // the fit runs
    EXPECT_GE(view.columnWidth(1), textWidth(QStringLiteral("Abdurrahman Nureddin Karamustafaogullari"), view.font()));
    EXPECT_EQ(view.columnWidth(0), 300);
}

// A text already measured in the column, shown in a larger bold font in another row, is measured
// again: cells are alike only in the same text and the same font.
TEST_F(ColumnFitFixture, TheSameTextInAnotherFontIsMeasuredAgain)
{
    const int before = view.columnWidth(1);
    QFont big = view.font();
    big.setBold(true);
    big.setPointSize(big.pointSize() * 2);
    model.item(7, 1)->setText(QStringLiteral("Karamustafaoğulları Muhammed"));
    model.item(7, 1)->setFont(big);
    QApplication::processEvents();
    EXPECT_GE(view.columnWidth(1), textWidth(QStringLiteral("Karamustafaoğulları Muhammed"), big));
    EXPECT_GT(view.columnWidth(1), before);
}

} // namespace
} // namespace velmora
