// The whiteboard scene's tools driven through their handlers, as the view calls them, and
// what each leaves on the undo stack.
#include "picturecache.h"
#include "pixelwork.h"
#include "vemobackgrounditem.h"
#include "vemoselectablelineitem.h"
#include "vemoselectablepathitem.h"
#include "vemoselectablepixmapitem.h"
#include "vemoselectablerectitem.h"
#include "vemowhiteboard_additemcmd.h"
#include "vemowhiteboardscene.h"

#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include "boardpictures.h"
#include "craftedpng.h"
#include "../../../platform/picture/glasspictures.h"

using BoardPictures::writeFile;
using BoardPictures::writePicture;

namespace {

// An item that says when it is freed.
class TrackedItem : public QGraphicsRectItem
{
public:
    // The flag belongs to the test and has to outlive the item, because the destructor writes
    // through the pointer. The tests therefore declare their flags outside the block that holds
    // the scene.
    explicit TrackedItem(bool *freed) : QGraphicsRectItem(0, 0, 10, 10), m_freed(freed) {}
    ~TrackedItem() override { *m_freed = true; }

private:
    bool *m_freed;
};

// Plays a whole pen gesture: press at the first point, a move to each later one, release at the
// last. The last point gets both a move and the release; a list of one point gives a press and a
// release with no move between them. The list must not be empty, as first() and last() need an
// element.
void stroke(VEMOWhiteBoardScene &scene, const QList<QPointF> &points)
{
    scene.mousePressForToolPen(points.first());
    for (int i = 1; i < points.size(); ++i)
        scene.mouseMoveForToolPen(points.at(i));
    scene.mouseReleaseForToolPen(points.last());
}

// Drags the rectangle tool from the top left to the bottom right corner and returns the item
// drawn. The tests keep this pointer across later moves, resizes and undos, so those steps have to
// change the same item and not replace it.
VEMOSelectableRectItem *rectangle(VEMOWhiteBoardScene &scene, const QRectF &rect)
{
    scene.mousePressForToolRect(rect.topLeft());
    scene.mouseMoveForToolRect(rect.bottomRight());
    // Looked up between the move and the release, while the shape is being drawn. items() at a
    // point lists the topmost item first, so the new rectangle is found even when an older one
    // lies under its centre. With nothing there, value(0) gives null.
    auto *item = static_cast<VEMOSelectableRectItem *>(scene.items(rect.center()).value(0));
    scene.mouseReleaseForToolShape(rect.bottomRight());
    return item;
}

// Collects the finished pen strokes, topmost first, as items() orders them.
QList<VEMOSelectablePathItem *> strokes(const VEMOWhiteBoardScene &scene)
{
    QList<VEMOSelectablePathItem *> out;
    for (QGraphicsItem *item : scene.items()) {
        // The type is compared before the cast, which makes the static_cast valid and leaves out
        // rectangles and the pen's temporary line pieces.
        if (item->type() == VEMOSelectablePathItemType)
            out.append(static_cast<VEMOSelectablePathItem *>(item));
    }
    return out;
}

} // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own scene, so its undo stack starts empty and the
// step counts can be read as absolute numbers. The picture cache, by contrast, is one instance
// shared by them all.
class TestWhiteBoardScene : public QObject
{
    Q_OBJECT

private slots:
    void penStroke()
    {
        VEMOWhiteBoardScene scene;
        scene.setSceneRect(0, 0, 400, 300);
        // A click alone draws nothing and pushes nothing.
        stroke(scene, {QPointF(10, 10)});
        QCOMPARE(scene.undoStack()->count(), 0);
        QVERIFY(scene.items().isEmpty());
        // Steps shorter than 1 add no temporary piece.
        scene.mousePressForToolPen(QPointF(10, 10));
        // Half a unit from the press, so below the limit of 1. The move to (60, 10) that follows
        // is far beyond it and adds one line piece.
        scene.mouseMoveForToolPen(QPointF(10.5, 10));
        QVERIFY(scene.items().isEmpty());
        scene.mouseMoveForToolPen(QPointF(60, 10));
        QCOMPARE(scene.items().size(), 1);
        QCOMPARE(scene.items().first()->type(), int(QGraphicsLineItem::Type));
        scene.mouseReleaseForToolPen(QPointF(60, 10));
        // The pieces go; one filled, round-capped outline of the pen's width stays.
        QCOMPARE(scene.undoStack()->count(), 1);
        const QList<VEMOSelectablePathItem *> done = strokes(scene);
        QCOMPARE(scene.items().size(), 1);
        QCOMPARE(done.size(), 1);
        // The stroke is a filled outline, so its colour sits on the brush and it has no pen. That
        // is also why the eraser tests can ask path().contains() whether ink is left at a point.
        QCOMPARE(done.first()->brush().color(), QColor(Qt::red));
        QCOMPARE(done.first()->pen().style(), Qt::NoPen);
        const QRectF bounds = done.first()->path().boundingRect();
        // The scene's first pen is 2 wide, so the round caps reach 1 beyond the end points: 10 - 1
        // = 9 on the left, 60 + 1 = 61 on the right, and a height of 2.
        QVERIFY(qAbs(bounds.left() - 9) < 0.05);
        QVERIFY(qAbs(bounds.right() - 61) < 0.05);
        QVERIFY(qAbs(bounds.height() - 2) < 0.05);
    }

