#pragma once

#include "vemobaseitem.h"

#include <QBrush>
#include <QPen>

// An item drawn with a pen and a brush (the line here, the whiteboard's shapes).
class VEMOBaseShapeItem : public VEMOBaseItem
{
public:
    explicit VEMOBaseShapeItem(QGraphicsItem *parent = nullptr);

    void setPen(const QPen &pen);
    // Repaints only: the brush adds nothing to the geometry.
    void setBrush(const QBrush &brush);
    QPen pen() const { return m_pen; }
    QBrush brush() const { return m_brush; }

protected:
    QPen m_pen;
    QBrush m_brush;
};
