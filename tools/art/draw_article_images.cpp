// Draws the pictures of the text appreciation, article, writing-practice and good-words page
// editors (editor/pages/article/common/resource/image). Run by hand:
//   g++ -std=c++17 -fPIC draw_article_images.cpp $(pkg-config --cflags --libs Qt5Gui Qt5Svg) -o draw
//   QT_QPA_PLATFORM=offscreen ./draw editor/pages/article/common/resource/image
// The annotation kinds, their titles and tool sizes are those of the text appreciation editor.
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

// Paints the editor's pictures with QPainter and writes them as PNG files. Each helper makes a
// transparent canvas of its picture's size, draws on it and hands it to save(), which puts it
// under artkit::outputFolder(). main() therefore creates the QGuiApplication, which text drawing
// needs, and sets that folder before the first helper runs. The annotation kinds come from the
// table kKinds, three pictures to a row; the remaining pictures are listed one by one in main(),
// two of them drawn in place.
struct Kind
{
    // Becomes part of the file names, as in "pinxi/sikao_n.png", so changing a key renames that
    // kind's three pictures.
    const char *key;
    // UTF-8 text; the label shows all of it and the badge its first character.
    const char *title;
    int width;      // the tool label's width
    const char *colour;
};

// The widths follow the title's length: at 13 pixels a character, two take 26 of 58, three take 39
// of 70 and four take 52 of 84, which leaves about 16 pixels on either side. A longer title needs
// a wider label, as toolLabel() does not measure the text.
const Kind kKinds[] = {
    {"pinduan", "品段", 58, "#4FA3F7"},       {"sikao", "思考", 58, "#20BF9F"},
    {"jiaoliu", "交流", 58, "#FF8A5B"},       {"tuozhan", "拓展", 58, "#A66CFF"},
    {"shiyi", "诗意", 58, "#FF6B81"},         {"pinshi", "品诗", 58, "#5C7CFA"},
    {"fandu", "范读", 58, "#F7B731"},         {"ganzhi", "感知", 58, "#26A69A"},
    {"beisong", "背诵", 58, "#EF6C00"},       {"lianxi", "练习", 58, "#7CB342"},
    {"shuoyishuo", "说一说", 70, "#00ACC1"},  {"zuozhejianjie", "作者简介", 84, "#8D6E63"},
    {"wenzhangticai", "文章体裁", 84, "#5E35B1"}, {"xiezuobeijing", "写作背景", 84, "#3949AB"},
    {"zongjieguina", "总结归纳", 84, "#D81B60"}, {"siweidaotu", "思维导图", 84, "#00897B"},
    {"tishi", "提示", 58, "#FFB300"},         {"yuce", "预测", 58, "#6D4C41"},
};

// A tool label: a rounded frame with the title; filled when hovered.
void toolLabel(const QString &path, const QString &title, int width, const QColor &colour, bool filled)
{
    QImage img = canvas(width, 25);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen(colour, 1.2));
    p.setBrush(filled ? colour : QColor(Qt::white));
    // The inset of 0.6 is half the pen's width, so the outline ends exactly at the picture's edge:
    // 0.6 + 23.8 + 0.6 = 25. Without it the outer half of the stroke would be cut off.
    p.drawRoundedRect(QRectF(0.6, 0.6, width - 1.2, 23.8), 11.5, 11.5);
    p.setFont(font(13));
    // The text takes the colour the filling does not have, white on the filled label and the
    // kind's colour on the white one.
    p.setPen(filled ? QColor(Qt::white) : colour);
    p.drawText(QRectF(0, 0, width, 25), Qt::AlignCenter, title);
    save(img, path);
}

// The icon that stands in the text: a round badge with the title's first character.
void textIcon(const QString &path, const QString &title, const QColor &colour)
{
    QImage img = canvas(22, 22);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(1, 1, 20, 20));
    p.setFont(font(12, true));
    p.setPen(Qt::white);
    // left(1) takes one UTF-16 unit, which is a whole character for the titles in kKinds; a
    // character outside the basic plane would be split.
    p.drawText(QRectF(0, 0, 22, 22), Qt::AlignCenter, title.left(1));
    save(img, path);
}

void button(const QString &path, const QString &text, const QColor &fill)
{
    QImage img = canvas(120, 36);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // A radius of half the height turns both ends into half circles.
    p.drawRoundedRect(QRectF(0, 0, 120, 36), 18, 18);
    p.setFont(font(15));
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 120, 36), Qt::AlignCenter, text);
    save(img, path);
}

