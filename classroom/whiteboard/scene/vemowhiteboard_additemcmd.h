#pragma once

#include "vemowhiteboard_basecmd.h"

class QGraphicsItem;
class VEMOWhiteBoardScene;

// Puts a drawn item on the board (redo) or takes it off (undo). An item whose add was undone
// belongs to nobody else, so the command frees it when the stack discards the command.
class VEMOWhiteBoard_AddItemCmd : public VEMOWhiteBoard_BaseCmd
{
public:
    VEMOWhiteBoard_AddItemCmd(VEMOWhiteBoardScene *scene, QGraphicsItem *item);
    ~VEMOWhiteBoard_AddItemCmd() override;

    void undo() override;
    void redo() override;

private:
    VEMOWhiteBoardScene *m_scene;
    QGraphicsItem *m_item;
};
