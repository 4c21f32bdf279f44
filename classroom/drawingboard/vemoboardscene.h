#pragma once

#include "erasepenpathrecord.h"

#include <QBrush>
#include <QGraphicsScene>
#include <QList>
#include <QPen>
#include <QSize>
#include <QUndoStack>

class VEMOBackgroundItem;
class VEMOEraserItem;
class VEMOLineItem;
class VEMOPenPathItem;
class VEMOPointItem;

// The drawing board's model and mouse logic: a still background picture, finished strokes
// (each a filled outline, so the eraser can cut it by path subtraction), the transient items
// of the drag in progress, and an undo stack with one step per stroke or eraser drag.
// A right press switches between pen and eraser for the next drag.
class VEMOBoardScene : public QGraphicsScene
{
    Q_OBJECT
public:
    enum Tool { ToolPen = 0, ToolEraser = 1 };
    Q_ENUM(Tool)

    explicit VEMOBoardScene(QObject *parent = nullptr);
    ~VEMOBoardScene() override;

    VEMOBackgroundItem *backgroundItem() const { return m_backgroundItem; }
    const QUndoStack *undoStack() const { return &m_undoStack; }
    bool isPressed() const { return m_pressed; }

    // The outline item of a stroke through these points drawn with this pen.
    static VEMOPenPathItem *buildStrokeItem(const QList<QPointF> &points, const QPen &pen);

signals:
    void currentToolChanged(int currentTool);
    void toolPenChanged(QPen pen);
    void toolBrushChagned(QBrush brush);
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    void eraserSizeChanged(QSize size);

public slots:
    void setCurrentTool(VEMOBoardScene::Tool tool);
    VEMOBoardScene::Tool currentTool();
    void setToolPen(QPen pen);
    QPen toolPen();
    void setToolBrush(QBrush brush);
    QBrush toolBrush();
    void setEraserSize(QSize sz);
    QSize eraserSize();
    void undo();
    void redo();
    bool canUndo();
    bool canRedo();
    void cleanAllExceptBackground();
    void setBackgroundPixmap(QPixmap pixmap);
    bool save(QString filePath);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QRectF eraserRectAt(const QPointF &pos) const;
    void eraseStep(const QPainterPath &eraser);
    void dropDragItems();

    // The records of the eraser drag in progress; one list for all boards.
    static QList<ErasePenPathRecord> s_eraseRecords;

    Tool m_currentTool = ToolPen;
    bool m_pressed = false;
    QPen m_toolPen;
    QBrush m_toolBrush;
    QSize m_eraserSize = QSize(60, 60);
    QPointF m_lastPoint;
    VEMOPointItem *m_strokeDot = nullptr;
    QList<QPointF> m_strokePoints;
    QList<VEMOLineItem *> m_strokeSegments;
    VEMOBackgroundItem *m_backgroundItem = nullptr;
    VEMOEraserItem *m_eraserSquare = nullptr;
    // Declared last: destroyed first, while the items its commands name are still alive.
    QUndoStack m_undoStack;
};