// Alignment choice: four text lines, left-aligned or centred, on a frame.
void alignment(const QString &path, bool centred, bool selected)
{
    QImage img = canvas(36, 30);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // One colour serves both the frame and the text lines, so the selected state changes them
    // together.
    const QColor c = selected ? QColor("#38ADFF") : QColor("#A0A7AF");
    p.setPen(pen(c, 1.2));
    p.setBrush(selected ? QColor("#EAF6FF") : QColor(Qt::white));
    p.drawRoundedRect(QRectF(0.6, 0.6, 34.8, 28.8), 4, 4);
    p.setPen(pen(c, 2));
    const qreal widths[] = {22, 14, 20, 12};
    for (int i = 0; i < 4; ++i) {
        const qreal w = widths[i];
        // The widest line, 22, runs from 7 to 29 in both variants; only the shorter ones move. The
        // 14 wide line runs from 11 to 25 when centred and from 7 to 21 when left-aligned.
        const qreal x = centred ? 18 - w / 2 : 7;
        p.drawLine(QPointF(x, 8 + i * 5), QPointF(x + w, 8 + i * 5));
    }
    save(img, path);
}

void closeBadge(const QString &path, const QColor &fill, int size)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    // Pen and cross scale with the badge: at size 20 the pen is about 2.2 wide and the cross runs
    // from 6.4 to 13.6.
    p.setPen(pen(Qt::white, size / 9.0));
    const qreal a = size * 0.32, b = size * 0.68;
    p.drawLine(QPointF(a, a), QPointF(b, b));
    p.drawLine(QPointF(b, a), QPointF(a, b));
    save(img, path);
}

void cross(const QString &path, const QColor &colour)
{
    QImage img = canvas(12, 12);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen(colour, 1.6));
    // The round caps reach 0.8 beyond the end points, so the cross covers about 1.2 to 10.8 and
    // stays inside the 12 pixels.
    p.drawLine(QPointF(2, 2), QPointF(10, 10));
    p.drawLine(QPointF(10, 2), QPointF(2, 10));
    save(img, path);
}

void moveHandle(const QString &path, const QColor &colour)
{
    QImage img = canvas(22, 22);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen(colour, 1.6));
    p.drawLine(QPointF(11, 3), QPointF(11, 19));
    p.drawLine(QPointF(3, 11), QPointF(19, 11));
    QPainterPath heads;
    for (const QPointF &tip : {QPointF(11, 2), QPointF(11, 20), QPointF(2, 11), QPointF(20, 11)}) {
        // Each tip lies 9 from the centre (11, 11), so d is a unit vector pointing outwards and n
        // is at right angles to it. For the tip (11, 2), d is (0, -1) and n is (1, 0), which puts
        // the base corners at (14, 6) and (8, 6). If the tips move, the divisor must move with
        // them.
        const QPointF d = (tip - QPointF(11, 11)) / 9.0;
        const QPointF n(-d.y(), d.x());
        heads.moveTo(tip);
        heads.lineTo(tip - d * 4 + n * 3);
        heads.lineTo(tip - d * 4 - n * 3);
        heads.closeSubpath();
    }
    // The heads are filled without an outline; the pen used for the bars would make them 0.8
    // larger on each side.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(heads);
    save(img, path);
}

