/*
 * Builds annotations from press, move and release calls and keeps the finished ones undoable.
 * During a drag the items sit in the scene directly; on release the final item goes to
 * addItemByCommand, whose push puts it in through redo. Rectangle, arrow and ellipse share
 * m_currentItem and finishShape, while a free stroke uses short line pieces that one path
 * replaces. A drag has to begin with its press call, which sets the start point.
 * setBackgroundPixmap and setSelectionRect place the fixed items, and renderSelection serves both
 * the file and the pixmap output.
 */
#include "vemocapturescreenscene.h"
#include "vemoarrowitem.h"
#include "vemobackgrounditem.h"
#include "vemocapturescreen_additemcmd.h"
#include "vemocapturescreenbgitem.h"
#include "vemotextitem.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// The drag may run in any direction: from (10, 20) to (4, 30) gives left 4, top 20, width 6,
// height 10.
QRectF normalisedRect(const QPointF &a, const QPointF &b)
{
    return QRectF(QPointF(qMin(a.x(), b.x()), qMin(a.y(), b.y())), QPointF(qMax(a.x(), b.x()), qMax(a.y(), b.y())));
}

} // namespace

// Overlay and frame start outside the scene; setBackgroundPixmap and setSelectionRect add them.
VEMOCaptureScreenScene::VEMOCaptureScreenScene(QObject *parent)
    : QGraphicsScene(parent), m_overlay(new VEMOCaptureScreenBGItem), m_selectionFrame(new QGraphicsRectItem)
{
    QPen framePen(QColor(Qt::red), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    m_selectionFrame->setPen(framePen);
    connect(&m_undoStack, &QUndoStack::canUndoChanged, this, &VEMOCaptureScreenScene::canUndoChanged);
    connect(&m_undoStack, &QUndoStack::canRedoChanged, this, &VEMOCaptureScreenScene::canRedoChanged);
}

VEMOCaptureScreenScene::~VEMOCaptureScreenScene()
{
    // The commands go first, while the items they name are alive; the overlay and the frame
    // belong to the scene only once they are in it.
    m_undoStack.clear();
    if (!m_overlay->scene())
        delete m_overlay;
    if (!m_selectionFrame->scene())
        delete m_selectionFrame;
}

void VEMOCaptureScreenScene::setBackgroundPixmap(QPixmap pixmap)
{
    if (m_background) {
        removeItem(m_background);
        delete m_background;
    }
    m_background = new VEMOBackgroundItem(pixmap);
    addItem(m_background);
    m_overlay->setRect(QRectF(pixmap.rect()));
    // Items of equal Z value paint in the order they were added, so the overlay is taken out and
    // added again to come after the new background.
    if (m_overlay->scene() == this)
        removeItem(m_overlay);
    addItem(m_overlay);
}

void VEMOCaptureScreenScene::setSelectionRect(QRectF rct)
{
    if (!m_selectionFrame->scene())
        addItem(m_selectionFrame);
    m_selectionFrame->setRect(rct);
    m_overlay->setSelectionRect(rct);
}

QRectF VEMOCaptureScreenScene::selectionRect()
{
    return m_overlay->selectionRect();
}

QImage VEMOCaptureScreenScene::renderSelection()
{
    const QRectF s = m_overlay->selectionRect();
    // The size is rounded to whole pixels, 300.4 by 200.6 giving 300 by 201; a selection without
    // width or height gives a null image.
    QImage image(s.size().toSize(), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // Where the scene paints nothing the picture is white, not whatever the memory held.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const bool frameShown = m_selectionFrame->isVisible();
    // Hidden for the render so the red line stays out of the picture, then put back as it was.
    m_selectionFrame->hide();
    // A 100 by 50 selection has 101 by 51 scene units scaled into it, both ways by the smaller
    // ratio, 50/51.
    render(&painter, QRectF(image.rect()), QRectF(s.x(), s.y(), s.width() + 1, s.height() + 1), Qt::KeepAspectRatio);
    m_selectionFrame->setVisible(frameShown);
    return image;
}

bool VEMOCaptureScreenScene::saveSelectionRect(QString path)
{
    const QImage image = renderSelection();
    return !image.isNull() && image.save(path);
}

QPixmap VEMOCaptureScreenScene::getSelectionRectPixmap()
{
    const QImage image = renderSelection();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

void VEMOCaptureScreenScene::setPen(QPen p)
{
    // Read when an item is built, so finished annotations keep their pen.
    m_pen = p;
}

QPen VEMOCaptureScreenScene::pen()
{
    return m_pen;
}

void VEMOCaptureScreenScene::mousePressForToolPen(QPointF pos)
{
    m_lastPoint = pos;
    // No reset here: the previous release has emptied the list.
    m_strokePoints.append(pos);
}

void VEMOCaptureScreenScene::mouseMoveForToolPen(QPointF pos)
{
    // m_lastPoint stays put on a skipped step, so slow movement adds up: from (0, 0), (0.6, 0) is
    // skipped but (1.2, 0) draws a piece.
    if (QLineF(m_lastPoint, pos).length() <= 1)
        return;
    auto *piece = new QGraphicsLineItem(QLineF(m_lastPoint, pos));
    piece->setPen(m_pen);
    addItem(piece);
    m_strokePieces.append(piece);
    m_strokePoints.append(pos);
    m_lastPoint = pos;
}

void VEMOCaptureScreenScene::mouseReleaseForToolPen(QPointF pos)
{
    Q_UNUSED(pos)
    if (m_strokePoints.size() > 1) {
        // One path through the same points makes the whole stroke one undo step. A click without
        // movement has one point and leaves nothing.
        QPainterPath path(m_strokePoints.first());
        for (int i = 1; i < m_strokePoints.size(); ++i)
            path.lineTo(m_strokePoints.at(i));
        auto *stroke = new QGraphicsPathItem(path);
        stroke->setPen(m_pen);
        stroke->setBrush(Qt::NoBrush);
        addItemByCommand(stroke);
    }
    for (QGraphicsItem *piece : qAsConst(m_strokePieces)) {
        // removeItem passes ownership back from the scene, so the piece is deleted here.
        removeItem(piece);
        delete piece;
    }
    m_strokePieces.clear();
    m_strokePoints.clear();
}

void VEMOCaptureScreenScene::mousePressForToolRect(QPointF pos)
{
    m_pressPoint = m_lastPoint = pos;
    auto *rect = new QGraphicsRectItem(QRectF(pos, QSizeF(1, 1)));
    QPen p = m_pen;
    p.setJoinStyle(Qt::MiterJoin);
    rect->setPen(p);
    addItem(rect);
    m_currentItem = rect;
}

void VEMOCaptureScreenScene::mouseMoveForToolRect(QPointF pos)
{
    // m_currentItem is shared by three tools and null once a shape is finished, so pointer and
    // type are checked before the cast.
    if (m_currentItem && m_currentItem->type() == QGraphicsRectItem::Type)
        static_cast<QGraphicsRectItem *>(m_currentItem)->setRect(normalisedRect(m_pressPoint, pos));
}

void VEMOCaptureScreenScene::mouseReleaseForToolRect(QPointF pos)
{
    Q_UNUSED(pos)
    finishShape();
}

void VEMOCaptureScreenScene::mousePressForToolText(QPointF pos)
{
    auto *text = new QGraphicsTextItem(QStringLiteral("Text"));
    text->setPos(pos);
    addItem(text);
}

VEMOTextItem *VEMOCaptureScreenScene::addVEMOTextItem(QString text, QFont ft, QColor textColor, double docMargin,
                                                      QPointF pos)
{
    auto *item = new VEMOTextItem;
    item->setText(text);
    item->setFont(ft);
    item->setTextColor(textColor);
    item->setDocMargin(docMargin);
    item->setPos(pos);
    // Pushed only once set up; the returned item stays owned by scene or command, so the caller
    // must not delete it.
    addItemByCommand(item);
    return item;
}

void VEMOCaptureScreenScene::mousePressForToolArrow(QPointF pos)
{
    m_pressPoint = pos;
    auto *arrow = new VEMOArrowItem;
    arrow->setLine(QLineF(pos, pos + QPointF(1, 1)));
    arrow->setColor(m_pen.color());
    addItem(arrow);
    m_currentItem = arrow;
}

void VEMOCaptureScreenScene::mouseMoveForToolArrow(QPointF pos)
{
    // The two points keep their order, unlike a rectangle's corners, since a line has a direction.
    if (m_currentItem && m_currentItem->type() == VEMOArrowItemType)
        static_cast<VEMOArrowItem *>(m_currentItem)->setLine(QLineF(m_pressPoint, pos));
}

void VEMOCaptureScreenScene::mouseReleaseForToolArrow(QPointF pos)
{
    Q_UNUSED(pos)
    finishShape();
}

void VEMOCaptureScreenScene::mousePressForToolEllipse(QPointF pos)
{
    m_pressPoint = m_lastPoint = pos;
    auto *ellipse = new QGraphicsEllipseItem(QRectF(pos, QSizeF(1, 1)));
    ellipse->setPen(m_pen);
    addItem(ellipse);
    m_currentItem = ellipse;
}

void VEMOCaptureScreenScene::mouseMoveForToolEllipse(QPointF pos)
{
    if (m_currentItem && m_currentItem->type() == QGraphicsEllipseItem::Type)
        static_cast<QGraphicsEllipseItem *>(m_currentItem)->setRect(normalisedRect(m_pressPoint, pos));
}

void VEMOCaptureScreenScene::mouseReleaseForToolEllipse(QPointF pos)
{
    Q_UNUSED(pos)
    finishShape();
}

void VEMOCaptureScreenScene::finishShape()
{
    if (!m_currentItem)
        return;
    // The push puts it straight back; undo can then take it out.
    removeItem(m_currentItem);
    addItemByCommand(m_currentItem);
    // Finished: a second release must not push the same item again, and the item may be
    // freed with its command once that is discarded.
    m_currentItem = nullptr;
}

bool VEMOCaptureScreenScene::canUndo()
{
    return m_undoStack.canUndo();
}

bool VEMOCaptureScreenScene::canRedo()
{
    return m_undoStack.canRedo();
}

void VEMOCaptureScreenScene::undo()
{
    m_undoStack.undo();
}

void VEMOCaptureScreenScene::redo()
{
    m_undoStack.redo();
}

void VEMOCaptureScreenScene::addItemByCommand(QGraphicsItem *item)
{
    // push calls redo at once, so the item must not be in the scene yet. It also discards undone
    // commands, and each of those frees its item.
    m_undoStack.push(new VEMOCaptureScreen_AddItemCmd(this, item));
}
