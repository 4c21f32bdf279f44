// The drawing board's mouse logic: one undo step per stroke or eraser drag, the eraser cuts
// strokes by path subtraction, clearing keeps the picture, saving writes the whole board.
#include "vemobackgrounditem.h"
#include "vemoboardscene.h"
#include "vemopenpathitem.h"

#include <QGraphicsSceneMouseEvent>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Delivers the event straight to the scene, so no view, window or real pointer takes part.
// QApplication::sendEvent is synchronous: the scene has finished with the event when this returns,
// and checks may follow at once. Only the scene position and the button fields are filled in.
void send(QGraphicsScene &scene, QEvent::Type type, const QPointF &pos, Qt::MouseButton button = Qt::LeftButton)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(pos);
    // A move is caused by no button but still reports the held one in buttons(); a release names
    // its button while nothing is held any more. Scene code that asks either field sees what a
    // real mouse would give.
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : button);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
    QApplication::sendEvent(&scene, &event);
}

// Needs at least one point. With a single point the press is followed directly by the release;
// with more, the last point is sent twice, as the final move and as the release.
void drag(QGraphicsScene &scene, const QList<QPointF> &points, Qt::MouseButton button = Qt::LeftButton)
{
    send(scene, QEvent::GraphicsSceneMousePress, points.first(), button);
    for (int i = 1; i < points.size(); ++i)
        send(scene, QEvent::GraphicsSceneMouseMove, points.at(i), button);
    send(scene, QEvent::GraphicsSceneMouseRelease, points.last(), button);
}

// Lists only what is in the scene now, topmost first, so an undone stroke is missing. The cast
// relies on the type number belonging to VEMOPenPathItem alone.
QList<VEMOPenPathItem *> strokes(QGraphicsScene &scene)
{
    QList<VEMOPenPathItem *> found;
    for (QGraphicsItem *item : scene.items())
        if (item->type() == VEMOPenPathItemType)
            found.append(static_cast<VEMOPenPathItem *>(item));
    return found;
}

// The background is an item too, which is why the tests expect one item on a board without strokes
// and two after one stroke.
struct Board
{
    VEMOBoardScene scene;
    Board()
    {
        QPixmap picture(400, 300);
        picture.fill(QColor(250, 250, 200));
        scene.setBackgroundPixmap(picture);
        scene.setSceneRect(0, 0, 400, 300);
    }
    // Counts undone commands as well, as long as they can be redone, so the number does not fall
    // after undo().
    int steps() const { return scene.undoStack()->count(); }
};

} // namespace

class TestBoardScene : public QObject
{
    Q_OBJECT
private slots:
    void penStrokes_data();
    void penStrokes();
    void eraserWithoutStrokeMakesNoStep();
    void eraserSplitsStrokeAndUndoRestores();
    void eraserManyTouchesOneRecord();
    void rightPressSwitchesTool();
    void cleanKeepsBackground();
    void save_data();
    void save();
};

void TestBoardScene::penStrokes_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<bool>("empty");
    QTest::newRow("click") << QList<QPointF>{QPointF(50, 50)} << true;
    // Neighbouring points differ by at most 0.7 in x and 0.5 in y, too little for a piece of line.
    // The press and release still leave a stroke, with an empty path, that can be undone.
    QTest::newRow("steps of at most 1") << QList<QPointF>{QPointF(50, 50), QPointF(50.5, 50), QPointF(50.7, 50.5), QPointF(50, 50.9)} << true;
    QTest::newRow("line") << QList<QPointF>{QPointF(50, 50), QPointF(150, 50), QPointF(150, 120)} << false;
}

