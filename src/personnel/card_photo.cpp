/*
 * Keeps the decoded picture at its own size and draws a scaled copy of it, again after a resize.
 * Loading and removing are only signalled, so the box changes when its owner answers with
 * showPicture.
 */
#include "personnel/card_photo.h"

#include <QAction>
#include <QMouseEvent>
#include <QPixmap>

namespace velmora {

PhotoBox::PhotoBox(const QString& name, QWidget* parent, QSize size) : QLabel(parent)
{
    setObjectName(name);
    setMinimumSize(size);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Box);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* add = new QAction(QStringLiteral("Resim Ekle"), this);
    add->setObjectName(name + QStringLiteral("Ekle"));
    auto* remove = new QAction(QStringLiteral("Resmi Sil"), this);
    remove->setObjectName(name + QStringLiteral("Sil"));
    addAction(add);
    addAction(remove);
    connect(add, &QAction::triggered, this, &PhotoBox::loadRequested);
    connect(remove, &QAction::triggered, this, &PhotoBox::clearRequested);
}

void PhotoBox::showPicture(const QByteArray& bytes)
{
    // Empty bytes and bytes that do not decode both leave a null image, so hasPicture turns false
    // and the box goes blank.
    m_image = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    rescale();
}

void PhotoBox::rescale()
{
    if (m_image.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    // Scaled from the kept original, so repeated resizing loses no detail: 300x400 in a 150x180
    // area becomes 135x180.
    setPixmap(QPixmap::fromImage(m_image.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void PhotoBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    emit loadRequested();
    e->accept();
}

void PhotoBox::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    rescale();
}

} // namespace velmora
