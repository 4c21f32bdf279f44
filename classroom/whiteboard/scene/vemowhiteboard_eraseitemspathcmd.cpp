/*
 * Undo and redo set complete stored outlines instead of calculating the cut again, so the eraser's
 * path need not be kept.
 */
#include "vemowhiteboard_eraseitemspathcmd.h"
#include "vemoselectablepathitem.h"

VEMOWhiteBoard_EraseItemsPathCmd::VEMOWhiteBoard_EraseItemsPathCmd(
    const QList<VEMOWhiteBoard_ErasePathRecord> &records)
    : m_records(records)
{
}

VEMOWhiteBoard_EraseItemsPathCmd::~VEMOWhiteBoard_EraseItemsPathCmd() = default;

void VEMOWhiteBoard_EraseItemsPathCmd::undo()
{
    // One pass brings back every recorded stroke, however often the drag cut it.
    for (const VEMOWhiteBoard_ErasePathRecord &record : qAsConst(m_records)) {
        if (record.item)
            record.item->setPath(record.pathBefore);
    }
}

void VEMOWhiteBoard_EraseItemsPathCmd::redo()
{
    for (const VEMOWhiteBoard_ErasePathRecord &record : qAsConst(m_records)) {
        if (record.item)
            record.item->setPath(record.pathAfter);
    }
}
