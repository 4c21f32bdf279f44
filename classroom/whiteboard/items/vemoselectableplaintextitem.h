#pragma once

#include "vemotextitem.h"

// A finished text of the whiteboard: the capture's text item that can be selected and moved
// (never resized: every point is handle 0).
class VEMOSelectablePlainTextItem : public VEMOTextItem
{
public:
    explicit VEMOSelectablePlainTextItem(QGraphicsItem *parent = nullptr);
    ~VEMOSelectablePlainTextItem() override;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return VEMOSelectablePlainTextItemType; }
    int handleAt(const QPointF &pos) override;
};
