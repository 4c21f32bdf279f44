#pragma once

#include <QUndoCommand>

class QGraphicsItem;
class VEMOCaptureScreenScene;

// One finished annotation of the capture: redo puts the item into the scene, undo takes it
// out. An item whose adding was undone is freed when the stack discards the command.
class VEMOCaptureScreen_AddItemCmd : public QUndoCommand
{
public:
    VEMOCaptureScreen_AddItemCmd(VEMOCaptureScreenScene *scene, QGraphicsItem *item);
    ~VEMOCaptureScreen_AddItemCmd() override;

    void undo() override;
    void redo() override;

    QGraphicsItem *item() const { return m_item; }

private:
    VEMOCaptureScreenScene *m_scene;
    QGraphicsItem *m_item;
    bool m_removed = false;   // taken out of the scene by undo: the command holds it now
};
