/*
 * Adds or removes one item as an undo step; whether the item is in a scene decides who frees it.
 */
#include "vemowhiteboard_additemcmd.h"
#include "vemowhiteboardscene.h"

VEMOWhiteBoard_AddItemCmd::VEMOWhiteBoard_AddItemCmd(VEMOWhiteBoardScene *scene, QGraphicsItem *item)
    : m_scene(scene), m_item(item)
{
}

VEMOWhiteBoard_AddItemCmd::~VEMOWhiteBoard_AddItemCmd()
{
    if (m_item && !m_item->scene())
        delete m_item;
}

void VEMOWhiteBoard_AddItemCmd::undo()
{
    if (m_scene && m_item)
        m_scene->removeItem(m_item);
}

// Also runs when the command is pushed, which puts the item on the board.
void VEMOWhiteBoard_AddItemCmd::redo()
{
    if (m_scene && m_item)
        m_scene->addItem(m_item);
}
