/*
 * Switches a straight line item between two stored lines.
 */
#include "vemowhiteboard_changeitemlinecmd.h"
#include "vemoselectablelineitem.h"

VEMOWhiteBoard_ChangeItemLineCmd::VEMOWhiteBoard_ChangeItemLineCmd(QGraphicsItem *item, const QLineF &lineBefore, const QLineF &lineAfter)
    : m_item(item), m_lineBefore(lineBefore), m_lineAfter(lineAfter)
{
}

VEMOWhiteBoard_ChangeItemLineCmd::~VEMOWhiteBoard_ChangeItemLineCmd() = default;

void VEMOWhiteBoard_ChangeItemLineCmd::undo()
{
    if (m_item && m_item->type() == VEMOSelectableLineItemType)
        static_cast<VEMOSelectableLineItem *>(m_item)->setLine(m_lineBefore);
}

// Pushing the command runs this at once, when the drag has already given the item its new line, so
// the first run sets the same value again.
void VEMOWhiteBoard_ChangeItemLineCmd::redo()
{
    if (m_item && m_item->type() == VEMOSelectableLineItemType)
        static_cast<VEMOSelectableLineItem *>(m_item)->setLine(m_lineAfter);
}
