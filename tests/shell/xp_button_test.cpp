/*
 * Checks the button at two levels: the pure layout arithmetic, run from a table of cases, and the
 * widget itself, painted into an image whose single pixels are compared with known colours. Glyphs
 * and images are solid squares, so one pixel tells which was drawn and where. Mouse behaviour is
 * driven with synthetic events, including a drop-down menu that opens during the press.
 */
#include "shell/xp_button.h"
#include "test_support.h"

#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmora;
using L = XpButtonLayout;

namespace {

// One row of the table: the inputs to L::compute, then the expected positions. The last two
// numbers are compared only when caption is true, so rows without a caption leave them 0.
struct LayoutCase : velmora::test::NamedCase {
    int W, H, gw, gh, tw, th, gap;
    L::Pos pos;
    bool caption;
    int gx, gy, tx, ty;
};

class XpLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(XpLayout, Positions)
{
    const LayoutCase& c = GetParam();
    const L l = L::compute(c.W, c.H, c.gw, c.gh, c.tw, c.th, c.gap, c.pos, c.caption);
    EXPECT_EQ(l.gx, c.gx) << c.name;
    EXPECT_EQ(l.gy, c.gy) << c.name;
    if (c.caption) {
        EXPECT_EQ(l.tx, c.tx) << c.name;
        EXPECT_EQ(l.ty, c.ty) << c.name;
    }
}

// In "left with caption", glyph, gap and caption take 16 + 4 + 40 = 60 of 100, so the glyph starts
// at (100 - 60) / 2 = 20 and the caption at 20 + 16 + 4 = 40. "right with caption" swaps them:
// caption at 20, glyph at 20 + 40 + 4 = 64.
INSTANTIATE_TEST_SUITE_P(
    Layouts, XpLayout,
    ::testing::Values(
        LayoutCase{"glyph only left", 50, 50, 32, 32, 0, 0, 4, L::glLeft, false, 10, 10, 0, 0},
        LayoutCase{"glyph only right", 50, 50, 32, 32, 0, 0, 4, L::glRight, false, 9, 10, 0, 0},
        LayoutCase{"glyph only top", 51, 51, 16, 16, 0, 0, 4, L::glTop, false, 17, 18, 0, 0},
        LayoutCase{"left with caption", 100, 30, 16, 16, 40, 13, 4, L::glLeft, true, 20, 8, 40, 8},
        LayoutCase{"right with caption", 100, 30, 16, 16, 40, 13, 4, L::glRight, true, 64, 8, 20, 8},
        LayoutCase{"top with caption", 60, 60, 16, 16, 40, 13, 4, L::glTop, true, 22, 14, 10, 34},
        LayoutCase{"bottom with caption", 60, 60, 16, 16, 40, 13, 4, L::glBottom, true, 22, 30, 10, 13},
        // Integer division truncates toward zero when the caption is wider than the face.
        LayoutCase{"too narrow", 20, 20, 16, 16, 40, 13, 4, L::glLeft, true, -20, 3, 0, 3}),
    velmora::test::CaseName());

QPixmap solidGlyph(QColor c)
{
    QPixmap p(32, 32);
    p.fill(c);
    return p;
}

TEST(XpButton, NewButtonDefaults)
{
    TtfXPButton b;
    EXPECT_EQ(b.size(), QSize(23, 22));
    EXPECT_FALSE(b.isHot());
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(b.imageIndex(), -1);
    EXPECT_EQ(b.glyphTextGap(), 4);
    EXPECT_EQ(b.shadowSize(), 1);
    EXPECT_EQ(b.borderWidth(), 1);
    EXPECT_EQ(b.colors()->borderColor(), QColor(8, 36, 107));
    EXPECT_EQ(b.colors()->backHiColor(), QColor(181, 190, 214));
    EXPECT_EQ(b.colors()->shadowColor(), QColor(132, 130, 132));
}

TEST(XpButton, GlyphLiftsOffItsShadowWhileHot)
{
    TtfXPButton b;
    b.resize(50, 50);
    b.setGlyph(solidGlyph(Qt::red));
    QImage face = b.renderFace();
    EXPECT_EQ(b.lastGlyphPos(), QPoint(10, 10));
    EXPECT_EQ(face.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(face.pixelColor(0, 0), b.colors()->backColor());

    // The enter event is sent directly, so the hot state does not depend on where the real pointer
    // is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&b, &enter);
    ASSERT_TRUE(b.isHot());
    face = b.renderFace();
    // Hot, the glyph moves one pixel up and left, from 10 to 9. Being 32 wide it now covers 9 to
    // 40, which leaves pixel 41 to the shadow.
    EXPECT_EQ(b.lastGlyphPos(), QPoint(9, 9));
    EXPECT_EQ(face.pixelColor(9, 9), QColor(Qt::red));
    // The shadow shows below and right of the lifted glyph; the frame in the border colour.
    EXPECT_EQ(face.pixelColor(41, 41), b.colors()->shadowColor());
    EXPECT_EQ(face.pixelColor(0, 0), b.colors()->borderColor());
    // This point lies inside the border and above the glyph, so it shows the bare hot face.
    EXPECT_EQ(face.pixelColor(25, 3), b.colors()->backHiColor());
}

TEST(XpButton, EmptyButtonPaintsOnlyItsFace)
{
    TtfXPButton b;
    b.resize(30, 30);
    const QImage face = b.renderFace();
    for (QPoint pt : {QPoint(0, 0), QPoint(15, 15), QPoint(29, 29)})
        EXPECT_EQ(face.pixelColor(pt), b.colors()->backColor());
}

TEST(XpButton, RemovedImageListFallsBackToGlyph)
{
    TtfXPButton b;
    b.resize(50, 50);
    b.setGlyph(solidGlyph(Qt::red));
    // The list has no parent because the test deletes it itself while the button still refers to
    // it.
    auto* list = new ImageList(QSize(16, 16));
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    b.setImages(list);
    b.setImageIndex(list->add(blue));
    QImage face = b.renderFace();
    // While the list lives, its image wins over the glyph. Pixel (20, 20) lies inside both the
    // 16-pixel image at 18 and the 32-pixel glyph at 10, so its colour tells which one was
    // painted.
    EXPECT_EQ(b.lastGlyphPos(), QPoint(18, 18));
    EXPECT_EQ(face.pixelColor(20, 20), QColor(Qt::blue));
    delete list;
    face = b.renderFace();
    EXPECT_EQ(b.lastGlyphPos(), QPoint(10, 10));
    EXPECT_EQ(face.pixelColor(20, 20), QColor(Qt::red));
}

TEST(XpButton, ClickAndDropDownMenu)
{
    TtfXPButton b;
    b.resize(50, 50);
    int clicks = 0;
    QObject::connect(&b, &TtfXPButton::clicked, [&] { ++clicks; });
    b.show();
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(25, 25));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b.isPressed());

    QMenu menu;
    menu.addAction(QStringLiteral("Bir"));
    b.setDropDownMenu(&menu);
    bool shownBelow = false;
    // The timer must be queued before the press, because the menu is shown within it. The callback
    // runs while the menu is up, records its place, with one pixel of tolerance, and closes it so
    // that the press can return.
    QTimer::singleShot(0, [&] {
        shownBelow = menu.isVisible() && menu.pos().y() >= b.mapToGlobal(QPoint(0, b.height())).y() - 1;
        menu.close();
    });
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(25, 25));
    EXPECT_TRUE(shownBelow);
    // No release is ever sent, so the button must drop its pressed state when the menu closes.
    EXPECT_FALSE(b.isPressed());
}

} // namespace
