#pragma once

// Files a teacher inserts on the board, made for tests.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>

#include "craftedpng.h"

namespace BoardPictures {

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A picture whose decoding is work, by its name: a scan at the bound of what is decoded
// (PNG, 8485 x 8485), or a phone's photo (JPEG, 4000 x 3000).
inline bool writePicture(const QString &path)
{
    if (path.endsWith(QLatin1String(".png")))
        return writeFile(path, CraftedPng::flat(8485, 8485));
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    QPainter painter(&photo);
    painter.setBrush(Qt::yellow);
    painter.drawEllipse(photo.rect().adjusted(500, 500, -500, -500));
    painter.end();
    return photo.save(path, "JPEG", 90);
}

} // namespace BoardPictures