    // One eraser drag across a stroke: cut in one step, whole again in one undo, cut again
    // in one redo; the pieces stay one item.
    void eraserCutsAndUndoes()
    {
        VEMOWhiteBoardScene scene;
        scene.setSceneRect(0, 0, 400, 300);
        stroke(scene, {QPointF(50, 100), QPointF(350, 100)});
        VEMOSelectablePathItem *line = strokes(scene).value(0);
        QVERIFY(line);
        QVERIFY(line->path().contains(QPointF(200, 100)));
        scene.mousePressForToolEraser(QPointF(200, 130));
        scene.mouseMoveForToolEraser(QPointF(200, 100));
        scene.mouseMoveForToolEraser(QPointF(210, 100));
        scene.mouseReleaseForToolEraser(QPointF(210, 100));
        // One step for the stroke and one for the whole drag, though the drag had a press, two
        // moves and a release.
        QCOMPARE(scene.undoStack()->count(), 2);
        QCOMPARE(strokes(scene).size(), 1);
        // The pointer taken before the drag is used again: the cut changes the path of the
        // existing item. A gap around x = 200 leaves ink at 100 and 300 within that one path.
        QVERIFY(!line->path().contains(QPointF(200, 100)));
        QVERIFY(line->path().contains(QPointF(100, 100)));
        QVERIFY(line->path().contains(QPointF(300, 100)));
        // The eraser's square is gone with the release.
        QCOMPARE(scene.items().size(), 1);

        scene.undo();
        // Undo moves the index back and keeps the command, so the index is compared here and not
        // the count, which would still be 2.
        QCOMPARE(scene.undoStack()->index(), 1);
        QVERIFY(line->path().contains(QPointF(200, 100)));
        // x = 175 lies 25 to the left of the nearest place the eraser passed on the stroke, so the
        // undo has to restore the eraser's full width and not just the line the pointer followed.
        QVERIFY(line->path().contains(QPointF(175, 100)));
        scene.redo();
        QCOMPARE(scene.undoStack()->index(), 2);
        QVERIFY(!line->path().contains(QPointF(200, 100)));
        QVERIFY(!line->path().contains(QPointF(175, 100)));
    }

    void eraserMissingEveryStrokePushesNothing()
    {
        VEMOWhiteBoardScene scene;
        stroke(scene, {QPointF(50, 100), QPointF(350, 100)});
        auto *box = rectangle(scene, QRectF(50, 200, 100, 50));
        QVERIFY(box);
        scene.mousePressForToolEraser(QPointF(500, 500));
        scene.mouseMoveForToolEraser(QPointF(520, 500));
        scene.mouseReleaseForToolEraser(QPointF(520, 500));
        // Over the rectangle: shapes are not erased.
        scene.mousePressForToolEraser(QPointF(100, 225));
        scene.mouseReleaseForToolEraser(QPointF(100, 225));
        // The two steps are the stroke and the rectangle. An eraser gesture that cut nothing must
        // not push a step, or the user's next undo would appear to do nothing.
        QCOMPARE(scene.undoStack()->count(), 2);
        QCOMPARE(box->rect(), QRectF(50, 200, 100, 50));
    }

