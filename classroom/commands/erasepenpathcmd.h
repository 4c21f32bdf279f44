#pragma once

#include "erasepenpathrecord.h"

#include <QList>
#include <QUndoCommand>

class VEMOBoardScene;

// One eraser drag of the board: redo sets every touched stroke to its path after the drag,
// undo back to its path before it. Strokes stay in the scene either way.
class ErasePenPathCmd : public QUndoCommand
{
public:
    ErasePenPathCmd(VEMOBoardScene *scene, const QList<ErasePenPathRecord> &records, QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

    QList<ErasePenPathRecord> records() const { return m_records; }

private:
    VEMOBoardScene *m_scene;
    QList<ErasePenPathRecord> m_records;
};
