#pragma once

#include "vemobaseitem.h"

#include <QLineF>
#include <QPen>

// A straight line of the whiteboard with a handle on each end: 10 the first end, 11 the
// second; 0 elsewhere inside, 1 outside.
class VEMOSelectableLineItem : public VEMOBaseItem
{
public:
    // A dragged end never brings the line below this length.
    static constexpr qreal minimumLength = 10;

    explicit VEMOSelectableLineItem(QGraphicsItem *parent = nullptr);
    ~VEMOSelectableLineItem() override;

    void setLine(const QLineF &line);
    QLineF line() const { return m_line; }
    void moveLineEnd(int handle, const QPointF &pos);
    // Repaints only: the geometry follows at the next change of the line.
    void setPen(const QPen &pen);
    QPen pen() const { return m_pen; }
    QRectF frame() const { return m_frame; }
    QRectF firstHandleRect() const { return m_firstHandle; }
    QRectF secondHandleRect() const { return m_secondHandle; }

    // The line with the end named by handle (10, 11) at pos, when that is a change the end
    // rule allows: a line at least minimumLength long that differs from line.
    static bool movedEnd(const QLineF &line, int handle, const QPointF &pos, QLineF *moved);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return VEMOSelectableLineItemType; }
    int handleAt(const QPointF &pos) override;

private:
    void updateHandles();

    QPen m_pen;
    QLineF m_line;
    QRectF m_firstHandle;
    QRectF m_secondHandle;
    QRectF m_frame;
    qreal m_handleSize = 10;
};
