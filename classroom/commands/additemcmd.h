#pragma once

#include <QUndoCommand>

class QGraphicsItem;
class QGraphicsScene;

// Puts an item into a scene (redo) and takes it out again (undo). The scene owns the item
// while it is in it; an item whose adding was undone belongs to the command, which frees it
// when the stack discards the command. The scene therefore clears its undo stack before it
// deletes its own items.
class AddItemCmd : public QUndoCommand
{
public:
    AddItemCmd(QGraphicsScene *scene, QGraphicsItem *item, QUndoCommand *parent = nullptr);
    ~AddItemCmd() override;

    void undo() override;
    void redo() override;

    QGraphicsScene *scene() const { return m_scene; }
    QGraphicsItem *item() const { return m_item; }

private:
    QGraphicsScene *m_scene;
    QGraphicsItem *m_item;
    bool m_removed = false;   // taken out of the scene by undo: the command holds it now
};
