#pragma once

#include "vemoselectablerectitem.h"

#include <QPixmap>

// A picture placed on the whiteboard: drawn scaled into its rect, without any pen, so its
// frame is its rect.
class VEMOSelectablePixmapItem : public VEMOSelectableRectItem
{
public:
    explicit VEMOSelectablePixmapItem(QGraphicsItem *parent = nullptr);
    ~VEMOSelectablePixmapItem() override;

    // The rect keeps its top-left corner and takes the picture's size.
    void setPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const { return m_pixmap; }

    int type() const override { return VEMOSelectablePixmapItemType; }

protected:
    void paintShape(QPainter *painter) override;

private:
    QPixmap m_pixmap;
};
