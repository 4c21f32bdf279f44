/*
 * Turns one line into an arrow. Setting the line recomputes the shaft, the head and the bounds
 * together, and painting only reads these stored shapes, so whatever changes the line must go
 * through updateArrow.
 */
#include "vemoarrowitem.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
// The arrow's geometry is defined with this value of pi; kept so that heads land on the same
// points as in pictures drawn before.
constexpr double arrowPi = 3.1415926;
}

VEMOArrowItem::VEMOArrowItem(QGraphicsItem *parent) : VEMOBaseItem(parent), m_pen(QColor(Qt::red))
{
    m_pen.setWidth(2);
}

void VEMOArrowItem::setLine(const QLineF &line)
{
    // Has to come before updateArrow replaces m_bounds, because the scene still needs the old rect
    // to clear it.
    prepareGeometryChange();
    m_line = line;
    updateArrow();
    update();
}

void VEMOArrowItem::setColor(const QColor &color)
{
    m_pen.setColor(color);
    update();
}

void VEMOArrowItem::updateArrow()
{
    m_head.clear();
    const QPointF tip = m_line.p2();
    m_head.append(tip);

    // QLineF::angle runs counter-clockwise while y grows downwards, so the sine terms have the
    // opposite sign in y.
    const double theta = m_line.angle() * arrowPi / 180.0;
    const double height = 16.0 * std::sin(arrowPi / 3.0);
    // Steps back from the tip by the head's height, 16 · sin 60° ≈ 13.86. A line from (0,0) to
    // (100,0) gives the base centre (86.14,0) and the corners (86.14,8) and (86.14,-8).
    const QPointF baseCentre(tip.x() - height * std::cos(theta), tip.y() + height * std::sin(theta));
    const QPointF a(baseCentre.x() + 8.0 * std::sin(theta), baseCentre.y() + 8.0 * std::cos(theta));
    const QPointF b(baseCentre.x() - 8.0 * std::sin(theta), baseCentre.y() - 8.0 * std::cos(theta));
    m_head.append(a);
    m_head.append(b);

    // The shaft stops at the base, so a wide pen does not blunt the tip.
    m_shaft = QLineF(m_line.p1(), baseCentre);

    QPainterPath outline(m_line.p1());
    outline.lineTo(tip);
    outline.lineTo(a);
    outline.lineTo(b);
    // The margin of 1 is half the pen width of 2 set in the constructor; a wider pen needs a
    // larger one.
    m_bounds = outline.boundingRect().adjusted(-1, -1, 1, 1);
}

void VEMOArrowItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    painter->setPen(m_pen);
    painter->drawLine(m_shaft);
    // No outline, which would make the head larger than its computed side.
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(m_pen.color(), Qt::SolidPattern));
    painter->drawPolygon(m_head, Qt::OddEvenFill);
}
