// Draws the pictures of the template chooser (editor/host/resource/image): one tile picture per
// page template (a sketch of the page with its caption, in the colour of the template's type;
// mobile templates inside a phone), the preview button and the preview's close button.
// Run by hand:
//   g++ -std=c++17 -fPIC draw_muban_images.cpp $(pkg-config --cflags --libs Qt5Gui Qt5Svg) -o draw
//   QT_QPA_PLATFORM=offscreen ./draw editor/host/resource/image
// The keys, captions and types are those of the stand-in's template rows
// (tools/platform-standin/sql/30-demo-data.sql).
#include "artkit.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

using artkit::canvas;
using artkit::font;
using artkit::pen;
using artkit::save;

// Draws one tile per table row, plus a preview button in two states and a round close button. main
// sets the output folder, walks both tables and saves what tile returns under a name built from
// the row's key. tile paints from back to front: background, page or phone, title band with the
// caption, then body for the sketch. The row's type drives both the colour and the sketch. All
// helpers below tile paint on its painter and may change pen and brush, so each step sets what it
// needs.
struct Template
{
    // Becomes the file name, so it must be unique within its table: a repeated key would give a
    // second tile the same path. It is read as Latin-1, so keep it to plain ASCII.
    const char *key;
    // Decoded as UTF-8 when drawn, so this source has to be stored and compiled as UTF-8.
    const char *caption;
    // Picks both the tile colour and the sketch. Type 8 has no case of its own in body and lands
    // in the default branch.
    int type;   // 1 text layout, 2 video, 3 exercise, 4 picture, 5 form, 6 pinyin, 7 characters, 8 other
};

// Rows drawn as a wide page. The order does not affect the pictures, since names come from the
// keys.
const Template kPc[] = {
    {"wenzhang", "课文", 1},        {"pinxi", "课文赏析", 1},     {"pinxi2", "诗歌赏析", 1},
    {"lianbi", "练笔", 1},          {"nice", "好词好句", 1},      {"wNull1", "填空", 1},
    {"wNull2", "填空（二）", 1},    {"keWenPinXi2", "课文拼析", 1}, {"langdu", "朗读", 1},
    {"shipin", "视频", 2},          {"donghua", "动画", 2},       {"lianyilian", "连一连", 3},
    {"tianyitian", "填一填", 3},    {"lianxi", "练习", 3},        {"ceyan", "生词测验", 3},
    {"tupian1", "图片展示", 4},     {"tupian2", "图片列表", 4},   {"tupian3", "图文", 4},
    {"pingjiadan", "评价单", 5},    {"yuedujihua", "阅读计划", 5}, {"dushujilu", "读书记录", 5},
    {"pinyin", "拼音", 6},          {"yinbiao", "音标", 6},       {"shengzi", "生字认识", 7},
    {"zici1", "字词（一）", 7},     {"zici2", "字词（二）", 7},   {"zici3", "词语表", 7},
    {"zici4", "词语", 7},           {"shuxie", "生字书写", 7},    {"shizibiao", "识字表", 7},
    {"tingxie", "词语听写", 7},     {"renzi", "字词认读", 7},     {"ppbs", "偏旁部首", 7},
    {"mubiao", "教学目标", 8},      {"mubiao2", "学习目标", 8},   {"jihe", "集合", 8},
};

// Rows drawn inside a phone and saved in a folder of their own, so a key may also occur in the
// other table.
const Template kMobile[] = {
    {"ydSpoken", "课文", 1},        {"ydSpokenTwo", "知识积累", 1}, {"ydPinxi", "课文赏析", 1},
    {"ydShigepinxi", "诗歌赏析", 1}, {"ydShipin", "视频", 2},       {"ydCeyan", "测验", 3},
    {"ydYinbiao", "音标", 6},       {"ydZiMuFanDu", "字母范读", 6}, {"ydPinYinZiCi", "拼音字词", 6},
    {"ydPinyinKa", "拼音卡", 6},    {"ydShengzi", "生字认识", 7},  {"ydShizibiao", "识字表", 7},
    {"ydCiyubiao", "词语表", 7},    {"ydTingxie", "词语听写", 7},  {"ydRendu", "生词认读", 7},
    {"ydMubiao", "学习目标", 8},
};

