#pragma once

#include <QPen>
#include <QRectF>

class QPainter;

// How a selected whiteboard item looks: a dashed frame and round handles, one width on every
// zoom.
namespace VEMOWhiteBoardSelectionPaint {

void drawSelectionFrame(QPainter *painter, const QRectF &frame);
void drawSelectionHandle(QPainter *painter, const QRectF &handle);

// Half the pen's width as the frames allow for it: nothing for a pen that draws nothing.
qreal halfPenWidth(const QPen &pen);

} // namespace VEMOWhiteBoardSelectionPaint
