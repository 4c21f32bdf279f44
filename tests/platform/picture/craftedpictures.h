#pragma once

// Pictures made for tests whose structure asks more of a decoder than their header's size says:
// JPEG headers of any size and progression with any number of empty scans (each scan header
// alone: the decoder reads it as a scan of zeros), GIFs of one colour whose images may be larger
// than their screen, and XPMs of any number of colours.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QVector>
#include <QtEndian>

#include <algorithm>

namespace CraftedPictures {

// A plain picture of one colour as the system's writer encodes it.
inline QByteArray plain(int width, int height, Qt::GlobalColor colour, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return out;
}

inline QByteArray bigEndian16(int value)
{
    QByteArray out(2, '\0');
    qToBigEndian(quint16(value), out.data());
    return out;
}

inline QByteArray littleEndian16(int value)
{
    QByteArray out(2, '\0');
    qToLittleEndian(quint16(value), out.data());
    return out;
}

inline QByteArray jpegSegment(int code, const QByteArray &body)
{
    return QByteArray("\xff", 1) + char(code) + bigEndian16(body.size() + 2) + body;
}

// sampling: each component's factors, 0x11 for 1 x 1 (three 0x11: 4:4:4; 0x22 0x11 0x11: 4:2:0).
// scans: the first a DC scan of every component, each other an AC scan of one component in
// turn. A Huffman table of one code, a single 0 bit: zeros read as empty blocks.
inline QByteArray jpeg(int width, int height, bool progressive, int scans = 1,
                       const QByteArray &sampling = QByteArray("\x11\x11\x11", 3))
{
    const int components = sampling.size();
    QByteArray frame = char(8) + bigEndian16(height) + bigEndian16(width) + char(components);
    for (int i = 0; i < components; ++i)
        frame += QByteArray(1, char(i + 1)) + sampling.at(i) + char(0);
    QByteArray table(16, '\0');
    table[0] = 1;   // one code of one bit
    QByteArray out("\xff\xd8", 2);
    out += jpegSegment(0xDB, char(0) + QByteArray(64, '\x01'));
    out += jpegSegment(progressive ? 0xC2 : 0xC0, frame);
    out += jpegSegment(0xC4, char(0x00) + table + char(0));
    out += jpegSegment(0xC4, char(0x10) + table + char(0));
    QByteArray first(1, char(components));
    for (int i = 0; i < components; ++i)
        first += QByteArray(1, char(i + 1)) + char(0);
    out += jpegSegment(0xDA, first + (progressive ? QByteArray("\x00\x00\x00", 3) : QByteArray("\x00\x3f\x00", 3)));
    for (int scan = 1; scan < scans; ++scan)
        out += jpegSegment(0xDA, QByteArray("\x01", 1) + char(scan % components + 1) + QByteArray("\x00\x01\x3f\x00", 4));
    return out + QByteArray("\xff\xd9", 2);
}

// A grey progressive JPEG coded arithmetically: a DC scan, then AC scans, each followed by the
// bytes given as its data. A few bytes that are no marker keep the decoder's arithmetic busy on
// every block of every scan: about a kilobyte that takes seconds to decode.
inline QByteArray arithmeticJpeg(int width, int height, int scans, const QByteArray &scanData)
{
    const QByteArray frame = char(8) + bigEndian16(height) + bigEndian16(width) + QByteArray("\x01\x01\x11\x00", 4);
    QByteArray out("\xff\xd8", 2);
    out += jpegSegment(0xDB, char(0) + QByteArray(64, '\x01'));
    out += jpegSegment(0xCA, frame);
    out += jpegSegment(0xDA, QByteArray("\x01\x01\x00\x00\x00\x00", 6)) + scanData;
    for (int scan = 1; scan < scans; ++scan)
        out += jpegSegment(0xDA, QByteArray("\x01\x01\x00\x01\x3f\x00", 6)) + scanData;
    return out + QByteArray("\xff\xd9", 2);
}

// LZW of code size 2 that makes count pixels of colour 0: a clear code before every two pixels
// keeps the codes three bits wide.
inline QByteArray gifPixels(qint64 count)
{
    QByteArray packed;
    quint32 bits = 0;
    int filled = 0;
    const auto put = [&](int code) {
        bits |= quint32(code) << filled;
        filled += 3;
        while (filled >= 8) {
            packed += char(bits & 0xff);
            bits >>= 8;
            filled -= 8;
        }
    };
    for (qint64 i = 0; i < count; i += 2) {
        put(4);
        put(0);
        if (i + 1 < count)
            put(0);
    }
    put(5);
    if (filled > 0)
        packed += char(bits & 0xff);
    QByteArray blocks;
    for (int at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        blocks += char(block.size()) + block;
    }
    return blocks + char(0);
}

// A GIF of a screen, holding images of the sizes given, each filled with its pixels (teal), or
// with the first pixels of it when given (the rest is left to the decoder).
inline QByteArray gif(const QSize &screen, const QVector<QSize> &images, qint64 pixels = -1)
{
    QByteArray out("GIF89a");
    out += littleEndian16(screen.width()) + littleEndian16(screen.height());
    out += QByteArray("\x80\x00\x00", 3);                 // a global table of two colours
    out += QByteArray("\x00\x8b\x8b\xff\xff\xff", 6);
    for (const QSize &image : images) {
        out += char(0x2C) + littleEndian16(0) + littleEndian16(0);
        out += littleEndian16(image.width()) + littleEndian16(image.height()) + char(0);
        out += char(2) + gifPixels(pixels >= 0 ? pixels : qint64(image.width()) * image.height());
    }
    return out + char(0x3B);
}

// count bytes that look like coded data (no pattern a walk could take a shortcut on).
inline QByteArray noise(qint64 count, quint32 seed = 1)
{
    QByteArray out(int(count), '\0');
    for (char &c : out) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
    }
    return out;
}

