/*
 * Pins the pixel arithmetic of WindowGeometry against hand-worked numbers, without showing a
 * window. Qt Test runs a _data slot before the slot of the same name and calls that slot once per
 * row; QFETCH reads the columns by name and type, so both have to match the addColumn calls. The
 * cases share no state and can run in any order. Several expected values depend on QRect's right()
 * and bottom() being the last pixel inside, that is left + width - 1 and top + height - 1.
 */
#include "windowgeometry.h"

#include <QtTest>

class TestWindowGeometry : public QObject
{
    Q_OBJECT
private slots:
    void scaleFactor_data();
    void scaleFactor();
    void firstShow_data();
    void firstShow();
    void suitableSize_data();
    void suitableSize();
    void maskRects();
    void maskRectsOfPageSizes_data();
    void maskRectsOfPageSizes();
    void editorContainerRect_data();
    void editorContainerRect();
    void progressIndicatorPosition();
    void dragTarget_data();
    void dragTarget();
    void shadowRect();
    void shadowInPlace_data();
    void shadowInPlace();
    void shadowPieces();
};

// The factor is dpi / 96, so 120 / 96 = 1.25. QCOMPARE compares doubles with a small tolerance.
void TestWindowGeometry::scaleFactor_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("factor");
    QTest::newRow("96") << 96.0 << 1.0;
    QTest::newRow("120") << 120.0 << 1.25;
    QTest::newRow("144") << 144.0 << 1.5;
    QTest::newRow("192") << 192.0 << 2.0;
}

void TestWindowGeometry::scaleFactor()
{
    QFETCH(double, dpi);
    QFETCH(double, factor);
    QCOMPARE(WindowGeometry::scaleFactor(dpi), factor);
}

// The wanted window is 1440x960 times the factor. It is centred only on a screen larger than that
// in both directions; otherwise the window is maximised and its size is 90 % of the screen, such
// as 1440x900 giving 1296x810.
void TestWindowGeometry::firstShow_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("position");

    QTest::newRow("1920x1080 at 96 dpi: centred") << QRect(0, 0, 1920, 1080) << 1.0 << false << QSize(1440, 960)
                                                  << QPoint(240, 60);
    QTest::newRow("1440x900 at 96 dpi: maximised") << QRect(0, 0, 1440, 900) << 1.0 << true << QSize(1296, 810)
                                                   << QPoint(0, 0);
    // Equality counts as too small: the height of 1200 would hold 960, but a width of exactly 1440
    // already maximises. The next row does the same for the height.
    QTest::newRow("exactly 1440 wide: maximised") << QRect(0, 0, 1440, 1200) << 1.0 << true << QSize(1296, 1080)
                                                  << QPoint(0, 0);
    QTest::newRow("exactly 960 high: maximised") << QRect(0, 0, 1920, 960) << 1.0 << true << QSize(1728, 864)
                                                 << QPoint(0, 0);
    QTest::newRow("2560x1600 at 144 dpi: centred") << QRect(0, 0, 2560, 1600) << 1.5 << false << QSize(2160, 1440)
                                                   << QPoint(200, 80);
    // The scaled size decides: 1440 * 1.5 = 2160 is wider than 1920, although the same screen at
    // 96 dpi gets a centred window.
    QTest::newRow("1920x1080 at 144 dpi: maximised") << QRect(0, 0, 1920, 1080) << 1.5 << true << QSize(1728, 972)
                                                     << QPoint(0, 0);
    // The origin of the screen is part of the position: 1920 + (1920 - 1440) / 2 = 2160. Without
    // it the window would open on the first screen.
    QTest::newRow("second screen: centred on it") << QRect(1920, 0, 1920, 1080) << 1.0 << false << QSize(1440, 960)
                                                  << QPoint(2160, 60);
    // (1921 - 1440) / 2 = 240.5 becomes 240, and (1081 - 960) / 2 = 60.5 becomes 60.
    QTest::newRow("odd remainder: integer division") << QRect(0, 0, 1921, 1081) << 1.0 << false << QSize(1440, 960)
                                                     << QPoint(240, 60);
    QTest::newRow("120 dpi") << QRect(0, 0, 2000, 1300) << 1.25 << false << QSize(1800, 1200)
                                    << QPoint(100, 50);
}

void TestWindowGeometry::firstShow()
{
    QFETCH(QRect, screen);
    QFETCH(double, factor);
    QFETCH(bool, maximized);
    QFETCH(QSize, size);
    QFETCH(QPoint, position);
    const WindowGeometry::FirstShow first = WindowGeometry::firstShow(screen, factor);
    QCOMPARE(first.maximized, maximized);
    QCOMPARE(first.size, size);
    // A maximised window has no position to check, so the QPoint(0, 0) of those rows is not
    // compared.
    if (!maximized)
        QCOMPARE(first.position, position);
}

// The same rule without a factor: 1440x960 if the screen is larger, else 90 % of it with the
// fraction dropped, as 1366x768 gives 1229.4 and 691.2, hence 1229x691.
void TestWindowGeometry::suitableSize_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("size");
    QTest::newRow("large") << QSize(1920, 1080) << QSize(1440, 960);
    QTest::newRow("1440 wide") << QSize(1440, 1080) << QSize(1296, 972);
    QTest::newRow("small") << QSize(1366, 768) << QSize(1229, 691);
}

