#pragma once
// What the picture-drawing tools of this folder share: a transparent canvas, saving under the
// output folder given on the command line, round pens and the font the pictures' texts use.
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QString>

namespace artkit {

inline QString &outputFolder()
{
    static QString folder;
    return folder;
}

inline QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

inline void save(const QImage &image, const QString &path)
{
    const QString file = outputFolder() + QLatin1Char('/') + path;
    QDir().mkpath(QFileInfo(file).path());
    image.save(file, "PNG");
}

inline QPen pen(const QColor &c, qreal w)
{
    QPen p(c, w);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

inline QFont font(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace artkit
