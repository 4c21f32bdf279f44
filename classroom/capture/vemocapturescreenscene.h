#pragma once

#include <QGraphicsScene>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QUndoStack>

class QGraphicsRectItem;
class VEMOBackgroundItem;
class VEMOCaptureScreenBGItem;
class VEMOTextItem;

// The capture's scene: the grabbed screen at the bottom, the dim overlay above it with the
// selection left undimmed, the red selection frame, and the annotations drawn into the
// selection, each finished one undoable. It has no mouse handling: the view calls the tool
// slots with scene points. It also renders the selection into a picture.
class VEMOCaptureScreenScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit VEMOCaptureScreenScene(QObject *parent = nullptr);
    ~VEMOCaptureScreenScene() override;

    VEMOBackgroundItem *backgroundItem() const { return m_background; }
    VEMOCaptureScreenBGItem *overlayItem() const { return m_overlay; }
    QGraphicsRectItem *selectionFrame() const { return m_selectionFrame; }
    QGraphicsItem *currentItem() const { return m_currentItem; }
    const QUndoStack *undoStack() const { return &m_undoStack; }

signals:
    void canUndoChanged(bool can);
    void canRedoChanged(bool can);

public slots:
    void setBackgroundPixmap(QPixmap pixmap);
    void setSelectionRect(QRectF rct);
    QRectF selectionRect();
    // Renders the selection and writes it; the format comes from the path's suffix.
    bool saveSelectionRect(QString path);
    QPixmap getSelectionRectPixmap();

    void setPen(QPen p);
    QPen pen();

    void mousePressForToolPen(QPointF pos);
    void mouseMoveForToolPen(QPointF pos);
    void mouseReleaseForToolPen(QPointF pos);

    void mousePressForToolRect(QPointF pos);
    void mouseMoveForToolRect(QPointF pos);
    void mouseReleaseForToolRect(QPointF pos);

    void mousePressForToolText(QPointF pos);
    VEMOTextItem *addVEMOTextItem(QString text, QFont ft, QColor textColor, double docMargin, QPointF pos);

    void mousePressForToolArrow(QPointF pos);
    void mouseMoveForToolArrow(QPointF pos);
    void mouseReleaseForToolArrow(QPointF pos);

    void mousePressForToolEllipse(QPointF pos);
    void mouseMoveForToolEllipse(QPointF pos);
    void mouseReleaseForToolEllipse(QPointF pos);

    bool canUndo();
    bool canRedo();
    void undo();
    void redo();

    void addItemByCommand(QGraphicsItem *item);

private:
    QImage renderSelection();
    void finishShape();

    VEMOBackgroundItem *m_background = nullptr;
    VEMOCaptureScreenBGItem *m_overlay;
    QGraphicsRectItem *m_selectionFrame;
    QPen m_pen;
    QPointF m_lastPoint;
    QPointF m_pressPoint;
    QGraphicsItem *m_currentItem = nullptr;
    QList<QGraphicsItem *> m_strokePieces;
    QList<QPointF> m_strokePoints;
    // Declared last: destroyed first, while the items its commands name are still alive.
    QUndoStack m_undoStack;
};
