#pragma once

#include "vemobaseshapeitem.h"

#include <array>

// A rectangle of the whiteboard and the base of the other shapes and of the picture: resized
// through eight handles on its frame, moved from anywhere inside. Handle codes: 2 left-middle,
// 3 top-middle, 4 right-middle, 5 bottom-middle, 6 top-left, 7 top-right, 8 bottom-right,
// 9 bottom-left; 0 inside, 1 outside.
class VEMOSelectableRectItem : public VEMOBaseShapeItem
{
public:
    // Neither extent shrinks below this when a handle is dragged.
    static constexpr qreal minimumExtent = 20;

    explicit VEMOSelectableRectItem(QGraphicsItem *parent = nullptr);
    ~VEMOSelectableRectItem() override;

    void setRect(const QRectF &rect);
    QRectF rect() const { return m_rect; }
    // The dashed frame of the selection: the rect with the pen's half width around it.
    QRectF frame() const { return m_frame; }
    // The square of a handle code (2 to 9); a null rect for any other code.
    QRectF handleRect(int handle) const;
    qreal handleSize() const { return m_handleSize; }

    void resizeByHandle(int handle, const QPointF &pos);
    // The rect a handle dragged to pos makes of rect.
    static QRectF resizedRect(const QRectF &rect, int handle, const QPointF &pos);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return VEMOSelectableRectItemType; }
    int handleAt(const QPointF &pos) override;

    // The cursor shown over pos: by the handle under it, the arrow while not selectable.
    Qt::CursorShape cursorAt(const QPointF &pos) const;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    // The shape itself, in the painter the item set up.
    virtual void paintShape(QPainter *painter);

private:
    void updateHandles();

    QRectF m_rect;
    QRectF m_frame;
    // left-middle, top-middle, right-middle, bottom-middle, top-left, top-right, bottom-right,
    // bottom-left
    std::array<QRectF, 8> m_handles;
    qreal m_handleSize = 10;
};
