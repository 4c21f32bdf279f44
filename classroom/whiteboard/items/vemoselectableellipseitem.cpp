/*
 * Draws an ellipse in the paintShape step of VEMOSelectableRectItem, which supplies the rect, the
 * resizing, the handles and the selection drawn on top.
 */
#include "vemoselectableellipseitem.h"

#include <QPainter>

VEMOSelectableEllipseItem::VEMOSelectableEllipseItem(QGraphicsItem *parent) : VEMOSelectableRectItem(parent)
{
}

VEMOSelectableEllipseItem::~VEMOSelectableEllipseItem() = default;

void VEMOSelectableEllipseItem::paintShape(QPainter *painter)
{
    m_pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    painter->drawEllipse(rect());
}
