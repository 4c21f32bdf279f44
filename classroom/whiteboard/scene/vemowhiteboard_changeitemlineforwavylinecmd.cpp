/*
 * Switches a wavy line item between two stored lines.
 */
#include "vemowhiteboard_changeitemlineforwavylinecmd.h"
#include "vemoselectablewavylineitem.h"

VEMOWhiteBoard_ChangeItemLineForWavyLineCmd::VEMOWhiteBoard_ChangeItemLineForWavyLineCmd(QGraphicsItem *item, const QLineF &lineBefore, const QLineF &lineAfter)
    : m_item(item), m_lineBefore(lineBefore), m_lineAfter(lineAfter)
{
}

VEMOWhiteBoard_ChangeItemLineForWavyLineCmd::~VEMOWhiteBoard_ChangeItemLineForWavyLineCmd() = default;

void VEMOWhiteBoard_ChangeItemLineForWavyLineCmd::undo()
{
    // The type check protects the static_cast: setLine is called through the wavy line class, so
    // an item of another class must not reach it. A null item is skipped as well.
    if (m_item && m_item->type() == VEMOSelectableWavyLineItemType)
        static_cast<VEMOSelectableWavyLineItem *>(m_item)->setLine(m_lineBefore);
}

void VEMOWhiteBoard_ChangeItemLineForWavyLineCmd::redo()
{
    if (m_item && m_item->type() == VEMOSelectableWavyLineItemType)
        static_cast<VEMOSelectableWavyLineItem *>(m_item)->setLine(m_lineAfter);
}
