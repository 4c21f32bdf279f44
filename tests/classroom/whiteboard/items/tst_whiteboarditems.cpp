// The whiteboard's selectable items: handles, resizing, line ends, the wave's arcs and what
// each item paints around itself.
#include "vemoselectablelineitem.h"
#include "vemoselectablepathitem.h"
#include "vemoselectablepixmapitem.h"
#include "vemoselectableplaintextitem.h"
#include "vemoselectablerectitem.h"
#include "vemoselectablewavylineitem.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

// Checks the items' geometry through plain calls, without mouse events. Handles are known by
// number: 0 is the inside or no handle, 1 is outside the item, 2 to 5 are left, top, right and
// bottom, 6 to 9 are the corners clockwise from the top left, and 10 and 11 are the first and
// second end of a line. Changing these numbers breaks the tables below.
class TestWhiteBoardItems : public QObject
{
    Q_OBJECT

    static int arcsIn(const QPainterPath &path)
    {
        // A cubic curve is stored as one CurveToElement followed by two data elements, so counting
        // the first kind counts each curve once.
        int arcs = 0;
        for (int i = 0; i < path.elementCount(); ++i)
            arcs += path.elementAt(i).type == QPainterPath::CurveToElement;
        return arcs;
    }

private slots:
    // The side opposite the dragged handle stays where it is, and neither width nor height goes
    // below 20. A drag past the opposite side therefore stops at 20 and does not flip the
    // rectangle.
    void resizeByHandle_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<QRectF>("expected");
        // The rect is (100, 100, 200, 100): left 100, top 100, right 300, bottom 200.
        QTest::newRow("right dragged past the left side") << 4 << QPointF(50, 150) << QRectF(100, 100, 20, 100);
        // A side handle uses one coordinate of the position: x = 350 gives a width of 250, and y =
        // 0 is ignored.
        QTest::newRow("right dragged outwards") << 4 << QPointF(350, 0) << QRectF(100, 100, 250, 100);
        // The right side stays at 300, so the left side stops at 300 - 20 = 280.
        QTest::newRow("left dragged past the right side") << 2 << QPointF(400, 150) << QRectF(280, 100, 20, 100);
        QTest::newRow("top only changes the top") << 3 << QPointF(0, 50) << QRectF(100, 50, 200, 150);
        // A bottom at 105 would leave a height of 5, so the height is held at 20.
        QTest::newRow("bottom to the minimum") << 5 << QPointF(0, 105) << QRectF(100, 100, 200, 20);
        // Both limits apply at once: with right 300 and bottom 200 fixed, the corner stops at
        // (280, 180).
        QTest::newRow("top-left corner past both sides") << 6 << QPointF(500, 500) << QRectF(280, 180, 20, 20);
        QTest::newRow("top-right corner") << 7 << QPointF(320, 80) << QRectF(100, 80, 220, 120);
        QTest::newRow("bottom-right corner past both sides") << 8 << QPointF(0, 0) << QRectF(100, 100, 20, 20);
        // The left side moves to 90 and the bottom to 210, while right 300 and top 100 stay: 210
        // wide and 110 high.
        QTest::newRow("bottom-left corner") << 9 << QPointF(90, 210) << QRectF(90, 100, 210, 110);
        QTest::newRow("inside is no handle") << 0 << QPointF(0, 0) << QRectF(100, 100, 200, 100);
        QTest::newRow("a line end is no rectangle handle") << 10 << QPointF(0, 0) << QRectF(100, 100, 200, 100);
    }

    void resizeByHandle()
    {
        QFETCH(int, handle);
        QFETCH(QPointF, pos);
        QFETCH(QRectF, expected);
        VEMOSelectableRectItem item;
        item.setRect(QRectF(100, 100, 200, 100));
        item.resizeByHandle(handle, pos);
        QCOMPARE(item.rect(), expected);
    }

    void handlesSitOnTheFrame()
    {
        VEMOSelectableRectItem item;
        item.setPen(QPen(Qt::red, 4));
        item.setRect(QRectF(0, 0, 100, 50));
        // The frame runs along the outer edge of the pen: half of width 4 is added on each side,
        // so 100 by 50 becomes 104 by 54.
        QCOMPARE(item.frame(), QRectF(-2, -2, 104, 54));
        // Handles are centred on the frame, not on the rect, so the left one sits at x = -2,
        // halfway down.
        QCOMPARE(item.handleRect(2).center(), QPointF(-2, 25));
        QCOMPARE(item.handleRect(8).center(), QPointF(102, 52));
        QCOMPARE(item.handleRect(8).size(), QSizeF(10, 10));
        QCOMPARE(item.handleAt(QPointF(-2, 25)), 2);
        QCOMPARE(item.handleAt(QPointF(50, -2)), 3);
        QCOMPARE(item.handleAt(QPointF(102, 52)), 8);
        QCOMPARE(item.handleAt(QPointF(-2, 52)), 9);
        // The two results that are no handle differ: 0 means inside the item, 1 means outside it.
        QCOMPARE(item.handleAt(QPointF(50, 25)), 0);
        QCOMPARE(item.handleAt(QPointF(200, 25)), 1);
        // Grown by half a handle, half the pen and one more.
        QCOMPARE(item.boundingRect(), QRectF(-8, -8, 116, 66));
    }

    // The positions lie on the rect's own edge, not on the frame. They still hit, as a handle is
    // 10 wide and reaches inwards over that edge.
    void cursorFollowsTheHandle_data()
    {
        QTest::addColumn<bool>("selectable");
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<int>("cursor");
        QTest::newRow("side") << true << QPointF(0, 25) << int(Qt::SizeHorCursor);
        QTest::newRow("top") << true << QPointF(50, 0) << int(Qt::SizeVerCursor);
        QTest::newRow("top-left") << true << QPointF(0, 0) << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-left") << true << QPointF(0, 50) << int(Qt::SizeBDiagCursor);
        QTest::newRow("inside") << true << QPointF(50, 25) << int(Qt::SizeAllCursor);
        // The position is the top-left handle, yet an item that can't be selected shows the plain
        // arrow and offers no resizing.
        QTest::newRow("not selectable, on a handle") << false << QPointF(0, 0) << int(Qt::ArrowCursor);
    }

    void cursorFollowsTheHandle()
    {
        QFETCH(bool, selectable);
        QFETCH(QPointF, pos);
        QFETCH(int, cursor);
        VEMOSelectableRectItem item;
        item.setRect(QRectF(0, 0, 100, 50));
        item.setFlag(QGraphicsItem::ItemIsSelectable, selectable);
        QCOMPARE(int(item.cursorAt(pos)), cursor);
    }

    void pictureHasNoPen()
    {
        VEMOSelectablePixmapItem item;
        QCOMPARE(item.pen().style(), Qt::NoPen);
        QPixmap pixmap(40, 30);
        pixmap.fill(Qt::blue);
        item.setPixmap(pixmap);
        QCOMPARE(item.rect(), QRectF(0, 0, 40, 30));
        // Without a pen there is no half width to add, so frame and picture coincide.
        QCOMPARE(item.frame(), item.rect());
        // Qt keeps types from QGraphicsItem::UserType, 65536, upwards for custom items.
        // qgraphicsitem_cast compares this number, so it must differ between item classes.
        QCOMPARE(item.type(), 65552);
    }

    // Handle 10 moves the first end and 11 the second. A move that would leave the line shorter
    // than 10 is refused as a whole and the line stays as it was; it is not shortened to the limit
    // as a rectangle would be.
    void lineEnd_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<QLineF>("expected");
        const QLineF line(0, 0, 100, 0);
        QTest::newRow("second end moved") << 11 << QPointF(50, 50) << QLineF(0, 0, 50, 50);
        QTest::newRow("first end moved") << 10 << QPointF(20, 0) << QLineF(20, 0, 100, 0);
        QTest::newRow("within 10 of the other end stays") << 11 << QPointF(9.9, 0) << line;
        // The limit itself is accepted, while 9.9 in the row above is not.
        QTest::newRow("exactly 10 is allowed") << 11 << QPointF(10, 0) << QLineF(0, 0, 10, 0);
        QTest::newRow("onto the other end stays") << 10 << QPointF(100, 0) << line;
        QTest::newRow("no end handle") << 0 << QPointF(50, 50) << line;
    }

    void lineEnd()
    {
        QFETCH(int, handle);
        QFETCH(QPointF, pos);
        QFETCH(QLineF, expected);
        VEMOSelectableLineItem line;
        line.setLine(QLineF(0, 0, 100, 0));
        line.moveLineEnd(handle, pos);
        QCOMPARE(line.line(), expected);
        // The wavy line must obey the same rows, measured on its straight line from end to end and
        // not on the wave.
        VEMOSelectableWavyLineItem wavy;
        wavy.setLine(QLineF(0, 0, 100, 0));
        wavy.moveLineEnd(handle, pos);
        QCOMPARE(wavy.line(), expected);
    }

    void lineHandlesLieBeyondTheEnds()
    {
        VEMOSelectableLineItem line;
        line.setPen(QPen(Qt::red, 6));
        // Drawn from bottom right to top left, so the first handle must follow the first end to
        // the bottom right and not just take the frame's top-left corner.
        line.setLine(QLineF(100, 100, 0, 0));
        // Half of pen width 6 is 3 on each side, which makes 106 by 106.
        QCOMPARE(line.frame(), QRectF(-3, -3, 106, 106));
        QCOMPARE(line.firstHandleRect().center(), QPointF(103, 103));
        QCOMPARE(line.secondHandleRect().center(), QPointF(-3, -3));
        QCOMPARE(line.handleAt(QPointF(103, 103)), 10);
        QCOMPARE(line.handleAt(QPointF(-3, -3)), 11);
        QCOMPARE(line.handleAt(QPointF(50, 50)), 0);
        QCOMPARE(line.handleAt(QPointF(200, 50)), 1);
        line.setLine(QLineF(0, 50, 100, 50));
        // On a level line the handles move out by 3 along x alone and stay at the line's height,
        // 50.
        QCOMPARE(line.firstHandleRect().center(), QPointF(-3, 50));
        QCOMPARE(line.secondHandleRect().center(), QPointF(103, 50));
    }

    // The number of arcs is the length divided by the step of 8, rounded down, and the arcs share
    // the whole length evenly. So 20 gives 2 arcs of 10, and 15.9 gives a single arc of 15.9
    // instead of one arc and a remainder.
    void wavyArcs_data()
    {
        QTest::addColumn<qreal>("length");
        QTest::addColumn<int>("arcs");
        QTest::addColumn<qreal>("chord");
        QTest::newRow("shorter than a step: straight") << 7.9 << 0 << 0.0;
        QTest::newRow("one step") << 8.0 << 1 << 8.0;
        QTest::newRow("just under two steps") << 15.9 << 1 << 15.9;
        QTest::newRow("20") << 20.0 << 2 << 10.0;
        QTest::newRow("100") << 100.0 << 12 << 100.0 / 12;
    }

    void wavyArcs()
    {
        QFETCH(qreal, length);
        QFETCH(int, arcs);
        QFETCH(qreal, chord);
        VEMOSelectableWavyLineItem wavy;
        // Starting at (10, 20) and not at the origin shows up a path built without the line's own
        // offset.
        wavy.setLine(QLineF(10, 20, 10 + length, 20));
        const QPainterPath path = wavy.path();
        QCOMPARE(arcsIn(path), arcs);
        QCOMPARE(VEMOSelectableWavyLineItem::arcCount(length, 8), arcs);
        // Always from the first end to the second.
        QCOMPARE(path.elementAt(0).x, 10.0);
        const QPainterPath::Element last = path.elementAt(path.elementCount() - 1);
        QVERIFY(qAbs(last.x - (10 + length)) < 1e-6);
        if (arcs > 0) {
            // A quadratic arc is stored as a cubic: its end is the third element of three.
            const QPainterPath::Element firstEnd = path.elementAt(3);
            // The chord is a result of division, 100 / 12 in the last row, so it is compared with
            // a small tolerance.
            QVERIFY(qAbs(firstEnd.x - (10 + chord)) < 1e-6);
            // The first arc bulges upwards (to the left of a line drawn left to right).
            QVERIFY(path.elementAt(1).y < 20);
            // Element 4 is the first control point of the second arc. It lies below the line, as
            // neighbouring arcs bulge to opposite sides.
            if (arcs > 1)
                QVERIFY(path.elementAt(4).y > 20);
            // With amplitude 4 the wave strays at most 2 from the line.
            QVERIFY(path.boundingRect().top() >= 20 - 2 - 1e-6);
            // A quadratic arc rises to half the distance of its control point, hence 2 from 4.
            // boundingRect() measures the curve itself; controlPointRect() would include the
            // control points and be larger.
            QVERIFY(path.boundingRect().bottom() <= 20 + 2 + 1e-6);
        }
    }

    void wavyPenWidthRebuildsColourRepaints()
    {
        VEMOSelectableWavyLineItem wavy;
        wavy.setPen(QPen(Qt::red, 2));
        wavy.setLine(QLineF(0, 0, 100, 0));
        const QRectF frame = wavy.frame();
        wavy.setPen(QPen(Qt::green, 2));
        QCOMPARE(wavy.frame(), frame);
        QCOMPARE(wavy.pen().color(), QColor(Qt::green));
        wavy.setPen(QPen(Qt::green, 6));
        // Going from width 2 to 6 adds (6 - 2) / 2 = 2 on each side. The frame depends on the
        // pen's width, so a new width has to update it, while the new colour above left it alone.
        QCOMPARE(wavy.frame(), frame.adjusted(-2, -2, 2, 2));
    }

    void pathAndTextMoveButNeverResize()
    {
        VEMOSelectablePathItem path;
        QPainterPath outline;
        outline.addRect(0, 0, 50, 50);
        path.setPath(outline);
        QCOMPARE(path.handleAt(QPointF(0, 0)), 0);
        // Even far outside the answer is 0, where a rectangle or line item would give 1.
        QCOMPARE(path.handleAt(QPointF(500, 500)), 0);
        // The outline is set under the default pen of width 1, which adds 0.5 on each side.
        QCOMPARE(path.frame(), QRectF(-0.5, -0.5, 51, 51));
        VEMOSelectablePlainTextItem text;
        text.setText(QStringLiteral("abc"));
        QCOMPARE(text.handleAt(QPointF(0, 0)), 0);
        // With no handles to make room for, the text item adds no margin to its rect.
        QCOMPARE(text.boundingRect(), text.rect());
        QCOMPARE(text.type(), 65546);
    }

    // All a stroke paints, its selection frame included, lies in its bounding rect: the view
    // repaints no more than that rectangle when the stroke changes, and the stroke's cached
    // picture holds no more.
    void selectedStrokePaintsInsideItsBoundingRect_data()
    {
        QTest::addColumn<QRectF>("outline");
        QTest::addColumn<QPen>("pen");
        QTest::addColumn<bool>("penFirst");
        // As the scene makes a stroke: the outline set under the default pen, then no pen.
        QTest::newRow("pen stroke") << QRectF(60, 50, 80, 70) << QPen(Qt::NoPen) << false;
        // Edges at fractions of a pixel make antialiasing colour the partly covered pixels too.
        QTest::newRow("between pixels") << QRectF(60.3, 50.6, 80.2, 70.7) << QPen(Qt::NoPen) << false;
        QTest::newRow("no pen before the outline") << QRectF(60, 50, 80, 70) << QPen(Qt::NoPen) << true;
        QTest::newRow("wide pen before the outline") << QRectF(60.5, 50.5, 80, 70) << QPen(Qt::red, 6) << true;
    }

    // Paints the selected stroke on white, gathers the smallest rectangle around all pixels that
    // changed and compares it with the item's bounding rect. The rows vary the order of pen and
    // outline, which must not matter.
    void selectedStrokePaintsInsideItsBoundingRect()
    {
        QFETCH(QRectF, outline);
        QFETCH(QPen, pen);
        QFETCH(bool, penFirst);
        VEMOSelectablePathItem stroke;
        QPainterPath path;
        path.addEllipse(outline);
        if (penFirst)
            stroke.setPen(pen);
        stroke.setPath(path);
        stroke.setPen(pen);
        stroke.setBrush(QBrush(Qt::red));
        // The painter has no transform, so item coordinates are pixel coordinates, and 200 by 200
        // leaves room around the outline for stray ink to show.
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            QStyleOptionGraphicsItem option;
            // No scene or view is involved, so the selected state is set by hand to get the
            // selection frame painted.
            option.state = QStyle::State_Selected;
            option.exposedRect = QRectF(image.rect());
            stroke.paint(&painter, &option, nullptr);
        }
        // Starts empty; uniting an empty rectangle with a pixel gives just that pixel.
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    ink |= QRect(x, y, 1, 1);
        // A stroke that painted nothing would say nothing about the bounding rect.
        QVERIFY(!ink.isEmpty());
        // toAlignedRect() rounds outwards to whole pixels, which allows for edge pixels the item
        // covers in part.
        QVERIFY2(stroke.boundingRect().toAlignedRect().contains(ink),
                 qPrintable(QStringLiteral("ink (%1, %2)-(%3, %4)")
                                .arg(ink.left())
                                .arg(ink.top())
                                .arg(ink.right())
                                .arg(ink.bottom())));
    }

    // What a selected item adds when painted: the path its frame only, a rectangle its frame
    // and handles.
    void selectionIsPainted()
    {
        // The scene rect has the size of the images, so render() maps scene points to pixels one
        // to one.
        QGraphicsScene scene(0, 0, 200, 200);
        auto *rect = new VEMOSelectableRectItem;
        rect->setRect(QRectF(50, 50, 100, 100));
        // setSelected() has no effect on an item without this flag. Once added, the item belongs
        // to the scene, which deletes it.
        rect->setFlag(QGraphicsItem::ItemIsSelectable);
        scene.addItem(rect);
        QImage plain(200, 200, QImage::Format_RGB32);
        plain.fill(Qt::white);
        {
            QPainter painter(&plain);
            scene.render(&painter);
        }
        rect->setSelected(true);
        QImage selected(200, 200, QImage::Format_RGB32);
        selected.fill(Qt::white);
        {
            QPainter painter(&selected);
            scene.render(&painter);
        }
        // Around the corner (50, 50): the handle's dark blue outline and the dashed frame.
        const auto bluish = [](const QImage &image) {
            int count = 0;
            for (int y = 40; y <= 60; ++y)
                for (int x = 40; x <= 60; ++x) {
                    const QColor c = image.pixelColor(x, y);
                    count += c.blue() > c.red() + 60;
                }
            return count;
        };
        QCOMPARE(bluish(plain), 0);
        // A lower bound and not an exact count, which would hang on how dashes and antialiasing
        // fall.
        QVERIFY(bluish(selected) > 20);
    }
};

// Pixmaps and text need the application object that this main creates before the tests run.
QTEST_MAIN(TestWhiteBoardItems)
#include "tst_whiteboarditems.moc"
