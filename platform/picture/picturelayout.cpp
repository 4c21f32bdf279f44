#include "picturelayout.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QVector>

#include <cstring>
#include <limits>

#include <zlib.h>

// The file read once from its start, a buffer at a time; a stop asked for ends it like its end.
// A short skip reads on, a whole buffer: a walk in small steps (a GIF's sub-blocks, a PNG's
// chunks of picture data as libpng writes them) reads the file in reads of full size. A long skip
// is sought over, however near the buffer's end it lands, and the next read is a short one (the
// header of what follows), so the walk reads little of a file of large segments, however many;
// should the walk go on from there in small steps, it reads on in whole buffers again.
class LayoutBytes
{
public:
    LayoutBytes(QIODevice *device, const std::function<bool()> &stop)
        : m_device(device)
        , m_stop(stop)
        , m_buffer(PictureLayout::readBytes, '\0')
    {
    }

    // The next byte, -1 at the end.
    int next()
    {
        if (m_at == m_end && !fill())
            return -1;
        return uchar(m_buffer.at(m_at++));
    }
    // Two bytes, most significant first (JPEG) or last (GIF); -1 at the end.
    int word(bool bigEndian)
    {
        const int first = next();
        const int second = next();
        if (first < 0 || second < 0)
            return -1;
        return bigEndian ? first << 8 | second : second << 8 | first;
    }
    // Four bytes, most significant first; -1 at the end.
    qint64 word32()
    {
        const int high = word(true);
        const int low = word(true);
        if (high < 0 || low < 0)
            return -1;
        return qint64(high) << 16 | low;
    }
    bool skip(qint64 count)
    {
        if (count <= m_end - m_at) {
            m_at += int(count);
            return true;
        }
        const qint64 to = position() + count;
        if (to > m_device->size())
            return false;
        if (count < kReadOn) {
            // On from the buffer's end, in whole buffers.
            qint64 left = to - (m_base + m_end);
            m_at = m_end;
            while (left > 0) {
                if (!fill())
                    return false;
                m_at = int(qMin<qint64>(left, m_end));
                left -= m_at;
            }
            return true;
        }
        if (m_stop && m_stop()) {
            m_stopped = true;
            return false;
        }
        if (!m_device->seek(to))
            return false;
        m_base = to;
        m_at = m_end = 0;
        m_short = true;
        return true;
    }
    // The next count bytes (fewer at the end).
    QByteArray read(qint64 count)
    {
        QByteArray bytes;
        while (count > 0) {
            if (m_at == m_end && !fill())
                break;
            const int step = int(qMin<qint64>(count, m_end - m_at));
            bytes.append(m_buffer.constData() + m_at, step);
            m_at += step;
            count -= step;
        }
        return bytes;
    }
    // Past the next byte of that value; false at the end.
    bool pastNext(uchar value)
    {
        for (;;) {
            if (m_at == m_end && !fill())
                return false;
            const char *from = m_buffer.constData() + m_at;
            const void *found = std::memchr(from, value, size_t(m_end - m_at));
            if (found) {
                m_at += int(static_cast<const char *>(found) - from) + 1;
                return true;
            }
            m_at = m_end;
        }
    }
    bool stopped() const { return m_stopped; }
    // The bytes read so far.
    qint64 position() const { return m_base + m_at; }

private:
    bool fill()
    {
        if (m_stop && m_stop()) {
            m_stopped = true;
            return false;
        }
        m_base += m_end;
        const qint64 read = m_device->read(m_buffer.data(), m_short ? kShortRead : m_buffer.size());
        m_short = false;
        m_at = 0;
        m_end = int(qMax<qint64>(0, read));
        return m_end > 0;
    }

    // The read after a seek: the header of what follows.
    static constexpr int kShortRead = 512;
    // A skip of fewer bytes reads on: copying that much costs less than the read a seek adds.
    // The whole skip counts, what the buffer holds of it too: where the walk reads on into a
    // buffer only to skip most of it, that buffer was read for nothing.
    static constexpr int kReadOn = 16 * 1024;

    QIODevice *m_device;
    std::function<bool()> m_stop;
    QByteArray m_buffer;
    qint64 m_base = 0;   // where the buffer starts in the file
    int m_at = 0;
    int m_end = 0;
    bool m_stopped = false;
    bool m_short = false;   // the next read is short: it follows a seek
};