void TestWindowGeometry::suitableSize()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, size);
    QCOMPARE(WindowGeometry::suitableSize(screen), size);
}

void TestWindowGeometry::maskRects()
{
    // A 500 x 500 hole over an 800 x 600 view at (10, 20) on the screen.
    const QVector<QRect> rects = WindowGeometry::maskRects(QRect(10, 20, 800, 600), 500, 500);
    QCOMPARE(rects.size(), 4);
    // The margins are (800 - 500) / 2 = 150 and (600 - 500) / 2 = 50. The side pieces are as tall
    // as the hole while top and bottom span the full width, so the corners are covered once. The
    // order of the pieces is part of the result.
    QCOMPARE(rects[0], QRect(10, 70, 150, 500));    // left
    QCOMPARE(rects[1], QRect(660, 70, 150, 500));   // right
    QCOMPARE(rects[2], QRect(10, 20, 800, 50));     // top
    QCOMPARE(rects[3], QRect(10, 570, 800, 50));    // bottom

    // A zero hole (non-numeric page arguments) splits the view in four.
    const QVector<QRect> none = WindowGeometry::maskRects(QRect(0, 0, 800, 600), 0, 0);
    // With no hole the top piece takes half the height, 600 / 2 = 300, and the left one half the
    // width, 800 / 2 = 400.
    QCOMPARE(none[2], QRect(0, 0, 800, 300));
    QCOMPARE(none[0].width(), 400);
}

// Hole sizes from the page that no view can hold: the masks stay on the view, none is
// larger than it, and the arithmetic never overflows.
void TestWindowGeometry::maskRectsOfPageSizes_data()
{
    QTest::addColumn<int>("holeWidth");
    QTest::addColumn<int>("holeHeight");
    QTest::addColumn<QSize>("hole");   // as the view can hold it
    QTest::newRow("huge") << 100000 << 100000 << QSize(800, 600);
    QTest::newRow("negative") << -100000 << -100000 << QSize(0, 0);
    // In plain int arithmetic 800 - INT_MIN would overflow, which is undefined behaviour in C++.
    QTest::newRow("most negative") << int(INT_MIN) << int(INT_MIN) << QSize(0, 0);
    QTest::newRow("largest") << int(INT_MAX) << int(INT_MAX) << QSize(800, 600);
    // Width and height are limited independently: the negative width becomes 0 and the height of
    // 300 is kept.
    QTest::newRow("mixed") << int(INT_MIN) << 300 << QSize(0, 300);
}

void TestWindowGeometry::maskRectsOfPageSizes()
{
    QFETCH(int, holeWidth);
    QFETCH(int, holeHeight);
    QFETCH(QSize, hole);
    const QRect view(10, 20, 800, 600);
    const QVector<QRect> rects = WindowGeometry::maskRects(view, holeWidth, holeHeight);
    // An oversized hole has to give the same pieces as the hole cut to the view, so the expected
    // side reuses maskRects() with values that maskRects() the test pins by numbers.
    QCOMPARE(rects, WindowGeometry::maskRects(view, hole.width(), hole.height()));
    for (const QRect &r : rects) {
        QVERIFY(r.width() >= 0 && r.height() >= 0);
        // Empty pieces are let through first, because QRect::contains() is false for a null
        // rectangle and an empty piece covers nothing anyway.
        QVERIFY2(r.isEmpty() || view.contains(r), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    }
}

// The container starts at leftSide * factor and takes the rest of the client's width: 200 * 1.5 =
// 300 leaves 1440 - 300 = 1140. Top and height stay those of the client.
void TestWindowGeometry::editorContainerRect_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("leftSide");
    QTest::addColumn<QRect>("expected");
    const QRect client(0, 59, 1440, 901);
    Q_UNUSED(client)
    QTest::newRow("144 dpi, 200") << 1.5 << 200 << QRect(300, 59, 1140, 901);
    QTest::newRow("96 dpi, 200") << 1.0 << 200 << QRect(200, 59, 1240, 901);
    // 201 * 1.25 = 251.25 gives 251, and the width is taken from that whole number: 1440 - 251 =
    // 1189, so no column is lost between them.
    QTest::newRow("120 dpi, 201 truncates") << 1.25 << 201 << QRect(251, 59, 1189, 901);
    QTest::newRow("zero") << 1.5 << 0 << QRect(0, 59, 1440, 901);
    QTest::newRow("negative stays at the left edge") << 1.5 << -200 << QRect(0, 59, 1440, 901);
    // INT_MIN * 2.0 lies outside the range of int, and converting such a double to int is
    // undefined, so the limit has to apply before the conversion.
    QTest::newRow("most negative") << 2.0 << int(INT_MIN) << QRect(0, 59, 1440, 901);
    // The left edge stops at 1440, which leaves a width of 0 and not 1440 - 5000 = -3560.
    QTest::newRow("wider than the client") << 1.0 << 5000 << QRect(1440, 59, 0, 901);
    QTest::newRow("largest at 200 %") << 2.0 << int(INT_MAX) << QRect(1440, 59, 0, 901);
}

