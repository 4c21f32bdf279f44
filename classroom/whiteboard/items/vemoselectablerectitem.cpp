/*
 * Keeps a rect and derives from it the selection frame and eight handle squares. setRect is the
 * one place where the rect changes, and it refreshes both; resizeByHandle goes through it after
 * resizedRect has applied the minimum size. Painting is split: paint draws the selection, while
 * subclasses replace paintShape alone. handleAt and cursorAt read the same squares to tell what
 * lies under a point.
 */
#include "vemoselectablerectitem.h"
#include "vemowhiteboardselectionpaint.h"

#include <QCursor>
#include <QGraphicsSceneHoverEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

using namespace VEMOWhiteBoardSelectionPaint;

namespace {

// The handle code of each square, in the order the squares are kept.
constexpr int handleCodes[8] = {2, 3, 4, 5, 6, 7, 8, 9};

} // namespace

VEMOSelectableRectItem::VEMOSelectableRectItem(QGraphicsItem *parent) : VEMOBaseShapeItem(parent)
{
    // Until the first setRect, all eight squares lie on top of each other at the origin.
    m_handles.fill(QRectF(0, 0, m_handleSize, m_handleSize));
    setAcceptHoverEvents(true);
    setAcceptTouchEvents(true);
}

VEMOSelectableRectItem::~VEMOSelectableRectItem() = default;

void VEMOSelectableRectItem::setRect(const QRectF &rect)
{
    // Announced before m_rect changes, because boundingRect is computed from it.
    prepareGeometryChange();
    m_rect = rect;
    updateHandles();
    update();
}

QRectF VEMOSelectableRectItem::handleRect(int handle) const
{
    for (int i = 0; i < 8; ++i) {
        if (handleCodes[i] == handle)
            return m_handles[size_t(i)];
    }
    return QRectF();
}

void VEMOSelectableRectItem::updateHandles()
{
    const qreal half = halfPenWidth(m_pen);
    // A 100 by 60 rect at the origin with a 4-wide pen gets a frame from (-2,-2) to (102,62), so
    // the top-middle square is centred on (50,-2).
    m_frame = m_rect.adjusted(-half, -half, half, half);
    const QRectF f = m_frame;
    // The order must match handleCodes, since a square and its code are paired by index.
    const QPointF centres[8] = {
        QPointF(f.left(), f.center().y()),  QPointF(f.center().x(), f.top()),
        QPointF(f.right(), f.center().y()), QPointF(f.center().x(), f.bottom()),
        f.topLeft(), f.topRight(), f.bottomRight(), f.bottomLeft()};
    for (int i = 0; i < 8; ++i) {
        QRectF square(0, 0, m_handleSize, m_handleSize);
        square.moveCenter(centres[i]);
        m_handles[size_t(i)] = square;
    }
}

QRectF VEMOSelectableRectItem::resizedRect(const QRectF &rect, int handle, const QPointF &pos)
{
    QRectF r = rect;
    // Each edge stops 20 short of the opposite one, which stays put, so a drag cannot turn the
    // rect inside out. With left 0 and right 100, dragging the left edge to 95 stops it at 80.
    const auto left = [&]() { r.setLeft(pos.x() < r.right() - minimumExtent ? pos.x() : r.right() - minimumExtent); };
    const auto top = [&]() { r.setTop(pos.y() < r.bottom() - minimumExtent ? pos.y() : r.bottom() - minimumExtent); };
    const auto right = [&]() { r.setRight(pos.x() > r.left() + minimumExtent ? pos.x() : r.left() + minimumExtent); };
    const auto bottom = [&]() {
        r.setBottom(pos.y() > r.top() + minimumExtent ? pos.y() : r.top() + minimumExtent);
    };
    switch (handle) {
    case 2: left(); break;
    case 3: top(); break;
    case 4: right(); break;
    case 5: bottom(); break;
    // A corner moves two edges, each limited on its own: one can stop at the minimum while the
    // other still follows the pointer.
    case 6: top(); left(); break;
    case 7: top(); right(); break;
    case 8: bottom(); right(); break;
    case 9: bottom(); left(); break;
    default: break;
    }
    return r;
}

void VEMOSelectableRectItem::resizeByHandle(int handle, const QPointF &pos)
{
    if (handle < 2 || handle > 9)
        return;
    setRect(resizedRect(m_rect, handle, pos));
}

QRectF VEMOSelectableRectItem::boundingRect() const
{
    // The handles are centred on the frame, so half a handle is added to half the pen, plus 1 to
    // spare: a 4-wide pen gives 5 + 2 + 1 = 8.
    const qreal grow = m_handleSize / 2 + halfPenWidth(m_pen) + 1;
    return m_rect.adjusted(-grow, -grow, grow, grow);
}

void VEMOSelectableRectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(widget)
    painter->save();
    // The shape goes first so that the frame and handles lie over it; the surrounding save and
    // restore drop whatever pen and brush an override sets.
    paintShape(painter);
    if (option->state & QStyle::State_Selected) {
        drawSelectionFrame(painter, m_frame);
        for (const QRectF &handle : m_handles)
            drawSelectionHandle(painter, handle);
    }
    painter->restore();
}

void VEMOSelectableRectItem::paintShape(QPainter *painter)
{
    // Mitred joins keep the corners sharp. The style is stored in m_pen itself, so it remains
    // after painting.
    m_pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    painter->drawRect(m_rect);
}

int VEMOSelectableRectItem::handleAt(const QPointF &pos)
{
    // Left-, top-, right-, bottom-middle, top-left, top-right, then bottom-left before
    // bottom-right: where two squares overlap on a tiny rect, that order decides.
    static constexpr int order[8] = {0, 1, 2, 3, 4, 5, 7, 6};
    // These are indexes, not codes: index 7 returns code 9.
    for (int i : order) {
        if (m_handles[size_t(i)].contains(pos))
            return handleCodes[i];
    }
    return boundingRect().contains(pos) ? 0 : 1;
}

Qt::CursorShape VEMOSelectableRectItem::cursorAt(const QPointF &pos) const
{
    if (!(flags() & ItemIsSelectable))
        return Qt::ArrowCursor;
    const auto in = [&](int code) { return handleRect(code).contains(pos); };
    // Where squares overlap, the earlier test decides, so the vertical cursor wins over the
    // horizontal one.
    if (in(3) || in(5))
        return Qt::SizeVerCursor;
    if (in(2) || in(4))
        return Qt::SizeHorCursor;
    if (in(6) || in(8))
        return Qt::SizeFDiagCursor;
    if (in(7) || in(9))
        return Qt::SizeBDiagCursor;
    return Qt::SizeAllCursor;
}

void VEMOSelectableRectItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (!(flags() & ItemIsSelectable) || acceptHoverEvents())
        setCursor(cursorAt(event->pos()));
    VEMOBaseShapeItem::hoverMoveEvent(event);
}

QVariant VEMOSelectableRectItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    return VEMOBaseShapeItem::itemChange(change, value);
}