    void eraserDragAcrossTwoStrokesUndoesBoth()
    {
        VEMOWhiteBoardScene scene;
        stroke(scene, {QPointF(50, 100), QPointF(350, 100)});
        stroke(scene, {QPointF(50, 300), QPointF(350, 300)});
        scene.mousePressForToolEraser(QPointF(200, 100));
        // Twenty moves of 10 units, from y = 110 to 300, lead from the first stroke to the second
        // within one press.
        for (int y = 110; y <= 300; y += 10)
            scene.mouseMoveForToolEraser(QPointF(200, y));
        scene.mouseReleaseForToolEraser(QPointF(200, 300));
        // Two strokes and one eraser drag make three steps; cutting two items must not become two
        // steps, since one undo has to restore both.
        QCOMPARE(scene.undoStack()->count(), 3);
        // Each stroke is horizontal, so the centre of its bounding rect gives its own y, 100 or
        // 300. A gap in the middle leaves that height unchanged, so the same test works before and
        // after the undo.
        for (VEMOSelectablePathItem *s : strokes(scene))
            QVERIFY(!s->path().contains(QPointF(200, s->path().boundingRect().center().y())));
        scene.undo();
        for (VEMOSelectablePathItem *s : strokes(scene))
            QVERIFY(s->path().contains(QPointF(200, s->path().boundingRect().center().y())));
    }

    // Three selected items dragged together, then put back by one undo.
    void moveThreeAndUndo()
    {
        VEMOWhiteBoardScene scene;
        scene.setSceneRect(0, 0, 800, 600);
        QList<VEMOSelectableRectItem *> boxes = {rectangle(scene, QRectF(10, 10, 50, 50)),
                                                 rectangle(scene, QRectF(100, 10, 50, 50)),
                                                 rectangle(scene, QRectF(200, 10, 50, 50))};
        scene.setItemsSelectable(true);
        for (auto *box : boxes)
            box->setSelected(true);
        // Read after the setup, so that the later comparison measures the drag alone.
        const int before = scene.undoStack()->count();
        scene.mousePressForToolSelect(QPointF(125, 35));
        // Handle 0 means the press took hold of the item itself and not of one of its handles:
        // (125, 35) is the middle of the second box.
        QCOMPARE(scene.handle(), 0);
        scene.mouseMoveForToolSelect(QPointF(135, 55));
        scene.mouseMoveForToolSelect(QPointF(155, 75));
        scene.mouseReleaseForToolSelect(QPointF(155, 75));
        QCOMPARE(scene.undoStack()->count(), before + 1);
        // The offset is release minus press: 155 - 125 = 30 and 75 - 35 = 40. Moving changes
        // pos(), which starts at (0, 0) because a drawn rectangle keeps its place in rect(). All
        // three boxes get the same offset though one was pressed.
        for (auto *box : boxes)
            QCOMPARE(box->pos(), QPointF(30, 40));
        scene.undo();
        for (auto *box : boxes)
            QCOMPARE(box->pos(), QPointF(0, 0));
        scene.redo();
        for (auto *box : boxes)
            QCOMPARE(box->pos(), QPointF(30, 40));
    }

    void releaseWithoutMovementPushesNothing()
    {
        VEMOWhiteBoardScene scene;
        auto *box = rectangle(scene, QRectF(10, 10, 50, 50));
        scene.setItemsSelectable(true);
        box->setSelected(true);
        const int before = scene.undoStack()->count();
        scene.mousePressForToolSelect(QPointF(35, 35));
        // A move event to the place of the press, so the handler does run but the total offset is
        // zero.
        scene.mouseMoveForToolSelect(QPointF(35, 35));
        scene.mouseReleaseForToolSelect(QPointF(35, 35));
        QCOMPARE(scene.undoStack()->count(), before);
        // The same for a handle pressed and let go.
        scene.mousePressForToolSelect(QPointF(60, 60));
        // (60, 60) is the box's bottom right corner, which is handle 8. The press thus starts a
        // resize, and letting go without a move must not record one.
        QCOMPARE(scene.handle(), 8);
        scene.mouseReleaseForToolSelect(QPointF(60, 60));
        QCOMPARE(scene.undoStack()->count(), before);
    }

    void cornerHandleResizesInOneStep()
    {
        VEMOWhiteBoardScene scene;
        auto *box = rectangle(scene, QRectF(10, 10, 50, 50));
        scene.setItemsSelectable(true);
        const int before = scene.undoStack()->count();
        scene.mousePressForToolSelect(QPointF(60, 60));
        // The box was not selected beforehand: a press on its corner finds both the item and the
        // handle.
        QCOMPARE(scene.targetItem(), box);
        QCOMPARE(scene.handle(), 8);
        scene.mouseMoveForToolSelect(QPointF(80, 90));
        scene.mouseMoveForToolSelect(QPointF(100, 120));
        scene.mouseReleaseForToolSelect(QPointF(100, 120));
        // The top left corner stays at (10, 10), so the size follows from the release point: 100 -
        // 10 = 90 wide and 120 - 10 = 110 high. The stop at (80, 90) leaves no step of its own.
        QCOMPARE(box->rect(), QRectF(10, 10, 90, 110));
        QCOMPARE(scene.undoStack()->count(), before + 1);
        scene.undo();
        QCOMPARE(box->rect(), QRectF(10, 10, 50, 50));
    }

