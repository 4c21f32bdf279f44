#pragma once

#include "vemobaseitem.h"

// The gray square that follows the pointer while the eraser is dragged.
class VEMOEraserItem : public VEMOBaseItem
{
public:
    explicit VEMOEraserItem(QGraphicsItem *parent = nullptr);

    void setRect(const QRectF &rect);
    QRectF rect() const { return m_rect; }

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return VEMOEraserItemType; }

private:
    QRectF m_rect;
};
