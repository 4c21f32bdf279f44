#pragma once

#include "vemoselectablerectitem.h"

// An ellipse of the whiteboard, inscribed in its rect.
class VEMOSelectableEllipseItem : public VEMOSelectableRectItem
{
public:
    explicit VEMOSelectableEllipseItem(QGraphicsItem *parent = nullptr);
    ~VEMOSelectableEllipseItem() override;

    int type() const override { return VEMOSelectableEllipseItemType; }

protected:
    void paintShape(QPainter *painter) override;
};
