#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Reads a picture the teacher picked without trusting the size its file claims: the size is
// read first, a picture beyond the bounds is refused before anything is decoded, and a large
// one is held only as large as the place it is shown in.
class PictureReader
{
public:
    // The largest picture decoded at all: pixels, and bytes of the decoded picture.
    static constexpr qint64 maxPixels = 60'000'000;
    static constexpr qint64 maxBytes = 256LL * 1024 * 1024;

    // False with *error (for the user) when the file claims a picture beyond the bounds. A file
    // that is no picture passes: reading it gives nothing.
    static bool check(const QString &path, QString *error = nullptr);
    // The picture, scaled down (keeping its shape) to fit within fit when it is larger; fit
    // empty: as it is. Null when it is unreadable or beyond the bounds.
    static QImage read(const QString &path, const QSize &fit = QSize(), QString *error = nullptr);
};
