#pragma once

#include <QGraphicsItem>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

class VEMOSelectablePathItem;
class VEMOSelectableRectItem;

// What one step of the whiteboard changed on one item. Records hold the item by pointer and
// never own it.

// A move: every record of one drag shares its offset.
struct VEMOWhiteBoard_MoveItemRecord
{
    QGraphicsItem *item = nullptr;
    QPointF posBefore;
    QPointF posAfter;
};

// A resize through a handle.
struct VEMOWhiteBoard_ItemRectRecord
{
    VEMOSelectableRectItem *item = nullptr;
    QRectF rectBefore;
    QRectF rectAfter;
};

// A stroke cut by one eraser drag: before the first cut, after the last.
struct VEMOWhiteBoard_ErasePathRecord
{
    VEMOSelectablePathItem *item = nullptr;
    QPainterPath pathBefore;
    QPainterPath pathAfter;
};
