/*
 * Draws the selection marks that the items share, restoring the painter's state after each one.
 */
#include "vemowhiteboardselectionpaint.h"

#include <QPainter>

namespace VEMOWhiteBoardSelectionPaint {

void drawSelectionFrame(QPainter *painter, const QRectF &frame)
{
    painter->save();
    QPen pen(QColor(0, 0, 200), 2);
    pen.setCosmetic(true);
    // Dash lengths count in pen widths: 8 pixels drawn, then 6 left blank.
    pen.setDashPattern({4, 3});
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame);
    painter->restore();
}

void drawSelectionHandle(QPainter *painter, const QRectF &handle)
{
    painter->save();
    QPen pen(QBrush(QColor(0, 0, 200)), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter->drawEllipse(handle);
    painter->restore();
}

qreal halfPenWidth(const QPen &pen)
{
    return pen.style() == Qt::NoPen ? 0.0 : pen.widthF() / 2;
}

} // namespace VEMOWhiteBoardSelectionPaint
