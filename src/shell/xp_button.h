#pragma once
#include <QColor>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <QMenu>

namespace velmora {

// The colour set of the drawn button; `changed` fires after any colour is set.
class TtfXPColor : public QObject {
    Q_OBJECT
public:
    explicit TtfXPColor(QObject* parent = nullptr);

    QColor borderColor() const { return m_border; }
    QColor backColor() const { return m_back; }
    QColor backHiColor() const { return m_backHi; }
    QColor shadowColor() const { return m_shadow; }
    void setBorderColor(const QColor& c) { m_border = c; emit changed(this); }
    void setBackColor(const QColor& c) { m_back = c; emit changed(this); }
    void setBackHiColor(const QColor& c) { m_backHi = c; emit changed(this); }
    void setShadowColor(const QColor& c) { m_shadow = c; emit changed(this); }

signals:
    void changed(velmora::TtfXPColor* sender);

private:
    QColor m_border{8, 36, 107};
    QColor m_back;
    QColor m_backHi{181, 190, 214};
    QColor m_shadow{132, 130, 132};
};

// A list of equally sized pictures that several buttons can draw from.
class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QSize size, QObject* parent = nullptr) : QObject(parent), m_size(size) {}
    QSize size() const { return m_size; }
    int add(const QPixmap& p) { m_images << p; return int(m_images.size()) - 1; }
    int count() const { return int(m_images.size()); }
    QPixmap image(int i) const { return i >= 0 && i < m_images.size() ? m_images.at(i) : QPixmap(); }

private:
    QSize m_size;
    QList<QPixmap> m_images;
};

// Where the glyph and the caption stand on the face.
struct XpButtonLayout {
    enum Pos { glLeft, glRight, glTop, glBottom };
    int gx = 0, gy = 0, tx = 0, ty = 0;

    // W×H face, gw×gh glyph, tw caption width, th text height, gap between them.
    // Integer divisions truncate toward zero, as the face was always laid out.
    static XpButtonLayout compute(int W, int H, int gw, int gh, int tw, int th, int gap, Pos pos,
                                  bool hasCaption);
};

// A flat tool button that lights up under the mouse, with a glyph lifting off its shadow,
// an optional caption and an optional drop-down menu. Used as the help button of windows.
class TtfXPButton : public QWidget {
    Q_OBJECT
public:
    using AlignPos = XpButtonLayout::Pos;

    explicit TtfXPButton(QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& c);
    TtfXPColor* colors() const { return m_colors; }
    QMenu* dropDownMenu() const { return m_menu; }
    void setDropDownMenu(QMenu* menu) { m_menu = menu; }
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int w) { m_borderWidth = w; update(); }
    QPixmap glyph() const { return m_glyph; }
    void setGlyph(const QPixmap& p);
    ImageList* images() const { return m_images; }
    void setImages(ImageList* list);
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int i);
    AlignPos glyphLayout() const { return m_layout; }
    void setGlyphLayout(AlignPos p);
    int glyphTextGap() const { return m_gap; }
    void setGlyphTextGap(int g);
    int shadowSize() const { return m_shadowSize; }
    void setShadowSize(int s);

    bool isHot() const { return m_hot; }
    bool isPressed() const { return m_pressed; }
    // Where the glyph was drawn at the last paint (after the hot lift).
    QPoint lastGlyphPos() const { return m_lastGlyphPos; }
    QPoint lastCaptionPos() const { return QPoint(m_lastLayout.tx, m_lastLayout.ty); }

    // The face as it would be painted now.
    QImage renderFace();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QPixmap currentPicture() const;
    void hotFromCursor();
    // The hot test of the original control: a point strictly below the top edge.
    bool hotAt(QPoint local) const;

    QString m_caption;
    TtfXPColor* m_colors;
    QPointer<QMenu> m_menu;
    int m_borderWidth = 1;
    QPixmap m_glyph;
    QPointer<ImageList> m_images;
    int m_imageIndex = -1;
    AlignPos m_layout = XpButtonLayout::glLeft;
    int m_gap = 4;
    int m_shadowSize = 1;
    bool m_hot = false;
    bool m_pressed = false;
    QPoint m_lastGlyphPos;
    XpButtonLayout m_lastLayout;
};

// The help button of a window: 50×50, hand cursor, the help picture, no caption.
TtfXPButton* makeHelpButton(QWidget* parent, const QString& objectName = QStringLiteral("tfXPButton1"));

} // namespace velmora