namespace {

bool isJpegFrame(int code)
{
    // SOF0-SOF15 but DHT (C4), JPG (C8) and DAC (CC).
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

bool isProgressiveJpegFrame(int code)
{
    return code == 0xC2 || code == 0xC6 || code == 0xCA || code == 0xCE;
}

// Markers without a length: TEM, RST0-7, SOI.
bool jpegMarkerHasLength(int code)
{
    return code != 0x01 && !(code >= 0xD0 && code <= 0xD8);
}

// A text (a JPEG's comment, a PNG's text chunk) is kept by its reader about this many times over:
// the decoder's copy, a string of twice its bytes, a key and a value made of it, its simplified
// form and the description the reader joins of all texts.
constexpr int kTextCopies = 8;

// Comments and application segments: what the JPEG reader keeps (comments, Exif, colour
// profiles) or reads through.
bool isJpegMetadata(int code)
{
    return (code >= 0xE0 && code <= 0xEF) || code == 0xFE;
}

// PNG chunks that shape the picture the reader makes (transparency, colours, its place), with the
// largest length each has; any other ancillary chunk is metadata, and so is one of these beyond
// that length (the reader takes no such chunk).
const QHash<QByteArray, qint64> &pngShapingChunks()
{
    static const QHash<QByteArray, qint64> table{{"tRNS", 256}, {"gAMA", 4}, {"cHRM", 32},
                                                 {"sRGB", 1},   {"pHYs", 9}, {"oFFs", 9}};
    return table;
}

bool isPngMetadata(const QByteArray &type, qint64 length)
{
    const bool ancillary = type.at(0) & 0x20;
    return ancillary && length > pngShapingChunks().value(type, -1);
}

// The bytes the compressed part of a PNG text or profile chunk inflates to, counted up to most
// (more: most + 1); what follows its name and method (an international text's language and
// translated keyword too). An uncompressed international text: 0.
qint64 pngInflated(const QByteArray &type, const QByteArray &data, qint64 most)
{
    int at = data.indexOf('\0') + 1;
    if (at <= 0)
        return 0;
    if (type == "iTXt") {
        if (at >= data.size() || data.at(at) == 0)
            return 0;
        at = data.indexOf('\0', at + 2) + 1;
        at = at > 0 ? data.indexOf('\0', at) + 1 : 0;
        if (at <= 0)
            return 0;
    } else {
        ++at;   // the method
    }
    if (at >= data.size())
        return 0;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return most + 1;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData() + at));
    stream.avail_in = uInt(data.size() - at);
    QByteArray scratch(16 * 1024, '\0');
    qint64 inflated = 0;
    int result = Z_OK;
    while (result == Z_OK && inflated <= most) {
        stream.next_out = reinterpret_cast<Bytef *>(scratch.data());
        stream.avail_out = uInt(scratch.size());
        result = inflate(&stream, Z_NO_FLUSH);
        inflated += scratch.size() - int(stream.avail_out);
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    return qMin(inflated, most + 1);
}

// The next marker's code as libjpeg finds it: past anything that is not 0xFF (a scan's data, or
// bytes it skips with a warning), fill bytes and stuffed zeros; -1 at the end.
int nextJpegMarker(LayoutBytes &in)
{
    for (;;) {
        if (!in.pastNext(0xFF))
            return -1;
        int code = in.next();
        while (code == 0xFF)
            code = in.next();
        if (code != 0x00)
            return code;
    }
}

} // namespace

