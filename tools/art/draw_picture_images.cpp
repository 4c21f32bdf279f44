// Draws the pictures of the picture, media, goal and evaluation page editors
// (editor/pages/picture/editors/resource/image). Run by hand:
//   g++ -std=c++17 -fPIC draw_picture_images.cpp $(pkg-config --cflags --libs Qt5Gui Qt5Svg) -o draw
//   QT_QPA_PLATFORM=offscreen ./draw editor/pages/picture/editors/resource/image
#include "artkit.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

using artkit::canvas;
using artkit::font;
using artkit::pen;
using artkit::save;

// Draws the icons, marks and small captioned buttons of these editors, each on its own canvas at
// its final pixel size. main sets the output folder and then works in two ways: pictures built
// from several parts are composed in local blocks, while those needed in several variants come
// from functions that make the canvas and save it themselves. The helpers that take a painter only
// add a shape to the caller's canvas. They change pen and brush without restoring them, so a block
// sets both again before its next shape.
const QColor kBlue("#38ADFF");
const QColor kGrey("#B4B9C0");
const QColor kDark("#646464");
const QColor kRed("#FF5A4E");

// A picture frame with hills and a sun: "put a picture here".
void pictureIcon(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(pen(c, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 4, 4);
    QPainterPath hills;
    // The lower ends keep a fixed distance of 4 from the frame while the peaks scale with r, so r
    // must be clearly wider than 8; the smallest one used here is 13 wide.
    hills.moveTo(r.left() + 4, r.bottom() - 4);
    hills.lineTo(r.left() + r.width() * 0.38, r.top() + r.height() * 0.45);
    hills.lineTo(r.left() + r.width() * 0.58, r.top() + r.height() * 0.7);
    hills.lineTo(r.left() + r.width() * 0.72, r.top() + r.height() * 0.56);
    hills.lineTo(r.right() - 4, r.bottom() - 4);
    p.drawPath(hills);
    // Both radii come from the width, which keeps the sun a circle: 3.68 in the large icon, 1.04
    // in the 13 wide one.
    p.drawEllipse(QPointF(r.left() + r.width() * 0.72, r.top() + r.height() * 0.28), r.width() * 0.08,
                  r.width() * 0.08);
}

// Fills a disc and strokes a white plus over it. The white stroke pen stays set afterwards, so
// text drawn next needs its own pen.
void plusBadge(QPainter &p, const QPointF &centre, qreal radius, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(centre, radius, radius);
    // The stroke grows with the badge but never falls below 1.5: radius 10 gives 2.5, radius 8
    // gives 2, and under 6 the minimum applies.
    p.setPen(pen(Qt::white, qMax<qreal>(1.5, radius / 4)));
    p.drawLine(QPointF(centre.x() - radius * 0.5, centre.y()), QPointF(centre.x() + radius * 0.5, centre.y()));
    p.drawLine(QPointF(centre.x(), centre.y() - radius * 0.5), QPointF(centre.x(), centre.y() + radius * 0.5));
}

// Everything is scaled by the height of r and starts at its left edge; the width is not used. The
// outer wave reaches 1.13 heights to the right, so it passes the edge of a square r and the caller
// must leave room there.
void speaker(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const qreal h = r.height();
    QPainterPath body;
    body.moveTo(r.left(), r.top() + h * 0.35);
    body.lineTo(r.left() + h * 0.25, r.top() + h * 0.35);
    body.lineTo(r.left() + h * 0.55, r.top() + h * 0.1);
    body.lineTo(r.left() + h * 0.55, r.top() + h * 0.9);
    body.lineTo(r.left() + h * 0.25, r.top() + h * 0.65);
    body.lineTo(r.left(), r.top() + h * 0.65);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(c, qMax<qreal>(1.5, h / 12)));
    for (int i = 1; i <= 2; ++i) {
        // The radii are 0.40 and 0.58 of the height, both centred on the wide edge of the body.
        const qreal s = h * (0.22 + 0.18 * i);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so
        // this runs from -45 to 45 degrees and opens to the right.
        p.drawArc(QRectF(r.left() + h * 0.55 - s, r.center().y() - s, 2 * s, 2 * s), -45 * 16, 90 * 16);
    }
}

void closeMark(const QString &path, const QColor &fill, int size)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    // At size 20 the stroke is 2 wide. Writing 10.0 keeps the division fractional and gives qMax
    // two arguments of the same type.
    p.setPen(pen(Qt::white, qMax(1.4, size / 10.0)));
    // The cross runs from a to b on both axes, 6.4 to 13.6 at size 20, so it stays centred at any
    // size.
    const qreal a = size * 0.32;
    const qreal b = size - a;
    p.drawLine(QPointF(a, a), QPointF(b, b));
    p.drawLine(QPointF(b, a), QPointF(a, b));
    save(img, path);
}

