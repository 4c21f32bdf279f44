/*
 * Draws a wave between two draggable ends. Changes to the line or to the pen's width go through
 * updatePath, which rebuilds the path, frame, cached bounds and handles together; paint and
 * handleAt then just read them. The rule for dragged ends is shared with
 * VEMOSelectableLineItem::movedEnd.
 */
#include "vemoselectablewavylineitem.h"
#include "vemoselectablelineitem.h"
#include "vemowhiteboardselectionpaint.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

using namespace VEMOWhiteBoardSelectionPaint;

VEMOSelectableWavyLineItem::VEMOSelectableWavyLineItem(QGraphicsItem *parent)
    : VEMOBaseItem(parent), m_firstHandle(0, 0, 10, 10), m_secondHandle(0, 0, 10, 10)
{
}

VEMOSelectableWavyLineItem::~VEMOSelectableWavyLineItem() = default;

void VEMOSelectableWavyLineItem::setLine(const QLineF &line)
{
    if (line == m_line)
        return;
    prepareGeometryChange();
    m_line = line;
    updatePath();
    update();
}

void VEMOSelectableWavyLineItem::moveLineEnd(int handle, const QPointF &pos)
{
    QLineF moved;
    if (!VEMOSelectableLineItem::movedEnd(m_line, handle, pos, &moved))
        return;
    // Must come before updatePath, which overwrites the m_bounds that boundingRect returns.
    prepareGeometryChange();
    m_line = moved;
    updatePath();
    update();
}

void VEMOSelectableWavyLineItem::setPen(const QPen &pen)
{
    if (pen == m_pen)
        return;
    // With the width unchanged, the cached path and bounds are kept and a repaint is enough.
    if (qFuzzyCompare(pen.widthF(), m_pen.widthF())) {
        m_pen = pen;
        update();
        return;
    }
    prepareGeometryChange();
    m_pen = pen;
    updatePath();
    update();
}

// Rounds down, so arcs are stretched rather than squeezed to fill the line: length 20 with step 8
// gives 2 arcs of 10 each, and length 7 gives 0. The step must be above zero.
int VEMOSelectableWavyLineItem::arcCount(qreal length, qreal step)
{
    if (length < step)
        return 0;
    return int(length / step);
}

void VEMOSelectableWavyLineItem::updatePath()
{
    const qreal theta = m_line.angle() * 3.1415926 / 180;
    const qreal length = m_line.length();
    const qreal h = halfPenWidth(m_pen);
    const int n = arcCount(length, m_step);
    m_path = QPainterPath();
    m_path.moveTo(m_line.p1());
    if (n == 0) {
        m_path.lineTo(m_line.p2());
    } else {
        // Half an arc's length. For length 20 and 2 arcs it is 5: the control points sit above 5
        // and below 15, and the arcs end at 10 and 20, exactly on the second end.
        const qreal s = length / n / 2;
        // QLineF measures its angle counter-clockwise while y grows downwards, hence the negated
        // sine.
        const QPointF along(std::cos(theta), -std::sin(theta));
        const QPointF across(std::sin(theta), std::cos(theta));
        for (int i = 0; i < n; ++i) {
            const QPointF mid = m_line.p1() + (2 * i + 1) * s * along;
            const QPointF end = m_line.p1() + (2 * i + 2) * s * along;
            // A quadratic curve reaches half way to its control point, so an amplitude of 4 bulges
            // 2 units off the line.
            const QPointF control = i % 2 == 0 ? mid - m_amplitude * across : mid + m_amplitude * across;
            m_path.quadTo(control, end);
        }
    }
    m_frame = m_path.boundingRect().adjusted(-h, -h, h, h);
    const qreal grow = m_handleSize * 0.5 + 0.5 + h;
    // The frame already includes h, so a 2-wide pen puts the bounds 1 + 6.5 = 7.5 outside the
    // path.
    m_bounds = m_frame.adjusted(-grow, -grow, grow, grow);
    m_firstHandle.moveCenter(m_line.p1());
    m_secondHandle.moveCenter(m_line.p2());
}

void VEMOSelectableWavyLineItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(widget)
    m_pen.setJoinStyle(Qt::RoundJoin);
    m_pen.setCapStyle(Qt::RoundCap);
    painter->setPen(m_pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(m_path);
    if (option->state & QStyle::State_Selected) {
        drawSelectionFrame(painter, m_frame);
        drawSelectionHandle(painter, m_firstHandle);
        drawSelectionHandle(painter, m_secondHandle);
    }
}

int VEMOSelectableWavyLineItem::handleAt(const QPointF &pos)
{
    if (m_firstHandle.contains(pos))
        return 10;
    if (m_secondHandle.contains(pos))
        return 11;
    return boundingRect().contains(pos) ? 0 : 1;
}
