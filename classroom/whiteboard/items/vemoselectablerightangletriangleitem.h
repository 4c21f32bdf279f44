#pragma once

#include "vemoselectablerectitem.h"

// A right-angle triangle of the whiteboard: its right angle at the rect's bottom-left, drawn
// unfilled.
class VEMOSelectableRightAngleTriangleItem : public VEMOSelectableRectItem
{
public:
    explicit VEMOSelectableRightAngleTriangleItem(QGraphicsItem *parent = nullptr);
    ~VEMOSelectableRightAngleTriangleItem() override;

    int type() const override { return VEMOSelectableRightAngleTriangleItemType; }

protected:
    void paintShape(QPainter *painter) override;
};
