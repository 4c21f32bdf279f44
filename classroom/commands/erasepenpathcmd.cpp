/*
 * Swaps whole stored paths into the recorded strokes, so repeated undo and redo cannot drift.
 */
#include "erasepenpathcmd.h"

#include <QGraphicsPathItem>

ErasePenPathCmd::ErasePenPathCmd(VEMOBoardScene *scene, const QList<ErasePenPathRecord> &records,
                                 QUndoCommand *parent)
    : QUndoCommand(parent), m_scene(scene), m_records(records)
{
}

void ErasePenPathCmd::undo()
{
    // A record without an item is skipped; the rest still get their old path.
    for (const ErasePenPathRecord &record : qAsConst(m_records)) {
        if (record.item)
            record.item->setPath(record.before);
    }
}

void ErasePenPathCmd::redo()
{
    for (const ErasePenPathRecord &record : qAsConst(m_records)) {
        if (record.item)
            record.item->setPath(record.after);
    }
}
