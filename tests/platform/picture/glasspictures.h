#pragma once

// Pictures of one colour seen through, for the tests of each place that makes a picture file
// into a pixmap: a large transparent one is converted for its pixmap, and Qt would split that
// conversion across its global pool from the GUI thread. The rows: the picture's size, its
// colour's alpha, whether its file has an alpha channel, and how many pieces of work must be
// handed to the pool for it.

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTest>

struct GlassPictures
{
    static void addRows()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<bool>("channel");
        QTest::addColumn<qint64>("handedOver");
        QTest::newRow("transparent") << QSize(400, 300) << 100 << true << qint64(1);
        QTest::newRow("opaque: nothing to convert") << QSize(400, 300) << 255 << false << qint64(0);
        QTest::newRow("opaque with an alpha channel: taken as opaque") << QSize(400, 300) << 255 << true << qint64(0);
        QTest::newRow("small: not split") << QSize(100, 80) << 100 << true << qint64(0);
    }

    // Writes the picture of a row to path as a PNG, with an alpha channel or without.
    static bool write(const QString &path, const QSize &size, int alpha, bool channel)
    {
        QImage glass(size, channel ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        glass.fill(QColor(0, 0, 255, alpha));
        return glass.save(path);
    }
};
