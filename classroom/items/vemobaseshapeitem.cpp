/*
 * Keeps the pen and brush that subclasses paint with, and asks for a repaint on each change.
 */
#include "vemobaseshapeitem.h"

VEMOBaseShapeItem::VEMOBaseShapeItem(QGraphicsItem *parent) : VEMOBaseItem(parent)
{
}

void VEMOBaseShapeItem::setPen(const QPen &pen)
{
    m_pen = pen;
    update();
}

void VEMOBaseShapeItem::setBrush(const QBrush &brush)
{
    m_brush = brush;
    update();
}
