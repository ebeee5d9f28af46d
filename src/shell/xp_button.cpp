/*
 * Draws a flat button with a picture and caption and turns mouse events into a hot and a pressed
 * state. The setters and mouse handlers change members and ask for a repaint; painting then
 * renders the whole face into an image and copies it to the widget. Positions come from a separate
 * calculation that needs only sizes, and the last result is kept in members. A left click either
 * opens the attached menu on press or emits clicked on release.
 */
#include "shell/xp_button.h"

#include <QApplication>
#include <QBitmap>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace velmora {

// The palette is read when the object is made, so the application object must already exist.
TtfXPColor::TtfXPColor(QObject* parent) : QObject(parent)
{
    m_back = QApplication::palette().color(QPalette::Button);
}

// Centres the picture and caption as one block, g pixels apart. On glLeft with W 100, H 22, a
// 16x16 picture, a 40x14 caption and gap 4, the block is 60 wide: gx 20, tx 40, gy 4, ty 4. A
// block larger than the button gives negative positions, so both ends are cut off.
XpButtonLayout XpButtonLayout::compute(int W, int H, int gw, int gh, int tw, int th, int g, Pos pos,
                                       bool hasCaption)
{
    XpButtonLayout l;
    // Without a caption the gap plays no part, and the text position keeps its initial value. A
    // 16x16 picture on a 23x22 button lands at x 4, y 4 for glLeft and at x 3 for the other
    // layouts.
    if (!hasCaption) {
        l.gy = (H - gh) / 2 + 1;
        l.gx = pos == glLeft ? (W - gw) / 2 + 1 : (W - gw) / 2;
        return l;
    }
    switch (pos) {
    case glLeft:
        l.gy = (H - gh) / 2 + 1;
        l.gx = (W - (tw + g + gw)) / 2;
        l.tx = l.gx + gw + g;
        l.ty = (H - th) / 2;
        break;
    case glRight:
        l.gy = (H - gh) / 2 + 1;
        l.tx = (W - (tw + g + gw)) / 2;
        l.gx = l.tx + tw + g;
        l.ty = (H - th) / 2;
        break;
    // The picture sits one pixel below the block's top and the text moves with it: H 60, picture
    // 16, text 14 and gap 4 give top 13, gy 14, ty 34.
    case glTop: {
        const int top = (H - (th + g + gh)) / 2;
        l.gy = top + 1;
        l.gx = (W - gw) / 2;
        l.ty = top + 1 + gh + g;
        l.tx = (W - tw) / 2;
        break;
    }
    // Here the text starts exactly at the block's top; the same sizes give ty 13 and gy 31.
    case glBottom: {
        const int top = (H - (th + g + gh)) / 2;
        l.ty = top;
        l.gx = (W - gw) / 2;
        l.gy = top + th + g;
        l.tx = (W - tw) / 2;
        break;
    }
    }
    return l;
}

// Tracking delivers moves without a button held, which mouseMoveEvent needs to keep the hot state
// current. The colour object is a child, so it is freed with the button.
TtfXPButton::TtfXPButton(QWidget* parent) : QWidget(parent), m_colors(new TtfXPColor(this))
{
    resize(23, 22);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    connect(m_colors, &TtfXPColor::changed, this, [this] { update(); });
}

void TtfXPButton::setCaption(const QString& c)
{
    m_caption = c;
    update();
}

void TtfXPButton::setGlyph(const QPixmap& p)
{
    m_glyph = p;
    update();
}

void TtfXPButton::setImages(ImageList* list)
{
    m_images = list;
    update();
}

void TtfXPButton::setImageIndex(int i)
{
    m_imageIndex = i;
    update();
}

void TtfXPButton::setGlyphLayout(AlignPos p)
{
    m_layout = p;
    update();
}

void TtfXPButton::setGlyphTextGap(int g)
{
    m_gap = g;
    update();
}

void TtfXPButton::setShadowSize(int s)
{
    m_shadowSize = s;
    update();
}

// An index of 0 or more takes effect only with an image list; renderFace uses the same test for
// the size, and the two must agree.
QPixmap TtfXPButton::currentPicture() const
{
    // A removed image list is forgotten through the QPointer; the button falls back to its glyph.
    if (m_imageIndex >= 0 && m_images)
        return m_images->image(m_imageIndex);
    return m_glyph;
}

