// Geometry and painting of the drawn items: arrow heads, text rects, pen margins of lines
// and dots, the overlay's dimmed bands, and the one type numbering.
#include "vemoarrowitem.h"
#include "vemobackgrounditem.h"
#include "vemocapturescreenbgitem.h"
#include "vemoeraseritem.h"
#include "vemolineitem.h"
#include "vemopenpathitem.h"
#include "vemopointitem.h"
#include "vemotextitem.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

namespace {

// The tables give some coordinates to two decimals, such as 86.14 for 100 - 13.856 = 86.144. A
// tolerance of 0.005 on each axis accepts that rounding and little more.
bool near(const QPointF &a, const QPointF &b)
{
    return qAbs(a.x() - b.x()) < 0.005 && qAbs(a.y() - b.y()) < 0.005;
}

// Calls paint() directly, without scene or view, so item coordinates are image pixels and the
// item's own position plays no part. Whatever lies at negative coordinates is cut off. The white
// ground is what the tests compare with to find out whether something was drawn.
QImage paintItem(QGraphicsItem *item, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    item->paint(&painter, &option, nullptr);
    return image;
}

} // namespace

class TestVemoItems : public QObject
{
    Q_OBJECT
private slots:
    void arrowGeometry_data();
    void arrowGeometry();
    void arrowPaintsShaftAndHead();
    void textRect_data();
    void textRect();
    void textPaintsFirstLineAtMargin();
    void penMargins_data();
    void penMargins();
    void overlayBands_data();
    void overlayBands();
    void typeNumbering();
};

void TestVemoItems::arrowGeometry_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<QPointF>("shaftEnd");
    QTest::addColumn<QRectF>("bounds");
    // Height of an equilateral triangle with side 16, about 13.856. It is how far the base of the
    // head lies behind the tip; the base corners are 8 to either side of the line.
    const double h = 16 * std::sin(3.1415926 / 3);
    // The tip is at x = 100 and the base at 100 - 13.86 = 86.14. The bounds add 1 on each side,
    // half of the 2-wide pen: the corners at y = 8 and -8 give 9 and -9.
    QTest::newRow("rightwards") << QLineF(0, 0, 100, 0) << QPointF(86.14, 8) << QPointF(86.14, -8)
                                << QPointF(86.14, 0) << QRectF(QPointF(-1, -9), QPointF(101, 9));
    // Angle 0: the head points to positive x with its apex on the point.
    QTest::newRow("one point") << QLineF(5, 5, 5, 5) << QPointF(5 - h, 13) << QPointF(5 - h, -3)
                               << QPointF(5 - h, 5) << QRectF(QPointF(5 - h - 1, -4), QPointF(6, 14));
    // Downwards in screen terms is 270 degrees: the base lies above the tip.
    QTest::newRow("downwards") << QLineF(0, 0, 0, 100) << QPointF(-8, 100 - h) << QPointF(8, 100 - h)
                               << QPointF(0, 100 - h) << QRectF(QPointF(-9, -1), QPointF(9, 101));
}

void TestVemoItems::arrowGeometry()
{
    QFETCH(QLineF, line);
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(QPointF, shaftEnd);
    QFETCH(QRectF, bounds);
    VEMOArrowItem arrow;
    arrow.setLine(line);
    QCOMPARE(arrow.head().size(), 3);
    // The order is fixed: the tip first, then corner a, then corner b. Swapped corners would look
    // the same when painted but fail here.
    QVERIFY(near(arrow.head().at(0), line.p2()));
    QVERIFY2(near(arrow.head().at(1), a), qPrintable(QStringLiteral("%1,%2").arg(arrow.head().at(1).x()).arg(arrow.head().at(1).y())));
    QVERIFY(near(arrow.head().at(2), b));
    QVERIFY(near(arrow.shaft().p1(), line.p1()));
    // The shaft ends in the middle of the head's base, not at the tip: halfway between (86.14, 8)
    // and (86.14, -8) is (86.14, 0).
    QVERIFY(near(arrow.shaft().p2(), shaftEnd));
    QVERIFY(near(arrow.boundingRect().topLeft(), bounds.topLeft()));
    QVERIFY(near(arrow.boundingRect().bottomRight(), bounds.bottomRight()));
    QCOMPARE(arrow.pen().width(), 2);
    QCOMPARE(arrow.pen().color(), QColor(Qt::red));
}

