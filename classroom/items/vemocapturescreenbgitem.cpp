/*
 * Dims an area around a selection by painting up to four rectangles, worked out afresh from the
 * two stored rects at each paint.
 */
#include "vemocapturescreenbgitem.h"

#include <QPainter>

VEMOCaptureScreenBGItem::VEMOCaptureScreenBGItem(QGraphicsItem *parent)
    : VEMOBaseItem(parent), m_brush(QColor(100, 100, 100, 150), Qt::SolidPattern)
{
}

void VEMOCaptureScreenBGItem::setRect(const QRectF &rect)
{
    prepareGeometryChange();
    m_rect = rect;
    update();
}

void VEMOCaptureScreenBGItem::setSelectionRect(const QRectF &rect)
{
    m_selectionRect = rect;
    update();
}

QVector<QRectF> VEMOCaptureScreenBGItem::dimmedBands() const
{
    const QRectF &r = m_rect;
    const QRectF &s = m_selectionRect;
    if (s.isNull())
        return {r};
    const qreal sRight = s.left() + s.width();
    const qreal sBottom = s.top() + s.height();
    const qreal rRight = r.left() + r.width();
    const qreal rBottom = r.top() + r.height();
    // Left and right bands take the full height, top and bottom only the selection's width, so
    // none overlap; the translucent brush would show an overlap darker. A rect of (0,0,100,80)
    // with the selection (20,10,30,40) gives (0,0,20,80), (50,0,50,80), (20,0,30,10) and
    // (20,50,30,30). The selection is expected to lie inside the rect, as nothing is clipped here.
    return {QRectF(r.left(), r.top(), s.left() - r.left(), r.height()),
            QRectF(sRight, r.top(), rRight - sRight, r.height()),
            QRectF(s.left(), r.top(), s.width(), s.top() - r.top()),
            QRectF(s.left(), sBottom, s.width(), rBottom - sBottom)};
}

void VEMOCaptureScreenBGItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_brush);
    for (const QRectF &band : dimmedBands())
        painter->drawRect(band);
}
