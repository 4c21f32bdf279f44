/*
 * The point and the pen are the whole state, and painting and bounds both read them.
 */
#pragma once

#include "vemobaseitem.h"

#include <QPen>

// One dot; the board shows it where a stroke begins.
class VEMOPointItem : public VEMOBaseItem
{
public:
    explicit VEMOPointItem(QGraphicsItem *parent = nullptr);

    void setPoint(const QPointF &point);
    QPointF point() const { return m_point; }
    void setPen(const QPen &pen);
    QPen pen() const { return m_pen; }

    // Computed on each call from the point and the pen, so it depends on both setters.
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return VEMOPointItemType; }

private:
    QPointF m_point;
    QPen m_pen;
};
