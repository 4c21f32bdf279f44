/*
 * Shows a pixmap through VEMOSelectableRectItem, so it is resized and selected like the shapes.
 */
#include "vemoselectablepixmapitem.h"

#include <QPainter>

VEMOSelectablePixmapItem::VEMOSelectablePixmapItem(QGraphicsItem *parent) : VEMOSelectableRectItem(parent)
{
    m_pen.setStyle(Qt::NoPen);
}

VEMOSelectablePixmapItem::~VEMOSelectablePixmapItem() = default;

void VEMOSelectablePixmapItem::setPixmap(const QPixmap &pixmap)
{
    prepareGeometryChange();
    m_pixmap = pixmap;
    setRect(QRectF(rect().topLeft(), QSizeF(pixmap.size())));
}

void VEMOSelectablePixmapItem::paintShape(QPainter *painter)
{
    // The whole pixmap is the source, so resizing the rect stretches the picture without altering
    // m_pixmap.
    painter->drawPixmap(rect(), m_pixmap, QRectF(m_pixmap.rect()));
}
