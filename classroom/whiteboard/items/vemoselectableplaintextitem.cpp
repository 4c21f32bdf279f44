/*
 * Lays a selection frame over what VEMOTextItem paints, using that item's rect. The text is
 * painted first so that the frame stays visible, and handleAt ignores the position, so no point
 * starts a resize.
 */
#include "vemoselectableplaintextitem.h"
#include "vemowhiteboardselectionpaint.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

VEMOSelectablePlainTextItem::VEMOSelectablePlainTextItem(QGraphicsItem *parent) : VEMOTextItem(parent)
{
}

VEMOSelectablePlainTextItem::~VEMOSelectablePlainTextItem() = default;

void VEMOSelectablePlainTextItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    VEMOTextItem::paint(painter, option, widget);
    if (option->state & QStyle::State_Selected)
        VEMOWhiteBoardSelectionPaint::drawSelectionFrame(painter, rect());
}

int VEMOSelectablePlainTextItem::handleAt(const QPointF &pos)
{
    Q_UNUSED(pos)
    return 0;
}
