#pragma once

#include "vemoselectablerectitem.h"

// An isosceles triangle of the whiteboard: its apex in the middle of the rect's top side,
// drawn unfilled.
class VEMOSelectableIsoscelesTriangleItem : public VEMOSelectableRectItem
{
public:
    explicit VEMOSelectableIsoscelesTriangleItem(QGraphicsItem *parent = nullptr);
    ~VEMOSelectableIsoscelesTriangleItem() override;

    int type() const override { return VEMOSelectableIsoscelesTriangleItemType; }

protected:
    void paintShape(QPainter *painter) override;
};
