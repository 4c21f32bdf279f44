#pragma once

#include "vemoitemtype.h"

#include <QGraphicsPixmapItem>

// A scene's background picture: the board's still screen, the grabbed screen of the capture.
class VEMOBackgroundItem : public QGraphicsPixmapItem
{
public:
    explicit VEMOBackgroundItem(QGraphicsItem *parent = nullptr);
    explicit VEMOBackgroundItem(const QPixmap &pixmap, QGraphicsItem *parent = nullptr);

    int type() const override { return VEMOBackgroundItemType; }
};
