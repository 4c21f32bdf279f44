#pragma once

#include <QPainterPath>

class QGraphicsPathItem;

// What one eraser drag did to one stroke: its path when the eraser first touched it and its
// path after the last cut of the drag.
struct ErasePenPathRecord
{
    QGraphicsPathItem *item = nullptr;
    QPainterPath before;
    QPainterPath after;
};
