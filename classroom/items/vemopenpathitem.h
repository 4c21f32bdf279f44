#pragma once

#include "vemoitemtype.h"

#include <QGraphicsPathItem>

// A finished free-hand stroke of the board: the stroke's outline as a filled area, so that
// the eraser can cut pieces out of it.
class VEMOPenPathItem : public QGraphicsPathItem
{
public:
    explicit VEMOPenPathItem(QGraphicsItem *parent = nullptr);

    int type() const override { return VEMOPenPathItemType; }
};
