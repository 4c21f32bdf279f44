#include "vemoselectablepathitem.h"
#include "vemowhiteboardselectionpaint.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

using namespace VEMOWhiteBoardSelectionPaint;

VEMOSelectablePathItem::VEMOSelectablePathItem(QGraphicsItem *parent) : VEMOBaseShapeItem(parent)
{
}

VEMOSelectablePathItem::~VEMOSelectablePathItem() = default;

void VEMOSelectablePathItem::setPath(const QPainterPath &path)
{
    prepareGeometryChange();
    m_path = path;
    const qreal half = halfPenWidth(m_pen);
    m_frame = m_path.boundingRect().adjusted(-half, -half, half, half);
    update();
}

QRectF VEMOSelectablePathItem::boundingRect() const
{
    const qreal grow = halfPenWidth(m_pen) + 0.5;
    return m_path.boundingRect().adjusted(-grow, -grow, grow, grow);
}

void VEMOSelectablePathItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(widget)
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    painter->drawPath(m_path);
    if (option->state & QStyle::State_Selected)
        drawSelectionFrame(painter, m_frame);
}

int VEMOSelectablePathItem::handleAt(const QPointF &pos)
{
    Q_UNUSED(pos)
    return 0;
}
