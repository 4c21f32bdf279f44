// Draws the pictures of the exercise page editors (editor/pages/exercise/resource/image). Run by hand:
//   g++ -std=c++17 -fPIC draw_exercise_images.cpp $(pkg-config --cflags --libs Qt5Gui Qt5Svg) -o draw
//   QT_QPA_PLATFORM=offscreen ./draw <output folder>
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

// Paints the small button, badge and grid pictures, one canvas per picture, and passes each to
// save under a relative path. main names the output folder first and then asks for the pictures
// one after another, so adding a picture means adding a call there. Apart from cross, which draws
// on a painter lent by its caller, a helper makes its own canvas and painter, paints from back to
// front and saves last. Pictures share nothing but these colours and the folder, so their order
// does not matter.
const QColor kBlue(QStringLiteral("#38adff"));
const QColor kDeepBlue(QStringLiteral("#2196f2"));
const QColor kGrey(QStringLiteral("#bcbcbc"));
const QColor kText(QStringLiteral("#646464"));
const QColor kRed(QStringLiteral("#f25a5a"));

// A button with a caption: filled (solid) or outlined.
void button(const QString &path, int w, int h, const QString &caption, const QColor &colour, bool solid,
            int pixels = 14)
{
    QImage img = canvas(w, h);
    // Declared after the image so that it is destroyed first; a QPainter must not outlive the
    // device it paints on.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The half-pixel inset keeps a 1 wide outline sharp and inside the canvas: at w = 84 the box
    // runs from 0.5 to 83.5, so the stroke covers 0 to 84 exactly.
    const QRectF box(0.5, 0.5, w - 1, h - 1);
    p.setPen(pen(colour, 1));
    // The outlined form is filled with white rather than left empty, so its inside does not depend
    // on what lies behind the picture.
    p.setBrush(solid ? colour : QColor(Qt::white));
    p.drawRoundedRect(box, 4, 4);
    // drawText takes its colour from the pen, so the outline pen is replaced here: white on a
    // solid button, the button's own colour on a white one.
    p.setPen(solid ? QColor(Qt::white) : colour);
    p.setFont(font(pixels));
    p.drawText(box, Qt::AlignCenter, caption);
    save(img, path);
}

// Strokes both diagonals of r, so a square r gives an even cross. It replaces the painter's pen
// and leaves it set; the render hints are the caller's job.
void cross(QPainter &p, const QRectF &r, const QColor &c, qreal width)
{
    p.setPen(pen(c, width));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// Round badge with a cross (remove a picture).
void removeBadge(const QString &path, int size, const QColor &fill)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    // The margin scales with the badge: at size 20 it is 6.4, which leaves a cross 7.2 wide
    // running from 6.4 to 13.6, centred in the circle.
    const qreal m = size * 0.32;
    cross(p, QRectF(m, m, size - 2 * m, size - 2 * m), Qt::white, 1.6);
    save(img, path);
}

// Small cross of a row's delete label.
void deleteMark(const QString &path, const QColor &c)
{
    QImage img = canvas(14, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen(c, 1.2));
    p.setBrush(Qt::NoBrush);
    // With the 1.2 wide pen the ring reaches from 0.1 to 13.9 across and 1.1 to 14.9 down, just
    // inside the 14 by 16 canvas. Its centre (7, 8) is also the centre of the cross below, so move
    // the two together.
    p.drawEllipse(QRectF(0.7, 1.7, 12.6, 12.6));
    cross(p, QRectF(4.5, 5.5, 5, 5), c, 1.4);
    save(img, path);
}

