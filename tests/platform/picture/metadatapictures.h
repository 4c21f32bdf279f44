#pragma once

// Small pictures behind megabytes of metadata, as a broken or hostile file has them: comments,
// Exif segments and text chunks before or after the picture's data, and text compressed to a
// few kilobytes that inflates to megabytes. A reader keeps what it is given of them (as strings,
// several times over); for the tests of each place that shows a picture file. The rows: the
// file's bytes and its picture's size.

#include "../../classroom/support/craftedpng.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QSize>
#include <QTest>
#include <QtEndian>

struct MetadataPictures
{
    // What a reader may be given of one of these files: the metadata it is let keep, and the
    // picture's own bytes.
    static qint64 given(qint64 maxMetadataBytes) { return maxMetadataBytes + 64 * 1024; }

    static QSize size() { return QSize(40, 30); }

    static void addRows()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray exif = QByteArray("Exif\0\0", 6);
        QTest::newRow("JPEG: 3 MB of comments") << jpeg(0xFE, QByteArray(), false);
        QTest::newRow("JPEG: 3 MB of Exif segments") << jpeg(0xE1, exif, false);
        QTest::newRow("JPEG: 3 MB of comments after the picture") << jpeg(0xFE, QByteArray(), true);
        QTest::newRow("PNG: 3 MB of text") << png(text("tEXt", QByteArray(kMegabyte, 'a')), false);
        QTest::newRow("PNG: 3 MB of text after the picture") << png(text("tEXt", QByteArray(kMegabyte, 'a')), true);
        // Each inflates to 7 MB: below what the PNG library inflates a chunk to (8 MB).
        QTest::newRow("PNG: compressed text") << png(text("zTXt", QByteArray(1, '\0') + deflated()), false);
        QTest::newRow("PNG: compressed international text")
            << png(text("iTXt", QByteArray("\x01\x00\x00\x00", 4) + deflated()), false);
    }

private:
    static constexpr int kMegabyte = 1024 * 1024;

    // 48 segments of 64 KB (3 MB) of code, each body starting with head, after the start of the
    // picture or before its end.
    static QByteArray jpeg(int code, const QByteArray &head, bool after)
    {
        QImage image(size(), QImage::Format_RGB32);
        image.fill(QColor(0, 139, 139));
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        QImageWriter(&bytes, "jpeg").write(image);
        const QByteArray body = head + QByteArray(0xFFFF - 2 - head.size(), 'c');
        QByteArray segment = QByteArray("\xff", 1) + char(code) + QByteArray(2, '\0') + body;
        qToBigEndian(quint16(body.size() + 2), segment.data() + 2);
        const QByteArray segments = segment.repeated(48);
        const QByteArray file = bytes.data();
        const int at = after ? file.size() - 2 : 2;
        return file.left(at) + segments + file.mid(at);
    }

    // A text chunk of the keyword "Comment": three of them where it is plain.
    static QByteArray text(const char *type, const QByteArray &afterKeyword)
    {
        const QByteArray chunk = CraftedPng::chunk(type, QByteArray("Comment", 8) + afterKeyword);
        return qstrcmp(type, "tEXt") == 0 ? chunk.repeated(3) : chunk;
    }

    // 7 MB of text, deflated (a zlib stream).
    static QByteArray deflated() { return qCompress(QByteArray(7 * kMegabyte, 'z'), 9).mid(4); }

    // The chunks after the header, or before the end.
    static QByteArray png(const QByteArray &chunks, bool after)
    {
        const QByteArray file = CraftedPng::flat(quint32(size().width()), quint32(size().height()));
        // The signature and the header chunk (8 + 25 bytes), or all but the end chunk (12 bytes).
        const int at = after ? file.size() - 12 : 33;
        return file.left(at) + chunks + file.mid(at);
    }
};
