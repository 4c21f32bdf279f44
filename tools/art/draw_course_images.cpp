// Draws the pictures of the course pages (editor/courses/resources/images). Run by hand:
//   g++ -std=c++17 -fPIC draw_course_images.cpp $(pkg-config --cflags --libs Qt5Gui Qt5Svg) -o draw
//   QT_QPA_PLATFORM=offscreen ./draw <output folder>
#include "artkit.h"

#include <QDir>
#include <QFileInfo>
#include <QtMath>

#include <cmath>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

using artkit::canvas;
using artkit::font;
using artkit::pen;
using artkit::save;

// Paints the course pages' pictures and saves each as a PNG under artkit::outputFolder(), which
// main() sets before the first save. arrow() makes a whole picture of its own, while book() paints
// into a picture its caller has begun, both for the default cover and for the six grade pictures.
// The other pictures are painted in blocks of main(), each with its own image and painter, apart
// from the action icons, which artkit::lucide() renders from SVG files. If one of those files
// cannot be opened the program exits there, and the pictures after it are not written.
void arrow(const QString &path, bool left)
{
    QImage img = canvas(40, 40);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor("#dfe5e7"), 1));
    p.setBrush(Qt::white);
    // The half-pixel offset puts the one-pixel frame on pixel centres, which keeps its straight
    // edges sharp.
    p.drawRoundedRect(QRectF(0.5, 0.5, 39, 39), 4, 4);
    p.setPen(pen(QColor("#666666"), 2));
    // The two chevrons mirror each other about the middle at 20: 23 becomes 17 and 16 becomes 24.
    if (left)
        p.drawPolyline(QPolygonF({QPointF(23, 13), QPointF(16, 20), QPointF(23, 27)}));
    else
        p.drawPolyline(QPolygonF({QPointF(17, 13), QPointF(24, 20), QPointF(17, 27)}));
    save(img, path);
}

