// The capture scene: strokes and shapes become one undo step each, the selection renders
// undimmed into a picture of its size, and saving fails where it cannot write.
#include "vemoarrowitem.h"
#include "vemobackgrounditem.h"
#include "vemocapturescreenbgitem.h"
#include "vemocapturescreenscene.h"
#include "vemotextitem.h"

#include <QFontMetricsF>
#include <QGraphicsEllipseItem>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The fill is needed because a new QPixmap of a given size has undefined content.
QPixmap background(const QSize &size, const QColor &colour)
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

// The cast is unchecked: T must be the class that goes with the type number, or a base of it. The
// result follows the stacking order of scene.items(), topmost first.
template <typename T>
QList<T *> itemsOf(QGraphicsScene &scene, int type)
{
    QList<T *> found;
    for (QGraphicsItem *item : scene.items())
        if (item->type() == type)
            found.append(static_cast<T *>(item));
    return found;
}

} // namespace

// Each test builds its own scene, so every undo stack starts empty and the counts can be compared
// with fixed numbers.
class TestCaptureScene : public QObject
{
    Q_OBJECT
private slots:
    void penStroke_data();
    void penStroke();
    void shapes_data();
    void shapes();
    void shapeUndoRedo();
    void textItemPlacement();
    void backgroundReplaced();
    void renderSelection();
    void saveSelection_data();
    void saveSelection();
};

void TestCaptureScene::penStroke_data()
{
    QTest::addColumn<QList<QPointF>>("moves");
    // Number of path elements expected for a stroke pressed at (10, 10); 0 means that no item and
    // no undo step may remain.
    QTest::addColumn<int>("points");
    QTest::newRow("click") << QList<QPointF>() << 0;
    QTest::newRow("half a pixel") << QList<QPointF>{QPointF(10.5, 10)} << 0;
    // The press and two accepted moves make three points.
    QTest::newRow("two moves of 5") << QList<QPointF>{QPointF(15, 10), QPointF(20, 10)} << 3;
    // The moves to 10.5 and 11 are at most one pixel from the press and are dropped; 16 is kept,
    // which leaves two points.
    QTest::newRow("small steps skipped") << QList<QPointF>{QPointF(10.5, 10), QPointF(11, 10), QPointF(16, 10)} << 2;
}

void TestCaptureScene::penStroke()
{
    QFETCH(QList<QPointF>, moves);
    QFETCH(int, points);
    VEMOCaptureScreenScene scene;
    scene.setBackgroundPixmap(background(QSize(100, 100), Qt::white));
    // Taken before the press, so that whatever the scene adds for its background is not counted as
    // part of the stroke.
    const int before = scene.items().size();
    scene.mousePressForToolPen(QPointF(10, 10));
    for (const QPointF &p : moves)
        scene.mouseMoveForToolPen(p);
    // Released at the last move's position, which must not add a further point: two moves of 5
    // still give three.
    scene.mouseReleaseForToolPen(moves.isEmpty() ? QPointF(10, 10) : moves.last());
    const QList<QGraphicsPathItem *> paths = itemsOf<QGraphicsPathItem>(scene, QGraphicsPathItem::Type);
    QCOMPARE(paths.size(), points ? 1 : 0);
    QCOMPARE(scene.undoStack()->count(), points ? 1 : 0);
    QCOMPARE(scene.items().size(), before + (points ? 1 : 0));   // the line pieces are gone
    if (points) {
        // A start point and each straight line count as one element, while a curve would count as
        // three, so this also shows that the stroke is not smoothed.
        QCOMPARE(paths.first()->path().elementCount(), points);
        // With a brush, painting would close the open path and fill the area it encloses.
        QCOMPARE(paths.first()->brush().style(), Qt::NoBrush);
        scene.undo();
        QCOMPARE(scene.items().size(), before);
    }
}

void TestCaptureScene::shapes_data()
{
    QTest::addColumn<int>("tool");   // 0 rectangle, 1 ellipse, 2 arrow
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QList<QPointF>>("moves");
    QTest::addColumn<QRectF>("rect");   // rect or ellipse rect; for the arrow its line p1, p2
    // Dragged up and left, the corners must be swapped into a normal rectangle, here 40 x 30 at
    // (10, 20). The intermediate move to (30, 40) leaves no trace.
    QTest::newRow("reversed rectangle") << 0 << QPointF(50, 50) << QList<QPointF>{QPointF(30, 40), QPointF(10, 20)}
                                        << QRectF(QPointF(10, 20), QPointF(50, 50));
    // A plain click still leaves a shape, one unit wide and high at the press point.
    QTest::newRow("rectangle without move") << 0 << QPointF(50, 50) << QList<QPointF>() << QRectF(50, 50, 1, 1);
    QTest::newRow("reversed ellipse") << 1 << QPointF(60, 10) << QList<QPointF>{QPointF(20, 70)}
                                      << QRectF(QPointF(20, 10), QPointF(60, 70));
    QTest::newRow("arrow without move") << 2 << QPointF(30, 30) << QList<QPointF>()
                                        << QRectF(QPointF(30, 30), QPointF(31, 31));
    // An arrow has a direction, so its ends are not swapped. The rectangle is only a pair of
    // points here: its height is -25, yet topLeft() and bottomRight() return the points unchanged.
    QTest::newRow("arrow dragged") << 2 << QPointF(30, 30) << QList<QPointF>{QPointF(80, 5)}
                                   << QRectF(QPointF(30, 30), QPointF(80, 5));
}

