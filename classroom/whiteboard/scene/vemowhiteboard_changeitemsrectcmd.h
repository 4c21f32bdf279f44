#pragma once

#include "vemowhiteboard_records.h"

#include <QList>
#include <QUndoCommand>

// One resize through a handle of a shape or picture.
class VEMOWhiteBoard_ChangeItemsRectCmd : public QUndoCommand
{
public:
    explicit VEMOWhiteBoard_ChangeItemsRectCmd(const QList<VEMOWhiteBoard_ItemRectRecord> &records);
    ~VEMOWhiteBoard_ChangeItemsRectCmd() override;

    void undo() override;
    void redo() override;

private:
    QList<VEMOWhiteBoard_ItemRectRecord> m_records;
};
