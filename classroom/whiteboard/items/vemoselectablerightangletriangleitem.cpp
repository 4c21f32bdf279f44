/*
 * Draws a triangle in the paintShape step of VEMOSelectableRectItem; a 100 by 60 rect at the
 * origin gives corners (0,0), (0,60) and (100,60).
 */
#include "vemoselectablerightangletriangleitem.h"

#include <QPainter>

VEMOSelectableRightAngleTriangleItem::VEMOSelectableRightAngleTriangleItem(QGraphicsItem *parent) : VEMOSelectableRectItem(parent)
{
}

VEMOSelectableRightAngleTriangleItem::~VEMOSelectableRightAngleTriangleItem() = default;

void VEMOSelectableRightAngleTriangleItem::paintShape(QPainter *painter)
{
    const QRectF r = rect();
    painter->setPen(m_pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolygon(QPolygonF({r.topLeft(), r.bottomLeft(), r.bottomRight()}));
}
