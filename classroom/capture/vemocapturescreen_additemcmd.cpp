/*
 * Undo and redo move one item between scene and command, tracked by m_removed.
 */
#include "vemocapturescreen_additemcmd.h"
#include "vemocapturescreenscene.h"

#include <QGraphicsItem>

VEMOCaptureScreen_AddItemCmd::VEMOCaptureScreen_AddItemCmd(VEMOCaptureScreenScene *scene, QGraphicsItem *item)
    : m_scene(scene), m_item(item)
{
}

VEMOCaptureScreen_AddItemCmd::~VEMOCaptureScreen_AddItemCmd()
{
    // An item still in a scene is left alone, since that scene deletes it.
    if (m_removed && m_item && !m_item->scene())
        delete m_item;
}

void VEMOCaptureScreen_AddItemCmd::undo()
{
    m_scene->removeItem(m_item);
    m_removed = true;
}

void VEMOCaptureScreen_AddItemCmd::redo()
{
    m_scene->addItem(m_item);
    m_removed = false;
}