void TestVemoItems::arrowPaintsShaftAndHead()
{
    VEMOArrowItem arrow;
    arrow.setLine(QLineF(10, 20, 110, 20));
    arrow.setColor(QColor(0, 0, 255));
    // The tip is at x = 110 and the base near x = 96, so x = 100 falls inside the head. There the
    // head reaches not quite 6 above and below y = 20, which leaves y = 5 well clear.
    const QImage image = paintItem(&arrow, QSize(130, 40));
    QCOMPARE(image.pixelColor(40, 20), QColor(0, 0, 255));     // shaft
    QCOMPARE(image.pixelColor(100, 20), QColor(0, 0, 255));    // inside the head
    QCOMPARE(image.pixelColor(100, 5), QColor(Qt::white));     // beside it
}

void TestVemoItems::textRect_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QStringList>("drawn");
    // An empty text still takes the height of one line in the rect, although there is no line to
    // draw.
    QTest::newRow("empty") << QString() << 1 << QStringList();
    QTest::newRow("one line") << QStringLiteral("ab") << 1 << QStringList{"ab"};
    QTest::newRow("two lines") << QStringLiteral("ab\ncde") << 2 << QStringList{"ab", "cde"};
    // A trailing line feed counts in the rect but draws no line.
    QTest::newRow("trailing line feed") << QStringLiteral("ab\n") << 2 << QStringList{"ab"};
    // The empty line stays in the list, so that "b" keeps its place on the third line.
    QTest::newRow("empty middle line") << QStringLiteral("a\n\nb") << 3 << QStringList{"a", "", "b"};
    QTest::newRow("chinese") << QStringLiteral("汉字") << 1 << QStringList{"汉字"};
}

void TestVemoItems::textRect()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(QStringList, drawn);
    QFont font;
    // A size in pixels keeps the font independent of the screen's resolution.
    font.setPixelSize(20);
    VEMOTextItem item;
    item.setFont(font);
    item.setDocMargin(4);
    item.setText(text);
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    // Adds up the advances of single characters instead of measuring the line as a whole, so
    // kerning does not enter. The item has to measure in the same way for the rects to agree.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        qreal width = 0;
        for (QChar c : line)
            width += metrics.horizontalAdvance(c);
        widest = qMax(widest, width);
    }
    // The margin of 4 counts on both sides, which makes 8. The height of the lines is cut to a
    // whole number before that is added: two lines of 23.4 give 46.8, then 46, then 54.
    QCOMPARE(item.rect(), QRectF(0, 0, widest + 8, int(lines * metrics.lineSpacing()) + 8));
    QCOMPARE(item.boundingRect(), item.rect());
    QCOMPARE(VEMOTextItem::drawnLines(text), drawn);
}

void TestVemoItems::textPaintsFirstLineAtMargin()
{
    QFont font;
    font.setPixelSize(30);
    VEMOTextItem item;
    item.setFont(font);
    item.setTextColor(Qt::black);
    item.setDocMargin(4);
    item.setText(QStringLiteral("IIII"));
    const QImage image = paintItem(&item, item.rect().size().toSize());
    // Nothing is drawn left of x = margin, the first line is.
    int firstInk = image.width();
    // Goes through the columns from the left. The break leaves only the current column; the outer
    // condition then ends the search because firstInk has changed. If no dark pixel is found,
    // firstInk stays at the image width, which the last check rejects.
    for (int x = 0; x < image.width() && firstInk == image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                firstInk = x;
                break;
            }
    QVERIFY(firstInk >= 4);
    QVERIFY(firstInk < image.width());
}

void TestVemoItems::penMargins_data()
{
    QTest::addColumn<QPen>("pen");
    // The margin on each side: half the pen width in whole numbers, so 1 gives 0, 3 gives 1 and 10
    // gives 5.
    QTest::addColumn<int>("w");
    QTest::newRow("no pen") << QPen(Qt::NoPen) << 0;
    QTest::newRow("width 1") << QPen(Qt::red, 1) << 0;
    QTest::newRow("width 3") << QPen(Qt::red, 3) << 1;
    QTest::newRow("width 10") << QPen(Qt::red, 10) << 5;
}

