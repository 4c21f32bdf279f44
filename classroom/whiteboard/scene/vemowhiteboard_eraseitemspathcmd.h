#pragma once

#include "vemowhiteboard_records.h"

#include <QList>
#include <QUndoCommand>

// One eraser drag: every stroke it cut, whole again or cut again.
class VEMOWhiteBoard_EraseItemsPathCmd : public QUndoCommand
{
public:
    explicit VEMOWhiteBoard_EraseItemsPathCmd(const QList<VEMOWhiteBoard_ErasePathRecord> &records);
    ~VEMOWhiteBoard_EraseItemsPathCmd() override;

    void undo() override;
    void redo() override;

private:
    QList<VEMOWhiteBoard_ErasePathRecord> m_records;
};