PictureLayout PictureLayout::jpeg(QIODevice *device, bool wholeFile, const std::function<bool()> &stop)
{
    PictureLayout layout;
    layout.m_mostParts = maxJpegParts;
    LayoutBytes in(device, stop);
    if (in.next() != 0xFF || in.next() != 0xD8) {
        layout.m_error = QStringLiteral("no JPEG start");
        return layout;
    }
    // The first JFIF and Adobe segments tell the decoder the picture's colours: given always.
    bool jfif = false;
    bool adobe = false;
    for (int code = nextJpegMarker(in); code >= 0 && code != 0xD9 && layout.m_error.isEmpty();
         code = nextJpegMarker(in)) {
        if (!jpegMarkerHasLength(code)) {
            // Between segments the reader walks each; within a scan's data it is the data's.
            if (layout.m_scans == 0 && !layout.part())
                break;
            continue;
        }
        if (!layout.part())
            break;
        const qint64 marker = in.position() - 2;
        const int length = in.word(true);
        if (length < 2)
            break;
        if (isJpegFrame(code) && !layout.m_stored.isValid()) {
            layout.m_progressive = isProgressiveJpegFrame(code);
            layout.readJpegFrame(in, length);
        } else if (code == 0xDA) {
            layout.m_scanStarts.append(marker);
            if (!layout.readJpegScan(in, length, wholeFile))
                break;
        } else if (isJpegMetadata(code)) {
            const bool colours = (code == 0xE0 && !jfif) || (code == 0xEE && !adobe);
            jfif = jfif || code == 0xE0;
            adobe = adobe || code == 0xEE;
            if (!colours)
                layout.metadata(marker, 2 + length, 2 + length, code == 0xFE ? kTextCopies : 1);
            if (!in.skip(length - 2))
                break;
        } else if (!in.skip(length - 2)) {
            break;
        }
    }
    if (in.stopped())
        layout.m_error = QStringLiteral("stopped");
    else if (layout.m_error.isEmpty() && !layout.m_stored.isValid())
        layout.m_error = QStringLiteral("no JPEG frame");
    return layout;
}

bool PictureLayout::part()
{
    if (++m_parts <= m_mostParts)
        return true;
    m_error = QStringLiteral("more than %1 parts").arg(m_mostParts);
    return false;
}

void PictureLayout::metadata(qint64 at, qint64 length, qint64 bytes, int copies)
{
    if (fits(kept(bytes, copies)))
        m_metadataBytes += kept(bytes, copies);
    else
        hide(at, length);
}

void PictureLayout::hide(qint64 at, qint64 length)
{
    if (!m_hidden.isEmpty() && m_hidden.last().second == at)
        m_hidden.last().second = at + length;
    else if (m_hidden.size() < maxHiddenParts)
        m_hidden.append({at, at + length});
    else
        m_error = QStringLiteral("metadata beyond the bound in more than %1 parts").arg(maxHiddenParts);
}

void PictureLayout::readJpegFrame(LayoutBytes &in, int length)
{
    in.next();   // precision
    const int height = in.word(true);
    const int width = in.word(true);
    const int components = in.next();
    if (height <= 0 || width <= 0 || components <= 0 || length != 8 + 3 * components) {
        m_error = QStringLiteral("no JPEG frame size");
        return;
    }
    struct Sampling
    {
        int id, h, v;
    };
    QVector<Sampling> sampling;
    int hMax = 1;
    int vMax = 1;
    for (int i = 0; i < components; ++i) {
        const int id = in.next();
        const int factors = in.next();
        in.next();   // quantisation table
        const int h = factors >> 4;
        const int v = factors & 15;
        if (h < 1 || h > 4 || v < 1 || v > 4) {
            m_error = QStringLiteral("JPEG sampling factors %1 x %2").arg(h).arg(v);
            return;
        }
        sampling.append({id, h, v});
        hMax = qMax(hMax, h);
        vMax = qMax(vMax, v);
    }
    // The blocks of each component as libjpeg keeps them, rounded up to its sampling factors;
    // the whole picture's coefficients are 64 of 2 bytes a block.
    const auto blocks = [](qint64 size, int factor, int most) {
        const qint64 samples = (size * factor + most - 1) / most;
        const qint64 count = (samples + 7) / 8;
        return (count + factor - 1) / factor * factor;
    };
    for (const Sampling &component : qAsConst(sampling)) {
        const qint64 count = blocks(width, component.h, hMax) * blocks(height, component.v, vMax);
        m_components.append({component.id, count});
        m_coefficientBytes += count * 128;
    }
    m_stored = QSize(width, height);
}

