#pragma once

// PNG files made for tests: one whose header claims any size (what a crafted or broken file can
// do: its picture data is a few bytes, so nothing beyond the header can be decoded), and a real
// picture of one colour of any size, whole and decodable, in a small file. An ICO or CUR that
// holds a PNG.
#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

namespace CraftedPng {

inline quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray chunk(const char *type, const QByteArray &body)
{
    QByteArray out(4, '\0');
    qToBigEndian(quint32(body.size()), out.data());
    const QByteArray typed = QByteArray(type) + body;
    out += typed;
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(typed), crc.data());
    return out + crc;
}

// bitDepth 8 or 16; colourType 6 is RGBA.
inline QByteArray claiming(quint32 width, quint32 height, quint8 bitDepth = 8, quint8 colourType = 6)
{
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = char(bitDepth);
    header[9] = char(colourType);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header)
           + chunk("IDAT", qCompress(QByteArray(64, '\0')).mid(4)) + chunk("IEND", QByteArray());
}

// A whole picture of width x height, every byte of every pixel fill (0xff: white, opaque),
// compressed as it is written: the first row as it is, each other row as "the same as above".
// channels follows colourType: 0 grey (1), 2 RGB (3), 4 grey and alpha (2), 6 RGBA (4).
inline QByteArray flat(quint32 width, quint32 height, quint8 bitDepth = 8, quint8 colourType = 6, char fill = '\xff')
{
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const qint64 rowBytes = (qint64(width) * channels * bitDepth + 7) / 8;
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = char(bitDepth);
    header[9] = char(colourType);

    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    QByteArray compressed;
    QByteArray out(1 << 16, '\0');
    const auto feed = [&](const QByteArray &row, int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(row.constData()));
        stream.avail_in = uInt(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, flush);
            compressed.append(out.constData(), out.size() - int(stream.avail_out));
        } while (stream.avail_out == 0);
    };
    feed(char(0) + QByteArray(int(rowBytes), fill), Z_NO_FLUSH);
    const QByteArray same = char(2) + QByteArray(int(rowBytes), '\0');
    for (quint32 y = 1; y < height; ++y)
        feed(same, Z_NO_FLUSH);
    feed(QByteArray(), Z_FINISH);
    deflateEnd(&stream);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed)
           + chunk("IEND", QByteArray());
}

// An icon file (type 1: ICO, 2: CUR) of one picture, a PNG, whose directory says it is
// listedSide x listedSide.
inline QByteArray iconHolding(const QByteArray &png, int type = 1, int listedSide = 16)
{
    QByteArray icon(6 + 16, '\0');
    qToLittleEndian(quint16(type), icon.data() + 2);
    qToLittleEndian(quint16(1), icon.data() + 4);
    icon[6] = char(listedSide);
    icon[7] = char(listedSide);
    qToLittleEndian(quint16(1), icon.data() + 10);    // planes, or the cursor's hot spot
    qToLittleEndian(quint16(32), icon.data() + 12);   // bits per pixel, or the hot spot
    qToLittleEndian(quint32(png.size()), icon.data() + 14);
    qToLittleEndian(quint32(icon.size()), icon.data() + 18);
    return icon + png;
}

} // namespace CraftedPng
