/*
 * Only passes the parent on; QGraphicsPathItem holds and paints the path.
 */
#include "vemopenpathitem.h"

VEMOPenPathItem::VEMOPenPathItem(QGraphicsItem *parent) : QGraphicsPathItem(parent)
{
}
