/*
 * Both constructors only pass their arguments on; the pixmap lives in the base class.
 */
#include "vemobackgrounditem.h"

VEMOBackgroundItem::VEMOBackgroundItem(QGraphicsItem *parent) : QGraphicsPixmapItem(parent)
{
}

VEMOBackgroundItem::VEMOBackgroundItem(const QPixmap &pixmap, QGraphicsItem *parent)
    : QGraphicsPixmapItem(pixmap, parent)
{
}
