// Draws the pictures of the task dialogs (editor/tasks/resources/images). Run by hand:
//   g++ -std=c++17 -fPIC draw_task_images.cpp $(pkg-config --cflags --libs Qt5Gui Qt5Svg) -o draw
//   QT_QPA_PLATFORM=offscreen ./draw <output folder>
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

// Round badge with a cross: the remove mark on a pending picture.
void removeBadge(const QString &path, const QColor &fill)
{
    QImage img = canvas(14, 14);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    p.setPen(pen(Qt::white, 1.6));
    p.drawLine(QPointF(4.5, 4.5), QPointF(9.5, 9.5));
    p.drawLine(QPointF(9.5, 4.5), QPointF(4.5, 9.5));
    save(img, path);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    artkit::outputFolder() = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("images");

    {   // close cross of the dialogs' title strip
        QImage img = canvas(12, 12);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(Qt::white, 1.6));
        p.drawLine(QPointF(2, 2), QPointF(10, 10));
        p.drawLine(QPointF(10, 2), QPointF(2, 10));
        save(img, "main/close popup_n.png");
    }
    {   // add-a-picture button: dashed frame, a small landscape and a plus
        QImage img = canvas(54, 52);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QPen dashed(QColor("#B5BDC6"), 1.2, Qt::DashLine);
        p.setPen(dashed);
        p.setBrush(QColor("#F7F9FB"));
        p.drawRoundedRect(QRectF(1, 1, 52, 50), 4, 4);
        p.setPen(pen(QColor("#9AA5B1"), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(12, 13, 24, 18), 2, 2);
        QPainterPath hill;
        hill.moveTo(13, 30);
        hill.lineTo(20, 22);
        hill.lineTo(25, 27);
        hill.lineTo(29, 24);
        hill.lineTo(35, 30);
        p.drawPath(hill);
        p.drawEllipse(QPointF(30, 18), 1.8, 1.8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#FF7A57"));
        p.drawEllipse(QPointF(38, 34), 7, 7);
        p.setPen(pen(Qt::white, 1.8));
        p.drawLine(QPointF(38, 30.5), QPointF(38, 37.5));
        p.drawLine(QPointF(34.5, 34), QPointF(41.5, 34));
        save(img, "main/upload_image_detail.png");
    }
    removeBadge("main/close image_n.png", QColor("#A0A7AF"));
    removeBadge("main/close image_s.png", QColor("#FF5A4E"));
    {   // waste bin of a stage row in the stage picker
        QImage img = canvas(16, 16);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(QColor("#999999"), 1.3));
        p.drawLine(QPointF(3, 4.5), QPointF(13, 4.5));
        p.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 2.5));
        p.drawLine(QPointF(6.5, 2.5), QPointF(9.5, 2.5));
        p.drawLine(QPointF(9.5, 2.5), QPointF(9.5, 4.5));
        QPainterPath bin;
        bin.moveTo(4.5, 5.5);
        bin.lineTo(5.3, 13.5);
        bin.lineTo(10.7, 13.5);
        bin.lineTo(11.5, 5.5);
        p.drawPath(bin);
        p.drawLine(QPointF(7, 7.5), QPointF(7, 11.5));
        p.drawLine(QPointF(9, 7.5), QPointF(9, 11.5));
        save(img, "yindaoye/delete_taskStage.png");
    }
    return 0;
}
