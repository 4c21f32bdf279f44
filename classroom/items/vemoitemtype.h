#pragma once

#include <QGraphicsItem>

// The one numbering of the drawn items' type() values, shared by the board, the capture and
// the player's whiteboard. Scenes test type() before they cast an item. 6, 11 and 14 are free.
enum VEMOItemType {
    VEMOCaptureScreenBGItemType = QGraphicsItem::UserType,
    VEMOBackgroundItemType = QGraphicsItem::UserType + 1,
    VEMOPointItemType = QGraphicsItem::UserType + 2,
    VEMOSelectableRectItemType = QGraphicsItem::UserType + 3,
    VEMOLineItemType = QGraphicsItem::UserType + 4,
    VEMOSelectableEllipseItemType = QGraphicsItem::UserType + 5,
    VEMOPenPathItemType = QGraphicsItem::UserType + 7,
    VEMOEraserItemType = QGraphicsItem::UserType + 8,
    VEMOArrowItemType = QGraphicsItem::UserType + 9,
    VEMOTextItemType = QGraphicsItem::UserType + 10,
    VEMOSelectableRightAngleTriangleItemType = QGraphicsItem::UserType + 12,
    VEMOSelectableIsoscelesTriangleItemType = QGraphicsItem::UserType + 13,
    VEMOSelectableWavyLineItemType = QGraphicsItem::UserType + 15,
    VEMOSelectablePixmapItemType = QGraphicsItem::UserType + 16,
    // The whiteboard's selectable items that stand where the board's and the capture's do;
    // the two kinds never meet in one scene.
    VEMOSelectableLineItemType = VEMOLineItemType,
    VEMOSelectablePathItemType = VEMOPenPathItemType,
    VEMOSelectablePlainTextItemType = VEMOTextItemType,
};