// Ordered by type, with type 1 at index 0. The length must stay equal to the 8 used as modulus in
// typeColour.
const QColor kTypeColours[] = {QColor("#8BD558"), QColor("#4FA3F7"), QColor("#FF8A5B"), QColor("#F7B731"),
                               QColor("#20BF9F"), QColor("#A66CFF"), QColor("#FF6B81"), QColor("#5C7CFA")};

// Maps type 1 to index 0 and type 8 to index 7, and wraps nearby values: 9 gives the first colour,
// 0 the last. Below -7 the remainder turns negative and would index outside the array.
QColor typeColour(int type)
{
    return kTypeColours[(type - 1 + 8) % 8];
}

// Fills r with bars that stand for lines of text, spread evenly over its height. Zero lines draw
// nothing. The painter is left without a pen and with c as brush.
void textLines(QPainter &p, const QRectF &r, int lines, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const qreal step = r.height() / lines;
    for (int i = 0; i < lines; ++i) {
        // The last line is tested first, so it is always the short one. Seven lines come out as 1,
        // 0.9, 1, 1, 0.9, 1 and 0.6 of the width.
        const qreal w = r.width() * (i == lines - 1 ? 0.6 : (i % 3 == 1 ? 0.9 : 1.0));
        // The bar takes the middle 40 percent of its step, and a radius of half its height gives
        // it round ends.
        p.drawRoundedRect(QRectF(r.left(), r.top() + i * step + step * 0.3, w, step * 0.4), step * 0.2, step * 0.2);
    }
}

// Derives the pale background from c and fills the hills with c itself, so one colour sets the
// look of the box. The pen is left off and the brush set to c.
void pictureBox(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c.lighter(170));
    p.drawRoundedRect(r, 10, 10);
    p.setBrush(QColor("#FFD43B"));
    // Both radii come from the height, so the sun stays round in a box of any proportions.
    p.drawEllipse(QPointF(r.left() + r.width() * 0.72, r.top() + r.height() * 0.3), r.height() * 0.12,
                  r.height() * 0.12);
    QPainterPath hills;
    hills.moveTo(r.left() + 6, r.bottom() - 6);
    hills.lineTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.42);
    hills.lineTo(r.left() + r.width() * 0.55, r.top() + r.height() * 0.7);
    hills.lineTo(r.left() + r.width() * 0.7, r.top() + r.height() * 0.55);
    hills.lineTo(r.right() - 6, r.bottom() - 6);
    hills.closeSubpath();
    p.setBrush(c);
    p.drawPath(hills);
}

