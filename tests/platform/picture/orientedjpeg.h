#pragma once

// A JPEG that says how it is to be turned to be upright (an EXIF orientation), as a phone writes
// a photo taken upright: the bytes of a plain JPEG with an EXIF segment after its JFIF one.
#include <QByteArray>
#include <QtEndian>

namespace OrientedJpeg {

// orientation 6: turned a quarter clockwise to be upright.
inline QByteArray withOrientation(const QByteArray &jpeg, quint16 orientation)
{
    QByteArray tiff("MM\0\x2a", 4);
    tiff += QByteArray::fromHex("00000008");   // the first directory
    tiff += QByteArray::fromHex("0001");       // one entry: the orientation, one short
    tiff += QByteArray::fromHex("011200030000000100");
    tiff += char(orientation);
    tiff += QByteArray(2, '\0');
    tiff += QByteArray::fromHex("00000000");   // no next directory
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray length(2, '\0');
    qToBigEndian(quint16(body.size() + 2), length.data());
    const QByteArray segment = QByteArray::fromHex("ffe1") + length + body;
    // After SOI and the JFIF segment.
    const int jfifEnd = 4 + qFromBigEndian<quint16>(jpeg.constData() + 4);
    return jpeg.left(jfifEnd) + segment + jpeg.mid(jfifEnd);
}

} // namespace OrientedJpeg