// Also records the layout and picture position it used, so those members describe the last
// rendered face.
QImage TtfXPButton::renderFace()
{
    const int W = width(), H = height();
    QImage face(W, H, QImage::Format_ARGB32_Premultiplied);
    face.fill(m_hot ? m_colors->backHiColor() : m_colors->backColor());

    QSize gsize = m_glyph.isNull() ? QSize(0, 0) : m_glyph.size();
    if (m_imageIndex >= 0 && m_images)
        gsize = m_images->size();
    const QFontMetrics fm(font());
    const int tw = fm.horizontalAdvance(m_caption);
    const int th = fm.height();
    m_lastLayout = XpButtonLayout::compute(W, H, gsize.width(), gsize.height(), tw, th, m_gap, m_layout,
                                           !m_caption.isEmpty());
    const XpButtonLayout& l = m_lastLayout;

    QPainter p(&face);
    const QPixmap picture = currentPicture();
    // Hot and not pressed moves the picture up and left by the shadow size while the shadow stays
    // put; pressing drops it back over its shadow.
    const int o = (m_hot && !m_pressed) ? -m_shadowSize : 0;
    m_lastGlyphPos = QPoint(l.gx + o, l.gy + o);
    if (!picture.isNull()) {
        // The silhouette in the shadow colour, then the picture on top, lifted while hot.
        QImage shadow = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            QPainter sp(&shadow);
            // SourceIn keeps the picture's alpha and replaces its colour, which leaves a
            // silhouette.
            sp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            sp.fillRect(shadow.rect(), m_colors->shadowColor());
        }
        p.drawImage(l.gx, l.gy, shadow);
        p.drawPixmap(m_lastGlyphPos, picture);
    }
    if (!m_caption.isEmpty()) {
        p.setPen(palette().color(QPalette::ButtonText));
        p.setFont(font());
        // drawText takes the baseline, while ty is the top of the text, hence the ascent.
        p.drawText(QPoint(l.tx, l.ty + fm.ascent()), m_caption);
    }
    if (m_hot && m_borderWidth > 0) {
        QPen pen(m_colors->borderColor());
        pen.setWidth(m_borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so insetting by half its width keeps the whole border
        // inside the face: width 2 insets by 1.
        const qreal half = m_borderWidth / 2.0;
        p.drawRect(QRectF(half, half, W - m_borderWidth, H - m_borderWidth));
    }
    return face;
}

void TtfXPButton::paintEvent(QPaintEvent*)
{
    const QImage face = renderFace();
    QPainter p(this);
    p.drawImage(0, 0, face);
}

// Row 0 counts as outside while column 0 counts as inside.
bool TtfXPButton::hotAt(QPoint local) const
{
    return local.y() > 0 && local.y() < height() && local.x() > -1 && local.x() < width();
}

// For use after a nested event loop, when the position in the original event is out of date.
void TtfXPButton::hotFromCursor()
{
    m_hot = hotAt(mapFromGlobal(QCursor::pos()));
    update();
}

void TtfXPButton::enterEvent(QEnterEvent*)
{
    m_hot = true;
    update();
}

void TtfXPButton::leaveEvent(QEvent*)
{
    m_hot = false;
    update();
}

void TtfXPButton::mouseMoveEvent(QMouseEvent* e)
{
    m_hot = hotAt(e->position().toPoint());
    update();
    QWidget::mouseMoveEvent(e);
}

void TtfXPButton::mousePressEvent(QMouseEvent* e)
{
    m_pressed = true;
    m_hot = true;
    // Painted at once, so the pressed look is on screen before the menu's loop starts.
    repaint();
    QWidget::mousePressEvent(e);
    if (m_menu && e->button() == Qt::LeftButton) {
        m_menu->exec(mapToGlobal(QPoint(0, height())));
        // The menu takes the mouse while open, so the pressed state is ended here; a release
        // arriving later then finds no press and emits no click.
        m_pressed = false;
        hotFromCursor();
    }
}

void TtfXPButton::mouseReleaseEvent(QMouseEvent* e)
{
    // Saved first because the pressed state is cleared before the click is decided. A release
    // outside the button cancels the click.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    QWidget::mouseReleaseEvent(e);
    if (wasPressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        emit clicked();
        // Slots may run their own event loop and change the state, so it is set again. These lines
        // use the button after the signal, so a slot must not delete it directly; deleteLater is
        // the way.
        m_pressed = false;
        m_hot = hotAt(e->position().toPoint());
        update();
    }
}

TtfXPButton* makeHelpButton(QWidget* parent, const QString& objectName)
{
    auto* b = new TtfXPButton(parent);
    b->setObjectName(objectName);
    b->resize(50, 50);
    b->setFixedSize(50, 50);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(QStringLiteral("Yardım"));
    QPixmap glyph(32, 32);
    // A new pixmap has undefined content, so it is cleared before the disc is drawn.
    glyph.fill(Qt::transparent);
    {
        // A blue disc with a question mark: the help picture.
        QPainter p(&glyph);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(40, 90, 190));
        p.setPen(QPen(QColor(20, 50, 120), 1.5));
        p.drawEllipse(QRectF(2, 2, 28, 28));
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(22);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
    }
    b->setGlyph(glyph);
    return b;
}

} // namespace velmora
