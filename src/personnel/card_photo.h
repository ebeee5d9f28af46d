#pragma once
#include <QByteArray>
#include <QLabel>

namespace velmora {

// A picture box of the personnel card: shows stored picture bytes scaled into the box, asks
// for a new picture on a double click or "Resim Ekle" and for its removal by "Resmi Sil".
// The frame answers both.
class PhotoBox : public QLabel {
    Q_OBJECT
public:
    PhotoBox(const QString& name, QWidget* parent, QSize size = {150, 180});

    void showPicture(const QByteArray& bytes);
    bool hasPicture() const { return !m_image.isNull(); }
    // The picture as decoded from the bytes, in its own size.
    QImage picture() const { return m_image; }
    // The box asks for its own size, never for the shown picture's.
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }

signals:
    void loadRequested();
    void clearRequested();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void rescale();
    QImage m_image;
};

} // namespace velmora