void TestVemoItems::penMargins()
{
    QFETCH(QPen, pen);
    QFETCH(int, w);
    VEMOLineItem line;
    line.setPen(pen);
    // Runs from lower right to upper left, so the rect must be put in order and may not have a
    // negative size. With the 10-wide pen it spans (5, 15) to (35, 45).
    line.setLine(QLineF(30, 40, 10, 20));
    QCOMPARE(line.boundingRect(), QRectF(QPointF(10 - w, 20 - w), QPointF(30 + w, 40 + w)));
    VEMOPointItem point;
    point.setPen(pen);
    point.setPoint(QPointF(7, 8));
    // A dot has no extent of its own; the pen margin is its whole rect, from (6, 7) to (8, 9) for
    // width 3.
    QCOMPARE(point.boundingRect(), QRectF(QPointF(7 - w, 8 - w), QPointF(7 + w, 8 + w)));
}

void TestVemoItems::overlayBands_data()
{
    QTest::addColumn<QRectF>("selection");
    QTest::addColumn<QPoint>("inside");
    QTest::addColumn<bool>("insideDimmed");
    // A null selection leaves the whole overlay dimmed.
    QTest::newRow("nothing selected") << QRectF() << QPoint(50, 50) << true;
    QTest::newRow("part selected") << QRectF(20, 30, 40, 20) << QPoint(40, 40) << false;
    QTest::newRow("all selected") << QRectF(0, 0, 100, 80) << QPoint(50, 50) << false;
}

void TestVemoItems::overlayBands()
{
    QFETCH(QRectF, selection);
    QFETCH(QPoint, inside);
    QFETCH(bool, insideDimmed);
    VEMOCaptureScreenBGItem overlay;
    overlay.setRect(QRectF(0, 0, 100, 80));
    overlay.setSelectionRect(selection);
    QCOMPARE(overlay.boundingRect(), QRectF(0, 0, 100, 80));
    const QImage image = paintItem(&overlay, QSize(100, 80));
    // Dimmed here means no longer pure white; how dark the band is does not matter.
    QCOMPARE(image.pixelColor(inside) != QColor(Qt::white), insideDimmed);
    // Outside a partial selection everything is dimmed; all selected dims nothing.
    const bool cornerDimmed = selection.isNull() || selection.width() < 100;
    QCOMPARE(image.pixelColor(2, 2) != QColor(Qt::white), cornerDimmed);
    QCOMPARE(image.pixelColor(97, 77) != QColor(Qt::white), cornerDimmed);
    // The pixel checks look at three places only, while the sum covers the whole overlay. Bands
    // that overlap while covering the rest would make it too large. For the partial selection it
    // must be 8000 - 40 * 20 = 7200, for the full one 0.
    double dimmedArea = 0;
    for (const QRectF &band : overlay.dimmedBands())
        dimmedArea += band.width() * band.height();
    QCOMPARE(dimmedArea, 100 * 80 - (selection.isNull() ? 0 : selection.width() * selection.height()));
}

void TestVemoItems::typeNumbering()
{
    // Numbers below UserType belong to Qt's own items. The offsets are written out so that a
    // shifted number is noticed, since code that picks items by type() depends on them. Offsets 3,
    // 5 and 6 are not checked here.
    const int user = QGraphicsItem::UserType;
    QCOMPARE(VEMOCaptureScreenBGItem().type(), user);
    QCOMPARE(VEMOBackgroundItem().type(), user + 1);
    QCOMPARE(VEMOPointItem().type(), user + 2);
    QCOMPARE(VEMOLineItem().type(), user + 4);
    QCOMPARE(VEMOPenPathItem().type(), user + 7);
    QCOMPARE(VEMOEraserItem().type(), user + 8);
    QCOMPARE(VEMOArrowItem().type(), user + 9);
    QCOMPARE(VEMOTextItem().type(), user + 10);
    VEMOPointItem point;
    // A dot that was never given a position already answers 1 at the origin.
    QCOMPARE(point.handleAt(QPointF(0, 0)), 1);
}

QTEST_MAIN(TestVemoItems)
#include "tst_vemoitems.moc"
