// Draws the notices of the editor's pages without an editor (editor/host/resource/image/
// mubanpic/ydjh.png for the reading plan, dsjl.png for the reading record). Run by hand:
//   g++ -std=c++17 -fPIC draw_notice_images.cpp $(pkg-config --cflags --libs Qt5Gui Qt5Svg) -o draw
//   QT_QPA_PLATFORM=offscreen ./draw <output folder>
#include "artkit.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

using artkit::canvas;
using artkit::font;
using artkit::pen;
using artkit::save;

const QColor kBlue(56, 173, 255);
const QColor kText(85, 85, 85);
const QColor kSoft(238, 246, 255);

// An open book: two pages with a few lines.
void book(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kBlue, 3));
    p.setBrush(Qt::white);
    const qreal mid = r.center().x();
    QPainterPath left;
    left.moveTo(mid, r.top() + 10);
    left.quadTo(mid - r.width() * 0.25, r.top() - 6, r.left(), r.top() + 6);
    left.lineTo(r.left(), r.bottom() - 4);
    left.quadTo(mid - r.width() * 0.25, r.bottom() - 16, mid, r.bottom());
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(mid, r.top() + 10);
    right.quadTo(mid + r.width() * 0.25, r.top() - 6, r.right(), r.top() + 6);
    right.lineTo(r.right(), r.bottom() - 4);
    right.quadTo(mid + r.width() * 0.25, r.bottom() - 16, mid, r.bottom());
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(kBlue.lighter(140), 2));
    for (int i = 0; i < 4; ++i) {
        const qreal y = r.top() + 26 + i * (r.height() - 44) / 4;
        p.drawLine(QPointF(r.left() + 12, y), QPointF(mid - 12, y + 4));
        p.drawLine(QPointF(mid + 12, y + 4), QPointF(r.right() - 12, y));
    }
}

// A notice: a soft rounded panel with the book, a title and one line of text.
QImage notice(int w, int h, const QString &title, const QString &line)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(kBlue.lighter(150), 2));
    p.setBrush(kSoft);
    p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 18, 18);

    const qreal bookSize = qMin(h * 0.48, 200.0);
    const QRectF bookRect((w - bookSize * 1.4) / 2, h * 0.12, bookSize * 1.4, bookSize);
    book(p, bookRect);

    p.setPen(kText);
    p.setFont(font(qMax(20, h / 9), true));
    const QRectF titleRect(0, bookRect.bottom() + h * 0.04, w, h / 6.0);
    p.drawText(titleRect, Qt::AlignCenter, title);
    p.setFont(font(qMax(14, h / 16)));
    p.setPen(QColor(120, 120, 120));
    p.drawText(QRectF(0, titleRect.bottom(), w, h / 8.0), Qt::AlignCenter, line);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    notice(750, 410, QStringLiteral("阅读计划"), QStringLiteral("学生在课上填写阅读计划，这一页无需编辑。"))
        .save(out + QStringLiteral("/ydjh.png"), "PNG");
    notice(750, 210, QStringLiteral("读书记录"), QStringLiteral("学生在课上填写读书记录，这一页无需编辑。"))
        .save(out + QStringLiteral("/dsjl.png"), "PNG");
    return 0;
}
