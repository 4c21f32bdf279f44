#pragma once
// What the picture-drawing tools of this folder share: a transparent canvas, saving under the
// output folder given on the command line, round pens, the font the pictures' texts use, and
// action icons from the open icon set Lucide (npm lucide-static, ISC licence; installed by
// scripts/install-deps.sh into third_party/lucide), rendered to the size the form gives them.
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QFile>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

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

// The programs' fonts (platform/fonts): Roboto for the Latin and pinyin letters, whose third tones
// WenQuanYi Micro Hei draws blank, and WenQuanYi Micro Hei for the characters.
inline QFont font(int pixels, bool bold = false)
{
    QFont f;
    f.setFamilies({QStringLiteral("Roboto"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The folder of Lucide's SVG files: $VEMO_LUCIDE_ICONS, else third_party/lucide of the sources.
inline QString lucideFolder()
{
    const QString set = qEnvironmentVariable("VEMO_LUCIDE_ICONS");
    if (!set.isEmpty())
        return set;
    return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath()
           + QStringLiteral("/../../third_party/lucide/node_modules/lucide-static/icons");
}

// One Lucide icon in a size x size picture, drawn in the colour given (the set draws with
// "currentColor"), its strokes as thick as strokeWidth pixels of the 24-pixel design.
inline QImage lucide(const QString &name, int size, const QColor &colour, qreal strokeWidth = 2)
{
    QFile file(lucideFolder() + QLatin1Char('/') + name + QStringLiteral(".svg"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "missing icon %s (run scripts/install-deps.sh)\n", qPrintable(file.fileName()));
        std::exit(1);
    }
    QByteArray svg = file.readAll();
    svg.replace("currentColor", colour.name().toLatin1());
    svg.replace("stroke-width=\"2\"", "stroke-width=\"" + QByteArray::number(strokeWidth) + '"');
    QSvgRenderer renderer(svg);
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(0, 0, size, size));
    return image;
}

} // namespace artkit