void TestCaptureScene::shapes()
{
    QFETCH(int, tool);
    QFETCH(QPointF, press);
    QFETCH(QList<QPointF>, moves);
    QFETCH(QRectF, rect);
    VEMOCaptureScreenScene scene;
    // The round join is set on purpose: the rectangle must replace it with a mitre join, while the
    // ellipse keeps it.
    scene.setPen(QPen(QColor(0, 128, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    scene.setBackgroundPixmap(background(QSize(100, 100), Qt::white));
    using Step = void (VEMOCaptureScreenScene::*)(QPointF);
    // All three tables are indexed by the tool column, so their order must stay rectangle,
    // ellipse, arrow.
    const Step pressSteps[] = {&VEMOCaptureScreenScene::mousePressForToolRect,
                               &VEMOCaptureScreenScene::mousePressForToolEllipse,
                               &VEMOCaptureScreenScene::mousePressForToolArrow};
    const Step moveSteps[] = {&VEMOCaptureScreenScene::mouseMoveForToolRect,
                              &VEMOCaptureScreenScene::mouseMoveForToolEllipse,
                              &VEMOCaptureScreenScene::mouseMoveForToolArrow};
    const Step releaseSteps[] = {&VEMOCaptureScreenScene::mouseReleaseForToolRect,
                                 &VEMOCaptureScreenScene::mouseReleaseForToolEllipse,
                                 &VEMOCaptureScreenScene::mouseReleaseForToolArrow};
    (scene.*pressSteps[tool])(press);
    for (const QPointF &p : moves)
        (scene.*moveSteps[tool])(p);
    (scene.*releaseSteps[tool])(moves.isEmpty() ? press : moves.last());
    // Press, moves and release together make a single undo step, however many moves there were.
    QCOMPARE(scene.undoStack()->count(), 1);
    if (tool == 0) {
        const auto rects = itemsOf<QGraphicsRectItem>(scene, QGraphicsRectItem::Type);
        QCOMPARE(rects.size(), 1);   // the selection frame is not in the scene yet
        QCOMPARE(rects.first()->rect(), rect);
        QCOMPARE(rects.first()->pen().joinStyle(), Qt::MiterJoin);
        QCOMPARE(rects.first()->brush().style(), Qt::NoBrush);
    } else if (tool == 1) {
        const auto ellipses = itemsOf<QGraphicsEllipseItem>(scene, QGraphicsEllipseItem::Type);
        QCOMPARE(ellipses.size(), 1);
        QCOMPARE(ellipses.first()->rect(), rect);
        QCOMPARE(ellipses.first()->pen().joinStyle(), Qt::RoundJoin);
    } else {
        const auto arrows = itemsOf<VEMOArrowItem>(scene, VEMOArrowItemType);
        QCOMPARE(arrows.size(), 1);
        QCOMPARE(arrows.first()->line(), QLineF(rect.topLeft(), rect.bottomRight()));
        QCOMPARE(arrows.first()->pen().color(), QColor(0, 128, 0));
        // The scene's pen is 4 wide, but the arrow's own pen must be 2 wide; the colour is taken
        // over unchanged.
        QCOMPARE(arrows.first()->pen().width(), 2);
    }
}

void TestCaptureScene::shapeUndoRedo()
{
    VEMOCaptureScreenScene scene;
    QSignalSpy canUndo(&scene, &VEMOCaptureScreenScene::canUndoChanged);
    QSignalSpy canRedo(&scene, &VEMOCaptureScreenScene::canRedoChanged);
    scene.mousePressForToolRect(QPointF(5, 5));
    scene.mouseMoveForToolRect(QPointF(25, 25));
    scene.mouseReleaseForToolRect(QPointF(25, 25));
    // A second release without a new press adds nothing more.
    scene.mouseReleaseForToolRect(QPointF(25, 25));
    // The first release ends the shape, so the repeated one finds nothing to finish.
    QCOMPARE(scene.undoStack()->count(), 1);
    QCOMPARE(itemsOf<QGraphicsRectItem>(scene, QGraphicsRectItem::Type).size(), 1);
    QVERIFY(scene.canUndo());
    scene.undo();
    // Undo takes the item out of the scene, and redo below must bring back exactly one.
    QVERIFY(itemsOf<QGraphicsRectItem>(scene, QGraphicsRectItem::Type).isEmpty());
    QVERIFY(scene.canRedo());
    scene.redo();
    QCOMPARE(itemsOf<QGraphicsRectItem>(scene, QGraphicsRectItem::Type).size(), 1);
    // The first report must be the change to true made by adding the rectangle, not one caused by
    // the later undo.
    QCOMPARE(canUndo.first().first().toBool(), true);
    QVERIFY(!canRedo.isEmpty());
}

void TestCaptureScene::textItemPlacement()
{
    VEMOCaptureScreenScene scene;
    QFont font;
    font.setPixelSize(24);
    // The text ends in a line break, so it has two lines, the second one empty.
    VEMOTextItem *item = scene.addVEMOTextItem(QStringLiteral("第一行\n"), font, Qt::blue, 4, QPointF(100, 100));
    QCOMPARE(scene.undoStack()->count(), 1);
    QCOMPARE(item->scene(), &scene);
    QCOMPARE(item->pos(), QPointF(100, 100));
    QCOMPARE(item->textColor(), QColor(Qt::blue));
    // First line at x = 100 + 4, first baseline at 100 + int(4 + ascent).
    const QFontMetricsF metrics(font);
    // With an ascent of 22.3 the baseline offset is int(26.3) = 26, which puts it at y = 126. The
    // margin and ascent are added before truncating.
    QCOMPARE(item->mapToScene(QPointF(int(item->docMargin()), int(metrics.ascent() + item->docMargin()))),
             QPointF(104, 100 + int(4 + metrics.ascent())));
    // Two line heights, truncated after doubling, plus a margin of 4 above and below: a spacing of
    // 28.6 gives 57 + 8 = 65.
    QCOMPARE(item->rect().height(), int(2 * metrics.lineSpacing()) + 8.0);
}

void TestCaptureScene::backgroundReplaced()
{
    VEMOCaptureScreenScene scene;
    scene.setBackgroundPixmap(background(QSize(40, 30), Qt::red));
    scene.setBackgroundPixmap(background(QSize(80, 60), Qt::green));
    // Setting a second picture must remove the first, not stack on it, and the overlay must grow
    // to the new size.
    QCOMPARE(itemsOf<QGraphicsItem>(scene, VEMOBackgroundItemType).size(), 1);
    QCOMPARE(scene.overlayItem()->rect(), QRectF(0, 0, 80, 60));
    // The overlay lies above the new background.
    QCOMPARE(scene.items(QPointF(10, 10)).first(), static_cast<QGraphicsItem *>(scene.overlayItem()));
}

void TestCaptureScene::renderSelection()
{
    VEMOCaptureScreenScene scene;
    QPixmap picture = background(QSize(200, 100), QColor(10, 200, 30));
    scene.setBackgroundPixmap(picture);
    scene.setSceneRect(QRectF(picture.rect()));
    QVERIFY(scene.getSelectionRectPixmap().isNull());   // nothing selected
    // The picture is taken at scale 1, so a selection of 60 x 40 gives as many pixels.
    scene.setSelectionRect(QRectF(20, 10, 60, 40));
    const QImage image = scene.getSelectionRectPixmap().toImage();
    QCOMPARE(image.size(), QSize(60, 40));
    // Undimmed screen, and no red selection frame in the picture.
    QCOMPARE(image.pixelColor(30, 20), QColor(10, 200, 30));
    QCOMPARE(image.pixelColor(0, 0), QColor(10, 200, 30));
    // The frame is absent from the picture but must still be visible in the scene afterwards.
    QVERIFY(scene.selectionFrame()->isVisible());

    // Where nothing paints (a transparent picture, undimmed inside the selection) the
    // picture is white, not whatever the memory held.
    scene.setBackgroundPixmap(background(QSize(200, 100), Qt::transparent));
    const QImage clear = scene.getSelectionRectPixmap().toImage();
    QCOMPARE(clear.pixelColor(30, 20), QColor(Qt::white));
}

void TestCaptureScene::saveSelection_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("saved");
    // QTest turns these literals into QString as UTF-8, so the row with the Chinese name reaches
    // the disk intact.
    QTest::newRow("png") << "shot.png" << true;
    QTest::newRow("jpg") << "shot.jpg" << true;
    QTest::newRow("chinese name") << "截图 一.png" << true;
    // The format comes from the file suffix, so a name without one, or with one that is no image
    // format, must fail.
    QTest::newRow("no suffix") << "shot" << false;
    QTest::newRow("unknown suffix") << "shot.txt" << false;
    // Saving does not create folders.
    QTest::newRow("missing folder") << "missing/shot.png" << false;
}

void TestCaptureScene::saveSelection()
{
    QFETCH(QString, name);
    QFETCH(bool, saved);
    // A new folder for each row, deleted at the end, so an existing file can only come from this
    // save.
    QTemporaryDir dir;
    VEMOCaptureScreenScene scene;
    scene.setBackgroundPixmap(background(QSize(120, 90), Qt::yellow));
    scene.setSelectionRect(QRectF(10, 10, 50, 30));
    const QString path = dir.filePath(name);
    QCOMPARE(scene.saveSelectionRect(path), saved);
    // A failed save must not leave an empty or partial file behind.
    QCOMPARE(QFile::exists(path), saved);
    // Read back from disk, the picture must have the size of the selection, not that of the 120 x
    // 90 background.
    if (saved)
        QCOMPARE(QImageReader(path).size(), QSize(50, 30));
}

// QPixmap needs a running GUI application, which this macro creates before the first test.
QTEST_MAIN(TestCaptureScene)
#include "tst_capturescene.moc"
