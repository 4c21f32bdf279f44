// Draws the pictures of the player's whiteboard, capture and floating bar (classroom/whiteboard/
// bars/resources/images/whiteboard_toolbar and main_toolbar): white line pictures for the dark
// bars, gray marks for the white dialogs, the count-down badge. Run by hand:
//   g++ -std=c++17 -fPIC draw_whiteboard_images.cpp $(pkg-config --cflags --libs Qt5Gui Qt5Svg) -o draw
//   QT_QPA_PLATFORM=offscreen ./draw <output folder>
#include "artkit.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

using artkit::canvas;
using artkit::pen;
using artkit::save;

const QColor kWhite(255, 255, 255);
const QColor kGray(110, 110, 110);
const QColor kBlue(0, 153, 255);

// A 64 x 64 picture drawn on a 32-unit grid, so it stays sharp at twice the size.
void icon(const QString &path, const std::function<void(QPainter &)> &draw)
{
    // The callback works in coordinates from 0 to 32, and the scale set before it runs maps them
    // to the 64 pixels: a point at (16, 16) lands on pixel 32, the middle.
    QImage image = canvas(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    // Pen and brush are set before the callback, so each picture starts from white outlines
    // without fill and sets only what differs, such as a thicker pen for the tick or a white brush
    // for the pointer.
    p.setPen(pen(kWhite, 2));
    p.setBrush(Qt::NoBrush);
    draw(p);
    // The painter is still in scope here, so it is ended by hand to let go of the image before
    // save() takes it.
    p.end();
    save(image, path);
}

// Has the signature icon() expects, so it is passed there directly without a lambda.
void pencil(QPainter &p)
{
    QPainterPath body;
    body.moveTo(8, 24);
    body.lineTo(21, 11);
    body.lineTo(25, 15);
    body.lineTo(12, 28);
    body.lineTo(7, 29);
    body.closeSubpath();
    p.drawPath(body);
    // Runs parallel to the blunt end from (21, 11) to (25, 15), two units further down the body,
    // and marks off the pencil's end.
    p.drawLine(QPointF(19, 13), QPointF(23, 17));
}

// Only the direction of from counts, not its distance: both barbs are 7 units long and start at
// tip, because QLineF keeps its first point when length or angle change. For tip (16, 21) and from
// (16, 5) the shaft's angle is 90 degrees, so the barbs point at 120 and 60 degrees and end near
// (12.5, 14.9) and (19.5, 14.9). The two points must differ, since a line of no length has no
// direction.
void arrowHead(QPainter &p, QPointF tip, QPointF from)
{
    const QLineF shaft(tip, from);
    QLineF a = shaft;
    a.setLength(7);
    a.setAngle(shaft.angle() + 30);
    QLineF b = shaft;
    b.setLength(7);
    b.setAngle(shaft.angle() - 30);
    p.drawLine(a);
    p.drawLine(b);
}

// The two branches mirror each other about x = 16 (25 becomes 7, 14 becomes 18, 8 becomes 24), so
// a change to one needs the same change in the other. The head's from point lies close to the
// curve's last control point, which sets the direction in which the curve arrives; move them
// together or the head will look twisted.
void curvedArrow(QPainter &p, bool backwards)
{
    QPainterPath path;
    if (backwards) {
        path.moveTo(25, 24);
        path.cubicTo(25, 12, 14, 9, 8, 14);
        p.drawPath(path);
        arrowHead(p, QPointF(8, 14), QPointF(14, 10));
    } else {
        path.moveTo(7, 24);
        path.cubicTo(7, 12, 18, 9, 24, 14);
        p.drawPath(path);
        arrowHead(p, QPointF(24, 14), QPointF(18, 10));
    }
}

void whiteboardPictures()
{
    const QString tb = QStringLiteral("whiteboard_toolbar/");
    icon(tb + "btn_pen_checked.png", pencil);
    icon(tb + "btn_eraser_checked.png", [](QPainter &p) {
        QPolygonF block({QPointF(6, 20), QPointF(16, 10), QPointF(26, 20), QPointF(18, 28), QPointF(14, 28)});
        p.drawPolygon(block);
        // Both ends lie on the block's slanted edges, so the line splits it cleanly into two
        // parts.
        p.drawLine(QPointF(11, 15), QPointF(21, 25));
        p.drawLine(QPointF(14, 28), QPointF(27, 28));
    });
    icon(tb + "btn_select_checked.png", [](QPainter &p) {
        // Without this brush the pointer would be an outline only, as icon() sets no fill.
        p.setBrush(kWhite);
        p.drawPolygon(QPolygonF({QPointF(9, 5), QPointF(9, 25), QPointF(14, 20), QPointF(18, 28), QPointF(21, 27),
                                 QPointF(17, 19), QPointF(24, 19)}));
    });
    icon(tb + "btn_shape.png", [](QPainter &p) {
        p.drawRect(QRectF(5, 13, 13, 13));
        p.drawEllipse(QRectF(13, 5, 14, 14));
    });
    icon(tb + "btn_text_checked.png", [](QPainter &p) {
        p.drawLine(QPointF(7, 7), QPointF(25, 7));
        p.drawLine(QPointF(16, 7), QPointF(16, 26));
        p.drawLine(QPointF(12, 26), QPointF(20, 26));
    });
    icon(tb + "btn_undo_checked.png", [](QPainter &p) { curvedArrow(p, true); });
    icon(tb + "btn_redo_checked.png", [](QPainter &p) { curvedArrow(p, false); });
    icon(tb + "btn_delete_checked.png", [](QPainter &p) {
        p.drawLine(QPointF(6, 9), QPointF(26, 9));
        p.drawLine(QPointF(13, 9), QPointF(13, 5));
        p.drawLine(QPointF(13, 5), QPointF(19, 5));
        p.drawLine(QPointF(19, 5), QPointF(19, 9));
        p.drawPolyline(QPolygonF({QPointF(9, 9), QPointF(10, 27), QPointF(22, 27), QPointF(23, 9)}));
        p.drawLine(QPointF(14, 14), QPointF(14, 22));
        p.drawLine(QPointF(18, 14), QPointF(18, 22));
    });
    icon(tb + "btn_download_checked.png", [](QPainter &p) {
        // The shaft stops one unit short of the head's tip at (16, 21), so the end of the thick
        // line does not blunt the point. The cancel and arrow pictures do the same.
        p.drawLine(QPointF(16, 5), QPointF(16, 20));
        arrowHead(p, QPointF(16, 21), QPointF(16, 5));
        p.drawPolyline(QPolygonF({QPointF(6, 20), QPointF(6, 26), QPointF(26, 26), QPointF(26, 20)}));
    });
    icon(tb + "btn_cancel_checked.png", [](QPainter &p) {
        p.drawPolyline(QPolygonF({QPointF(14, 6), QPointF(6, 6), QPointF(6, 26), QPointF(14, 26)}));
        p.drawLine(QPointF(12, 16), QPointF(26, 16));
        arrowHead(p, QPointF(27, 16), QPointF(12, 16));
    });
    icon(tb + "btn_finished_checked.png", [](QPainter &p) {
        p.setPen(pen(kWhite, 3));
        p.drawPolyline(QPolygonF({QPointF(6, 16), QPointF(13, 23), QPointF(26, 9)}));
    });
    icon(tb + "btn_rect_checked.png", [](QPainter &p) { p.drawRect(QRectF(5, 8, 22, 16)); });
    icon(tb + "btn_ellipse_1.png", [](QPainter &p) { p.drawEllipse(QRectF(4, 8, 24, 16)); });
    // The same drawing as btn_ellipse_1.png under a second name; change both to keep them alike.
    icon(tb + "btn_ellipse_checked.png", [](QPainter &p) { p.drawEllipse(QRectF(4, 8, 24, 16)); });
    icon(tb + "btn_isosceles_triangle.png", [](QPainter &p) {
        p.drawPolygon(QPolygonF({QPointF(16, 5), QPointF(5, 26), QPointF(27, 26)}));
    });
    icon(tb + "btn_right_angle_triangle.png", [](QPainter &p) {
        p.drawPolygon(QPolygonF({QPointF(6, 5), QPointF(6, 26), QPointF(27, 26)}));
    });
    icon(tb + "btn_line.png", [](QPainter &p) { p.drawLine(QPointF(6, 26), QPointF(26, 6)); });
    icon(tb + "btn_wavyline_checked.png", [](QPainter &p) {
        QPainterPath wave;
        wave.moveTo(4, 16);
        // Each turn adds a half wave 6 units wide, with its control point above the middle line
        // for even i and below it for odd i. For i = 0 the control point is (7, 10) and the end
        // (10, 16); for i = 3 they are (25, 22) and (28, 16). A quadratic curve goes only halfway
        // to its control point, so the wave swings between y = 13 and y = 19.
        for (int i = 0; i < 4; ++i)
            wave.quadTo(QPointF(7 + 6 * i, i % 2 ? 22 : 10), QPointF(10 + 6 * i, 16));
        p.drawPath(wave);
    });
    icon(tb + "btn_arrow_checked.png", [](QPainter &p) {
        p.drawLine(QPointF(6, 26), QPointF(25, 7));
        arrowHead(p, QPointF(26, 6), QPointF(6, 26));
    });
    icon(tb + "btn_font_bold_1.png", [](QPainter &p) {
        p.setPen(pen(kWhite, 3));
        QPainterPath b;
        b.moveTo(10, 6);
        b.lineTo(10, 26);
        b.lineTo(18, 26);
        b.cubicTo(25, 26, 25, 16, 18, 16);
        b.lineTo(10, 16);
        // Starts a second subpath for the upper bowl, so no stroke joins it to the end of the
        // lower one. Both bowls meet the stem at y = 16, and the lower one reaches further right.
        b.moveTo(10, 6);
        b.lineTo(17, 6);
        b.cubicTo(23, 6, 23, 16, 17, 16);
        p.drawPath(b);
    });
    icon(tb + "btn_font_italic_1.png", [](QPainter &p) {
        p.drawLine(QPointF(18, 6), QPointF(14, 26));
        p.drawLine(QPointF(13, 6), QPointF(23, 6));
        p.drawLine(QPointF(9, 26), QPointF(19, 26));
    });
    icon(tb + "btn_font_underline_1.png", [](QPainter &p) {
        QPainterPath u;
        u.moveTo(10, 5);
        u.lineTo(10, 16);
        u.cubicTo(10, 24, 22, 24, 22, 16);
        u.lineTo(22, 5);
        p.drawPath(u);
        p.drawLine(QPointF(7, 27), QPointF(25, 27));
    });
    icon(tb + "btn_more.png", [](QPainter &p) {
        p.setBrush(kWhite);
        for (int x : {9, 16, 23})
            p.drawEllipse(QPointF(x, 16), 1.5, 1.5);
    });
    icon(tb + "down_arrow_1.png", [](QPainter &p) {
        p.setPen(pen(kWhite, 3));
        p.drawPolyline(QPolygonF({QPointF(8, 12), QPointF(16, 20), QPointF(24, 12)}));
    });
    icon(tb + "up_arrow_1.png", [](QPainter &p) {
        p.setPen(pen(kWhite, 3));
        p.drawPolyline(QPolygonF({QPointF(8, 20), QPointF(16, 12), QPointF(24, 20)}));
    });
    // On the white dialogs.
    icon(tb + "btn_close.png", [](QPainter &p) {
        // Replaces the white pen from icon(), which would not show on a white dialog.
        p.setPen(pen(kGray, 2));
        p.drawLine(QPointF(9, 9), QPointF(23, 23));
        p.drawLine(QPointF(23, 9), QPointF(9, 23));
    });
    icon(tb + "btn_min.png", [](QPainter &p) {
        p.setPen(pen(kGray, 2));
        p.drawLine(QPointF(9, 16), QPointF(23, 16));
    });
    // The count-down's badge: a white disc in a blue ring, the time written over its lower part.
    QImage badge = canvas(220, 222);
    {
        // This picture has its own size and is drawn in plain pixels, so it does not go through
        // icon(). The inner block destroys the painter before the badge is saved.
        QPainter p(&badge);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(kBlue, 10));
        p.setBrush(kWhite);
        // The pen reaches 5 pixels to either side of this circle, so the ring covers x from 5 to
        // 215 and y from 6 to 216 and stays inside the 220 x 222 canvas.
        p.drawEllipse(QRectF(10, 11, 200, 200));
        p.setPen(pen(kBlue, 6));
        // The hands meet at y = 70, well above the disc's centre at y = 111, which keeps the lower
        // part free for the time.
        p.drawLine(QPointF(110, 38), QPointF(110, 70));
        p.drawLine(QPointF(110, 70), QPointF(132, 84));
    }
    save(badge, tb + "btn_countdown_min.png");
}