bool PictureLayout::readJpegScan(LayoutBytes &in, int length, bool wholeFile)
{
    const int components = in.next();
    if (!m_stored.isValid() || components <= 0 || length < 3 + 2 * components)
        return false;
    // The decoder walks every block of the components the scan names.
    qint64 blocks = 0;
    for (int i = 0; i < components; ++i) {
        const int id = in.next();
        in.next();   // tables
        for (const Component &component : qAsConst(m_components)) {
            if (component.id == id)
                blocks += component.blocks;
        }
    }
    if (!in.skip(length - 3 - 2 * components))
        return false;
    ++m_scans;
    if (m_scans == 1) {
        // Read by scans: the decoder keeps every coefficient until the last one.
        const bool multiScan = m_progressive || components < m_components.size();
        m_decoderBytes = multiScan ? m_coefficientBytes : 0;
        if (!wholeFile) {
            // Not counted yet: as many scans as there may be, each of every block.
            qint64 all = 0;
            for (const Component &component : qAsConst(m_components))
                all += component.blocks;
            m_workPixels = multiScan ? all * 64 * maxScans : blocks * 64;
            return false;
        }
    }
    if (m_scans > maxScans) {
        m_error = QStringLiteral("more than %1 scans").arg(maxScans);
        return false;
    }
    m_workPixels += blocks * 64;
    return true;
}

PictureLayout PictureLayout::png(QIODevice *device, bool wholeFile, const std::function<bool()> &stop)
{
    PictureLayout layout;
    layout.m_mostParts = maxPngParts;
    LayoutBytes in(device, stop);
    if (in.read(8) != QByteArray("\x89PNG\r\n\x1a\n", 8)) {
        layout.m_error = QStringLiteral("no PNG signature");
        return layout;
    }
    // Chunk by chunk, until the reader's own end: a chunk it cannot take it refuses itself.
    QSet<QByteArray> shaping;
    while (layout.m_error.isEmpty()) {
        const qint64 at = in.position();
        const qint64 length = in.word32();
        const QByteArray type = in.read(4);
        if (length < 0 || length > 0x7FFFFFFF || type.size() < 4 || type == "IEND" || (type == "IDAT" && !wholeFile))
            break;
        const bool data = type == "IDAT" && length >= minPngDataChunkBytes;
        if (!data && !layout.part())
            break;
        // The reader takes each chunk that shapes the picture once, and warns of it again each
        // time it comes again: those are hidden from it.
        const bool again = pngShapingChunks().contains(type) && shaping.contains(type);
        shaping.insert(type);
        if (again)
            layout.hide(at, 12 + length);
        if (isPngMetadata(type, length) && !again ? !layout.readPngMetadata(in, at, type, length) : !in.skip(length + 4))
            break;
    }
    if (in.stopped())
        layout.m_error = QStringLiteral("stopped");
    return layout;
}

bool PictureLayout::readPngMetadata(LayoutBytes &in, qint64 at, const QByteArray &type, qint64 length)
{
    const qint64 bytes = 12 + length;
    const int copies = type == "tEXt" || type == "zTXt" || type == "iTXt" ? kTextCopies : 1;
    const bool compressed = type == "zTXt" || type == "iTXt" || type == "iCCP";
    if (!compressed || !fits(kept(bytes, copies))) {
        metadata(at, bytes, bytes, copies);
        return in.skip(length + 4);
    }
    // Read (it fits the bound) and inflated as far as the bound goes.
    const QByteArray data = in.read(length);
    if (data.size() < length)
        return false;
    const qint64 inflated = pngInflated(type, data, (maxMetadataBytes - m_metadataBytes) / copies - bytes);
    metadata(at, bytes, bytes + inflated, copies);
    return in.skip(4);
}

PictureLayout PictureLayout::gif(QIODevice *device)
{
    PictureLayout layout;
    layout.m_mostParts = maxGifParts;
    LayoutBytes in(device, {});
    if (!in.skip(6)) {
        layout.m_error = QStringLiteral("no GIF header");
        return layout;
    }
    const int width = in.word(false);
    const int height = in.word(false);
    const int flags = in.next();
    if (height < 0 || !in.skip(2) || ((flags & 0x80) && !in.skip(3 << ((flags & 7) + 1)))) {
        layout.m_error = QStringLiteral("no GIF screen");
        return layout;
    }
    const QSize screen(width, height);
    layout.m_stored = screen;
    // The blocks the decoder reads, until one it does not know (it stops there too).
    for (int introducer = in.next(); layout.m_error.isEmpty(); introducer = in.next()) {
        if (introducer == 0x2C) {
            if (layout.part())
                layout.readGifImage(in, screen);
        } else if (introducer == 0x21 && layout.part()) {
            in.next();   // label
            for (int size = in.next(); size > 0 && layout.part(); size = in.next())
                in.skip(size);
        } else {
            break;
        }
    }
    return layout;
}