// A dustbin: the delete button of rows.
void dustbin(const QString &path, const QColor &c)
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen(c, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(2, 4), QPointF(14, 4));
    p.drawLine(QPointF(6, 4), QPointF(6.5, 2));
    p.drawLine(QPointF(6.5, 2), QPointF(9.5, 2));
    p.drawLine(QPointF(9.5, 2), QPointF(10, 4));
    QPainterPath can;
    // The can starts at y = 5, one below the lid, and its path is left open at the top, so the lid
    // line serves as the upper edge.
    can.moveTo(3.5, 5);
    can.lineTo(4.5, 14.5);
    can.lineTo(11.5, 14.5);
    can.lineTo(12.5, 5);
    p.drawPath(can);
    p.drawLine(QPointF(6.5, 7), QPointF(6.8, 12.5));
    p.drawLine(QPointF(9.5, 7), QPointF(9.2, 12.5));
    save(img, path);
}

// Four arrows around a centre: "hold and drag".
void dragHandle(const QString &path, const QColor &c)
{
    QImage img = canvas(31, 31);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen(c, 2));
    const QPointF m(15.5, 15.5);
    p.drawLine(QPointF(5, 15.5), QPointF(26, 15.5));
    p.drawLine(QPointF(15.5, 5), QPointF(15.5, 26));
    const qreal a = 4;
    for (const QPointF &tip : {QPointF(5, 15.5), QPointF(26, 15.5), QPointF(15.5, 5), QPointF(15.5, 26)}) {
        // Each tip lies 10.5 from the centre, so dividing by that gives a vector of length 1. If
        // the tips move, this number has to move with them.
        const QPointF d = (m - tip) / 10.5;   // towards the centre
        // The same vector turned by a quarter. For the tip (5, 15.5), d is (1, 0) and n is (0, 1),
        // so the barbs end at (9, 19.5) and (9, 11.5).
        const QPointF n(-d.y(), d.x());
        p.drawLine(tip, tip + d * a + n * a);
        p.drawLine(tip, tip + d * a - n * a);
    }
    save(img, path);
}

