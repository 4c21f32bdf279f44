/*
 * Moves one item in and out of a scene, tracking through m_removed which side must delete it.
 */
#include "additemcmd.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

AddItemCmd::AddItemCmd(QGraphicsScene *scene, QGraphicsItem *item, QUndoCommand *parent)
    : QUndoCommand(parent), m_scene(scene), m_item(item)
{
}

AddItemCmd::~AddItemCmd()
{
    // A command whose redo() never ran leaves its item alone.
    if (m_removed && m_item && !m_item->scene())
        delete m_item;
}

void AddItemCmd::undo()
{
    if (m_scene && m_item) {
        m_scene->removeItem(m_item);
        m_removed = true;
    }
}

void AddItemCmd::redo()
{
    if (m_scene && m_item) {
        m_scene->addItem(m_item);
        m_removed = false;
    }
}
