/*
 * Draws one line and derives its bounding box from the line and pen whenever asked, storing no
 * box.
 */
#include "vemolineitem.h"

#include <QPainter>

#include <algorithm>

VEMOLineItem::VEMOLineItem(QGraphicsItem *parent) : VEMOBaseShapeItem(parent)
{
}

int VEMOLineItem::halfPenWidth(const QPen &pen)
{
    return pen.style() == Qt::NoPen ? 0 : pen.width() / 2;
}

void VEMOLineItem::setLine(const QLineF &line)
{
    prepareGeometryChange();
    m_line = line;
    update();
}

QRectF VEMOLineItem::boundingRect() const
{
    const qreal w = halfPenWidth(m_pen);
    // Sorting the ends keeps the box's size positive whichever way the line runs: (10,4) to (2,9)
    // with a pen 6 wide gives the corners (-1,1) and (13,12).
    const QPointF topLeft(std::min(m_line.x1(), m_line.x2()), std::min(m_line.y1(), m_line.y2()));
    const QPointF bottomRight(std::max(m_line.x1(), m_line.x2()), std::max(m_line.y1(), m_line.y2()));
    return QRectF(topLeft, bottomRight).adjusted(-w, -w, w, w);
}

void VEMOLineItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    painter->setPen(m_pen);
    painter->drawLine(m_line);
}
