/*
 * Draws a straight line and lets either end be dragged by its handle. handleAt turns a point into
 * a code, moveLineEnd passes that code to movedEnd, and an accepted result goes through setLine.
 * setLine then has updateHandles derive the frame and both handle squares, which paint uses while
 * the item is selected.
 */
#include "vemoselectablelineitem.h"
#include "vemowhiteboardselectionpaint.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

using namespace VEMOWhiteBoardSelectionPaint;

VEMOSelectableLineItem::VEMOSelectableLineItem(QGraphicsItem *parent)
    : VEMOBaseItem(parent), m_firstHandle(0, 0, 10, 10), m_secondHandle(0, 0, 10, 10)
{
}

VEMOSelectableLineItem::~VEMOSelectableLineItem() = default;

void VEMOSelectableLineItem::setLine(const QLineF &line)
{
    if (line == m_line)
        return;
    // Must precede the change of m_line: boundingRect is computed from it, and the scene needs to
    // know the old area.
    prepareGeometryChange();
    m_line = line;
    updateHandles();
    update();
}

// Changes nothing but its own copy and writes *moved only when it returns true. With a line from
// (0,0) to (100,0), handle 11 dropped at (5,0) would leave a length of 5, so the move is refused
// rather than clamped.
bool VEMOSelectableLineItem::movedEnd(const QLineF &line, int handle, const QPointF &pos, QLineF *moved)
{
    QLineF candidate = line;
    if (handle == 10)
        candidate.setP1(pos);
    else if (handle == 11)
        candidate.setP2(pos);
    else
        return false;
    if (candidate.length() < minimumLength || candidate == line)
        return false;
    *moved = candidate;
    return true;
}

void VEMOSelectableLineItem::moveLineEnd(int handle, const QPointF &pos)
{
    QLineF moved;
    if (movedEnd(m_line, handle, pos, &moved))
        setLine(moved);
}

void VEMOSelectableLineItem::setPen(const QPen &pen)
{
    m_pen = pen;
    update();
}

void VEMOSelectableLineItem::updateHandles()
{
    const qreal b = halfPenWidth(m_pen);
    const QPointF p1 = m_line.p1();
    const QPointF p2 = m_line.p2();
    // Normalized because the second end may lie left of or above the first. From (10,20) to
    // (110,70) with a 4-wide pen, b is 2, the frame spans (8,18) to (112,72), and the squares
    // centre on those two corners.
    m_frame = QRectF(p1, p2).normalized().adjusted(-b, -b, b, b);
    QPointF first = p1;
    QPointF second = p2;
    const QRectF &f = m_frame;
    // Each square sits on the frame's corner (or side) beyond its end, so the two never
    // cover the pen's own width.
    if (p1.x() > p2.x()) {
        if (p1.y() > p2.y()) {
            first = f.bottomRight();
            second = f.topLeft();
        } else if (p1.y() < p2.y()) {
            first = f.topRight();
            second = f.bottomLeft();
        } else {
            // A level line has no distinct corners to choose from, so each handle moves outwards
            // along the line by half the pen.
            first = QPointF(p1.x() + b, p1.y());
            second = QPointF(p2.x() - b, p2.y());
        }
    } else if (p1.x() < p2.x()) {
        if (p1.y() > p2.y()) {
            first = f.bottomLeft();
            second = f.topRight();
        } else if (p1.y() < p2.y()) {
            first = f.topLeft();
            second = f.bottomRight();
        } else {
            first = QPointF(p1.x() - b, p1.y());
            second = QPointF(p2.x() + b, p2.y());
        }
    } else if (p1.y() > p2.y()) {
        first = QPointF(p1.x(), p1.y() + b);
        second = QPointF(p2.x(), p2.y() - b);
    } else if (p1.y() < p2.y()) {
        first = QPointF(p1.x(), p1.y() - b);
        second = QPointF(p2.x(), p2.y() + b);
    }
    m_firstHandle.moveCenter(first);
    m_secondHandle.moveCenter(second);
}

QRectF VEMOSelectableLineItem::boundingRect() const
{
    const int w = m_pen.width() / 2;
    // A 4-wide pen gives 5 + 0.5 + 2 = 7.5 on each side; the halving is done on whole numbers, so
    // a width of 5 also counts 2.
    const qreal grow = m_handleSize * 0.5 + 0.5 + w;
    const QPointF topLeft(std::min(m_line.x1(), m_line.x2()), std::min(m_line.y1(), m_line.y2()));
    const QPointF bottomRight(std::max(m_line.x1(), m_line.x2()), std::max(m_line.y1(), m_line.y2()));
    return QRectF(topLeft, bottomRight).adjusted(-grow, -grow, grow, grow);
}

void VEMOSelectableLineItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(widget)
    QPen pen = m_pen;
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    painter->drawLine(m_line);
    if (option->state & QStyle::State_Selected) {
        drawSelectionFrame(painter, m_frame);
        drawSelectionHandle(painter, m_firstHandle);
        drawSelectionHandle(painter, m_secondHandle);
    }
}

int VEMOSelectableLineItem::handleAt(const QPointF &pos)
{
    // Handles come before the bounds, which would answer 0 for points on a handle; where the
    // squares overlap, the first end wins.
    if (m_firstHandle.contains(pos))
        return 10;
    if (m_secondHandle.contains(pos))
        return 11;
    return boundingRect().contains(pos) ? 0 : 1;
}
