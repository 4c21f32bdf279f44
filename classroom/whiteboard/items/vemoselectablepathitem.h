#pragma once

#include "vemobaseshapeitem.h"

#include <QPainterPath>

// A finished pen stroke of the whiteboard: the stroke's outline, filled, so the eraser can cut
// it. It can be moved but not resized: every point inside is handle 0.
class VEMOSelectablePathItem : public VEMOBaseShapeItem
{
public:
    explicit VEMOSelectablePathItem(QGraphicsItem *parent = nullptr);
    ~VEMOSelectablePathItem() override;

    void setPath(const QPainterPath &path);
    QPainterPath path() const { return m_path; }
    QRectF frame() const { return m_frame; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return VEMOSelectablePathItemType; }
    int handleAt(const QPointF &pos) override;

private:
    QPainterPath m_path;
    QRectF m_frame;
};
