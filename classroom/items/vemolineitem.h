#pragma once

#include "vemobaseshapeitem.h"

#include <QLineF>

// One straight line; the board draws a stroke in progress as a row of these.
class VEMOLineItem : public VEMOBaseShapeItem
{
public:
    explicit VEMOLineItem(QGraphicsItem *parent = nullptr);

    void setLine(const QLineF &line);
    QLineF line() const { return m_line; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return VEMOLineItemType; }

    // Half the pen's whole width (integer division), 0 for no pen: what the pen adds around
    // the geometry. Shared with the point item.
    static int halfPenWidth(const QPen &pen);

private:
    QLineF m_line;
};
