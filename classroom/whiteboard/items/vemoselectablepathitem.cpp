#include "vemoselectablepathitem.h"
#include "vemowhiteboardselectionpaint.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

using namespace VEMOWhiteBoardSelectionPaint;

VEMOSelectablePathItem::VEMOSelectablePathItem(QGraphicsItem *parent) : VEMOBaseShapeItem(parent)
{
    // Filling the antialiased outline is the cost of a board's repaint: a stroke that was only
    // moved (a whole board dragged, or that drag undone) is drawn again from its picture.
    setCacheMode(QGraphicsItem::DeviceCoordinateCache);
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
    // The selection frame's 2 px line and its antialiased edge reach 1.5 px out of the frame: the
    // stroke's cached picture holds no more than this rectangle.
    const qreal grow = halfPenWidth(m_pen) + 1.5;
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
