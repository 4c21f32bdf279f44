/*
 * Draws a single point whose visible size comes from the pen alone.
 */
#include "vemopointitem.h"
#include "vemolineitem.h"

#include <QPainter>

VEMOPointItem::VEMOPointItem(QGraphicsItem *parent) : VEMOBaseItem(parent)
{
}

void VEMOPointItem::setPoint(const QPointF &point)
{
    prepareGeometryChange();
    m_point = point;
    update();
}

void VEMOPointItem::setPen(const QPen &pen)
{
    m_pen = pen;
    update();
}

QRectF VEMOPointItem::boundingRect() const
{
    const qreal w = VEMOLineItem::halfPenWidth(m_pen);
    // A square centred on the point: at (10,10) with a pen 8 wide it runs from (6,6) to (14,14).
    return QRectF(QPointF(m_point.x() - w, m_point.y() - w), QPointF(m_point.x() + w, m_point.y() + w));
}

void VEMOPointItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    painter->setPen(m_pen);
    painter->drawPoint(m_point);
}
