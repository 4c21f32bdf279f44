#pragma once

#include "vemobaseitem.h"

#include <QLineF>
#include <QPainterPath>
#include <QPen>

// A wavy line of the whiteboard: arcs of 8 to just under 16 units along its line, alternating
// sides, the first bulging to the left of the direction of travel. Ends and handle codes as
// the straight line's.
class VEMOSelectableWavyLineItem : public VEMOBaseItem
{
public:
    explicit VEMOSelectableWavyLineItem(QGraphicsItem *parent = nullptr);
    ~VEMOSelectableWavyLineItem() override;

    void setLine(const QLineF &line);
    QLineF line() const { return m_line; }
    void moveLineEnd(int handle, const QPointF &pos);
    // A new width rebuilds the wave; a new colour only repaints.
    void setPen(const QPen &pen);
    QPen pen() const { return m_pen; }
    QPainterPath path() const { return m_path; }
    QRectF frame() const { return m_frame; }
    QRectF firstHandleRect() const { return m_firstHandle; }
    QRectF secondHandleRect() const { return m_secondHandle; }
    qreal amplitude() const { return m_amplitude; }
    qreal step() const { return m_step; }

    // The wave along line: its number of arcs, or 0 for a straight line shorter than step.
    static int arcCount(qreal length, qreal step);

    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return VEMOSelectableWavyLineItemType; }
    int handleAt(const QPointF &pos) override;

private:
    void updatePath();

    QLineF m_line;
    QPen m_pen;
    QPainterPath m_path;
    QRectF m_frame;
    qreal m_handleSize = 10;
    QRectF m_firstHandle;
    QRectF m_secondHandle;
    QRectF m_bounds;
    qreal m_amplitude = 4;
    qreal m_step = 8;
};