// Draws in proportion to r, and leaves its own pen and brush set in p, so a caller must set both
// again before drawing on.
void book(QPainter &p, const QRectF &r, const QColor &cover, const QColor &accent)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 30));
    // The shadow reaches 2 beyond r to the right and below, so the caller has to leave that room.
    // The grade books end at 66 and 80, their shadows at 68 and 82 in a 76 x 88 picture.
    p.drawRoundedRect(r.translated(2, 2), 4, 4);
    p.setBrush(cover);
    p.drawRoundedRect(r, 4, 4);
    p.setBrush(accent);
    p.drawRect(QRectF(r.left(), r.top(), r.width() * 0.12, r.height()));
    p.setBrush(QColor(255, 255, 255, 230));
    // For the cover's 64 x 84 book at (18, 16) the label starts at about (34, 31) and is 39.7 x
    // 16.8. The line on it is inset by a fixed 6 at both ends, so the label must stay wider than
    // 12.
    const QRectF label(r.left() + r.width() * 0.25, r.top() + r.height() * 0.18, r.width() * 0.62, r.height() * 0.2);
    p.drawRoundedRect(label, 3, 3);
    p.setPen(pen(accent, 2));
    p.drawLine(QPointF(label.left() + 6, label.center().y()), QPointF(label.right() - 6, label.center().y()));
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    artkit::outputFolder() = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QColor blue("#4F92EB");
    const QColor white("#FEFEFF");

    {   // soft background of the course list
        // This format has no transparency and the new image's pixels are undefined, so the
        // gradient has to cover the whole area.
        QImage img(240, 160, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient g(0, 0, 0, 160);
        g.setColorAt(0, QColor("#F4FAF0"));
        g.setColorAt(1, QColor("#FFFFFF"));
        p.fillRect(img.rect(), g);
        save(img, "yindaoye/dzs_bg.png");
    }
    {   // nothing to show: an open empty box
        QImage img = canvas(233, 208);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#EEF5E9"));
        p.drawEllipse(QPointF(116, 176), 90, 14);
        p.setBrush(QColor("#D9EBCB"));
        p.drawPolygon(QPolygonF({QPointF(56, 96), QPointF(176, 96), QPointF(168, 170), QPointF(64, 170)}));
        p.setBrush(QColor("#C3E0AE"));
        p.drawPolygon(QPolygonF({QPointF(56, 96), QPointF(30, 70), QPointF(96, 70), QPointF(116, 96)}));
        p.drawPolygon(QPolygonF({QPointF(176, 96), QPointF(202, 70), QPointF(136, 70), QPointF(116, 96)}));
        p.setPen(pen(QColor("#8BD558"), 3));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc starts at 30 and spans 300 degrees, which leaves a gap of 60 degrees on the right.
        p.drawArc(QRectF(96, 24, 40, 40), 30 * 16, 300 * 16);
        // With the round pen of width 3 a point becomes a dot, here at the centre of the arc's 40
        // x 40 box.
        p.drawPoint(QPointF(116, 44));
        save(img, "kecheng/No content.png");
    }
    arrow("kecheng/left.png", true);
    arrow("kecheng/right.png", false);
    // The course card's actions, one Lucide icon each, in the 14 x 14 the card's buttons give
    // their icon left of the text; blue, and white on the hovered button.
    const struct {
        const char *icon;
        const char *normal;
        const char *hover;
    } actions[] = {
        {"settings", "yindaoye/shezhi_n.png", "yindaoye/shezhi_h.png"},        // 基础设置
        {"pencil", "mulu/bianji.png", "mulu/bianji_h.png"},                    // 课程设计
        {"upload", "yindaoye/fabu_n.png", "yindaoye/fabu_h.png"},              // 上传
        {"folder-input", "yindaoye/daoru_n.png", "yindaoye/daoru_h.png"},      // 导入
        {"folder-output", "yindaoye/daochu_n.png", "yindaoye/daochu_h.png"},   // 导出
        {"trash-2", "yindaoye/shanchu_n.png", "yindaoye/shanshu_h.png"},       // 删除
    };
    // The stroke width is measured in the icon's 24-pixel design: 2.25 becomes 2.25 * 14 / 24,
    // about 1.3 pixels, where the default 2 would give about 1.2.
    for (const auto &action : actions) {
        save(artkit::lucide(QString::fromLatin1(action.icon), 14, blue, 2.25), QString::fromLatin1(action.normal));
        save(artkit::lucide(QString::fromLatin1(action.icon), 14, white, 2.25), QString::fromLatin1(action.hover));
    }
    {   // plus of the new-course button
        QImage img = canvas(16, 16);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(Qt::white, 2));
        p.drawLine(QPointF(8, 3), QPointF(8, 13));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        save(img, "yindaoye/add_kecheng.png");
    }
    {   // magnifier of the search field
        QImage img = canvas(25, 25);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(QColor("#999999"), 2));
        p.drawEllipse(QPointF(11, 11), 6, 6);
        // The handle starts about 6.4 from the lens's centre, within the ring's stroke (5 to 7),
        // so the two join without a gap.
        p.drawLine(QPointF(15.5, 15.5), QPointF(20, 20));
        save(img, "mulu/sousuo.png");
    }
    {   // one-pixel rule under the header
        // All pixels are alike, so the strip can be stretched or repeated sideways without a seam.
        QImage img(8, 1, QImage::Format_RGB32);
        img.fill(QColor("#E5E5E5"));
        save(img, "main/heng.png");
    }
    {   // title bar of the small dialogs: a plain bar, dark enough for the white title on it
        QImage img(200, 36, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient g(0, 0, 0, 36);
        g.setColorAt(0, QColor("#43A047"));
        g.setColorAt(1, QColor("#388E3C"));
        p.fillRect(img.rect(), g);
        save(img, "yindaoye/tankuang_top.png");
    }
    {   // close cross of the small dialogs
        QImage img = canvas(12, 12);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(Qt::white, 1.6));
        p.drawLine(QPointF(2, 2), QPointF(10, 10));
        p.drawLine(QPointF(10, 2), QPointF(2, 10));
        save(img, "main/close_popup_n.png");
    }
    {   // default course cover
        QImage img(100, 120, QImage::Format_RGB32);
        img.fill(QColor("#F3F8EF"));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        book(p, QRectF(18, 16, 64, 84), QColor("#8BD558"), QColor("#5FA83A"));
        p.setPen(pen(QColor("#FFD75E"), 2));
        p.setBrush(QColor("#FFE58A"));
        QPainterPath star;
        // Ten corners, 36 degrees apart, alternate between radius 11 and 5, which makes five
        // points. The angle starts at -90 degrees, which is up because y grows downwards: corner 0
        // is (54, 61) and corner 1 about (56.9, 68). The centre x of 54 is the middle of the cover
        // to the right of its spine.
        for (int i = 0; i < 10; ++i) {
            const qreal radius = (i % 2) ? 5 : 11;
            const qreal angle = -M_PI / 2 + i * M_PI / 5;
            const QPointF pt(54 + radius * std::cos(angle), 72 + radius * std::sin(angle));
            // The first corner must open the path; a lineTo() on an empty path would draw from (0,
            // 0).
            if (i == 0)
                star.moveTo(pt);
            else
                star.lineTo(pt);
        }
        star.closeSubpath();
        p.drawPath(star);
        save(img, "main/sorla_dafult.png");
    }
    const QColor grades[] = {QColor("#F28B66"), QColor("#F5B94A"), QColor("#8BD558"),
                             QColor("#4FB8E0"), QColor("#6F8BEA"), QColor("#B07BE0")};
    // g is both the digit shown and part of the file name, and g - 1 indexes grades, so the loop's
    // end must match the number of colours.
    for (int g = 1; g <= 6; ++g) {   // template course pictures, one per grade
        QImage img = canvas(76, 88);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // darker(125) divides the colour's brightness by 1.25, so spine and label line stay in the
        // cover's own hue.
        book(p, QRectF(8, 6, 58, 74), grades[g - 1], grades[g - 1].darker(125));
        p.setPen(Qt::white);
        QFont f;
        f.setPixelSize(26);
        f.setBold(true);
        p.setFont(f);
        // The digit's box starts at y = 36, just below the label, which ends at about 34, and is
        // placed to the right of the spine.
        p.drawText(QRectF(14, 36, 52, 40), Qt::AlignCenter, QString::number(g));
        save(img, QStringLiteral("yindaoye/%1_shang.png").arg(g));
    }
    return 0;
}
