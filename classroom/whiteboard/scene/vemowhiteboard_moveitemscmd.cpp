/*
 * Sets recorded items to absolute stored positions, so repeating a call does not shift them
 * further.
 */
#include "vemowhiteboard_moveitemscmd.h"

VEMOWhiteBoard_MoveItemsCmd::VEMOWhiteBoard_MoveItemsCmd(const QList<VEMOWhiteBoard_MoveItemRecord> &records)
    : m_records(records)
{
}

VEMOWhiteBoard_MoveItemsCmd::~VEMOWhiteBoard_MoveItemsCmd() = default;

void VEMOWhiteBoard_MoveItemsCmd::undo()
{
    // The item pointer is used unchecked, so a record must hold an item.
    for (const VEMOWhiteBoard_MoveItemRecord &record : qAsConst(m_records))
        record.item->setPos(record.posBefore);
}

void VEMOWhiteBoard_MoveItemsCmd::redo()
{
    for (const VEMOWhiteBoard_MoveItemRecord &record : qAsConst(m_records))
        record.item->setPos(record.posAfter);
}
