#pragma once

#include <QLineF>
#include <QUndoCommand>

class QGraphicsItem;

// One drag of a straight line's end. An item of another type is left alone.
class VEMOWhiteBoard_ChangeItemLineCmd : public QUndoCommand
{
public:
    VEMOWhiteBoard_ChangeItemLineCmd(QGraphicsItem *item, const QLineF &lineBefore, const QLineF &lineAfter);
    ~VEMOWhiteBoard_ChangeItemLineCmd() override;

    void undo() override;
    void redo() override;

private:
    QGraphicsItem *m_item;
    QLineF m_lineBefore;
    QLineF m_lineAfter;
};
