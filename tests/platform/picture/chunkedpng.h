#pragma once

// A PNG whose data its writer split into small chunks, as pngcrush -max does: a photo's data in
// a hundred thousand chunks and more. Made fast, its data stored as it is (no smaller).
#include <QByteArray>
#include <QSize>
#include <QtEndian>

#include <zlib.h>

namespace ChunkedPng {

// A 16-bit colour PNG of teal (0, 139, 139), its data in chunks of chunkBytes.
inline QByteArray photo16(const QSize &size, int chunkBytes)
{
    const auto chunk = [](const char *type, const char *data, int bytes) {
        QByteArray out(4, '\0');
        qToBigEndian(quint32(bytes), out.data());
        out += QByteArray(type) + QByteArray(data, bytes);
        QByteArray crc(4, '\0');
        qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(out.constData() + 4), uInt(4 + bytes))), crc.data());
        return out + crc;
    };
    QByteArray header(13, '\0');
    qToBigEndian(quint32(size.width()), header.data());
    qToBigEndian(quint32(size.height()), header.data() + 4);
    header[8] = 16;
    header[9] = 2;
    QByteArray out = QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header.constData(), header.size());
    const QByteArray row = char(0) + QByteArray("\x00\x00\x8b\x8b\x8b\x8b", 6).repeated(size.width());
    z_stream stream{};
    deflateInit(&stream, Z_NO_COMPRESSION);
    QByteArray data;
    QByteArray buffer(1 << 16, '\0');
    for (int y = 0; y <= size.height(); ++y) {
        const bool last = y == size.height();
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(row.constData()));
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            data.append(buffer.constData(), buffer.size() - int(stream.avail_out));
        } while (stream.avail_out == 0);
        // Whole chunks as they come, and what is left at the end.
        int sent = 0;
        for (; data.size() - sent >= chunkBytes || (last && sent < data.size()); sent += chunkBytes)
            out += chunk("IDAT", data.constData() + sent, qMin(chunkBytes, data.size() - sent));
        data.remove(0, sent);
    }
    deflateEnd(&stream);
    return out + chunk("IEND", nullptr, 0);
}

} // namespace ChunkedPng
