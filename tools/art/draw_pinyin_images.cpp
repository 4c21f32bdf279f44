// Draws the pictures of the pinyin page editors (editor/pages/pinyin/editors/resource/image).
// Run by hand:
//   g++ -std=c++17 -fPIC draw_pinyin_images.cpp $(pkg-config --cflags --libs Qt5Gui Qt5Svg) -o draw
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

const QColor kBlue("#38ADFF");
const QColor kGrey("#B4B9C0");
const QColor kGreen("#6FBF4A");

// A picture frame with hills and a sun: "put a picture here".
void pictureIcon(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(pen(c, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 4, 4);
    QPainterPath hills;
    hills.moveTo(r.left() + 4, r.bottom() - 4);
    hills.lineTo(r.left() + r.width() * 0.38, r.top() + r.height() * 0.45);
    hills.lineTo(r.left() + r.width() * 0.58, r.top() + r.height() * 0.7);
    hills.lineTo(r.left() + r.width() * 0.72, r.top() + r.height() * 0.56);
    hills.lineTo(r.right() - 4, r.bottom() - 4);
    p.drawPath(hills);
    p.drawEllipse(QPointF(r.left() + r.width() * 0.72, r.top() + r.height() * 0.28), r.width() * 0.08, r.width() * 0.08);
}

void plusBadge(QPainter &p, const QPointF &centre, qreal radius, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(centre, radius, radius);
    p.setPen(pen(Qt::white, 2));
    p.drawLine(QPointF(centre.x() - radius * 0.5, centre.y()), QPointF(centre.x() + radius * 0.5, centre.y()));
    p.drawLine(QPointF(centre.x(), centre.y() - radius * 0.5), QPointF(centre.x(), centre.y() + radius * 0.5));
}

// A loudspeaker with sound waves.
void speaker(QPainter &p, const QRectF &r, const QColor &c, int waves)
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
    for (int i = 1; i <= waves; ++i) {
        const qreal s = h * (0.22 + 0.18 * i);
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
    p.setPen(pen(Qt::white, 1.8));
    const qreal a = size * 0.32;
    const qreal b = size - a;
    p.drawLine(QPointF(a, a), QPointF(b, b));
    p.drawLine(QPointF(b, a), QPointF(a, b));
    save(img, path);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    artkit::outputFolder() = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    {   // the empty picture of a pinyin card
        QImage img = canvas(64, 64);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        pictureIcon(p, QRectF(6, 10, 46, 38), kGrey);
        plusBadge(p, QPointF(50, 48), 10, kBlue);
        save(img, "main/upload_image_no_border.png");
    }
    {   // the empty background or video box: a dashed frame with an upload arrow
        QImage img = canvas(119, 119);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(img.rect(), QColor("#FAFBFC"));
        QPen dash = pen(kGrey, 2);
        dash.setStyle(Qt::DashLine);
        p.setPen(dash);
        p.drawRoundedRect(QRectF(2, 2, 115, 115), 8, 8);
        p.setPen(pen(kBlue, 3));
        p.drawLine(QPointF(59.5, 38), QPointF(59.5, 72));
        p.drawLine(QPointF(46, 51), QPointF(59.5, 38));
        p.drawLine(QPointF(73, 51), QPointF(59.5, 38));
        p.drawLine(QPointF(42, 82), QPointF(77, 82));
        save(img, "main/upload_image.png");
    }
    {   // the pop-up's close mark on its green title bar
        QImage img = canvas(12, 12);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(Qt::white, 1.8));
        p.drawLine(QPointF(2, 2), QPointF(10, 10));
        p.drawLine(QPointF(10, 2), QPointF(2, 10));
        save(img, "main/close popup_n.png");
    }
    {   // "add an audio file": a speaker with a small plus
        QImage img = canvas(30, 24);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        speaker(p, QRectF(2, 2, 20, 20), kBlue, 2);
        plusBadge(p, QPointF(24, 17), 5.5, QColor("#FF7A57"));
        save(img, "shuxie/upload_voice_n.png");
    }
    closeMark("shuxie/close_rssx_n.png", QColor("#A0A7AF"), 20);
    closeMark("shuxie/close_rssx_s.png", QColor("#FF5A4E"), 20);
    for (const auto &look : {qMakePair(QStringLiteral("shuxie/upload_image_sz_n.png"), kGrey),
                             qMakePair(QStringLiteral("shuxie/upload_image_sz_s.png"), kBlue)}) {
        QImage img = canvas(48, 48);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        pictureIcon(p, QRectF(4, 8, 34, 28), look.second);
        plusBadge(p, QPointF(37, 36), 8, look.second);
        save(img, look.first);
    }
    {   // the audio of a whole word group: a rounded button with a speaker and its name
        QImage img = canvas(95, 32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(kBlue, 1.2));
        p.setBrush(QColor("#EEF7FF"));
        p.drawRoundedRect(QRectF(0.5, 0.5, 94, 31), 6, 6);
        speaker(p, QRectF(8, 8, 16, 16), kBlue, 1);
        p.setPen(kBlue);
        p.setFont(font(13));
        p.drawText(QRectF(28, 0, 64, 32), Qt::AlignCenter, QStringLiteral("整体音频"));
        save(img, "shengziciyu/zhengtiyinpin_h.png");
    }
    {   // the title bar of the tone chooser: a plain bar, dark enough for the white title on it
        QImage img = canvas(527, 36);
        QPainter p(&img);
        QLinearGradient g(0, 0, 0, 36);
        g.setColorAt(0, QColor("#43A047"));
        g.setColorAt(1, QColor("#388E3C"));
        p.fillRect(img.rect(), g);
        save(img, "yindaoye/tankuang_top.png");
    }
    {   // four lines and three spaces, the ruling pinyin is written on
        QImage img = canvas(151, 119);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 4; ++i) {
            const qreal y = 20 + i * 26;
            p.setPen(pen(i == 2 ? QColor("#F08A8A") : QColor("#9CCB86"), i == 2 ? 1.6 : 1.2));
            p.drawLine(QPointF(4, y), QPointF(147, y));
        }
        save(img, "yidong/hanyupinyin/sixiansange.png");
    }
    {
        QImage img = canvas(30, 30);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        speaker(p, QRectF(3, 5, 20, 20), kBlue, 2);
        save(img, "yidong/pinyinzici/audio-speaker-on.png");
    }
    {   // the writing grid of a character: a square with a dashed cross and diagonals
        QImage img = canvas(248, 248);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(img.rect(), Qt::white);
        p.setPen(pen(kGreen, 3));
        p.drawRect(QRectF(2, 2, 244, 244));
        QPen dash = pen(QColor("#A9D88F"), 1.2);
        dash.setStyle(Qt::DashLine);
        p.setPen(dash);
        p.drawLine(QPointF(124, 3), QPointF(124, 245));
        p.drawLine(QPointF(3, 124), QPointF(245, 124));
        p.drawLine(QPointF(3, 3), QPointF(245, 245));
        p.drawLine(QPointF(245, 3), QPointF(3, 245));
        save(img, "yidong/pinyinzici/tianzige.png");
    }
    return 0;
}