// The page body of a template type inside r.
void body(QPainter &p, const QRectF &r, int type, const QColor &c)
{
    const QColor line("#D5DBE3");
    // This is the painter's own save, not the one that writes files. It pairs with the restore
    // after the switch, so a case has to end in break; a return would leave the painter's state
    // stack unbalanced.
    p.save();
    switch (type) {
    case 1:
        // The picture takes 38 percent of the width and the long text starts at 44, which leaves a
        // gap of 6. The short text fills the space below the picture from 70 percent down.
        pictureBox(p, QRectF(r.left(), r.top(), r.width() * 0.38, r.height() * 0.62), c);
        textLines(p, QRectF(r.left() + r.width() * 0.44, r.top(), r.width() * 0.56, r.height()), 7, line);
        textLines(p, QRectF(r.left(), r.top() + r.height() * 0.7, r.width() * 0.38, r.height() * 0.3), 2, line);
        break;
    case 2: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#2F3640"));
        const QRectF screen(r.left(), r.top(), r.width(), r.height() * 0.82);
        p.drawRoundedRect(screen, 12, 12);
        p.setBrush(c);
        p.drawEllipse(screen.center(), screen.height() * 0.22, screen.height() * 0.22);
        QPainterPath play;
        const QPointF m = screen.center();
        const qreal s = screen.height() * 0.1;
        // The tip lies 1.1 s right of the middle and the back edge 0.7 s left, which puts the
        // triangle's centre of mass within 0.1 s of the disc's centre, so it looks centred.
        play.moveTo(m.x() - s * 0.7, m.y() - s);
        play.lineTo(m.x() + s * 1.1, m.y());
        play.lineTo(m.x() - s * 0.7, m.y() + s);
        play.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(play);
        p.setBrush(line);
        p.drawRoundedRect(QRectF(r.left(), r.bottom() - r.height() * 0.08, r.width(), r.height() * 0.06), 4, 4);
        p.setBrush(c);
        // Painted over the grey bar with the same position and height, so it reads as the part
        // already played, 35 percent.
        p.drawRoundedRect(QRectF(r.left(), r.bottom() - r.height() * 0.08, r.width() * 0.35, r.height() * 0.06), 4, 4);
        break;
    }
    case 3: {
        const qreal step = r.height() / 4;
        for (int i = 0; i < 4; ++i) {
            const qreal y = r.top() + i * step + step / 2;
            p.setPen(QPen(c, 4));
            // The second row alone has a filled circle, as the chosen answer.
            p.setBrush(i == 1 ? c : QColor(Qt::white));
            p.drawEllipse(QPointF(r.left() + step * 0.3, y), step * 0.18, step * 0.18);
            p.setPen(Qt::NoPen);
            p.setBrush(line);
            p.drawRoundedRect(QRectF(r.left() + step * 0.7, y - step * 0.12, r.width() * 0.38, step * 0.24), 6, 6);
            p.drawRoundedRect(QRectF(r.right() - r.width() * 0.3, y - step * 0.12, r.width() * 0.3, step * 0.24), 6, 6);
        }
        p.setPen(QPen(c, 4, Qt::SolidLine, Qt::RoundCap));
        // The two strokes cross: row one on the left goes to row three on the right, and the other
        // way round. They end at 68 percent of the width, just short of the right-hand bars that
        // start at 70.
        p.drawLine(QPointF(r.left() + r.width() * 0.56, r.top() + step * 0.5),
                   QPointF(r.right() - r.width() * 0.32, r.top() + step * 2.5));
        p.drawLine(QPointF(r.left() + r.width() * 0.56, r.top() + step * 2.5),
                   QPointF(r.right() - r.width() * 0.32, r.top() + step * 0.5));
        break;
    }
    case 4: {
        const qreal gap = 12;
        const qreal w = (r.width() - gap) / 2;
        const qreal h = (r.height() - gap) / 2;
        // i % 2 is the column and i / 2, an integer division, the row: i = 3 gives column 1, row
        // 1. The left column uses a darker shade.
        for (int i = 0; i < 4; ++i)
            pictureBox(p, QRectF(r.left() + (i % 2) * (w + gap), r.top() + (i / 2) * (h + gap), w, h),
                       i % 2 ? c : c.darker(115));
        break;
    }
    case 5: {
        p.setPen(QPen(QColor("#C3CAD4"), 3));
        p.setBrush(Qt::white);
        p.drawRect(r);
        p.setPen(Qt::NoPen);
        p.setBrush(c.lighter(165));
        p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() / 5));
        // The pen was switched off for the head row, so it has to be set again before the grid
        // lines.
        p.setPen(QPen(QColor("#C3CAD4"), 3));
        for (int i = 1; i < 5; ++i)
            p.drawLine(QPointF(r.left(), r.top() + i * r.height() / 5), QPointF(r.right(), r.top() + i * r.height() / 5));
        for (int i = 1; i < 3; ++i)
            p.drawLine(QPointF(r.left() + i * r.width() / 3, r.top()), QPointF(r.left() + i * r.width() / 3, r.bottom()));
        p.setPen(QPen(c, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Ticks go into the second and fourth of the five rows, at 30 and 70 percent of the height
        // and inside the last column.
        for (int i = 1; i < 5; i += 2) {
            const QPointF o(r.left() + r.width() * 0.8, r.top() + (i + 0.5) * r.height() / 5);
            // These offsets are fixed pixels, 26 wide and 19 high. The phone's rows are about 29
            // high, so the tick still fits there.
            p.drawPolyline(QPolygonF({o + QPointF(-12, 0), o + QPointF(-3, 9), o + QPointF(14, -10)}));
        }
        break;
    }
    case 6: {
        p.setPen(QPen(QColor("#C3CAD4"), 2));
        for (int i = 0; i < 4; ++i) {
            const qreal y = r.top() + r.height() * (0.2 + i * 0.2);
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        }
        // The letters scale with the area: a height of 246 on the wide page gives 103, about 146
        // on the phone gives 61.
        p.setFont(font(int(r.height() * 0.42), true));
        p.setPen(c);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("ā  ó  ě"));
        break;
    }
    case 7: {
        const QString chars = QStringLiteral("天地人");
        // Dividing by 3.4 instead of 3 keeps the gap positive. On the wide page the width decides:
        // 502 / 3.4 is about 147.6, less than 196.8, and the two gaps are about 29.5 each.
        const qreal side = qMin(r.height() * 0.8, r.width() / 3.4);
        const qreal gap = (r.width() - 3 * side) / 2;
        for (int i = 0; i < 3; ++i) {
            const QRectF cell(r.left() + i * (side + gap), r.top() + (r.height() - side) / 2, side, side);
            p.setPen(QPen(c, 3));
            p.setBrush(Qt::white);
            p.drawRect(cell);
            p.setPen(QPen(c.lighter(140), 2, Qt::DashLine));
            p.drawLine(QPointF(cell.center().x(), cell.top()), QPointF(cell.center().x(), cell.bottom()));
            p.drawLine(QPointF(cell.left(), cell.center().y()), QPointF(cell.right(), cell.center().y()));
            p.setPen(QColor("#333333"));
            p.setFont(font(int(side * 0.7)));
            // Takes one UTF-16 unit per cell, which is enough for these three characters.
            p.drawText(cell, Qt::AlignCenter, chars.mid(i, 1));
        }
        break;
    }
    default: {
        const QPointF m(r.left() + r.height() * 0.45, r.center().y());
        // Painted from the largest ring to the smallest, colour, white, colour; the reverse order
        // would bury the inner rings.
        for (int i = 3; i >= 1; --i) {
            p.setPen(Qt::NoPen);
            p.setBrush(i % 2 ? c : QColor(Qt::white));
            p.drawEllipse(m, r.height() * 0.14 * i, r.height() * 0.14 * i);
        }
        // The text starts one full height from the left, past the rings, which end at 0.87 of it.
        // This needs r to be wider than it is high.
        textLines(p, QRectF(r.left() + r.height() * 1.0, r.top() + r.height() * 0.1, r.width() - r.height(),
                            r.height() * 0.8),
                  4, line);
        break;
    }
    }
    p.restore();
}

