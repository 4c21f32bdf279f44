#pragma once

#include "vemoitemtype.h"

#include <QGraphicsItem>

// Base of the drawn items that are not ready-made framework items. It adds one question:
// which part of the item lies under a point (the whiteboard's selectable items answer with
// their handles); here every point is "outside" (1).
class VEMOBaseItem : public QGraphicsItem
{
public:
    explicit VEMOBaseItem(QGraphicsItem *parent = nullptr);

    // pos in item coordinates.
    virtual int handleAt(const QPointF &pos);

protected:
    bool m_flag = false;
};