// Dashed box with a small landscape and a plus: choose a picture.
void uploadBox(const QString &path, int w, int h, const QString &caption)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Qt measures dashes in pen widths, so changing the 1.2 also changes the length of the dashes
    // and gaps.
    p.setPen(QPen(QColor(QStringLiteral("#B5BDC6")), 1.2, Qt::DashLine));
    p.setBrush(QColor(QStringLiteral("#F7F9FB")));
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 4, 4);
    // The sketch and its caption need height, so a box lower than 60 gets the caption alone. Of
    // the sizes drawn here, 119 takes this branch and 27 the other.
    if (h >= 60) {
        const qreal cx = w / 2.0;
        // Shifted up by 10 to leave room for the caption. At 119 by 119 the centre is (59.5,
        // 49.5), the frame spans 34.5 to 64.5 down and the caption strip 69.5 to 93.5.
        const qreal cy = h / 2.0 - 10;
        p.setPen(pen(QColor(QStringLiteral("#9AA5B1")), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(cx - 20, cy - 15, 40, 30), 3, 3);
        QPainterPath hills;
        hills.moveTo(cx - 18, cy + 13);
        hills.lineTo(cx - 6, cy);
        hills.lineTo(cx + 2, cy + 8);
        hills.lineTo(cx + 8, cy + 3);
        hills.lineTo(cx + 18, cy + 13);
        // The path stays open and the brush is off, so only the ridge is stroked; with a brush set
        // Qt would fill down to the line joining its two ends.
        p.drawPath(hills);
        p.drawEllipse(QPointF(cx + 9, cy - 6), 3, 3);
        p.setFont(font(13));
        p.setPen(QColor(QStringLiteral("#9AA5B1")));
        p.drawText(QRectF(0, cy + 20, w, 24), Qt::AlignCenter, caption);
    } else {
        p.setFont(font(12));
        p.setPen(kBlue);
        p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, caption);
    }
    save(img, path);
}

// The answer mark after a word made an answer: a small blue tag with a tick.
void answerMark(const QString &path)
{
    QImage img = canvas(18, 18);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(1, 1, 16, 16), 4, 4);
    p.setPen(pen(Qt::white, 2));
    // Both strokes of the tick meet at (7.5, 12.5); move that point in both lines or the tick
    // comes apart.
    p.drawLine(QPointF(4.5, 9.5), QPointF(7.5, 12.5));
    p.drawLine(QPointF(7.5, 12.5), QPointF(13.5, 5.5));
    save(img, path);
}

