#pragma once

#include "picturecache.h"
#include "vemowhiteboard_records.h"

#include <QBrush>
#include <QGraphicsScene>
#include <QLineF>
#include <QList>
#include <QPen>
#include <QSize>
#include <QUndoStack>

class QGraphicsLineItem;
class QGraphicsRectItem;
class VEMOEraserItem;

// The whiteboard's scene: a dark green board (or a still of the screen), the drawing state,
// the undo stack and each tool's press, move and release. The view maps the left button's
// events to scene points and calls the handlers of its current tool; every finished step is
// one undo command.
class VEMOWhiteBoardScene : public QGraphicsScene
{
    Q_OBJECT
public:
    // The blackboard's colour.
    static const QColor boardColor;

    explicit VEMOWhiteBoardScene(QObject *parent = nullptr);
    ~VEMOWhiteBoardScene() override;

    QUndoStack *undoStack() { return &m_undoStack; }
    QPen pen() const { return m_pen; }
    void setPen(const QPen &pen) { m_pen = pen; }
    QBrush brush() const { return m_brush; }
    void setBrush(const QBrush &brush) { m_brush = brush; }
    QSizeF eraserSize() const { return m_eraserSize; }
    QGraphicsItem *backgroundItem() const { return m_backgroundItem; }
    QGraphicsRectItem *rubberBand() const { return m_rubberBand; }
    QGraphicsItem *targetItem() const { return m_targetItem; }
    int handle() const { return m_handle; }

    void mousePressForToolSelect(const QPointF &pos);
    void mouseMoveForToolSelect(const QPointF &pos);
    void mouseReleaseForToolSelect(const QPointF &pos);

    void mousePressForToolEraser(const QPointF &pos);
    void mouseMoveForToolEraser(const QPointF &pos);
    void mouseReleaseForToolEraser(const QPointF &pos);

    void mousePressForToolPen(const QPointF &pos);
    void mouseMoveForToolPen(const QPointF &pos);
    void mouseReleaseForToolPen(const QPointF &pos);

    void mousePressForToolRect(const QPointF &pos);
    void mouseMoveForToolRect(const QPointF &pos);
    void mousePressForToolEllipse(const QPointF &pos);
    void mouseMoveForToolEllipse(const QPointF &pos);
    void mousePressForToolIsoscelesTriangle(const QPointF &pos);
    void mouseMoveForToolIsoscelesTriangle(const QPointF &pos);
    void mousePressForToolRightAngleTriangle(const QPointF &pos);
    void mouseMoveForToolRightAngleTriangle(const QPointF &pos);
    void mousePressForToolLine(const QPointF &pos);
    void mouseMoveForToolLine(const QPointF &pos);
    void mousePressForToolWavyLine(const QPointF &pos);
    void mouseMoveForToolWavyLine(const QPointF &pos);
    // Places the picture file at pos: at once when it is decoded already, else once the cache has
    // decoded it off the GUI thread (one undo step then). The board answers meanwhile.
    void mousePressForToolPixmap(const QPointF &pos);
    // Ends every shape, line and picture tool: the drawn item becomes one undo step.
    void mouseReleaseForToolShape(const QPointF &pos);

    QGraphicsItem *addPlainTextItem(const QString &text, const QColor &color, const QFont &font, double docMargin,
                                    const QPointF &pos);
    void setItemsSelectable(bool selectable);
    // Clears the board (the background picture stays) and the undo history.
    void eraseAll();
    void undo();
    void redo();
    // A null rect stands for the scene rect. The format follows the file's suffix.
    bool save(const QString &fileName, const QRectF &rect = QRectF());
    void setBackgroundPixmap(const QPixmap &pixmap);
    // Also starts looking at and decoding the picture off the GUI thread, so that it is often
    // there by the press; one refused is told then (chosenPictureRefused).
    void setPixmapFilePath(const QString &path);
    QString pixmapFilePath() const { return m_pixmapFilePath; }
    // Pictures pressed onto the board that are still being decoded.
    int picturesComing() const { return m_picturesComing.size(); }

    // Cuts eraser out of every pen stroke it meets, recording each stroke once per drag.
    void erasePath(const QPainterPath &eraser);

signals:
    void canUndoChanged(bool can);
    void canRedoChanged(bool can);
    void eraserSizeChanged(QSizeF sz);
    // A picture pressed onto the board is not placed; text says why, for the teacher.
    void pictureRefused(const QString &text);
    // The picture chosen for the picture tool cannot be placed, found before any press; text
    // says why, for the teacher.
    void chosenPictureRefused(const QString &text);

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    struct PictureComing
    {
        QString path;
        QSize box;
        QPointF pos;
    };

    template <typename Item> void pressForRectShape(const QPointF &pos, bool rectFirst);
    template <typename Item> void moveForRectShape(const QPointF &pos);
    template <typename Item> void pressForLine(const QPointF &pos);
    template <typename Item> void moveForLine(const QPointF &pos);
    void startRubberBand(const QPointF &pos);
    QRectF eraserSquare(const QPointF &centre) const;
    QSize pictureBox() const;
    PictureCache::Picture askPicture(const QString &path, const QSize &box);
    QGraphicsItem *pictureItem(const QString &path, const QSize &box, const QPointF &pos, bool *coming);
    void pictureDecoded(const QString &path);
    void lookedAtChosen(bool pressed);

    QGraphicsItem *m_currentItem = nullptr;
    QUndoStack m_undoStack;
    QPen m_pen;
    QBrush m_brush;
    QGraphicsItem *m_backgroundItem = nullptr;
    QPointF m_pressPoint;
    QPointF m_lastPenPoint;
    QGraphicsRectItem *m_rubberBand = nullptr;
    bool m_rubberBandActive = false;
    QList<VEMOWhiteBoard_MoveItemRecord> m_moveList;
    QList<VEMOWhiteBoard_ItemRectRecord> m_resizeList;
    QGraphicsItem *m_lineItem = nullptr;
    QLineF m_lineBefore;
    QLineF m_lineAfter;
    QList<QPointF> m_strokePoints;
    QList<QGraphicsLineItem *> m_strokeSegments;
    QString m_pixmapFilePath;
    bool m_chosenComing = false;   // the chosen picture is being looked at
    bool m_chosenTold = false;     // its refusal was told before any press
    QList<PictureComing> m_picturesComing;
    bool m_itemsSelectable = false;
    QSizeF m_eraserSize{60, 60};
    VEMOEraserItem *m_eraserItem = nullptr;
    QList<VEMOWhiteBoard_ErasePathRecord> m_eraseList;
    int m_handle = 1;
    QGraphicsItem *m_targetItem = nullptr;
};