// Three lines aligned left or centred, in a rounded square when chosen.
void alignIcon(const QString &path, bool centre, bool chosen)
{
    QImage img = canvas(36, 31);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The pale square goes down first so the strokes lie on top; without it the rest of the canvas
    // stays as canvas returned it.
    if (chosen) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#E6F4FF"));
        p.drawRoundedRect(QRectF(1, 1, 34, 29), 5, 5);
    }
    const QColor c = chosen ? kBlue : kDark;
    p.setPen(pen(c, 2));
    // One width per stroke; the loop below runs four times, so the two counts must agree.
    const qreal widths[] = {20, 14, 20, 10};
    for (int i = 0; i < 4; ++i) {
        const qreal y = 8 + i * 5;
        const qreal w = widths[i];
        // Centred strokes share the middle x = 18 of the 36 wide canvas: width 14 runs from 11 to
        // 25. Otherwise they all start at 8.
        const qreal x = centre ? 18 - w / 2 : 8;
        p.drawLine(QPointF(x, y), QPointF(x + w, y));
    }
    save(img, path);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Has to precede the first save. Without an argument the current directory is used.
    artkit::outputFolder() = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    {   // the empty picture of a card or item group
        QImage img = canvas(64, 64);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        pictureIcon(p, QRectF(6, 10, 46, 38), kGrey);
        // Drawn after the frame so that it covers the lower right corner. It reaches (60, 58),
        // inside the 64 by 64 canvas.
        plusBadge(p, QPointF(50, 48), 10, kBlue);
        save(img, "main/upload_image_no_border.png");
    }
    {   // the empty picture box: a dashed frame with an upload arrow
        QImage img = canvas(119, 119);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Fills the whole canvas, so the corners outside the rounded frame are pale too. The frame
        // itself needs no brush, as a new painter has none.
        p.fillRect(img.rect(), QColor("#FAFBFC"));
        QPen dash = pen(kGrey, 2);
        dash.setStyle(Qt::DashLine);
        p.setPen(dash);
        p.drawRoundedRect(QRectF(2, 2, 115, 115), 8, 8);
        p.setPen(pen(kBlue, 3));
        // The shaft and both strokes of the head meet at (59.5, 38), on the vertical middle of the
        // canvas; change that point in all three lines.
        p.drawLine(QPointF(59.5, 38), QPointF(59.5, 72));
        p.drawLine(QPointF(46, 51), QPointF(59.5, 38));
        p.drawLine(QPointF(73, 51), QPointF(59.5, 38));
        p.drawLine(QPointF(42, 82), QPointF(77, 82));
        save(img, "main/upload_image.png");
    }
    dustbin("main/delete_n.png", kDark);
    dustbin("main/delete_s.png", kBlue);
    closeMark("main/close image_n.png", QColor("#8C949C"), 20);
    closeMark("main/close image_s.png", kRed, 20);
    closeMark("shuxie/close_rssx_n.png", QColor("#A0A7AF"), 20);
    closeMark("shuxie/close_rssx_s.png", kRed, 20);
    {   // "add an audio file": a speaker and its words in a rounded button
        QImage img = canvas(67, 16);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(kBlue, 1));
        p.setBrush(QColor("#EEF7FF"));
        p.drawRoundedRect(QRectF(0.5, 0.5, 66, 15), 4, 4);
        // With a height of 10 the outer wave ends near x = 17, just before the caption area that
        // starts at 18.
        speaker(p, QRectF(5, 3, 10, 10), kBlue);
        p.setPen(kBlue);
        p.setFont(font(11));
        p.drawText(QRectF(18, 0, 47, 16), Qt::AlignCenter, QStringLiteral("添加音频"));
        save(img, "shuxie/upload_voice_n.png");
    }
    {   // "add pictures": a picture icon and its words
        QImage img = canvas(67, 16);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(kBlue, 1));
        p.setBrush(QColor("#EEF7FF"));
        p.drawRoundedRect(QRectF(0.5, 0.5, 66, 15), 4, 4);
        // Ends at x = 17, so the caption can keep the same rectangle as on the audio button.
        pictureIcon(p, QRectF(4, 3, 13, 10), kBlue);
        p.setPen(kBlue);
        p.setFont(font(11));
        p.drawText(QRectF(18, 0, 47, 16), Qt::AlignCenter, QStringLiteral("添加图片"));
        save(img, "shuxie/upload_image_sz_n.png");
    }
    {   // "add a row": a plus in a circle
        QImage img = canvas(22, 22);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Radius 10 around (11, 11) leaves a margin of 1 on each side, which the smoothed edge
        // needs.
        plusBadge(p, QPointF(11, 11), 10, kBlue);
        save(img, "shengziciyu/add_hang_n.png");
    }
    alignIcon("shengziciyu/zuoduiqi_normal.png", false, false);
    alignIcon("shengziciyu/zuoduiqi_hover.png", false, true);
    alignIcon("shengziciyu/juzhongduiqi_normal.png", true, false);
    alignIcon("shengziciyu/juzhongduiqi_hover.png", true, true);
    dragHandle("target/mobile_n.png", kGrey);
    dragHandle("target/mobile_s.png", kBlue);
    {   // "add a goal": a plus and its words
        QImage img = canvas(92, 32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(kBlue, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(0.5, 0.5, 91, 31), 6, 6);
        // The badge spans 10 to 26 across, and the caption area starts at 30.
        plusBadge(p, QPointF(18, 16), 8, kBlue);
        p.setPen(kBlue);
        p.setFont(font(14));
        p.drawText(QRectF(30, 0, 58, 32), Qt::AlignCenter, QStringLiteral("添加目标"));
        save(img, "target/add_xmb_n.png");
    }
    for (const bool hover : {false, true}) {   // "upload a video": a film strip and its words
        QImage img = canvas(74, 25);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(hover ? QColor("#1E9BF0") : kBlue);
        // With the pen off no stroke spills over the edge, so the box can fill the canvas without
        // an inset.
        p.drawRoundedRect(QRectF(0, 0, 74, 25), 4, 4);
        p.setBrush(Qt::white);
        QPainterPath play;
        play.moveTo(9, 7);
        play.lineTo(17, 12.5);
        play.lineTo(9, 18);
        play.closeSubpath();
        p.drawPath(play);
        // The pen was switched off for the shapes, and text is drawn with the pen, so without this
        // line the caption would be missing.
        p.setPen(Qt::white);
        p.setFont(font(12));
        p.drawText(QRectF(20, 0, 52, 25), Qt::AlignCenter, QStringLiteral("上传视频"));
        save(img, hover ? "daoru/uploadvideo_daoru_s.png" : "daoru/uploadvideo_daoru_n.png");
    }
    return 0;
}