    void lineEndDragIsOneStep()
    {
        VEMOWhiteBoardScene scene;
        scene.mousePressForToolLine(QPointF(10, 10));
        scene.mouseMoveForToolLine(QPointF(110, 10));
        // Taken while the line is still being drawn, as in rectangle(). It is the scene's one
        // item, so no position is needed; its type is checked below, before the line is read
        // through the cast pointer.
        auto *line = static_cast<VEMOSelectableLineItem *>(scene.items().value(0));
        scene.mouseReleaseForToolShape(QPointF(110, 10));
        QCOMPARE(line->type(), int(VEMOSelectableLineItemType));
        QCOMPARE(line->line(), QLineF(10, 10, 110, 10));
        scene.setItemsSelectable(true);
        // The second end's handle lies beyond the end by half the pen's width.
        scene.mousePressForToolSelect(QPointF(111, 10));
        // The pen is 2 wide, so the handle is pressed at 110 + 1 = 111. Handle 11 moves the second
        // end, and the first stays at (10, 10).
        QCOMPARE(scene.handle(), 11);
        scene.mouseMoveForToolSelect(QPointF(60, 60));
        scene.mouseReleaseForToolSelect(QPointF(60, 60));
        QCOMPARE(line->line(), QLineF(10, 10, 60, 60));
        QCOMPARE(scene.undoStack()->count(), 2);
        scene.undo();
        QCOMPARE(line->line(), QLineF(10, 10, 110, 10));
    }

    void rubberBandSelectsWhatItMeets()
    {
        VEMOWhiteBoardScene scene;
        auto *a = rectangle(scene, QRectF(10, 10, 50, 50));
        auto *b = rectangle(scene, QRectF(200, 200, 50, 50));
        scene.setItemsSelectable(true);
        scene.mousePressForToolSelect(QPointF(100, 100));
        // The press at (100, 100) meets neither box. Whether the band is in use is read from its
        // scene(): set while it is dragged, null once it has been taken out.
        QVERIFY(scene.rubberBand()->scene());
        // Just touching a's bounding rect (grown by the handles) is enough.
        scene.mouseMoveForToolSelect(QPointF(64, 64));
        QVERIFY(a->isSelected());
        QVERIFY(!b->isSelected());
        // The band now runs from (100, 100) to (300, 300), away from a and over b. The selection
        // has to be worked out afresh on each move, so that a is dropped again and the band does
        // not merely add to it.
        scene.mouseMoveForToolSelect(QPointF(300, 300));
        QVERIFY(!a->isSelected());
        QVERIFY(b->isSelected());
        scene.mouseReleaseForToolSelect(QPointF(300, 300));
        // The release removes the band from the scene but leaves the selection it made.
        QVERIFY(!scene.rubberBand()->scene());
        QVERIFY(b->isSelected());
        // The next press on an item is no rubber band any more.
        scene.mousePressForToolSelect(QPointF(225, 225));
        QVERIFY(!scene.rubberBand()->scene());
        QCOMPARE(scene.targetItem(), b);
        scene.mouseReleaseForToolSelect(QPointF(225, 225));
    }

    void overlapTargetsTheUpperWithoutSelecting()
    {
        VEMOWhiteBoardScene scene;
        auto *lower = rectangle(scene, QRectF(10, 10, 100, 100));
        auto *upper = rectangle(scene, QRectF(50, 50, 100, 100));
        scene.setItemsSelectable(true);
        // (80, 80) lies in both boxes, which overlap from 50 to 110. The press picks the upper one
        // as its target yet selects neither, unlike the press on a lone box in
        // markScreenStillIsNoItem().
        scene.mousePressForToolSelect(QPointF(80, 80));
        QCOMPARE(scene.targetItem(), upper);
        QVERIFY(!upper->isSelected());
        QVERIFY(!lower->isSelected());
        scene.mouseReleaseForToolSelect(QPointF(80, 80));
    }