void TestWindowGeometry::editorContainerRect()
{
    QFETCH(double, factor);
    QFETCH(int, leftSide);
    QFETCH(QRect, expected);
    QCOMPARE(WindowGeometry::editorContainerRect(QRect(0, 59, 1440, 901), factor, leftSide), expected);
}

void TestWindowGeometry::progressIndicatorPosition()
{
    // right and bottom are the last pixel column and row of the window.
    QCOMPARE(WindowGeometry::progressIndicatorPosition(QRect(100, 100, 1440, 960), QSize(96, 96)), QPoint(1443, 963));
}

// The target is the window's position plus the pointer's movement since the press: (100, 100) +
// (150, 70) - (50, 20) = (200, 150).
void TestWindowGeometry::dragTarget_data()
{
    QTest::addColumn<QPoint>("windowPos");
    QTest::addColumn<QPoint>("eventPos");
    QTest::addColumn<QPoint>("expected");
    // Press at (50, 20) in the window; available area 1920 x 1040 (bottom row 1039).
    QTest::newRow("plain move") << QPoint(100, 100) << QPoint(150, 70) << QPoint(200, 150);
    // 900 + 500 - 20 = 1380 is cut to 1039 - 40 = 999, so a strip of the window stays within
    // reach.
    QTest::newRow("far down stops 40 above the bottom") << QPoint(100, 900) << QPoint(50, 500) << QPoint(100, 999);
    QTest::newRow("exactly at the limit") << QPoint(0, 979) << QPoint(50, 40) << QPoint(0, 999);
    QTest::newRow("up and left are free") << QPoint(10, 10) << QPoint(-500, -300) << QPoint(-540, -310);
}

void TestWindowGeometry::dragTarget()
{
    QFETCH(QPoint, windowPos);
    QFETCH(QPoint, eventPos);
    QFETCH(QPoint, expected);
    QCOMPARE(WindowGeometry::dragTarget(windowPos, eventPos, QPoint(50, 20), QRect(0, 0, 1920, 1040)), expected);
}

void TestWindowGeometry::shadowRect()
{
    // The shadow reaches 14 beyond the window on all sides: the position moves by -14 and the size
    // grows by 28.
    QCOMPARE(WindowGeometry::shadowRect(QPoint(100, 200), QSize(800, 600), 14), QRect(86, 186, 828, 628));
}

void TestWindowGeometry::shadowInPlace_data()
{
    QTest::addColumn<QRect>("shadow");
    QTest::addColumn<bool>("inPlace");
    const QRect available(0, 0, 1920, 1040);
    Q_UNUSED(available)
    QTest::newRow("small window in the middle") << QRect(100, 100, 400, 300) << true;
    QTest::newRow("maximised: x not positive") << QRect(-14, -14, 1948, 1068) << false;
    // The position has to be strictly positive; the sum 0 + 299 alone would pass.
    QTest::newRow("y zero") << QRect(100, 0, 400, 300) << false;
    // top + bottom = 300 + 899 = 1199 >= 1039: edges are added, as the check always did.
    QTest::newRow("lower half") << QRect(100, 300, 400, 600) << false;
    // Only the horizontal sum refuses this one: 800 + 1199 = 1999 >= 1919, while 100 + 399 = 499
    // is well below 1039.
    QTest::newRow("right half") << QRect(800, 100, 400, 300) << false;
}

void TestWindowGeometry::shadowInPlace()
{
    QFETCH(QRect, shadow);
    QFETCH(bool, inPlace);
    QCOMPARE(WindowGeometry::shadowInPlace(shadow, QRect(0, 0, 1920, 1040)), inPlace);
}

void TestWindowGeometry::shadowPieces()
{
    const QVector<QRect> source = WindowGeometry::shadowSourcePieces(QSize(64, 48), 14);
    // Less 14 on both sides, 64x48 leaves a middle of 36x20. The order is left, top, right,
    // bottom, then the corners top left, top right, bottom left, bottom right, and the comparison
    // pins it too.
    const QVector<QRect> expected = {QRect(0, 14, 14, 20), QRect(14, 0, 36, 14), QRect(50, 14, 14, 20),
                                     QRect(14, 34, 36, 14), QRect(0, 0, 14, 14), QRect(50, 0, 14, 14),
                                     QRect(0, 34, 14, 14), QRect(50, 34, 14, 14)};
    QCOMPARE(source, expected);
    // The pieces tile the band exactly: no overlap, the middle left out.
    QRegion band;
    for (const QRect &r : WindowGeometry::shadowTargetPieces(QSize(300, 200), 14)) {
        // Has to come before the piece joins the band, since afterwards it would meet itself.
        QVERIFY(!band.intersects(r));
        band += r;
    }
    QCOMPARE(band, QRegion(0, 0, 300, 200).subtracted(QRegion(14, 14, 272, 172)));
}

QTEST_APPLESS_MAIN(TestWindowGeometry)
#include "tst_windowgeometry.moc"