void PictureLayout::readGifImage(LayoutBytes &in, const QSize &screen)
{
    const qint64 at = in.position();
    const int left = in.word(false);
    const int top = in.word(false);
    const int width = in.word(false);
    const int height = in.word(false);
    const int flags = in.next();
    if (flags < 0)
        return;
    // The decoder works through every pixel of the image, and only then clips it to the screen.
    const bool beyond = (screen.width() > 0 && width > screen.width()) || (screen.height() > 0 && height > screen.height());
    if (beyond) {
        m_error = QStringLiteral("an image of %1 x %2 on a screen of %3 x %4")
                      .arg(width).arg(height).arg(screen.width()).arg(screen.height());
        return;
    }
    if (!m_canvas.isValid()) {
        // The picture made is the whole screen, cleared first, whatever the reader's size says;
        // a screen of no size takes the extent of the first image.
        m_canvas = QSize(screen.width() > 0 ? screen.width() : left + width,
                         screen.height() > 0 ? screen.height() : top + height);
        m_workPixels += qint64(m_canvas.width()) * m_canvas.height();
        m_firstImage = QRect(left, top, width, height);
        m_firstImageAt = at;
    }
    m_workPixels += qint64(width) * height;
    if (flags & 0x80)
        in.skip(3 << ((flags & 7) + 1));
    in.next();   // code size
    for (int size = in.next(); size > 0; size = in.next())
        in.skip(size);
}

namespace {

// The bytes of each value of a TIFF tag's type; a type the reader does not know counts as the
// largest.
int tiffTypeBytes(int type)
{
    static const QHash<int, int> table{{1, 1}, {2, 1}, {3, 2},  {4, 4},  {5, 8},  {6, 1},  {7, 1}, {8, 2},
                                       {9, 4}, {10, 8}, {11, 4}, {12, 8}, {13, 4}, {16, 8}, {17, 8}, {18, 8}};
    return table.value(type, 8);
}

// TIFF tags that shape the picture the reader makes, with the largest values each has (a colour
// map or transfer function of 16-bit samples: 3 x 65536 shorts); any other tag is metadata, and
// so is one of these beyond that length. The places and lengths of strips and tiles (-1) are
// read as far as the picture has them, whatever the tag says.
const QHash<int, qint64> &tiffShapingTags()
{
    constexpr qint64 table16 = 3 * 65536 * 2;
    constexpr qint64 perSample = 1024;
    static const QHash<int, qint64> table{
        {254, 8},         {255, 8},         {256, 8},         {257, 8},        {258, perSample},
        {259, 8},         {262, 8},         {263, 8},         {266, 8},        {273, -1},
        {274, 8},         {277, 8},         {278, 8},         {279, -1},       {280, perSample},
        {281, perSample}, {282, 8},         {283, 8},         {284, 8},        {296, 8},
        {301, table16},   {317, 8},         {318, 16},        {319, 48},       {320, table16},
        {322, 8},         {323, 8},         {324, -1},        {325, -1},       {338, perSample},
        {339, perSample}, {340, perSample}, {341, perSample}, {347, 64 * 1024}, {529, 24},
        {530, 8},         {531, 8},         {532, 48}};
    return table;
}

} // namespace