// A tile picture: a page with a coloured title band carrying the caption.
QImage tile(const Template &t, bool mobile)
{
    const int w = 654;
    const int h = 444;
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor c = typeColour(t.type);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#F4F7FB"));
    p.drawRect(0, 0, w, h);

    // The desktop page is 574 by 384, centred on the tile; the phone branch replaces it with the
    // phone's screen.
    QRectF page(40, 30, w - 80, h - 60);
    if (mobile) {
        // A phone standing on the tile.
        const QRectF phone(w / 2 - 130, 14, 260, h - 28);
        p.setBrush(QColor("#2F3640"));
        p.drawRoundedRect(phone, 30, 30);
        // Leaves a rim of 14 at the sides and 34 at top and bottom; the small bar drawn next sits
        // in the top rim.
        page = phone.adjusted(14, 34, -14, -34);
        p.setBrush(QColor("#57606F"));
        p.drawRoundedRect(QRectF(phone.center().x() - 30, phone.top() + 14, 60, 8), 4, 4);
    }
    p.setBrush(Qt::white);
    p.drawRoundedRect(page, 14, 14);
    const QRectF band(page.left(), page.top(), page.width(), mobile ? 64 : 78);
    QPainterPath bandPath;
    // The two shapes added below overlap. The default odd-even rule would leave the overlap
    // unfilled; winding fill joins them.
    bandPath.setFillRule(Qt::WindingFill);
    bandPath.addRoundedRect(band, 14, 14);
    // Squares off the lower corners, so the band is round only at the top, where its radius
    // matches the page's.
    bandPath.addRect(QRectF(band.left(), band.center().y(), band.width(), band.height() / 2));
    p.setBrush(c);
    p.drawPath(bandPath.simplified());
    p.setPen(Qt::white);
    p.setFont(font(mobile ? 30 : 40, true));
    p.drawText(band, Qt::AlignCenter, QString::fromUtf8(t.caption));
    // For the wide page this is 502 by 246 at (76, 138). On the phone it is 196 wide and takes 42
    // percent of the screen's height, leaving the rest for text lines.
    const QRectF inner = mobile ? QRectF(page.left() + 18, band.bottom() + 24, page.width() - 36, page.height() * 0.42)
                                : QRectF(page.left() + 36, band.bottom() + 30, page.width() - 72, page.bottom() - band.bottom() - 60);
    body(p, inner, t.type, c);
    if (mobile)
        textLines(p, QRectF(page.left() + 18, inner.bottom() + 20, page.width() - 36, page.bottom() - inner.bottom() - 40),
                  5, QColor("#D5DBE3"));
    return img;
}