void TestBoardScene::penStrokes()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(bool, empty);
    Board board;
    // Connected before the drag, because the one change from nothing to undo to something to undo
    // happens during it.
    QSignalSpy canUndo(&board.scene, &VEMOBoardScene::canUndoChanged);
    drag(board.scene, points);
    // One step whatever was drawn; the dot and the line pieces are gone.
    QCOMPARE(board.steps(), 1);
    QCOMPARE(canUndo.size(), 1);
    QCOMPARE(board.scene.items().size(), 2);
    const QList<VEMOPenPathItem *> found = strokes(board.scene);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first()->path().isEmpty(), empty);
    // The stroke is kept as a filled outline, not as a centre line drawn with a pen. The colour
    // therefore sits in the brush, and the eraser has an area it can subtract from.
    QCOMPARE(found.first()->pen().style(), Qt::NoPen);
    QCOMPARE(found.first()->brush().color(), QColor(Qt::red));
    if (!empty) {
        // The outline of a 3-wide pen around the line.
        QVERIFY(found.first()->path().contains(QPointF(100, 51)));
        // Around y = 50 the outline reaches from 48.5 to 51.5, so 51 lies inside it and 54
        // outside.
        QVERIFY(!found.first()->path().contains(QPointF(100, 54)));
    }
    board.scene.undo();
    QVERIFY(strokes(board.scene).isEmpty());
}

void TestBoardScene::eraserWithoutStrokeMakesNoStep()
{
    Board board;
    board.scene.setCurrentTool(VEMOBoardScene::ToolEraser);
    // The drag crosses no stroke, so a step pushed here would be an undo that changes nothing.
    drag(board.scene, {QPointF(100, 100), QPointF(200, 200)});
    QCOMPARE(board.steps(), 0);
    QCOMPARE(board.scene.items().size(), 1);   // the eraser square is gone again
}

void TestBoardScene::eraserSplitsStrokeAndUndoRestores()
{
    Board board;
    drag(board.scene, {QPointF(20, 100), QPointF(380, 100)});
    // Used across the erase, the undo and the redo below, so the scene has to change this item's
    // path and must not put a new item in its place.
    VEMOPenPathItem *stroke = strokes(board.scene).first();
    const QPainterPath whole = stroke->path();
    board.scene.setCurrentTool(VEMOBoardScene::ToolEraser);
    // Crosses the stroke at x = 200 only; the points checked at x = 100 and x = 300 are far enough
    // away to survive the cut.
    drag(board.scene, {QPointF(200, 60), QPointF(200, 100), QPointF(200, 140)});
    QCOMPARE(board.steps(), 2);
    // Two areas left, held by the same item.
    QVERIFY(stroke->path().contains(QPointF(100, 100)));
    QVERIFY(stroke->path().contains(QPointF(300, 100)));
    QVERIFY(!stroke->path().contains(QPointF(200, 100)));
    QCOMPARE(strokes(board.scene).size(), 1);
    board.scene.undo();
    QCOMPARE(stroke->path(), whole);
    board.scene.redo();
    QVERIFY(!stroke->path().contains(QPointF(200, 100)));
}

void TestBoardScene::eraserManyTouchesOneRecord()
{
    Board board;
    drag(board.scene, {QPointF(20, 100), QPointF(380, 100)});
    drag(board.scene, {QPointF(20, 200), QPointF(380, 200)});
    // Fetched once, so that both and before share one order; the comparison by index at the end
    // depends on it.
    const QList<VEMOPenPathItem *> both = strokes(board.scene);
    QList<QPainterPath> before;
    for (VEMOPenPathItem *s : both)
        before.append(s->path());
    board.scene.setCurrentTool(VEMOBoardScene::ToolEraser);
    // Back and forth over both strokes many times in one drag.
    QList<QPointF> path;
    for (int i = 0; i < 10; ++i)
        path << QPointF(60 + 25 * i, i % 2 ? 100 : 200);
    drag(board.scene, path);
    // Two strokes and one eraser drag make three. The single undo must bring back each path as it
    // was before the first touch of the drag, not before the last.
    QCOMPARE(board.steps(), 3);
    board.scene.undo();
    for (int i = 0; i < both.size(); ++i)
        QCOMPARE(both.at(i)->path(), before.at(i));
}