void bin(const QString &path, const QColor &colour)
{
    QImage img = canvas(17, 17);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen(colour, 1.3));
    p.drawLine(QPointF(2.5, 4), QPointF(14.5, 4));
    p.drawLine(QPointF(6.5, 4), QPointF(7, 2));
    p.drawLine(QPointF(7, 2), QPointF(10, 2));
    p.drawLine(QPointF(10, 2), QPointF(10.5, 4));
    // No brush has been set, so the body stays an outline with a transparent inside.
    p.drawRoundedRect(QRectF(4, 5.5, 9, 10), 1.5, 1.5);
    p.drawLine(QPointF(7, 8), QPointF(7, 13));
    p.drawLine(QPointF(10, 8), QPointF(10, 13));
    save(img, path);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // outputFolder() returns a reference to one shared string, so this assignment is what save()
    // reads later. Without an argument the pictures go to "image" under the current directory.
    artkit::outputFolder() = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("image");

    for (const Kind &k : kKinds) {
        const QString key = QLatin1String(k.key);
        toolLabel("pinxi/" + key + "_n.png", QString::fromUtf8(k.title), k.width, QColor(k.colour), false);
        toolLabel("pinxi/" + key + "_s.png", QString::fromUtf8(k.title), k.width, QColor(k.colour), true);
        textIcon("pinxi/" + key + "_icon.png", QString::fromUtf8(k.title), QColor(k.colour));
    }
    // The red word and underline tools; their normal pictures also mark the words in the text.
    toolLabel("pinxi/zici_n.png", QStringLiteral("品词"), 50, QColor("#FF4D4F"), false);
    toolLabel("pinxi/zici_s.png", QStringLiteral("品词"), 50, QColor("#FF4D4F"), true);
    // The grey "_d" pictures exist for these two tools only; the kinds of the table have none.
    toolLabel("pinxi/zici_d.png", QStringLiteral("品词"), 50, QColor("#C8CCD0"), false);
    toolLabel("pinxi/pinju_n.png", QStringLiteral("品句"), 58, QColor("#38ADFF"), false);
    toolLabel("pinxi/pinju_s.png", QStringLiteral("品句"), 58, QColor("#38ADFF"), true);
    toolLabel("pinxi/pinju_d.png", QStringLiteral("品句"), 58, QColor("#C8CCD0"), false);
    button("pinxi/popup_save_N.png", QStringLiteral("保存"), QColor("#38ADFF"));
    button("pinxi/popup_save_S.png", QStringLiteral("保存"), QColor("#2196F2"));

    // The "_hover" pictures are the ones drawn with the selected colours.
    alignment("shengziciyu/zuoduiqi_normal.png", false, false);
    alignment("shengziciyu/zuoduiqi_hover.png", false, true);
    alignment("shengziciyu/juzhongduiqi_normal.png", true, false);
    alignment("shengziciyu/juzhongduiqi_hover.png", true, true);
    {   // the writing-practice caption's pencil
        QImage img = canvas(24, 24);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // With the origin moved to the middle and turned by 45 degrees, the pencil can be drawn
        // upright around (0, 0). Its point at (0, 10) lands near (4.9, 19.1), at the lower left.
        // The order matters: turning first would turn the shift as well.
        p.translate(12, 12);
        p.rotate(45);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#F7B731"));
        p.drawRect(QRectF(-3.5, -10, 7, 14));
        p.setBrush(QColor("#FF8A5B"));
        // Drawn after the shaft, because it covers the shaft's upper end.
        p.drawRect(QRectF(-3.5, -11, 7, 2.5));
        QPainterPath tip;
        // The point starts at y = 4, where the shaft ends (-10 + 14), so no gap shows between
        // them.
        tip.moveTo(-3.5, 4);
        tip.lineTo(3.5, 4);
        tip.lineTo(0, 10);
        tip.closeSubpath();
        p.setBrush(QColor("#F3D9B1"));
        p.drawPath(tip);
        save(img, "shengziciyu/lianbi.png");
    }

    {   // empty picture: dashed frame with a landscape and a plus
        QImage img = canvas(119, 119);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // A plain QPen, since artkit's pen() gives a solid line.
        p.setPen(QPen(QColor("#B5BDC6"), 1.4, Qt::DashLine));
        p.setBrush(QColor("#F7F9FB"));
        p.drawRoundedRect(QRectF(1, 1, 117, 117), 6, 6);
        p.setPen(pen(QColor("#9AA5B1"), 2));
        // With the frame's brush still set, the open hill line would be closed and filled.
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(32, 36, 46, 34), 3, 3);
        QPainterPath hill;
        hill.moveTo(34, 68);
        hill.lineTo(48, 52);
        hill.lineTo(57, 61);
        hill.lineTo(64, 55);
        hill.lineTo(76, 68);
        p.drawPath(hill);
        p.drawEllipse(QPointF(66, 45), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#38ADFF"));
        // Painted after the landscape so that the disc covers the lower right corner of its frame
        // at (78, 70).
        p.drawEllipse(QPointF(80, 76), 11, 11);
        p.setPen(pen(Qt::white, 2.4));
        p.drawLine(QPointF(80, 70), QPointF(80, 82));
        p.drawLine(QPointF(74, 76), QPointF(86, 76));
        p.setPen(QColor("#9AA5B1"));
        p.setFont(font(12));
        // The caption's box starts at 92, below the disc's lower edge at 87.
        p.drawText(QRectF(0, 92, 119, 20), Qt::AlignCenter, QStringLiteral("上传图片"));
        save(img, "main/upload_image.png");
    }
    closeBadge("main/close image_n.png", QColor("#A0A7AF"), 20);
    closeBadge("main/close image_s.png", QColor("#FF5A4E"), 20);
    cross("main/close_popup_n.png", Qt::white);
    cross("main/close_popup_s.png", QColor("#FFE08A"));
    bin("main/delete_n.png", QColor("#A0A7AF"));
    bin("main/delete_s.png", QColor("#FF5A4E"));
    moveHandle("target/mobile_n.png", QColor("#A0A7AF"));
    moveHandle("target/mobile_s.png", QColor("#38ADFF"));
    return 0;
}
