/*
 * Supplies the default answer for items without handles of their own.
 */
#include "vemobaseitem.h"

VEMOBaseItem::VEMOBaseItem(QGraphicsItem *parent) : QGraphicsItem(parent)
{
}

int VEMOBaseItem::handleAt(const QPointF &pos)
{
    Q_UNUSED(pos)
    return 1;
}
