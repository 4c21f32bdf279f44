/*
 * Turns left-button drags into strokes and erasures on a picture, and makes each undoable as a
 * whole. A pen drag shows a temporary dot and line items while it collects points; the release
 * swaps them for one outline item handed to the undo stack. An eraser drag cuts the stroke
 * outlines directly while it moves, collecting their paths before and after in a static list, and
 * the release turns that list into one command. Clearing the board or replacing its picture
 * bypasses the undo stack.
 */
#include "vemoboardscene.h"
#include "additemcmd.h"
#include "erasepenpathcmd.h"
#include "vemobackgrounditem.h"
#include "vemoeraseritem.h"
#include "vemolineitem.h"
#include "vemopenpathitem.h"
#include "vemopointitem.h"

#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>

// Filled by eraseStep and emptied by the release that pushes the command; it holds at most one
// record per stroke.
QList<ErasePenPathRecord> VEMOBoardScene::s_eraseRecords;

VEMOBoardScene::VEMOBoardScene(QObject *parent)
    : QGraphicsScene(parent), m_toolPen(QBrush(Qt::red), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
{
    // Passing the stack's signals on lets a view keep its buttons current without asking after
    // every action.
    connect(&m_undoStack, &QUndoStack::canUndoChanged, this, &VEMOBoardScene::canUndoChanged);
    connect(&m_undoStack, &QUndoStack::canRedoChanged, this, &VEMOBoardScene::canRedoChanged);
}

VEMOBoardScene::~VEMOBoardScene()
{
    m_undoStack.clear();
}

void VEMOBoardScene::setCurrentTool(Tool tool)
{
    if (tool == m_currentTool)
        return;
    // Stored before the signal, so a slot that calls currentTool() already gets the new value; the
    // other setters keep the same order.
    m_currentTool = tool;
    emit currentToolChanged(tool);
}

VEMOBoardScene::Tool VEMOBoardScene::currentTool()
{
    return m_currentTool;
}

void VEMOBoardScene::setToolPen(QPen pen)
{
    if (pen == m_toolPen)
        return;
    m_toolPen = pen;
    emit toolPenChanged(pen);
}

QPen VEMOBoardScene::toolPen()
{
    return m_toolPen;
}

void VEMOBoardScene::setToolBrush(QBrush brush)
{
    if (brush == m_toolBrush)
        return;
    m_toolBrush = brush;
    emit toolBrushChagned(brush);
}

QBrush VEMOBoardScene::toolBrush()
{
    return m_toolBrush;
}

void VEMOBoardScene::setEraserSize(QSize sz)
{
    if (sz == m_eraserSize)
        return;
    m_eraserSize = sz;
    emit eraserSizeChanged(sz);
}

QSize VEMOBoardScene::eraserSize()
{
    return m_eraserSize;
}

void VEMOBoardScene::undo()
{
    m_undoStack.undo();
}

void VEMOBoardScene::redo()
{
    m_undoStack.redo();
}

bool VEMOBoardScene::canUndo()
{
    return m_undoStack.canUndo();
}

bool VEMOBoardScene::canRedo()
{
    return m_undoStack.canRedo();
}

void VEMOBoardScene::dropDragItems()
{
    // Their items go with the scene's below; only the pointers are forgotten here.
    m_strokeDot = nullptr;
    m_strokeSegments.clear();
    m_strokePoints.clear();
    m_eraserSquare = nullptr;
    // With this false, mouse moves go to the base class and draw nothing until the next left
    // press.
    m_pressed = false;
}

void VEMOBoardScene::cleanAllExceptBackground()
{
    // The stack first: its commands free the strokes whose adding was undone and must not
    // meet strokes already deleted.
    m_undoStack.clear();
    if (!m_backgroundItem) {
        clear();
    } else {
        // items() returns a separate list, so deleting from the scene does not disturb the loop.
        const QList<QGraphicsItem *> all = items();
        for (QGraphicsItem *item : all) {
            if (item == m_backgroundItem)
                continue;
            // removeItem passes ownership to the caller, which may then delete the item.
            removeItem(item);
            delete item;
        }
    }
    dropDragItems();
}

void VEMOBoardScene::setBackgroundPixmap(QPixmap pixmap)
{
    if (m_backgroundItem) {
        removeItem(m_backgroundItem);
        delete m_backgroundItem;
    }
    m_backgroundItem = new VEMOBackgroundItem(pixmap);
    addItem(m_backgroundItem);
}

bool VEMOBoardScene::save(QString filePath)
{
    // One image pixel per scene unit, whatever part of the scene a view shows. An empty scene
    // rectangle gives a null image and the method returns false.
    QImage image(sceneRect().size().toSize(), QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    // What the background does not cover is white rather than whatever the memory held.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    render(&painter, QRectF(image.rect()), sceneRect(), Qt::KeepAspectRatio);
    // The painter must let go of the image before it is written.
    painter.end();
    // Without an explicit format Qt picks one from the file name's suffix; false also reports a
    // failed write.
    return image.save(filePath);
}

QRectF VEMOBoardScene::eraserRectAt(const QPointF &pos) const
{
    // Integer halves: size 60 by 60 at (100, 100) gives the corners (70, 70) and (130, 130), while
    // a width of 61 still reaches 30 to each side.
    const int w = m_eraserSize.width() / 2;
    const int h = m_eraserSize.height() / 2;
    return QRectF(QPointF(pos.x() - w, pos.y() - h), QPointF(pos.x() + w, pos.y() + h));
}

// Converts the centre line into the outline of the drawn line, which is then filled without a pen.
// A line from (0, 0) to (10, 0) with width 4 and round caps becomes a shape 14 long and 4 high.
// The caller receives an item that is not yet in a scene.
VEMOPenPathItem *VEMOBoardScene::buildStrokeItem(const QList<QPointF> &points, const QPen &pen)
{
    QPainterPath path;
    if (points.size() > 1) {
        path.moveTo(points.first());
        for (const QPointF &p : points)
            path.lineTo(p);
    }
    QPainterPathStroker stroker;
    stroker.setCapStyle(pen.capStyle());
    stroker.setJoinStyle(pen.joinStyle());
    stroker.setWidth(pen.widthF());
    // A small threshold makes the curves of round caps and joins finer.
    stroker.setCurveThreshold(0.01);
    auto *item = new VEMOPenPathItem;
    item->setPath(stroker.createStroke(path));
    item->setPen(Qt::NoPen);
    item->setBrush(QBrush(pen.color(), Qt::SolidPattern));
    return item;
}

void VEMOBoardScene::eraseStep(const QPainterPath &eraser)
{
    // The bounding rectangle test is only a coarse choice; the subtraction below decides what is
    // really cut.
    const QList<QGraphicsItem *> touched =
        items(eraser, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
    for (QGraphicsItem *item : touched) {
        if (item->type() != VEMOPenPathItemType)
            continue;
        auto *stroke = static_cast<VEMOPenPathItem *>(item);
        // The eraser is in scene coordinates and the path in item coordinates, so this relies on
        // strokes sitting untransformed at the scene's origin.
        const QPainterPath cut = stroke->path().subtracted(eraser);
        bool recorded = false;
        for (ErasePenPathRecord &record : s_eraseRecords) {
            if (record.item == stroke) {
                // Only the result is replaced; the path from before the drag stays. Three steps
                // across one stroke thus leave one record, from the path at first contact to the
                // path after the third cut.
                record.after = cut;
                recorded = true;
                break;
            }
        }
        if (!recorded)
            s_eraseRecords.append({stroke, stroke->path(), cut});
        stroke->setPath(cut);
    }
}

void VEMOBoardScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        if (m_currentTool == ToolPen) {
            m_lastPoint = event->scenePos();
            m_strokeDot = new VEMOPointItem;
            m_strokeDot->setPen(m_toolPen);
            m_strokeDot->setPoint(m_lastPoint);
            addItem(m_strokeDot);
            m_strokePoints.append(m_lastPoint);
        } else if (m_currentTool == ToolEraser) {
            m_eraserSquare = new VEMOEraserItem;
            m_eraserSquare->setRect(eraserRectAt(event->scenePos()));
            addItem(m_eraserSquare);
            QPainterPath eraser;
            eraser.addRect(m_eraserSquare->rect());
            // Cutting on the press too makes a click without any movement erase.
            eraseStep(eraser);
        }
    } else if (event->button() == Qt::RightButton && !m_pressed) {
        // Not in the middle of a drag: a drag keeps the tool it started with.
        m_currentTool = m_currentTool == ToolPen ? ToolEraser : ToolPen;
    }
    QGraphicsScene::mousePressEvent(event);
}

void VEMOBoardScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_pressed) {
        QGraphicsScene::mouseMoveEvent(event);
        return;
    }
    if (m_currentTool == ToolEraser && m_eraserSquare) {
        m_eraserSquare->setRect(eraserRectAt(event->scenePos()));
        QPainterPath eraser;
        eraser.addRect(m_eraserSquare->rect());
        eraseStep(eraser);
    } else if (m_currentTool == ToolPen && m_strokeDot) {
        const QPointF p = event->scenePos();
        // Moves of up to one unit are skipped without updating m_lastPoint, so slow movement adds
        // up: from x = 0, a move to 0.6 is ignored and the next to 1.2 draws a segment from 0 to
        // 1.2.
        if (QLineF(m_lastPoint, p).length() <= 1)
            return;
        auto *segment = new VEMOLineItem;
        segment->setPen(m_toolPen);
        segment->setLine(QLineF(m_lastPoint, p));
        addItem(segment);
        m_strokeSegments.append(segment);
        m_lastPoint = p;
        m_strokePoints.append(p);
    }
}

void VEMOBoardScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Releasing another button does not end the drag.
    if (event->button() != Qt::LeftButton) {
        QGraphicsScene::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    if (m_currentTool == ToolPen && m_strokeDot) {
        removeItem(m_strokeDot);
        delete m_strokeDot;
        m_strokeDot = nullptr;
        for (VEMOLineItem *segment : qAsConst(m_strokeSegments)) {
            removeItem(segment);
            delete segment;
        }
        m_strokeSegments.clear();
        // push() runs the command's redo() at once. The pen in force at the release shapes the
        // whole stroke.
        m_undoStack.push(new AddItemCmd(this, buildStrokeItem(m_strokePoints, m_toolPen)));
        m_strokePoints.clear();
    } else if (m_currentTool == ToolEraser && m_eraserSquare) {
        // An eraser drag that met no stroke leaves no undo step.
        if (!s_eraseRecords.isEmpty()) {
            m_undoStack.push(new ErasePenPathCmd(this, s_eraseRecords));
            // The next drag must start empty, or its strokes would keep the earlier drag's
            // starting paths.
            s_eraseRecords.clear();
        }
        removeItem(m_eraserSquare);
        delete m_eraserSquare;
        m_eraserSquare = nullptr;
    }
}
