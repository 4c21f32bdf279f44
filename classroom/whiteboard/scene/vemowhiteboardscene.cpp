/*
 * Turns the gestures of the drawing tools into scene items and records finished changes as
 * commands on m_undoStack. A press creates or picks an item, moves change it live, and the release
 * pushes a command if there is something to record. Calls must come in that order, because the
 * steps hand over through members such as m_pressPoint, m_currentItem and m_handle. A picture
 * still being decoded is placed later by pictureDecoded. Commands hold plain item pointers, so the
 * history is cleared before the board's items are freed.
 */
#include "vemowhiteboardscene.h"
#include "vemobackgrounditem.h"
#include "vemoeraseritem.h"
#include "vemoselectableellipseitem.h"
#include "vemoselectableisoscelestriangleitem.h"
#include "vemoselectablelineitem.h"
#include "vemoselectablepathitem.h"
#include "vemoselectablepixmapitem.h"
#include "picturecache.h"
#include "vemoselectableplaintextitem.h"
#include "vemoselectablerectitem.h"
#include "vemoselectablerightangletriangleitem.h"
#include "vemoselectablewavylineitem.h"
#include "vemowhiteboard_additemcmd.h"
#include "vemowhiteboard_changeitemlinecmd.h"
#include "vemowhiteboard_changeitemlineforwavylinecmd.h"
#include "vemowhiteboard_changeitemsrectcmd.h"
#include "vemowhiteboard_eraseitemspathcmd.h"
#include "vemowhiteboard_moveitemscmd.h"

#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QPixmapCache>

#include <limits>

const QColor VEMOWhiteBoardScene::boardColor = QColor(QStringLiteral("#0F261E"));

namespace {

// The select tool casts items of these types to VEMOSelectableRectItem, so a type added here must
// derive from that class.
bool isRectFamily(int type)
{
    return type == VEMOSelectableRectItemType || type == VEMOSelectableEllipseItemType
           || type == VEMOSelectableRightAngleTriangleItemType || type == VEMOSelectableIsoscelesTriangleItemType
           || type == VEMOSelectablePixmapItemType;
}

// Makes a valid rectangle from a drag in any direction: (50, 10) and (20, 40) give left 20, top
// 10, width 30 and height 30.
QRectF between(const QPointF &a, const QPointF &b)
{
    return QRectF(QPointF(qMin(a.x(), b.x()), qMin(a.y(), b.y())), QPointF(qMax(a.x(), b.x()), qMax(a.y(), b.y())));
}

// The strokes keep their pictures in the application's pixmap cache. Its default holds a few
// hundred strokes; past that every repaint of a full board draws each stroke twice, into the
// cache and out of it. Four boards' worth of pixels: 2,000 handwritten strokes on a 3840x2160
// board take about 16 MB. The limit is only raised, never lowered for the rest of the program.
void makeRoomForStrokePictures(const QRectF &board)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const qreal boards = 4;
    const qreal bytesPerPixel = 4;
    // The ratio counts twice, for width and for height. A 1920x1080 board at ratio 1 needs 4 * 4 *
    // 1920 * 1080 / 1024 = 32400 kilobytes, the unit the cache limit uses.
    const qreal kilobytes = boards * bytesPerPixel * board.width() * board.height() * ratio * ratio / 1024;
    // Limited before the cast, since converting a value beyond the range of int is undefined.
    const int wanted = int(qMin<qreal>(kilobytes, std::numeric_limits<int>::max()));
    if (wanted > QPixmapCache::cacheLimit())
        QPixmapCache::setCacheLimit(wanted);
}

} // namespace