// data in sub-blocks of at most most bytes (255, or 254 as ImageMagick cuts it), and the end of
// them.
inline QByteArray gifSubBlocks(const QByteArray &data, int most = 255)
{
    QByteArray out;
    for (int at = 0; at < data.size(); at += most) {
        const QByteArray block = data.mid(at, most);
        out += char(block.size()) + block;
    }
    return out + char(0);
}

// An animation as ImageMagick writes it: a screen, a loop, and frames of the whole screen each
// with its delay and dataBytes of coded data (noise: a walk takes it as data, a decoder would not)
// in sub-blocks of 254 bytes.
inline QByteArray animatedGif(const QSize &screen, int frames, int dataBytes)
{
    QByteArray out("GIF89a");
    out += littleEndian16(screen.width()) + littleEndian16(screen.height());
    out += QByteArray("\xf7\x00\x00", 3) + noise(3 * 256, 7);   // a global table of 256 colours
    out += QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (int frame = 0; frame < frames; ++frame) {
        out += QByteArray("\x21\xf9\x04\x04\x0a\x00\x00\x00", 8);
        out += char(0x2C) + littleEndian16(0) + littleEndian16(0);
        out += littleEndian16(screen.width()) + littleEndian16(screen.height()) + char(0);
        out += char(8) + gifSubBlocks(noise(dataBytes, quint32(frame + 1)), 254);
    }
    return out + char(0x3B);
}

// A GIF of one small image after count comments of bytes bytes each.
inline QByteArray gifAfterComments(int count, int bytes)
{
    const QByteArray plain = gif(QSize(16, 16), {QSize(16, 16)});
    const QByteArray comment = QByteArray("\x21\xfe", 2) + gifSubBlocks(QByteArray(bytes, 'c'));
    // After the header, the screen and its table of two colours.
    return plain.left(19) + comment.repeated(count) + plain.mid(19);
}

// A GIF of a screen holding one image of teal at a place on it; the rest of the screen is
// cleared to the background colour (white), or, with transparency, to nothing.
inline QByteArray gifOnScreen(const QSize &screen, const QRect &image, bool transparent)
{
    QByteArray out("GIF89a");
    out += littleEndian16(screen.width()) + littleEndian16(screen.height());
    out += QByteArray("\x80\x01\x00", 3);                 // two colours; the background is white
    out += QByteArray("\x00\x8b\x8b\xff\xff\xff", 6);
    if (transparent)
        out += QByteArray("\x21\xf9\x04\x01\x00\x00\x01\x00", 8);   // white is transparent
    out += char(0x2C) + littleEndian16(image.left()) + littleEndian16(image.top());
    out += littleEndian16(image.width()) + littleEndian16(image.height()) + char(0);
    out += char(2) + gifPixels(qint64(image.width()) * image.height());
    return out + char(0x3B);
}