PictureLayout PictureLayout::tiff(QIODevice *device)
{
    PictureLayout layout;
    layout.m_mostParts = maxTiffParts;
    LayoutBytes in(device, {});
    const int order = in.word(true);
    const bool bigEndian = order == 0x4D4D;
    // A number of bytes bytes in the file's order; -1 at the end.
    const auto number = [&](int bytes) {
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i) {
            const int byte = in.next();
            if (byte < 0)
                return qint64(-1);
            value = bigEndian ? value << 8 | quint64(byte) : value | quint64(byte) << (8 * i);
        }
        return qint64(qMin<quint64>(value, quint64(std::numeric_limits<qint64>::max())));
    };
    const qint64 magic = number(2);
    const bool big = magic == 43;
    if ((order != 0x4949 && !bigEndian) || (magic != 42 && !big) || (big && (number(2) != 8 || number(2) != 0))) {
        layout.m_error = QStringLiteral("no TIFF header");
        return layout;
    }
    const int place = big ? 8 : 4;
    const qint64 directory = number(place);
    if (directory < in.position() || !in.skip(directory - in.position())) {
        layout.m_error = QStringLiteral("no TIFF directory");
        return layout;
    }
    const qint64 count = number(big ? 8 : 2);
    // The reader takes no directory of more (a classic one cannot hold more).
    if (count < 0 || count > 0xFFFF) {
        layout.m_error = QStringLiteral("no TIFF directory");
        return layout;
    }
    const int entryBytes = big ? 20 : 12;
    const qint64 fileSize = qMax<qint64>(0, device->size());
    QByteArray given;
    int hidden = 0;
    for (qint64 i = 0; i < count && layout.part(); ++i) {
        const QByteArray entry = in.read(entryBytes);
        if (entry.size() < entryBytes)
            break;
        const auto field = [&](int from, int bytes) {
            quint64 value = 0;
            for (int b = 0; b < bytes; ++b) {
                const quint64 byte = uchar(entry.at(from + b));
                value = bigEndian ? value << 8 | byte : value | byte << (8 * b);
            }
            return value;
        };
        const int tag = int(field(0, 2));
        // What the tag's values would take, as far as the file goes: a claim of more (up to 2^64
        // values of 8 bytes) can be no more than the file holds, and is counted so.
        const quint64 values = field(4, big ? 8 : 4);
        const int valueBytes = tiffTypeBytes(int(field(2, 2)));
        const qint64 bytes = values > quint64(fileSize) / quint64(valueBytes) ? fileSize : qint64(values) * valueBytes;
        const qint64 shaping = tiffShapingTags().value(tag, 0);
        const bool metadata = shaping >= 0 && bytes > shaping;
        // Its values beside the directory, or within its entry.
        const qint64 keptBytes = kept(bytes > place ? bytes : 0, 1);
        if (!metadata || layout.fits(keptBytes)) {
            if (metadata)
                layout.m_metadataBytes += keptBytes;
            given += entry;
        } else {
            ++hidden;
        }
    }
    const QByteArray next = in.read(place);
    if (layout.m_error.isEmpty() && hidden > 0) {
        // The directory as the reader is given it: the tags it keeps, then the next directory's
        // place; what follows of the directory as written is read by nothing.
        QByteArray head(big ? 8 : 2, '\0');
        const qint64 left = given.size() / entryBytes;
        for (int i = 0; i < head.size(); ++i)
            head[bigEndian ? head.size() - 1 - i : i] = char((left >> (8 * i)) & 0xff);
        layout.m_patches.append({directory, head + given + next});
    }
    return layout;
}

PictureLayout PictureLayout::xpm(QIODevice *device)
{
    // The values line: the first string of the file, "width height colours characters ...".
    PictureLayout layout;
    LayoutBytes in(device, {});
    if (!in.pastNext('"'))
        return layout;
    QByteArray values;
    for (int c = in.next(); c >= 0 && c != '"' && values.size() < 256; c = in.next())
        values += char(c);
    const QList<QByteArray> numbers = values.simplified().split(' ');
    bool ok[3] = {false, false, false};
    const qint64 width = numbers.value(0).toLongLong(&ok[0]);
    const qint64 height = numbers.value(1).toLongLong(&ok[1]);
    const qint64 colours = numbers.value(2).toLongLong(&ok[2]);
    // A line the reader cannot take is left to it to refuse.
    if (!ok[0] || !ok[1] || !ok[2] || width <= 0 || height <= 0 || colours <= 0)
        return layout;
    // Held within what a qint64 counts; anything near it is refused anyway.
    constexpr qint64 most = qint64(1) << 30;
    layout.m_tableBytes = qMin(colours, most) * xpmColourBytes;
    layout.m_workPixels = qMin(width, most) * qMin(height, most);
    return layout;
}