    // On a still of the screen the still counts for nothing: an item over it is hit and
    // selected as on the blackboard, and a press beside it starts a rubber band.
    void markScreenStillIsNoItem()
    {
        VEMOWhiteBoardScene scene;
        QPixmap still(400, 300);
        still.fill(Qt::gray);
        scene.setBackgroundPixmap(still);
        auto *box = rectangle(scene, QRectF(10, 10, 50, 50));
        scene.setItemsSelectable(true);
        // Making the items selectable has to pass over the background, or the still could be
        // selected like a drawing.
        QVERIFY(!(scene.backgroundItem()->flags() & QGraphicsItem::ItemIsSelectable));
        scene.mousePressForToolSelect(QPointF(35, 35));
        // The still also lies under this point. If it counted as an item, the press would meet two
        // items, as in overlapTargetsTheUpperWithoutSelecting(), where nothing gets selected.
        QCOMPARE(scene.targetItem(), box);
        QVERIFY(box->isSelected());
        scene.mouseMoveForToolSelect(QPointF(45, 45));
        scene.mouseReleaseForToolSelect(QPointF(45, 45));
        QCOMPARE(box->pos(), QPointF(10, 10));
        scene.mousePressForToolSelect(QPointF(300, 250));
        // This point is on the still and outside the box, which by now has moved to 20..70.
        QVERIFY(scene.rubberBand()->scene());
        scene.mouseReleaseForToolSelect(QPointF(300, 250));
    }

    void picture_data()
    {
        // The contents "png" and "cut" are markers for which picture() makes a real file; other
        // contents are written to the file as they stand.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("placed");
        QTest::newRow("a picture") << QByteArray("png") << true;
        QTest::newRow("not a picture") << QByteArray("\x89PNG\r\n\x1a\n truncated") << false;
        QTest::newRow("empty file") << QByteArray() << false;
        // Its header is read at once; the data ends on the decoding thread.
        QTest::newRow("large picture cut short") << QByteArray("cut") << false;
    }