// Blank styles of the fill-one-fill page: a character grid and a four-line pinyin grid.
void gridStyle(const QString &path, bool pinYin, bool chosen)
{
    QImage img = canvas(65, 53);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor frame = chosen ? kBlue : kGrey;
    // The frame below is inset by 1, so the 2 wide chosen outline ends exactly on the edges of the
    // 65 by 53 canvas. A wider pen would be cut off.
    p.setPen(pen(frame, chosen ? 2 : 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(1, 1, 63, 51), 4, 4);
    const QColor line = chosen ? kBlue : QColor(QStringLiteral("#9AA5B1"));
    if (!pinYin) {
        // The cell ends at y = 38, just above the caption strip that starts at 40.
        const QRectF cell(18, 8, 30, 30);
        p.setPen(pen(line, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cell);
        p.setPen(QPen(line, 1, Qt::DashLine));
        p.drawLine(QPointF(cell.center().x(), cell.top()), QPointF(cell.center().x(), cell.bottom()));
        p.drawLine(QPointF(cell.left(), cell.center().y()), QPointF(cell.right(), cell.center().y()));
    } else {
        for (int i = 0; i < 4; ++i) {
            // Lines fall at y = 12, 20, 28 and 36; the outer two are solid and heavier, the inner
            // two thin and dashed.
            p.setPen(i == 0 || i == 3 ? pen(line, 1.4) : QPen(line, 1, Qt::DashLine));
            p.drawLine(QPointF(10, 12 + i * 8), QPointF(55, 12 + i * 8));
        }
    }
    p.setPen(chosen ? kBlue : kText);
    p.setFont(font(10));
    p.drawText(QRectF(0, 40, 65, 13), Qt::AlignCenter, pinYin ? QStringLiteral("拼音格") : QStringLiteral("田字格"));
    save(img, path);
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt needs the application object before fonts and text can be used, so it comes ahead of
    // every picture.
    QGuiApplication app(argc, argv);
    // Assigned before the first save. Without an argument the pictures go to "image", relative to
    // the current directory.
    artkit::outputFolder() = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("image");

    button("lianxi/tm_add_n.png", 84, 32, QStringLiteral("+ 新建题目"), kBlue, true, 13);
    button("lianxi/tm_add_s.png", 84, 32, QStringLiteral("+ 新建题目"), kDeepBlue, true, 13);
    button("lianxi/tk_add_n.png", 84, 32, QStringLiteral("导入题目"), kBlue, false, 13);
    button("lianxi/tk_add_s.png", 84, 32, QStringLiteral("导入题目"), kDeepBlue, false, 13);
    button("lianxi/back step_n.png", 146, 36, QStringLiteral("上一步"), kBlue, false, 15);
    button("lianxi/back step_s.png", 146, 36, QStringLiteral("上一步"), kDeepBlue, false, 15);
    button("lianxi/xjtm_finish_n.png", 146, 36, QStringLiteral("完成"), kBlue, true, 15);
    button("lianxi/xjtm_finish_s.png", 146, 36, QStringLiteral("完成"), kDeepBlue, true, 15);
    // These pairs keep one colour and switch from outlined to solid, while the pairs above keep
    // their form and switch to the deeper blue.
    button("zici/edit_n.png", 52, 22, QStringLiteral("编辑"), kBlue, false, 12);
    button("zici/edit_s.png", 52, 22, QStringLiteral("编辑"), kBlue, true, 12);
    button("zici/del_table_n.png", 52, 22, QStringLiteral("删除"), kRed, false, 12);
    button("zici/del_table_s.png", 52, 22, QStringLiteral("删除"), kRed, true, 12);
    button("pinxi/popup_save_N.png", 120, 36, QStringLiteral("保存"), kBlue, true, 15);
    button("pinxi/popup_save_S.png", 120, 36, QStringLiteral("保存"), kDeepBlue, true, 15);
    deleteMark("main/delete_n.png", kGrey);
    deleteMark("main/delete_s.png", kRed);
    removeBadge("main/close image_n.png", 20, QColor(QStringLiteral("#9AA5B1")));
    removeBadge("main/close image_s.png", 20, kRed);
    removeBadge("shuxie/close_rssx_n.png", 20, QColor(QStringLiteral("#9AA5B1")));
    removeBadge("shuxie/close_rssx_s.png", 20, kRed);
    {
        for (const bool hover : {false, true}) {
            QImage img = canvas(12, 12);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            // Only the cross is painted, with no badge behind it. The explicit QColor gives both
            // branches of the choice the same type.
            cross(p, QRectF(2, 2, 8, 8), hover ? QColor(QStringLiteral("#ffe0e0")) : QColor(Qt::white), 1.6);
            save(img, hover ? "main/close_popup_s.png" : "main/close_popup_n.png");
        }
    }
    uploadBox("main/upload_image.png", 119, 119, QStringLiteral("上传图片"));
    uploadBox("shuxie/upload_image_sz_n.png", 81, 27, QStringLiteral("上传图片"));
    // Same 81 by 27 size as the dashed box above, so the two pictures can take each other's place
    // without a shift in layout.
    button("shuxie/upload_image_sz_s.png", 81, 27, QStringLiteral("上传图片"), kBlue, true, 12);
    answerMark("mubanpic/tkDaAn.png");
    gridStyle("shengziciyu/tianzige_n.png", false, false);
    gridStyle("shengziciyu/tianzige_h.png", false, true);
    gridStyle("shengziciyu/pinyinge_n.png", true, false);
    gridStyle("shengziciyu/pinyinge_h.png", true, true);
    return 0;
}
