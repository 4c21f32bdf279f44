/*
 * Draws a triangle in the paintShape step of VEMOSelectableRectItem, which handles resizing and
 * selection; a 100 by 60 rect at the origin gives corners (50,0), (0,60) and (100,60).
 */
#include "vemoselectableisoscelestriangleitem.h"

#include <QPainter>

VEMOSelectableIsoscelesTriangleItem::VEMOSelectableIsoscelesTriangleItem(QGraphicsItem *parent) : VEMOSelectableRectItem(parent)
{
}

VEMOSelectableIsoscelesTriangleItem::~VEMOSelectableIsoscelesTriangleItem() = default;

void VEMOSelectableIsoscelesTriangleItem::paintShape(QPainter *painter)
{
    const QRectF r = rect();
    painter->setPen(m_pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), r.bottomLeft(), r.bottomRight()}));
}
