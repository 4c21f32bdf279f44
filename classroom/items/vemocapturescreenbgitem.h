#pragma once

#include "vemobaseitem.h"

#include <QBrush>

// The capture's dim overlay: it greys the whole grabbed area except the selection.
class VEMOCaptureScreenBGItem : public VEMOBaseItem
{
public:
    explicit VEMOCaptureScreenBGItem(QGraphicsItem *parent = nullptr);

    void setRect(const QRectF &rect);
    QRectF rect() const { return m_rect; }
    // A null rect selects nothing. The bounding rect does not change.
    void setSelectionRect(const QRectF &rect);
    QRectF selectionRect() const { return m_selectionRect; }

    // The parts of the rect that are dimmed, in painting order.
    QVector<QRectF> dimmedBands() const;

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QRectF m_rect;
    QRectF m_selectionRect;
    QBrush m_brush;
};
