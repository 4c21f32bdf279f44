#pragma once

#include <QLineF>
#include <QUndoCommand>

class QGraphicsItem;

// One drag of a wavy line's end. An item of another type is left alone.
class VEMOWhiteBoard_ChangeItemLineForWavyLineCmd : public QUndoCommand
{
public:
    VEMOWhiteBoard_ChangeItemLineForWavyLineCmd(QGraphicsItem *item, const QLineF &lineBefore, const QLineF &lineAfter);
    ~VEMOWhiteBoard_ChangeItemLineForWavyLineCmd() override;

    void undo() override;
    void redo() override;

private:
    QGraphicsItem *m_item;
    QLineF m_lineBefore;
    QLineF m_lineAfter;
};
