/*
 * Puts stored rectangles back on the recorded shapes, the old ones on undo and the new ones on
 * redo.
 */
#include "vemowhiteboard_changeitemsrectcmd.h"
#include "vemoselectablerectitem.h"

// The command keeps its own list, so the scene can clear its own right after the push.
VEMOWhiteBoard_ChangeItemsRectCmd::VEMOWhiteBoard_ChangeItemsRectCmd(
    const QList<VEMOWhiteBoard_ItemRectRecord> &records)
    : m_records(records)
{
}

VEMOWhiteBoard_ChangeItemsRectCmd::~VEMOWhiteBoard_ChangeItemsRectCmd() = default;

void VEMOWhiteBoard_ChangeItemsRectCmd::undo()
{
    for (const VEMOWhiteBoard_ItemRectRecord &record : qAsConst(m_records)) {
        if (record.item)
            record.item->setRect(record.rectBefore);
    }
}

void VEMOWhiteBoard_ChangeItemsRectCmd::redo()
{
    for (const VEMOWhiteBoard_ItemRectRecord &record : qAsConst(m_records)) {
        if (record.item)
            record.item->setRect(record.rectAfter);
    }
}
