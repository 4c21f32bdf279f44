#pragma once

#include "vemobaseitem.h"

#include <QLineF>
#include <QPen>
#include <QPolygonF>

// An arrow from the line's first point (tail) to its second (tip): a shaft drawn with the
// pen and a filled equilateral head of side 16 whose apex is the tip, whatever the pen width.
class VEMOArrowItem : public VEMOBaseItem
{
public:
    explicit VEMOArrowItem(QGraphicsItem *parent = nullptr);

    void setLine(const QLineF &line);
    QLineF line() const { return m_line; }
    void setColor(const QColor &color);
    QPen pen() const { return m_pen; }

    QLineF shaft() const { return m_shaft; }
    QPolygonF head() const { return m_head; }

    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return VEMOArrowItemType; }

private:
    void updateArrow();

    QPen m_pen;
    QLineF m_line;
    QLineF m_shaft;
    QPolygonF m_head;
    QRectF m_bounds;
};