    // A picture that cannot be read places nothing, leaves no step behind and says so.
    void picture()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, placed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.png"));
        if (content == "png") {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::blue);
            QVERIFY(image.save(path));
        } else if (content == "cut") {
            // The first half of the file keeps the header, so the size can be read and the failure
            // shows up only in the pixel data.
            const QByteArray whole = CraftedPng::flat(2000, 2000);
            QVERIFY(writeFile(path, whole.left(whole.size() / 2)));
        } else {
            QVERIFY(writeFile(path, content));
        }
        VEMOWhiteBoardScene scene;
        // The spy has to exist before the press, since a refusal emitted earlier would go
        // uncounted.
        QSignalSpy refused(&scene, &VEMOWhiteBoardScene::pictureRefused);
        scene.setPixmapFilePath(path);
        scene.mousePressForToolPixmap(QPointF(100, 50));
        scene.mouseReleaseForToolShape(QPointF(100, 50));
        // Looked at off the GUI thread: placed or refused when it comes.
        QTRY_COMPARE_WITH_TIMEOUT(scene.picturesComing(), 0, 60000);
        if (!placed)
            QCOMPARE(refused.count(), 1);
        QCOMPARE(scene.undoStack()->count(), placed ? 1 : 0);
        QCOMPARE(scene.items().size(), placed ? 1 : 0);
        if (placed) {
            QVERIFY(refused.isEmpty());
            auto *picture = static_cast<VEMOSelectablePixmapItem *>(scene.items().first());
            QCOMPARE(picture->type(), int(VEMOSelectablePixmapItemType));
            // A picture keeps its place in pos() and its rect starts at (0, 0), the other way
            // round from a drawn rectangle. At 40 x 30 it is shown at its own size.
            QCOMPARE(picture->pos(), QPointF(100, 50));
            QCOMPARE(picture->rect(), QRectF(0, 0, 40, 30));
        } else {
            QVERIFY(!refused.first().first().toString().isEmpty());
        }
    }

    void placedPictureMadeReadyWhole_data() { GlassPictures::addRows(); }

    // A transparent picture is converted for its pixmap; Qt would split a large conversion
    // across its global pool from the GUI thread, which can smash the GUI thread's stack.
    void placedPictureMadeReadyWhole()
    {
        QFETCH(QSize, size);
        QFETCH(int, alpha);
        QFETCH(bool, channel);
        QFETCH(qint64, handedOver);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("glass.png"));
        QVERIFY(GlassPictures::write(path, size, alpha, channel));
        VEMOWhiteBoardScene scene;
        scene.setSceneRect(0, 0, 640, 480);
        // The counter runs on across the tests, so only its growth from here on says anything
        // about this picture.
        const qint64 before = PixelWork::handedOver();
        scene.setPixmapFilePath(path);
        scene.mousePressForToolPixmap(QPointF(10, 10));
        scene.mouseReleaseForToolShape(QPointF(10, 10));
        QTRY_COMPARE(scene.items().size(), 1);
        QCOMPARE(PixelWork::handedOver() - before, handedOver);
        const auto *picture = static_cast<VEMOSelectablePixmapItem *>(scene.items().first());
        QCOMPARE(picture->pixmap().size(), size);
        // The pixel in the middle must still have the row's alpha, which shows that the conversion
        // for the pixmap kept the transparency.
        QCOMPARE(picture->pixmap().toImage().pixelColor(size.width() / 2, size.height() / 2).alpha(), alpha);
        // A large picture goes into its pixmap as the cache keeps it: the GUI thread copies nothing.
        const PictureCache::Picture kept =
            PictureCache::instance()->picture(path, QSize(640, 480), PictureCache::Within, PictureFile::NoOptions);
        // constBits() gives addresses, so this compares where the pixels are and not what they
        // look like: pixmap and cache must share one block of memory. It is asked only of images
        // large enough for PixelWork to split.
        if (PixelWork::splits(kept.image))
            QCOMPARE(picture->pixmap().toImage().constBits(), kept.image.constBits());
    }

    void picturesComeOffTheGuiThread_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("shown");
        // The bound is the test's scene rect of 640 x 480. Its height holds the scan to 480 x 480,
        // while the photo fills it.
        QTest::newRow("PNG at the bound") << QStringLiteral("scan.png") << QSize(480, 480);
        QTest::newRow("phone photo") << QStringLiteral("photo.jpg") << QSize(640, 480);
    }

    // A picture whose decoding is work is decoded off the GUI thread: the press comes back with
    // nothing placed, the board's event loop runs on, and the picture comes where it was
    // pressed (not where the finger left), no larger than the board, as one step.
    void picturesComeOffTheGuiThread()
    {
        QFETCH(QString, name);
        QFETCH(QSize, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(writePicture(path));
        VEMOWhiteBoardScene scene;
        scene.setSceneRect(0, 0, 640, 480);
        QSignalSpy refused(&scene, &VEMOWhiteBoardScene::pictureRefused);
        int ticks = 0;
        int ticksWhenPlaced = -1;
        QTimer ticker;
        // With interval 0 the timer fires as often as the event loop comes round, so ticks tells
        // whether the GUI thread was free during the decoding.
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start();
        // The push that places the picture changes the stack's index, which records the tick count
        // at that moment. The starting value of -1 stands for a picture that has not come.
        connect(scene.undoStack(), &QUndoStack::indexChanged, this, [&] { ticksWhenPlaced = ticks; });

        scene.setPixmapFilePath(path);
        scene.mousePressForToolPixmap(QPointF(120, 80));
        scene.mouseReleaseForToolShape(QPointF(300, 200));
        // Checked before the event loop runs again: the press and release must have returned with
        // the picture still counted as coming and nothing on the board.
        QVERIFY(scene.items().isEmpty());
        QCOMPARE(scene.undoStack()->count(), 0);
        QCOMPARE(scene.picturesComing(), 1);

        QTRY_COMPARE_WITH_TIMEOUT(scene.undoStack()->count(), 1, 120000);
        QVERIFY2(ticksWhenPlaced > 0, "the GUI thread's timer did not run while the picture was decoded");
        QCOMPARE(scene.picturesComing(), 0);
        QVERIFY(refused.isEmpty());
        QCOMPARE(scene.items().size(), 1);
        auto *picture = static_cast<VEMOSelectablePixmapItem *>(scene.items().first());
        QCOMPARE(picture->pos(), QPointF(120, 80));
        QCOMPARE(picture->rect(), QRectF(QPointF(0, 0), QSizeF(shown)));
        scene.undo();
        QVERIFY(scene.items().isEmpty());
        // The item is looked for without waiting, so redo has to put it back at once and not send
        // the picture to be decoded again.
        scene.redo();
        QCOMPARE(scene.items().size(), 1);
    }

    // A board that goes while its picture is decoded waits for nothing: the decoding is
    // dropped at once, and its end reaches no board. A board opened again gets the picture.
    void boardGoesWhileAPictureComes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scan.png"));
        QVERIFY(writePicture(path));
        // Made on the heap so that the test chooses the moment at which the board goes.
        auto *scene = new VEMOWhiteBoardScene;
        scene->setSceneRect(0, 0, 640, 480);
        scene->setPixmapFilePath(path);
        scene->mousePressForToolPixmap(QPointF(10, 10));
        scene->mouseReleaseForToolShape(QPointF(10, 10));
        // Both counts have to show work under way before the delete; otherwise the zero after it
        // would prove nothing.
        QCOMPARE(scene->picturesComing(), 1);
        QVERIFY(PictureCache::instance()->coming() > 0);
        delete scene;
        QCOMPARE(PictureCache::instance()->coming(), 0);

        VEMOWhiteBoardScene again;
        again.setSceneRect(0, 0, 640, 480);
        again.setPixmapFilePath(path);
        // The same file is asked for again, so a dropped decoding must not leave the cache unable
        // to deliver it. The new position tells this press from the one on the deleted board.
        again.mousePressForToolPixmap(QPointF(30, 20));
        again.mouseReleaseForToolShape(QPointF(30, 20));
        QTRY_COMPARE_WITH_TIMEOUT(again.undoStack()->count(), 1, 120000);
        QCOMPARE(again.items().first()->pos(), QPointF(30, 20));
    }

    // A picture pressed before the board is cleared does not come onto the cleared board; one
    // that comes while the select tool is on is selectable like the rest.
    void clearingDropsAPictureComing()
    {
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(writePicture(photo));
        VEMOWhiteBoardScene scene;
        scene.setSceneRect(0, 0, 640, 480);
        scene.setPixmapFilePath(photo);
        scene.mousePressForToolPixmap(QPointF(10, 10));
        scene.mouseReleaseForToolShape(QPointF(10, 10));
        scene.eraseAll();
        // Clearing forgets the pending picture at once, without waiting for its decoding to end.
        QCOMPARE(scene.picturesComing(), 0);
        // No path is set again: the chosen file stays set after a press and after the board is
        // cleared.
        scene.mousePressForToolPixmap(QPointF(50, 60));
        scene.mouseReleaseForToolShape(QPointF(50, 60));
        scene.setItemsSelectable(true);
        // Exactly one step, at (50, 60). Had the picture pressed at (10, 10) come as well, there
        // would be two.
        QTRY_COMPARE_WITH_TIMEOUT(scene.undoStack()->count(), 1, 120000);
        QCOMPARE(scene.items().size(), 1);
        QCOMPARE(scene.items().first()->pos(), QPointF(50, 60));
        QVERIFY(scene.items().first()->flags() & QGraphicsItem::ItemIsSelectable);
    }

    // The picture has the scene's size; where nothing was drawn it is the board.
    void saveWritesAFilledPicture()
    {
        QTemporaryDir dir;
        VEMOWhiteBoardScene scene;
        scene.setSceneRect(0, 0, 321, 201);
        rectangle(scene, QRectF(100, 50, 60, 40));
        const QString path = dir.filePath(QStringLiteral("board.png"));
        QVERIFY(scene.save(path));
        const QImage saved(path);
        QCOMPARE(saved.size(), QSize(321, 201));
        // The four corners are at the last valid pixels, 320 and 200 for a size of 321 x 201.
        // (130, 70) is the middle of the rectangle, which is drawn as an outline, so the board
        // shows through.
        for (const QPoint &p : {QPoint(0, 0), QPoint(320, 200), QPoint(320, 0), QPoint(0, 200), QPoint(130, 70)})
            QCOMPARE(saved.pixelColor(p), VEMOWhiteBoardScene::boardColor);
        // x = 100 is the rectangle's left edge, drawn with the scene's first pen, which is red.
        QCOMPARE(saved.pixelColor(100, 70), QColor(Qt::red));
        // A part of the board.
        const QString part = dir.filePath(QStringLiteral("part.jpg"));
        // The region is given in scene coordinates and saved at one pixel per unit: 80 x 60 in, 80
        // x 60 out.
        QVERIFY(scene.save(part, QRectF(90, 40, 80, 60)));
        QCOMPARE(QImage(part).size(), QSize(80, 60));
        // A name without a picture suffix is refused, not written.
        QVERIFY(!scene.save(dir.filePath(QStringLiteral("board"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("board"))));
    }

    void saveShowsTheStill()
    {
        QTemporaryDir dir;
        VEMOWhiteBoardScene scene;
        scene.setSceneRect(0, 0, 100, 80);
        QPixmap still(100, 80);
        still.fill(Qt::yellow);
        scene.setBackgroundPixmap(still);
        const QString path = dir.filePath(QStringLiteral("marked.png"));
        QVERIFY(scene.save(path));
        // The pixel is the still's yellow and not boardColor, so the save includes the background.
        QCOMPARE(QImage(path).pixelColor(50, 40), QColor(Qt::yellow));
    }

    void eraseAllKeepsTheStill()
    {
        VEMOWhiteBoardScene scene;
        QPixmap still(100, 80);
        still.fill(Qt::yellow);
        scene.setBackgroundPixmap(still);
        QSignalSpy canUndo(&scene, &VEMOWhiteBoardScene::canUndoChanged);
        stroke(scene, {QPointF(10, 10), QPointF(50, 50)});
        rectangle(scene, QRectF(20, 20, 30, 30));
        // Leaves the stroke on the board and the rectangle as a step that could be redone, so
        // eraseAll() has to drop both kinds of step.
        scene.undo();
        scene.eraseAll();
        QCOMPARE(scene.items().size(), 1);
        QCOMPARE(scene.items().first(), scene.backgroundItem());
        QCOMPARE(scene.undoStack()->count(), 0);
        // The last signal sent must say false, as a button that follows it would otherwise stay
        // enabled over an empty stack.
        QCOMPARE(canUndo.last().first().toBool(), false);
        // A new background replaces the old one.
        scene.setBackgroundPixmap(still);
        QCOMPARE(scene.items().size(), 1);
    }

    // An add that was undone and then dropped from the history frees its item; one still on
    // the board stays the scene's.
    void droppedAddFreesItsItem()
    {
        bool firstFreed = false;
        bool secondFreed = false;
        {
            VEMOWhiteBoardScene scene;
            // push() runs the command's redo at once, which puts the item on the board.
            scene.undoStack()->push(new VEMOWhiteBoard_AddItemCmd(&scene, new TrackedItem(&firstFreed)));
            scene.undo();
            // After the undo the item is off the board but must stay alive, as a redo could still
            // ask for it.
            QVERIFY(!firstFreed);
            // Pushing after an undo makes the stack delete the undone command. Nothing can bring
            // its item back then, so the item has to go with it.
            scene.undoStack()->push(new VEMOWhiteBoard_AddItemCmd(&scene, new TrackedItem(&secondFreed)));
            QVERIFY(firstFreed);
            QVERIFY(!secondFreed);
            scene.undo();
            // The second item is off the board when the history is cleared, so it is freed through
            // its command and not by the scene.
            scene.eraseAll();
            QVERIFY(secondFreed);
        }
        bool onBoard = false;
        {
            VEMOWhiteBoardScene scene;
            scene.undoStack()->push(new VEMOWhiteBoard_AddItemCmd(&scene, new TrackedItem(&onBoard)));
            scene.eraseAll();
            // Here the item is on the board when it is cleared. Checking inside the block shows
            // that eraseAll() freed it and not the scene's destructor. Scene and command must
            // agree on a single owner, or the item would be deleted twice.
            QVERIFY(onBoard);
        }
    }

    void undoRedoOfAnAddPutsItOnTop()
    {
        VEMOWhiteBoardScene scene;
        auto *first = rectangle(scene, QRectF(10, 10, 50, 50));
        auto *second = rectangle(scene, QRectF(20, 20, 50, 50));
        scene.undoStack()->setIndex(0);
        // Going from index 0 to 2 redoes both adds in their first order, so the second box comes
        // back last and has to lie on top again. (30, 30) is inside both boxes.
        scene.undoStack()->setIndex(2);
        QCOMPARE(scene.items(QPointF(30, 30), Qt::IntersectsItemShape, Qt::DescendingOrder).value(0), second);
        QCOMPARE(scene.items().size(), 2);
        Q_UNUSED(first)
    }

    void textItem()
    {
        VEMOWhiteBoardScene scene;
        QFont font;
        font.setPixelSize(30);
        // The text mixes a quote, a backslash, a line break and Chinese characters. Adding it has
        // to be one undo step like a drawn shape, with its place in pos().
        QGraphicsItem *item =
            scene.addPlainTextItem(QStringLiteral("a\"b\\c\n第二行"), Qt::green, font, 4, QPointF(15, 25));
        QCOMPARE(item->pos(), QPointF(15, 25));
        QCOMPARE(item->type(), int(VEMOSelectablePlainTextItemType));
        QCOMPARE(scene.undoStack()->count(), 1);
        scene.undo();
        QVERIFY(scene.items().isEmpty());
    }
};

QTEST_MAIN(TestWhiteBoardScene)
#include "tst_whiteboardscene.moc"