void TestBoardScene::rightPressSwitchesTool()
{
    Board board;
    QSignalSpy changed(&board.scene, &VEMOBoardScene::currentToolChanged);
    send(board.scene, QEvent::GraphicsSceneMousePress, QPointF(10, 10), Qt::RightButton);
    QCOMPARE(board.scene.currentTool(), VEMOBoardScene::ToolEraser);
    // The switch by right press is silent: currentTool() already answers eraser, but a listener on
    // the signal hears nothing.
    QCOMPARE(changed.size(), 0);
    // In the middle of a pen drag a right press changes nothing: the drag ends as a stroke.
    board.scene.setCurrentTool(VEMOBoardScene::ToolPen);
    send(board.scene, QEvent::GraphicsSceneMousePress, QPointF(50, 50));
    send(board.scene, QEvent::GraphicsSceneMouseMove, QPointF(90, 50));
    // Arrives while the left button has not been released. This event reports only the right
    // button as held, since send() knows one button at a time; the next move reports the left one
    // again.
    send(board.scene, QEvent::GraphicsSceneMousePress, QPointF(90, 50), Qt::RightButton);
    send(board.scene, QEvent::GraphicsSceneMouseMove, QPointF(130, 50));
    send(board.scene, QEvent::GraphicsSceneMouseRelease, QPointF(130, 50));
    QCOMPARE(board.scene.currentTool(), VEMOBoardScene::ToolPen);
    QCOMPARE(board.steps(), 1);
    QCOMPARE(board.scene.items().size(), 2);
}

void TestBoardScene::cleanKeepsBackground()
{
    Board board;
    drag(board.scene, {QPointF(20, 100), QPointF(380, 100)});
    drag(board.scene, {QPointF(20, 150), QPointF(380, 150)});
    board.scene.undo();   // one stroke out of the scene, held by its command
    // Has to deal with two kinds of stroke: the one in the scene and the undone one that items()
    // no longer lists. The history goes with them, so no old command can bring a cleared stroke
    // back.
    board.scene.cleanAllExceptBackground();
    QCOMPARE(board.scene.items().size(), 1);
    QCOMPARE(board.scene.items().first(), static_cast<QGraphicsItem *>(board.scene.backgroundItem()));
    QCOMPARE(board.steps(), 0);
    QVERIFY(!board.scene.canUndo());
    // The board draws on afterwards.
    drag(board.scene, {QPointF(20, 100), QPointF(380, 100)});
    QCOMPARE(board.steps(), 1);

    // A scene that was never given a picture: clearing must cope without a background item and
    // leave nothing.
    VEMOBoardScene bare;
    drag(bare, {QPointF(20, 100), QPointF(80, 100)});
    bare.cleanAllExceptBackground();
    QVERIFY(bare.items().isEmpty());
}

void TestBoardScene::save_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("saved");
    QTest::newRow("png") << "board.png" << true;
    QTest::newRow("jpg") << "board.jpg" << true;
    QTest::newRow("unknown suffix") << "board.doc" << false;
    // The folder "no" does not exist in the fresh directory, and saving is expected to fail
    // instead of creating it.
    QTest::newRow("missing folder") << "no/board.png" << false;
}

void TestBoardScene::save()
{
    QFETCH(QString, name);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    Board board;
    drag(board.scene, {QPointF(20, 100), QPointF(380, 100)});
    board.scene.setSceneRect(0, 0, 420, 300);   // wider than the picture
    const QString path = dir.filePath(name);
    QCOMPARE(board.scene.save(path), saved);
    if (!saved)
        return;
    const QImage image(path);
    // The size follows the scene rect, one pixel per unit, and not the 400 x 300 picture. The
    // strip from x = 400 to 420 is the part the picture does not cover.
    QCOMPARE(image.size(), QSize(420, 300));
    const QColor stroke = image.pixelColor(100, 100);
    // Loose bounds, because JPEG shifts the colours of a thin line. Pure red is 255 and 0, while
    // the background's green of 250 would fail.
    QVERIFY2(stroke.red() > 180 && stroke.green() < 120, qPrintable(stroke.name()));
    // Beyond the picture the board is white, not stray memory.
    QVERIFY(image.pixelColor(415, 10).lightness() > 240);
}

QTEST_MAIN(TestBoardScene)
#include "tst_boardscene.moc"
