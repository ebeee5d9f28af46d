/*
 * Checks where a cell's text is placed and which pixels the drawing touches. The table compares
 * the computed anchor and start positions with worked numbers. The other tests draw through
 * paintCell onto a small white image and read the result back, with inkColumns and inkTop finding
 * the dark pixels. Their limits are ranges where the glyph shapes of the font in use decide the
 * exact pixel.
 */
#include "common/cell_draw.h"

#include "test_support.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

using namespace velmora;

// The start follows from the anchor and the text width: left starts at the anchor, right a full
// width before it (29 - 8 = 21), centre half a width before it, with the half cut to a whole
// number (20 - 7 / 2 = 17).
struct AnchorCase : velmora::test::NamedCase { int left; int right; int alignment; int textWidth; int anchor; int start; };
class CellTextX : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(CellTextX, Position)
{
    const auto& c = GetParam();
    // The cell from x = left to the edge x = right, as a grid gives it.
    const QRect cell(c.left, 5, c.right - c.left, 18);
    EXPECT_EQ(cellTextAnchorX(cell, c.alignment), c.anchor) << c.name;
    EXPECT_EQ(cellTextStartX(cell, c.alignment, c.textWidth), c.start) << c.name;
}

// The centre is halved in whole numbers, so edges 10 and 31 give 41 / 2 = 20. An alignment outside
// the three known ones gives 0 for both positions, wherever the cell stands.
INSTANTIATE_TEST_SUITE_P(Table, CellTextX, ::testing::Values(
    AnchorCase{"centre of 10 to 31 is 20", 10, 31, CellCentre, 8, 20, 16},
    AnchorCase{"centre odd width text", 10, 31, CellCentre, 7, 20, 17},
    AnchorCase{"centre even edges", 10, 30, CellCentre, 0, 20, 20},
    AnchorCase{"left plus two", 10, 31, CellLeft, 8, 12, 12},
    AnchorCase{"right minus two", 10, 31, CellRight, 8, 29, 21},
    AnchorCase{"other alignment at zero", 10, 31, 3, 8, 0, 0},
    AnchorCase{"negative alignment at zero", 10, 31, -1, 8, 0, 0}), ::velmora::test::CaseName());

namespace {

// Also checks on each call that the drawing leaves the caller's brush and clipping as they were,
// so the tests that use it cover that too.
QImage paintCell(const QString& text, const QRect& cell, int alignment, bool withBrush = false)
{
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    if (withBrush)
        painter.setBrush(QColor(Qt::yellow));
    QFont font;
    // A size in pixels keeps the text height independent of the resolution of the paint device.
    font.setPixelSize(14);
    drawAlignedCellText(painter, text, cell, alignment, font);
    // The painter's state is back as it was.
    EXPECT_EQ(painter.brush().style(), withBrush ? Qt::SolidPattern : Qt::NoBrush);
    EXPECT_FALSE(painter.hasClipping());
    painter.end();
    return image;
}

// Columns that hold a dark pixel.
QList<int> inkColumns(const QImage& image)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // The limit leaves out faint smoothed edges and also the yellow fill, whose grey value
            // is well above 128.
            if (qGray(image.pixel(x, y)) < 128) {
                columns.append(x);
                // One dark pixel is enough. Each column is listed once, in rising order, so
                // front() and back() are the leftmost and rightmost ink.
                break;
            }
        }
    }
    return columns;
}

int inkTop(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return y;
    // No ink at all; callers that need a real row must rule this out first.
    return -1;
}

} // namespace

TEST(DrawAlignedCellText, ClippedToTheCell)
{
    const QRect cell(30, 10, 40, 20);
    // Twelve wide capitals far overrun the 40 pixels, so without clipping there would be ink past
    // column 69, which is cell.right().
    const QImage image = paintCell(QStringLiteral("WWWWWWWWWWWW"), cell, CellLeft);
    const QList<int> ink = inkColumns(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.front(), cell.left());
    EXPECT_LE(ink.back(), cell.right());
    EXPECT_GE(inkTop(image), cell.top());
}

TEST(DrawAlignedCellText, AlignmentMovesTheText)
{
    const QRect cell(10, 5, 100, 30);
    const QString text = QStringLiteral("Ali");
    const QList<int> left = inkColumns(paintCell(text, cell, CellLeft));
    const QList<int> right = inkColumns(paintCell(text, cell, CellRight));
    const QList<int> centre = inkColumns(paintCell(text, cell, CellCentre));
    ASSERT_FALSE(left.isEmpty());
    ASSERT_FALSE(right.isEmpty());
    ASSERT_FALSE(centre.isEmpty());
    EXPECT_LE(left.front(), cell.left() + 5);
    // The cell's edge is at 110 and the anchor at 108, so the last ink must lie from 103 to 108;
    // the slack is for the blank space beside a glyph.
    EXPECT_GE(right.back(), cell.left() + cell.width() - 7);
    EXPECT_LE(right.back(), cell.left() + cell.width() - 2);
    const int middle = (centre.front() + centre.back()) / 2;
    EXPECT_NEAR(middle, (cell.left() + cell.left() + cell.width()) / 2, 3);
}

TEST(DrawAlignedCellText, TextTopIsTwoPixelsBelowTheCellTop)
{
    QFont font;
    font.setPixelSize(14);
    const QRect cell(10, 5, 100, 30);
    // A capital's top lies between the cell top + 2 and the baseline.
    const int top = inkTop(paintCell(QStringLiteral("H"), cell, CellLeft));
    ASSERT_GE(top, 0);
    EXPECT_GE(top, cell.top() + 2);
    EXPECT_LT(top, cell.top() + 2 + QFontMetrics(font).ascent());
}

TEST(DrawAlignedCellText, BrushFillsTheCellOnly)
{
    const QRect cell(20, 10, 30, 15);
    const QImage image = paintCell(QString(), cell, CellLeft, true);
    EXPECT_EQ(image.pixelColor(cell.center()), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(cell.left() - 1, cell.top()), QColor(Qt::white));
    // The cell covers columns 20 to 49, so left + width = 50 is the first column outside it.
    EXPECT_EQ(image.pixelColor(cell.left() + cell.width(), cell.top()), QColor(Qt::white));
}