VEMOWhiteBoardScene::VEMOWhiteBoardScene(QObject *parent) : QGraphicsScene(parent)
{
    m_pen.setColor(Qt::red);
    m_pen.setWidth(2);
    // Made once and put in the scene only while a band is dragged, so code that frees or clears
    // items must check where it is.
    m_rubberBand = new QGraphicsRectItem;
    m_rubberBand->setPen(QPen(QBrush(QColor(0, 0, 200)), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    m_rubberBand->setBrush(QBrush(QColor(12, 12, 122, 50), Qt::Dense1Pattern));
    connect(&m_undoStack, &QUndoStack::canUndoChanged, this, &VEMOWhiteBoardScene::canUndoChanged);
    connect(&m_undoStack, &QUndoStack::canRedoChanged, this, &VEMOWhiteBoardScene::canRedoChanged);
    // The board's size is not known yet here, so the cache limit is worked out when the scene
    // rectangle changes.
    connect(this, &QGraphicsScene::sceneRectChanged, this, &makeRoomForStrokePictures);
    // The scene waits for its pictures as itself: when it goes, their decodings are dropped.
    connect(PictureCache::instance(), &PictureCache::decoded, this, &VEMOWhiteBoardScene::pictureDecoded);
}

VEMOWhiteBoardScene::~VEMOWhiteBoardScene()
{
    // The commands go first: an undone add frees its item, which no longer is in the scene.
    m_undoStack.clear();
    // A band still in the scene is freed by QGraphicsScene; outside it, nobody else owns it.
    if (!m_rubberBand->scene())
        delete m_rubberBand;
}

void VEMOWhiteBoardScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->fillRect(rect, boardColor);
    painter->restore();
}

// Rectangle, ellipse and the two triangles.

template <typename Item> void VEMOWhiteBoardScene::pressForRectShape(const QPointF &pos, bool rectFirst)
{
    // The fixed corner of the drag; later moves span the rectangle from here to the pointer.
    m_pressPoint = pos;
    auto *item = new Item;
    const QRectF start(pos, QSizeF(1, 1));
    if (rectFirst)
        item->setRect(start);
    item->setPen(m_pen);
    item->setBrush(m_brush);
    if (!rectFirst)
        item->setRect(start);
    // Added directly, without a command, so the shape can be seen while it is dragged. The release
    // turns it into an undo step.
    addItem(item);
    m_currentItem = item;
}

template <typename Item> void VEMOWhiteBoardScene::moveForRectShape(const QPointF &pos)
{
    // Made only to learn the type number of Item. If the current item has another type, the cast
    // below would be wrong, so the move is ignored.
    Item probe;
    if (!m_currentItem || m_currentItem->type() != probe.type())
        return;
    static_cast<Item *>(m_currentItem)->setRect(between(m_pressPoint, pos));
}

void VEMOWhiteBoardScene::mousePressForToolRect(const QPointF &pos)
{
    pressForRectShape<VEMOSelectableRectItem>(pos, true);
}

void VEMOWhiteBoardScene::mouseMoveForToolRect(const QPointF &pos)
{
    moveForRectShape<VEMOSelectableRectItem>(pos);
}

void VEMOWhiteBoardScene::mousePressForToolEllipse(const QPointF &pos)
{
    pressForRectShape<VEMOSelectableEllipseItem>(pos, true);
}

void VEMOWhiteBoardScene::mouseMoveForToolEllipse(const QPointF &pos)
{
    moveForRectShape<VEMOSelectableEllipseItem>(pos);
}

void VEMOWhiteBoardScene::mousePressForToolIsoscelesTriangle(const QPointF &pos)
{
    pressForRectShape<VEMOSelectableIsoscelesTriangleItem>(pos, false);
}

void VEMOWhiteBoardScene::mouseMoveForToolIsoscelesTriangle(const QPointF &pos)
{
    moveForRectShape<VEMOSelectableIsoscelesTriangleItem>(pos);
}

void VEMOWhiteBoardScene::mousePressForToolRightAngleTriangle(const QPointF &pos)
{
    pressForRectShape<VEMOSelectableRightAngleTriangleItem>(pos, false);
}

void VEMOWhiteBoardScene::mouseMoveForToolRightAngleTriangle(const QPointF &pos)
{
    moveForRectShape<VEMOSelectableRightAngleTriangleItem>(pos);
}

// Lines and wavy lines.

template <typename Item> void VEMOWhiteBoardScene::pressForLine(const QPointF &pos)
{
    m_pressPoint = pos;
    auto *item = new Item;
    // Starts one unit long, so a press at (10, 10) gives a line to (11, 10) until a move sets the
    // real end.
    item->setLine(QLineF(pos, pos + QPointF(1, 0)));
    item->setPen(m_pen);
    addItem(item);
    m_currentItem = item;
}

template <typename Item> void VEMOWhiteBoardScene::moveForLine(const QPointF &pos)
{
    Item probe;
    if (!m_currentItem || m_currentItem->type() != probe.type())
        return;
    // The ends are not sorted as a rectangle's corners are, so the line keeps the direction in
    // which it was drawn.
    static_cast<Item *>(m_currentItem)->setLine(QLineF(m_pressPoint, pos));
}

void VEMOWhiteBoardScene::mousePressForToolLine(const QPointF &pos)
{
    pressForLine<VEMOSelectableLineItem>(pos);
}

void VEMOWhiteBoardScene::mouseMoveForToolLine(const QPointF &pos)
{
    moveForLine<VEMOSelectableLineItem>(pos);
}

void VEMOWhiteBoardScene::mousePressForToolWavyLine(const QPointF &pos)
{
    pressForLine<VEMOSelectableWavyLineItem>(pos);
}

void VEMOWhiteBoardScene::mouseMoveForToolWavyLine(const QPointF &pos)
{
    moveForLine<VEMOSelectableWavyLineItem>(pos);
}

// Pictures.

QSize VEMOWhiteBoardScene::pictureBox() const
{
    // A large photo is held at most as large as the board.
    return sceneRect().size().toSize();
}

// Does not wait for the decoding: a picture may come back marked as coming, and the decoded signal
// then leads to a second request for the same path.
PictureCache::Picture VEMOWhiteBoardScene::askPicture(const QString &path, const QSize &box)
{
    // Links followed: the teacher picked the file. Its header too is read off the GUI thread,
    // once: whether it can be placed comes with the picture.
    return PictureCache::instance()->picture(path, box, PictureCache::Within, PictureFile::NoOptions, QString(), this,
                                             PictureCache::OffThisThread);
}

// The item showing path at pos; null while the picture is coming (coming says so) or when it is
// refused, which the teacher is told.
QGraphicsItem *VEMOWhiteBoardScene::pictureItem(const QString &path, const QSize &box, const QPointF &pos,
                                                bool *coming)
{
    const PictureCache::Picture picture = askPicture(path, box);
    *coming = picture.coming;
    if (picture.coming)
        return nullptr;
    if (picture.image.isNull()) {
        // Once: a refusal of the chosen picture told before its press is not told again.
        if (!picture.teacherText.isEmpty() && !(m_chosenTold && path == m_pixmapFilePath))
            emit pictureRefused(picture.teacherText);
        return nullptr;
    }
    // The new item is in no scene yet, so the caller must add it or hand it to a command.
    auto *item = new VEMOSelectablePixmapItem;
    // Made ready for its pixmap where it was decoded.
    item->setPixmap(QPixmap::fromImage(picture.image));
    item->setPos(pos);
    return item;
}

void VEMOWhiteBoardScene::mousePressForToolPixmap(const QPointF &pos)
{
    m_pressPoint = pos;
    bool coming = false;
    // If the picture is at hand, its item goes on the board and the release makes it a step. If it
    // is still coming, m_currentItem stays null and the release does nothing. The queued entry
    // keeps the path, box and position of this press, so choosing another file meanwhile does not
    // change what is placed.
    m_currentItem = pictureItem(m_pixmapFilePath, pictureBox(), pos, &coming);
    if (m_currentItem)
        addItem(m_currentItem);
    else if (coming)
        m_picturesComing.append({m_pixmapFilePath, pictureBox(), pos});
}

void VEMOWhiteBoardScene::pictureDecoded(const QString &path)
{
    // A press waiting for it tells its refusal itself.
    bool pressed = false;
    // The index advances only past entries that stay, because removing entry i moves the next one
    // into its place.
    for (int i = 0; i < m_picturesComing.size();) {
        const PictureComing waiting = m_picturesComing.at(i);
        pressed = pressed || waiting.path == path;
        // Starts as true so that an entry waiting for another path is kept; for this path,
        // pictureItem overwrites it.
        bool coming = true;
        QGraphicsItem *item = waiting.path == path ? pictureItem(path, waiting.box, waiting.pos, &coming) : nullptr;
        if (coming) {
            ++i;
            continue;
        }
        // The wait is over whether the picture was accepted or refused; a refused one leaves no
        // item and no step.
        m_picturesComing.removeAt(i);
        if (!item)
            continue;
        // Placed after its press and release: a step of its own, selectable as the board's items are now.
        item->setFlag(QGraphicsItem::ItemIsSelectable, m_itemsSelectable);
        // The push runs redo, which adds the item to the scene.
        m_undoStack.push(new VEMOWhiteBoard_AddItemCmd(this, item));
    }
    if (m_chosenComing && path == m_pixmapFilePath)
        lookedAtChosen(pressed);
}

// Runs when a file is chosen and again when its decoding ends. A refusal is told here unless a
// waiting press has already dealt with it.
void VEMOWhiteBoardScene::lookedAtChosen(bool pressed)
{
    const PictureCache::Picture picture = askPicture(m_pixmapFilePath, pictureBox());
    m_chosenComing = picture.coming;
    if (!picture.coming && picture.image.isNull() && !picture.teacherText.isEmpty() && !pressed) {
        // Makes pictureItem keep quiet about the same refusal when the teacher later presses with
        // this file.
        m_chosenTold = true;
        emit chosenPictureRefused(picture.teacherText);
    }
}

void VEMOWhiteBoardScene::mouseReleaseForToolShape(const QPointF &pos)
{
    Q_UNUSED(pos)
    // Nothing drawn (a picture that could not be read): no step either.
    if (!m_currentItem)
        return;
    // Taken out first because the push runs redo, which adds the item again; Qt warns when an item
    // is added to a scene that already holds it.
    removeItem(m_currentItem);
    m_undoStack.push(new VEMOWhiteBoard_AddItemCmd(this, m_currentItem));
    m_currentItem = nullptr;
}

// Pen.

void VEMOWhiteBoardScene::mousePressForToolPen(const QPointF &pos)
{
    m_pressPoint = pos;
    m_lastPenPoint = pos;
    m_strokeSegments.clear();
    m_strokePoints.clear();
    // A stroke needs at least two points, so a click without enough movement leaves nothing on the
    // board.
    m_strokePoints.append(pos);
}

void VEMOWhiteBoardScene::mouseMoveForToolPen(const QPointF &pos)
{
    const QLineF segment(m_lastPenPoint, pos);
    // A short move is dropped without updating m_lastPenPoint, so slow movement adds up: two steps
    // of 0.6 in one direction give one segment of 1.2.
    if (segment.length() < 1)
        return;
    QPen pen = m_pen;
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    // These pieces only show the stroke while it is drawn; the release replaces them with one path
    // item.
    auto *piece = new QGraphicsLineItem(segment);
    piece->setPen(pen);
    addItem(piece);
    m_strokeSegments.append(piece);
    m_strokePoints.append(pos);
    m_lastPenPoint = pos;
}

void VEMOWhiteBoardScene::mouseReleaseForToolPen(const QPointF &pos)
{
    Q_UNUSED(pos)
    if (m_strokePoints.size() > 1) {
        QPainterPath path;
        path.moveTo(m_strokePoints.first());
        for (const QPointF &point : qAsConst(m_strokePoints))
            path.lineTo(point);
        QPen pen = m_pen;
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        QPainterPathStroker stroker;
        stroker.setCapStyle(pen.capStyle());
        stroker.setJoinStyle(pen.joinStyle());
        // A small flattening tolerance makes round caps and joins smoother, at the cost of more
        // points in the outline.
        stroker.setCurveThreshold(0.01);
        stroker.setWidth(pen.widthF());
        auto *item = new VEMOSelectablePathItem;
        // The item holds the outline of the inked area, not the pen's centre line, so it is filled
        // with the pen's colour and drawn without a pen. The eraser relies on this, since it
        // subtracts one area from another.
        item->setPath(stroker.createStroke(path));
        item->setPen(QPen(Qt::NoPen));
        item->setBrush(QBrush(pen.color(), Qt::SolidPattern));
        m_undoStack.push(new VEMOWhiteBoard_AddItemCmd(this, item));
    }
    // removeItem hands ownership back to the caller, so the pieces must be deleted here.
    for (QGraphicsLineItem *piece : qAsConst(m_strokeSegments)) {
        removeItem(piece);
        delete piece;
    }
    m_strokeSegments.clear();
    m_strokePoints.clear();
}

// Eraser.

QRectF VEMOWhiteBoardScene::eraserSquare(const QPointF &centre) const
{
    // Halves are cut to whole units, so a width of 15 gives 7 on both sides of the centre, 14 in
    // all.
    const qreal halfWidth = int(m_eraserSize.width() / 2);
    const qreal halfHeight = int(m_eraserSize.height() / 2);
    return QRectF(centre.x() - halfWidth, centre.y() - halfHeight, 2 * halfWidth, 2 * halfHeight);
}

void VEMOWhiteBoardScene::mousePressForToolEraser(const QPointF &pos)
{
    if (!m_eraserItem) {
        m_eraserItem = new VEMOEraserItem;
        m_eraserItem->setRect(QRectF(pos.x() - m_eraserSize.width() / 2, pos.y() - m_eraserSize.height() / 2,
                                     m_eraserSize.width(), m_eraserSize.height()));
        addItem(m_eraserItem);
    }
    // The press erases too, so a click without movement already cuts.
    QPainterPath square;
    square.addRect(m_eraserItem->rect());
    erasePath(square);
}

void VEMOWhiteBoardScene::mouseMoveForToolEraser(const QPointF &pos)
{
    if (!m_eraserItem)
        return;
    m_eraserItem->setRect(eraserSquare(pos));
    QPainterPath square;
    square.addRect(m_eraserItem->rect());
    erasePath(square);
}

void VEMOWhiteBoardScene::mouseReleaseForToolEraser(const QPointF &pos)
{
    Q_UNUSED(pos)
    if (!m_eraseList.isEmpty()) {
        // The strokes already have their cut outlines, and the redo run by the push sets them once
        // more. All cuts of the drag become one undo step.
        m_undoStack.push(new VEMOWhiteBoard_EraseItemsPathCmd(m_eraseList));
        m_eraseList.clear();
    }
    if (m_eraserItem) {
        removeItem(m_eraserItem);
        delete m_eraserItem;
        m_eraserItem = nullptr;
    }
}

void VEMOWhiteBoardScene::erasePath(const QPainterPath &eraser)
{
    const QList<QGraphicsItem *> hit = items(eraser, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
    for (QGraphicsItem *item : hit) {
        if (item->type() != VEMOSelectablePathItemType || item == m_eraserItem)
            continue;
        auto *stroke = static_cast<VEMOSelectablePathItem *>(item);
        const QPainterPath before = stroke->path();
        const QPainterPath after = before.subtracted(eraser);
        bool recorded = false;
        // A stroke has one record per drag. Further cuts replace only pathAfter, while pathBefore
        // stays as it was before the first, so one undo reverses them all.
        for (VEMOWhiteBoard_ErasePathRecord &record : m_eraseList) {
            if (record.item == stroke) {
                record.pathAfter = after;
                recorded = true;
                break;
            }
        }
        if (!recorded)
            m_eraseList.append({stroke, before, after});
        // A stroke erased completely stays in the scene with an empty path, so the command's
        // pointer remains usable and undo can restore it.
        stroke->setPath(after);
    }
}

// Select.

void VEMOWhiteBoardScene::startRubberBand(const QPointF &pos)
{
    m_rubberBandActive = true;
    m_rubberBand->setRect(QRectF(pos, QSizeF(1, 1)));
    addItem(m_rubberBand);
}

void VEMOWhiteBoardScene::mousePressForToolSelect(const QPointF &pos)
{
    m_pressPoint = pos;
    m_targetItem = nullptr;
    // Must not be 0, which means dragging the selected items. With 1 and no target, the move and
    // release handlers return without doing anything.
    m_handle = 1;
    // The still of the screen under a mark-screen board is no drawn item: a press on it is a
    // press on empty board, and an item over it is hit as on the blackboard.
    QList<QGraphicsItem *> hit = items(pos, Qt::IntersectsItemShape, Qt::DescendingOrder);
    hit.removeAll(m_backgroundItem);
    if (hit.isEmpty()) {
        startRubberBand(pos);
        return;
    }
    // Descending order puts the topmost item first.
    m_targetItem = hit.first();
    // Where several items lie under the pointer, the selection is left as it was.
    if (hit.size() == 1)
        m_targetItem->setSelected(true);
    auto *base = dynamic_cast<VEMOBaseItem *>(m_targetItem);
    if (!base)
        return;
    // handleAt works in the item's own coordinates. A result of 0 starts a move; other values are
    // passed on to resizeByHandle or moveLineEnd.
    m_handle = base->handleAt(m_targetItem->mapFromScene(pos));
    if (m_handle == 0) {
        // Lists the selected items rather than just the one pressed, so they move together. With
        // nothing selected the list is empty and the drag moves nothing.
        m_moveList.clear();
        for (QGraphicsItem *item : selectedItems())
            m_moveList.append({item, item->pos(), QPointF()});
        return;
    }
    const int type = m_targetItem->type();
    if (isRectFamily(type)) {
        auto *shape = static_cast<VEMOSelectableRectItem *>(m_targetItem);
        // The old rectangle is stored now because the moves change the item itself; the release
        // fills in the new one.
        m_resizeList.append({shape, shape->rect(), QRectF()});
    } else if (type == VEMOSelectableLineItemType) {
        m_lineItem = m_targetItem;
        m_lineBefore = static_cast<VEMOSelectableLineItem *>(m_targetItem)->line();
    } else if (type == VEMOSelectableWavyLineItemType) {
        m_lineItem = m_targetItem;
        m_lineBefore = static_cast<VEMOSelectableWavyLineItem *>(m_targetItem)->line();
    }
}

void VEMOWhiteBoardScene::mouseMoveForToolSelect(const QPointF &pos)
{
    if (m_rubberBandActive) {
        m_rubberBand->setRect(between(m_pressPoint, pos));
        const QRectF band = m_rubberBand->rect();
        // The selection is rebuilt on every move, so an item the band no longer touches drops out.
        for (QGraphicsItem *item : selectedItems())
            item->setSelected(false);
        // The band is in the scene too and can be among these hits, but it has no selectable flag,
        // so Qt ignores the call for it.
        for (QGraphicsItem *item : items(band, Qt::IntersectsItemBoundingRect)) {
            if (item != m_backgroundItem)
                item->setSelected(true);
        }
        return;
    }
    if (m_handle != 0) {
        if (!m_targetItem)
            return;
        const QPointF local = m_targetItem->mapFromScene(pos);
        const int type = m_targetItem->type();
        if (isRectFamily(type))
            static_cast<VEMOSelectableRectItem *>(m_targetItem)->resizeByHandle(m_handle, local);
        else if (type == VEMOSelectableLineItemType)
            static_cast<VEMOSelectableLineItem *>(m_targetItem)->moveLineEnd(m_handle, local);
        else if (type == VEMOSelectableWavyLineItemType)
            static_cast<VEMOSelectableWavyLineItem *>(m_targetItem)->moveLineEnd(m_handle, local);
        return;
    }
    // Uses the whole offset since the press, not the step since the last move, so rounding errors
    // do not build up. An item from (100, 50), pressed at (10, 10) with the pointer now at (30,
    // 15), goes to (120, 55).
    for (const VEMOWhiteBoard_MoveItemRecord &record : qAsConst(m_moveList))
        record.item->setPos(record.posBefore - m_pressPoint + pos);
}

void VEMOWhiteBoardScene::mouseReleaseForToolSelect(const QPointF &pos)
{
    if (m_rubberBandActive) {
        // The band is kept for the next drag, and a change of selection is no undo step.
        removeItem(m_rubberBand);
        m_rubberBandActive = false;
        return;
    }
    if (m_handle == 0) {
        for (VEMOWhiteBoard_MoveItemRecord &record : m_moveList) {
            // Set once more because the release can be at another point than the last move.
            record.item->setPos(record.posBefore - m_pressPoint + pos);
            record.posAfter = record.item->pos();
        }
        // The records share one offset, so the last one shows whether anything moved. A click
        // without movement adds no step.
        if (!m_moveList.isEmpty() && m_moveList.last().posBefore != m_moveList.last().posAfter)
            m_undoStack.push(new VEMOWhiteBoard_MoveItemsCmd(m_moveList));
        m_moveList.clear();
        return;
    }
    if (!m_targetItem)
        return;
    const int type = m_targetItem->type();
    if (isRectFamily(type)) {
        const QRectF after = static_cast<VEMOSelectableRectItem *>(m_targetItem)->rect();
        for (VEMOWhiteBoard_ItemRectRecord &record : m_resizeList)
            record.rectAfter = after;
        // A handle pressed and released without changing the rectangle leaves no step.
        if (!m_resizeList.isEmpty() && m_resizeList.last().rectBefore != m_resizeList.last().rectAfter)
            m_undoStack.push(new VEMOWhiteBoard_ChangeItemsRectCmd(m_resizeList));
        m_resizeList.clear();
    } else if (m_lineItem && (type == VEMOSelectableLineItemType || type == VEMOSelectableWavyLineItemType)) {
        // The two line classes are cast separately, and each has its own command.
        if (type == VEMOSelectableLineItemType) {
            m_lineAfter = static_cast<VEMOSelectableLineItem *>(m_lineItem)->line();
            if (m_lineAfter != m_lineBefore)
                m_undoStack.push(new VEMOWhiteBoard_ChangeItemLineCmd(m_lineItem, m_lineBefore, m_lineAfter));
        } else {
            m_lineAfter = static_cast<VEMOSelectableWavyLineItem *>(m_lineItem)->line();
            if (m_lineAfter != m_lineBefore)
                m_undoStack.push(
                    new VEMOWhiteBoard_ChangeItemLineForWavyLineCmd(m_lineItem, m_lineBefore, m_lineAfter));
        }
        m_lineItem = nullptr;
    }
}

// The rest.

QGraphicsItem *VEMOWhiteBoardScene::addPlainTextItem(const QString &text, const QColor &color, const QFont &font,
                                                     double docMargin, const QPointF &pos)
{
    auto *item = new VEMOSelectablePlainTextItem;
    item->setText(text);
    item->setTextColor(color);
    item->setFont(font);
    item->setDocMargin(docMargin);
    item->setPos(pos);
    // The push puts the text on the board. The pointer returned is valid only until the item is
    // freed, by eraseAll or by its command when discarded after an undo.
    m_undoStack.push(new VEMOWhiteBoard_AddItemCmd(this, item));
    return item;
}

void VEMOWhiteBoardScene::setItemsSelectable(bool selectable)
{
    // Remembered for pictures that arrive later, which pictureDecoded flags to match.
    m_itemsSelectable = selectable;
    for (QGraphicsItem *item : items()) {
        if (item == m_backgroundItem || item == m_rubberBand)
            continue;
        item->setFlag(QGraphicsItem::ItemIsSelectable, selectable);
    }
}

void VEMOWhiteBoardScene::eraseAll()
{
    // The history first: its undone adds free their items, which are out of the scene; the
    // items on the board are then freed here, so no command is left holding one.
    m_undoStack.clear();
    // Taken out before the loop, which would otherwise delete it, while the scene still needs it
    // for later drags.
    if (m_rubberBand->scene())
        removeItem(m_rubberBand);
    m_rubberBandActive = false;
    for (QGraphicsItem *item : items(Qt::DescendingOrder)) {
        // The background stays. A child is skipped because deleting its parent frees it; in
        // descending order it normally comes up before that parent, while its pointer is still
        // valid.
        if (item == m_backgroundItem || item->parentItem())
            continue;
        removeItem(item);
        delete item;
    }
    // The board may be cleared in the middle of a gesture. The items behind these pointers have
    // just been freed, and with null here the following shape, eraser and select moves and
    // releases do nothing.
    m_currentItem = nullptr;
    m_eraserItem = nullptr;
    m_targetItem = nullptr;
    m_lineItem = nullptr;
    m_handle = 1;
    m_strokeSegments.clear();
    m_strokePoints.clear();
    m_moveList.clear();
    m_resizeList.clear();
    m_eraseList.clear();
    // A picture pressed before the board was cleared does not come onto the cleared board.
    m_picturesComing.clear();
}

void VEMOWhiteBoardScene::undo()
{
    m_undoStack.undo();
}

void VEMOWhiteBoardScene::redo()
{
    m_undoStack.redo();
}

bool VEMOWhiteBoardScene::save(const QString &fileName, const QRectF &rect)
{
    // A null rectangle stands for the whole board; any other saves just that part.
    const QRectF source = rect.isNull() ? sceneRect() : rect;
    // An empty size or a failed allocation gives a null image, and nothing is written.
    QImage image(source.size().toSize(), QImage::Format_RGB32);
    if (image.isNull())
        return false;
    // Filled first: where the rendering leaves a pixel out, the picture shows the board.
    image.fill(boardColor);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    render(&painter, QRectF(image.rect()), source, Qt::KeepAspectRatio);
    painter.end();
    return image.save(fileName);
}

void VEMOWhiteBoardScene::setBackgroundPixmap(const QPixmap &pixmap)
{
    if (m_backgroundItem) {
        removeItem(m_backgroundItem);
        delete m_backgroundItem;
    }
    // Added without a command, so undo never takes the background away.
    auto *item = new VEMOBackgroundItem(pixmap);
    item->setPos(0, 0);
    addItem(item);
    m_backgroundItem = item;
}

void VEMOWhiteBoardScene::setPixmapFilePath(const QString &path)
{
    m_pixmapFilePath = path;
    // Both flags belong to the file chosen before, so they are reset ahead of the new check. That
    // check requests the picture before the first press, so a refusal can be told at once; an
    // empty path just clears the choice.
    m_chosenComing = false;
    m_chosenTold = false;
    if (!path.isEmpty())
        lookedAtChosen(false);
}