void mainToolbarPictures()
{
    const QString mb = QStringLiteral("main_toolbar/");
    icon(mb + "btn_whiteboard.png", [](QPainter &p) {
        p.drawRect(QRectF(4, 6, 24, 16));
        p.drawLine(QPointF(16, 22), QPointF(16, 27));
        p.drawLine(QPointF(10, 28), QPointF(22, 28));
        p.drawPolyline(QPolygonF({QPointF(8, 17), QPointF(13, 12), QPointF(17, 15), QPointF(23, 10)}));
    });
    icon(mb + "btn_capturescreen.png", [](QPainter &p) {
        // Two L shapes that cross at (9, 9) and (23, 23) and so enclose a square, with their ends
        // sticking out as crop marks.
        p.drawLine(QPointF(9, 3), QPointF(9, 23));
        p.drawLine(QPointF(9, 23), QPointF(29, 23));
        p.drawLine(QPointF(3, 9), QPointF(23, 9));
        p.drawLine(QPointF(23, 9), QPointF(23, 29));
    });
    icon(mb + "btn_countdown.png", [](QPainter &p) {
        p.drawEllipse(QRectF(6, 7, 20, 20));
        // Both hands start at (16, 17), the centre of the circle above; move them along with it.
        p.drawLine(QPointF(16, 17), QPointF(16, 11));
        p.drawLine(QPointF(16, 17), QPointF(20, 20));
        p.drawLine(QPointF(13, 3), QPointF(19, 3));
    });
    icon(mb + "btn_calltheroll.png", [](QPainter &p) {
        p.drawEllipse(QRectF(11, 4, 10, 10));
        QPainterPath body;
        body.moveTo(6, 28);
        // The curve peaks at y = 19, a quarter of the way from its control points back to its
        // ends, which leaves a gap below the head that ends at y = 14.
        body.cubicTo(6, 16, 26, 16, 26, 28);
        p.drawPath(body);
    });
    for (const char *name : {"btn_zoomin.png", "btn_zoomout.png"}) {
        // Wrapped in QLatin1String to compare the text; comparing the bare char pointers would
        // compare addresses.
        const bool in = QLatin1String(name) == QLatin1String("btn_zoomin.png");
        icon(mb + name, [in](QPainter &p) {
            p.drawEllipse(QRectF(5, 5, 17, 17));
            p.drawLine(QPointF(20, 20), QPointF(27, 27));
            // The bar is centred on the lens at (13.5, 13.5) and serves both pictures as the
            // minus; zoom-in adds the upright stroke that makes it a plus.
            p.drawLine(QPointF(9, 13.5), QPointF(18, 13.5));
            if (in)
                p.drawLine(QPointF(13.5, 9), QPointF(13.5, 18));
        });
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // The output folder is required: without it the program ends with status 1 before anything is
    // drawn.
    if (argc < 2)
        return 1;
    // outputFolder() returns a reference, and the folder is stored through it before the first
    // picture is saved.
    artkit::outputFolder() = QString::fromLocal8Bit(argv[1]);
    whiteboardPictures();
    mainToolbarPictures();
    return 0;
}