// An XPM of width x height whose table names colours colours (three characters each), every
// pixel of the first.
inline QByteArray xpm(int width, int height, int colours)
{
    const auto key = [](int n) {
        QByteArray k;
        for (int i = 0; i < 3; ++i) {
            k += char('#' + n % 90);   // '#' .. '|': no quote, no backslash
            n /= 90;
        }
        return k.replace('\\', '~');
    };
    QByteArray out("/* XPM */\nstatic char *picture[] = {\n");
    out += '"' + QByteArray::number(width) + ' ' + QByteArray::number(height) + ' ' + QByteArray::number(colours)
           + " 3\",\n";
    for (int i = 0; i < colours; ++i)
        out += '"' + key(i) + " c #" + QByteArray::number(0x008b8b + i, 16).rightJustified(6, '0').right(6) + "\",\n";
    for (int y = 0; y < height; ++y)
        out += '"' + key(0).repeated(width) + (y + 1 < height ? "\",\n" : "\"\n");
    return out + "};\n";
}

// An XPM whose values line claims colours colours, holding the table of two.
inline QByteArray xpmClaiming(int colours)
{
    QByteArray out = xpm(16, 16, 2);
    return out.replace(QByteArray("\"16 16 2 3\""), "\"16 16 " + QByteArray::number(colours) + " 3\"");
}

// A tag of a TIFF: its number, its type (1 byte, 2 text, 3 short, 4 long, 7 undefined, 16 long
// of 8 bytes) and its values as bytes, in the file's byte order where that matters; the number of
// values its entry claims, where that is not what it holds.
struct TiffTag
{
    quint16 tag;
    quint16 type;
    QByteArray value;
    quint64 claimed = 0;
};

// A 16 x 16 TIFF of teal (RGB, uncompressed, one strip) with the tags given beside its own, in
// either byte order, classic or big (64-bit places).
inline QByteArray tiff(bool bigEndian, bool bigTiff, const QVector<TiffTag> &extra)
{
    const auto number = [bigEndian](quint64 value, int bytes) {
        QByteArray out(bytes, '\0');
        for (int i = 0; i < bytes; ++i)
            out[bigEndian ? bytes - 1 - i : i] = char((value >> (8 * i)) & 0xff);
        return out;
    };
    const auto typeBytes = [](quint16 type) { return type == 3 ? 2 : type == 4 ? 4 : type == 16 ? 8 : 1; };
    const QByteArray pixels = QByteArray("\x00\x8b\x8b", 3).repeated(16 * 16);
    QVector<TiffTag> tags{{256, 3, number(16, 2)},
                          {257, 3, number(16, 2)},
                          {258, 3, number(8, 2).repeated(3)},
                          {259, 3, number(1, 2)},
                          {262, 3, number(2, 2)},
                          {273, 4, number(0, 4)},   // the strip's place, set below
                          {277, 3, number(3, 2)},
                          {278, 3, number(16, 2)},
                          {279, 4, number(quint64(pixels.size()), 4)},
                          {284, 3, number(1, 2)}};
    tags += extra;
    std::sort(tags.begin(), tags.end(), [](const TiffTag &a, const TiffTag &b) { return a.tag < b.tag; });
    const int place = bigTiff ? 8 : 4;
    const int header = bigTiff ? 16 : 8;
    const qint64 directory = (bigTiff ? 8 : 2) + qint64(tags.size()) * (bigTiff ? 20 : 12) + place;
    QByteArray values;
    QByteArray entries;
    const qint64 valuesAt = header + directory;
    QVector<qint64> at(tags.size(), -1);
    for (int i = 0; i < tags.size(); ++i) {
        if (tags.at(i).value.size() > place) {
            at[i] = valuesAt + values.size();
            values += tags.at(i).value;
            if (values.size() % 2)
                values += '\0';
        }
    }
    const qint64 pixelsAt = valuesAt + values.size();
    for (int i = 0; i < tags.size(); ++i) {
        const TiffTag &tag = tags.at(i);
        entries += number(tag.tag, 2) + number(tag.type, 2);
        entries += number(tag.claimed ? tag.claimed : quint64(tag.value.size() / typeBytes(tag.type)), bigTiff ? 8 : 4);
        if (tag.tag == 273)
            entries += number(quint64(pixelsAt), 4) + QByteArray(place - 4, '\0');
        else if (at.at(i) >= 0)
            entries += number(quint64(at.at(i)), place);
        else
            entries += tag.value + QByteArray(place - tag.value.size(), '\0');
    }
    QByteArray out = bigEndian ? QByteArray("MM") : QByteArray("II");
    out += bigTiff ? number(43, 2) + number(8, 2) + number(0, 2) + number(quint64(header), 8)
                   : number(42, 2) + number(quint64(header), 4);
    out += number(quint64(tags.size()), bigTiff ? 8 : 2) + entries + number(0, place);
    return out + values + pixels;
}

} // namespace CraftedPictures
