/*
 * Paints a plain filled rect that is also the item's bounding rect.
 */
#include "vemoeraseritem.h"

#include <QPainter>

VEMOEraserItem::VEMOEraserItem(QGraphicsItem *parent) : VEMOBaseItem(parent)
{
}

void VEMOEraserItem::setRect(const QRectF &rect)
{
    // Announced before m_rect changes, since boundingRect returns it directly.
    prepareGeometryChange();
    m_rect = rect;
    update();
}

void VEMOEraserItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    painter->setPen(Qt::NoPen);
    // Without a pen the fill stays inside the bounding rect.
    painter->setBrush(QBrush(Qt::gray, Qt::SolidPattern));
    painter->drawRect(m_rect);
}