// The tile's "预览" button: normal and hover.
QImage previewButton(bool hover)
{
    QImage img = canvas(140, 52);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(QColor("#8BD558"), 2));
    p.setBrush(hover ? QColor("#8BD558") : QColor(Qt::white));
    p.drawRoundedRect(QRectF(1, 1, 138, 50), 12, 12);
    // The caption is a darker green than the outline when the button is white, and white when it
    // is filled.
    p.setPen(hover ? QColor(Qt::white) : QColor("#6BBF3A"));
    p.setFont(font(24));
    p.drawText(QRectF(0, 0, 140, 52), Qt::AlignCenter, QStringLiteral("预览"));
    return img;
}

QImage closeButton()
{
    QImage img = canvas(96, 96);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Alpha 140 of 255 lets what lies behind show through the disc.
    p.setBrush(QColor(0, 0, 0, 140));
    p.drawEllipse(QRectF(4, 4, 88, 88));
    p.setPen(QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 32), QPointF(64, 64));
    p.drawLine(QPointF(64, 32), QPointF(32, 64));
    return img;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    artkit::outputFolder() = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("image");
    for (const Template &t : kPc)
        save(tile(t, false), QStringLiteral("mubanpic/%1.png").arg(QLatin1String(t.key)));
    for (const Template &t : kMobile)
        save(tile(t, true), QStringLiteral("yidong/mubanpic/%1.png").arg(QLatin1String(t.key)));
    // These share the folder of the wide tiles, so no key in that table may be one of these names.
    save(previewButton(false), QStringLiteral("mubanpic/yulan_normal.png"));
    save(previewButton(true), QStringLiteral("mubanpic/yulan_hover.png"));
    save(closeButton(), QStringLiteral("mubanpic/yulan_close.png"));
    return 0;
}
