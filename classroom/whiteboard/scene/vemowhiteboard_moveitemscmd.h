#pragma once

#include "vemowhiteboard_records.h"

#include <QList>
#include <QUndoCommand>

// One drag of the selected items: every item back to where it was, or to where it went.
class VEMOWhiteBoard_MoveItemsCmd : public QUndoCommand
{
public:
    explicit VEMOWhiteBoard_MoveItemsCmd(const QList<VEMOWhiteBoard_MoveItemRecord> &records);
    ~VEMOWhiteBoard_MoveItemsCmd() override;

    void undo() override;
    void redo() override;

private:
    QList<VEMOWhiteBoard_MoveItemRecord> m_records;
};
