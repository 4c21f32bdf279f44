#include "picturefile.h"

#include "insidefolder.h"
#include "picturelayout.h"
#include "pixelwork.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<qint64> g_decodedPixels{0};
thread_local qint64 t_decodedPixels = 0;
thread_local qint64 t_readerBytes = 0;
std::atomic<int> g_decoding{0};

constexpr qint64 kMegabyte = 1024 * 1024;
// Below this a decoding takes from no budget: it never waits for the others.
constexpr qint64 kSmallDecoding = 16 * kMegabyte;
// From this a decoding's memory is given back to the system when it ends.
constexpr int kTrimMegabytes = 64;

// The memory the decodings running at once in the program take, in megabytes: one picture at
// the bound with its scaling, rounded up, and no decoding asks for more. A large decoding waits until the others
// leave it room, or until it is cancelled.
class DecodingMemory
{
public:
    static constexpr int whole = int((PictureFile::decodingMemory + kMegabyte - 1) / kMegabyte);

    static DecodingMemory &instance()
    {
        static DecodingMemory memory;
        return memory;
    }

    // The megabytes taken (never more than the whole), or -1 when cancel came first.
    int take(qint64 bytes, const PictureFile::Cancel *cancel)
    {
        if (bytes <= kSmallDecoding)
            return 0;
        const int megabytes = int(qMin<qint64>(whole, (bytes + kMegabyte - 1) / kMegabyte));
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_free >= megabytes || (cancel && cancel->isCancelled()); });
        if (cancel && cancel->isCancelled())
            return -1;
        m_free -= megabytes;
        return megabytes;
    }

    void give(int megabytes)
    {
        if (megabytes <= 0)
            return;
        // What a decoder held in many small pieces (an XPM's colour table) stays with the
        // allocator of its thread once freed: given back to the system before another decoding
        // takes the room.
        if (megabytes >= kTrimMegabytes)
            ::malloc_trim(0);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_free += megabytes;
        }
        m_changed.notify_all();
    }

    // A cancel came: the waiting decodings look at theirs.
    void wake()
    {
        { const std::lock_guard<std::mutex> lock(m_mutex); }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_free = whole;
};

// How a decoder is given the file: never past the next stop in one read, so that a decoder that
// works long on few bytes (a JPEG's scans) comes back for more between them; with some bytes
// told otherwise (patches); without the parts hidden from it (metadata beyond the bound); and,
// once cancelled, the ending (empty: a failed read). Stops and patches are places in the file.
struct Reading
{
    QVector<qint64> stops;
    QVector<QPair<qint64, QByteArray>> patches;
    QVector<QPair<qint64, qint64>> hidden;
    QByteArray ending;
};

// The open file as a reader reads it: the file without its hidden parts. A cancel makes the next
// read fail, which ends any decoder at once; where a decoder would take a failed read as the end
// of its data and still make a picture of what it has (JPEG), it is given what ends it with an
// error instead.
class DecoderFile : public QIODevice
{
public:
    DecoderFile(QFile *file, const PictureFile::Cancel *cancel, const Reading &reading)
        : m_file(file)
        , m_cancel(cancel)
        , m_reading(reading)
        , m_fileSize(file->size())
    {
        // Where each hidden part starts in the file as read, and how much is hidden before it (a
        // part cut off by the file's end, up to the end).
        m_hiddenBefore.append(0);
        for (auto &part : m_reading.hidden) {
            part.second = qMin(part.second, m_fileSize);
            m_startsAsRead.append(part.first - m_hiddenBefore.last());
            m_hiddenBefore.append(m_hiddenBefore.last() + part.second - part.first);
        }
        QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    // Asked before each of a reader's reads (whether it is at the end): the size the file had
    // when the reading began, not a look at the file each time.
    qint64 size() const override { return m_fileSize - m_hiddenBefore.last(); }
    bool seek(qint64 pos) override
    {
        if (!QIODevice::seek(pos))
            return false;
        // Each part hidden before the place moves it on in the file.
        const auto after = std::upper_bound(m_startsAsRead.cbegin(), m_startsAsRead.cend(), pos);
        m_at = pos + m_hiddenBefore.at(int(after - m_startsAsRead.cbegin()));
        return true;
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_cancel && m_cancel->isCancelled()) {
            setErrorString(QStringLiteral("cancelled"));
            const QByteArray &ending = m_reading.ending;
            if (ending.isEmpty() || maxSize < ending.size())
                return -1;
            std::memcpy(data, ending.constData(), size_t(ending.size()));
            return ending.size();
        }
        // Past a hidden part the place is in, then up to the next one at most.
        const auto &hidden = m_reading.hidden;
        auto part = std::upper_bound(hidden.cbegin(), hidden.cend(), m_at,
                                     [](qint64 at, const QPair<qint64, qint64> &p) { return at < p.second; });
        for (; part != hidden.cend() && part->first <= m_at; ++part)
            m_at = part->second;
        if (part != hidden.cend())
            maxSize = qMin(maxSize, part->first - m_at);
        const auto stop = std::upper_bound(m_reading.stops.cbegin(), m_reading.stops.cend(), m_at);
        if (stop != m_reading.stops.cend())
            maxSize = qMin(maxSize, *stop - m_at);
        if (m_file->pos() != m_at && !m_file->seek(m_at))
            return -1;
        const qint64 read = m_file->read(data, maxSize);
        for (const auto &patch : m_reading.patches) {
            const qint64 from = qMax(m_at, patch.first);
            const qint64 to = qMin(m_at + read, patch.first + patch.second.size());
            for (qint64 i = from; i < to; ++i)
                data[i - m_at] = patch.second.at(int(i - patch.first));
        }
        if (read > 0) {
            m_at += read;
            t_readerBytes += read;
        }
        return read;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QFile *m_file;
    const PictureFile::Cancel *m_cancel;
    Reading m_reading;
    qint64 m_fileSize;
    QVector<qint64> m_startsAsRead;
    QVector<qint64> m_hiddenBefore;
    qint64 m_at = 0;   // the place in the file
};

// The open file read at places of its own, its own place and buffer left as they are: a walk
// over its structure reads what it asks for and no more (a seek over a large part costs nothing).
class PlacedFile : public QIODevice
{
public:
    PlacedFile(int descriptor, qint64 size)
        : m_descriptor(descriptor)
        , m_size(size)
    {
        QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        for (;;) {
            const ssize_t read = ::pread(m_descriptor, data, size_t(maxSize), off_t(pos()));
            if (read >= 0 || errno != EINTR)
                return read;
        }
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    int m_descriptor;
    qint64 m_size;
};

QByteArray littleEndian16(int first, int second)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(quint16(first), bytes.data());
    qToLittleEndian(quint16(second), bytes.data() + 2);
    return bytes;
}

bool isJpeg(const QByteArray &format)
{
    return format == "jpeg" || format == "jpg";
}

// Raster formats whose readers read nothing but the bytes they are given. SVG is not among
// them: its reader loads the pictures an <image> names, from any folder and any kind of file.
// ICO and CUR are not among them either: see picturefile.h.
bool allowedFormat(const QByteArray &format)
{
    static const QSet<QByteArray> formats{"png", "jpeg", "jpg", "gif", "bmp", "pbm", "pgm", "ppm",
                                          "xbm", "xpm", "webp", "tiff", "tif", "tga", "wbmp"};
    return formats.contains(format.toLower());
}

// The files whose structure is walked before their reader reads a header (up to where the header
// ends); for the others the header's size and the file's bytes tell what the decoder works through.
using Walk = std::function<PictureLayout(QIODevice *)>;
const QHash<QByteArray, Walk> &walks()
{
    static const QHash<QByteArray, Walk> table{
        {"jpeg", [](QIODevice *device) { return PictureLayout::jpeg(device, false); }},
        {"jpg", [](QIODevice *device) { return PictureLayout::jpeg(device, false); }},
        {"png", [](QIODevice *device) { return PictureLayout::png(device, false); }},
        {"gif", [](QIODevice *device) { return PictureLayout::gif(device); }},
        {"xpm", [](QIODevice *device) { return PictureLayout::xpm(device); }},
        {"tiff", [](QIODevice *device) { return PictureLayout::tiff(device); }},
        {"tif", [](QIODevice *device) { return PictureLayout::tiff(device); }},
    };
    return table;
}

// The files walked whole before they are decoded: their decoder reads on past the header (a
// JPEG's scans, the metadata between and after them; a PNG's chunks after its data).
using WholeWalk = std::function<PictureLayout(QIODevice *, const std::function<bool()> &)>;
const QHash<QByteArray, WholeWalk> &wholeWalks()
{
    static const QHash<QByteArray, WholeWalk> table{
        {"jpeg", [](QIODevice *device, const std::function<bool()> &stop) { return PictureLayout::jpeg(device, true, stop); }},
        {"jpg", [](QIODevice *device, const std::function<bool()> &stop) { return PictureLayout::jpeg(device, true, stop); }},
        {"png", [](QIODevice *device, const std::function<bool()> &stop) { return PictureLayout::png(device, true, stop); }},
    };
    return table;
}

// Formats the smooth scaler takes as they are, or once converted in place to the one given.
// Any other it would convert whole first (a copy of up to four times the picture).
const QHash<QImage::Format, QImage::Format> &scalerFormats()
{
    static const QHash<QImage::Format, QImage::Format> table{
        {QImage::Format_RGB32, QImage::Format_RGB32},
        {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32_Premultiplied},
        {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied},
        {QImage::Format_RGBX8888, QImage::Format_RGBX8888},
        {QImage::Format_RGBA8888_Premultiplied, QImage::Format_RGBA8888_Premultiplied},
        {QImage::Format_RGBA8888, QImage::Format_RGBA8888_Premultiplied},
        {QImage::Format_RGBX64, QImage::Format_RGBX64},
        {QImage::Format_RGBA64_Premultiplied, QImage::Format_RGBA64_Premultiplied},
        {QImage::Format_RGBA64, QImage::Format_RGBA64_Premultiplied},
    };
    return table;
}

// What a band of rows is converted in, and what a band is scaled to, at most: each carrier of the
// pieces keeps one buffer to convert in and holds one scaled band at a time (16 MB on eight cores
// in all). A converted band stays in a core's cache until it is scaled; a scaled one is taken
// from the heap, its pages used again, not mapped and faulted in anew for each band.
constexpr qint64 kConvertedBandBytes = kMegabyte;
constexpr qint64 kScaledBandBytes = 96 * 1024;
constexpr qint64 kBandsBytes = 16 * kMegabyte;

int bitsPerPixel(QImage::Format format)
{
    return format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
}

int bytesPerPixel(QImage::Format format)
{
    return qMax(1, bitsPerPixel(format) / 8);
}

// The format a picture is scaled in: its own where the scaler takes it (premultiplied), 32 bits
// otherwise.
QImage::Format scaledFormat(QImage::Format format, bool alpha)
{
    const auto scaler = scalerFormats().constFind(format);
    if (scaler != scalerFormats().constEnd())
        return *scaler;
    return alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

// Whether the rows of a picture scaled across to shownWidth fit in its own rows.
bool acrossInItsRows(int width, QImage::Format format, int shownWidth, QImage::Format scaled)
{
    return qint64(shownWidth) * bitsPerPixel(scaled) <= qint64(width) * bitsPerPixel(format);
}

// Lets go of a picture made here (its own memory). One larger than glibc ever takes from its
// heap (32 MB) is a mapping of its own, and taking back a mapping of hundreds of megabytes in one
// go held the program's other threads, the GUI thread's timers among them, for 20-40 ms: its
// pages are given back a slice at a time first.
void letGo(QImage &image)
{
    constexpr qint64 ownMapping = 32 * kMegabyte;
    constexpr uintptr_t slice = 16 * kMegabyte;
    if (image.isDetached() && image.sizeInBytes() > ownMapping) {
        const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
        const auto start = reinterpret_cast<uintptr_t>(image.constBits());
        const uintptr_t end = (start + uintptr_t(image.sizeInBytes())) & ~(page - 1);
        for (uintptr_t at = (start + page - 1) & ~(page - 1); at < end; at += slice)
            madvise(reinterpret_cast<void *>(at), std::min(slice, end - at), MADV_DONTNEED);
    }
    image = QImage();
}

// A large picture scaled down to shown without Qt's split and without a whole copy: across its
// width a band of rows at a time, into its own rows where they fit, then down its height a band
// of columns at a time. Rows stay apart in the first pass and columns in the second, so bands
// meet exactly and the pieces (each a share of the rows, then of the columns) run side by side.
// A band is converted for the scaler in a buffer of its piece (a conversion of the same depth, in
// place), or whole where the depth changes (small bands).
QImage scaledDownInPieces(QImage image, const QSize &shown)
{
    const QImage::Format from = image.format();
    const QImage::Format format = scaledFormat(from, image.hasAlphaChannel());
    const int width = image.width();
    const int height = image.height();
    const int pixelBytes = bytesPerPixel(format);
    const int pieces = PixelWork::pieces();

    const uchar *narrow = image.constBits();
    qsizetype narrowLine = image.bytesPerLine();
    QImage across;
    // A band the memory could not be found for.
    std::atomic<bool> failed{false};
    if (width != shown.width() || format != from) {
        uchar *target = nullptr;
        if (image.isDetached() && acrossInItsRows(width, from, shown.width(), format)) {
            target = image.bits();
        } else {
            across = QImage(shown.width(), height, format);
            if (across.isNull())
                return QImage();
            target = across.bits();
            narrowLine = across.bytesPerLine();
        }
        const uchar *source = image.constBits();
        const qsizetype sourceLine = image.bytesPerLine();
        const QVector<QRgb> colours = image.colorTable();
        const bool inBuffer = format != from && bitsPerPixel(format) == bitsPerPixel(from);
        const qint64 convertedRow = qint64(width) * qMax(pixelBytes, bytesPerPixel(from));
        const qint64 convertedBand = inBuffer || format == from ? kConvertedBandBytes : kScaledBandBytes;
        const int rows = int(qBound<qint64>(1, qMin(convertedBand / convertedRow, kScaledBandBytes / (qint64(shown.width()) * pixelBytes)), height));
        const size_t rowBytes = size_t(shown.width()) * size_t(pixelBytes);
        const size_t sourceRowBytes = size_t(qint64(width) * bitsPerPixel(from) + 7) / 8;
        // A buffer for each carrier, made by it, used for all of its bands.
        QVector<QImage> buffers(PixelWork::mostAtOnce());
        PixelWork::inPieces(pieces, [&](int piece, int carrier) {
            QImage &buffer = buffers[carrier];
            const int end = int(qint64(height) * (piece + 1) / pieces);
            for (int top = int(qint64(height) * piece / pieces); top < end && !failed; top += rows) {
                const int count = qMin(rows, end - top);
                QImage band(source + top * sourceLine, width, count, int(sourceLine), from);
                if (!colours.isEmpty())
                    band.setColorTable(colours);
                if (inBuffer) {
                    if (buffer.isNull())
                        buffer = QImage(width, rows, from);
                    if (buffer.isNull() || !buffer.reinterpretAsFormat(from)) {
                        failed = true;
                        return;
                    }
                    for (int y = 0; y < count; ++y)
                        std::memcpy(buffer.scanLine(y), source + (top + y) * sourceLine, sourceRowBytes);
                    buffer.convertTo(format);
                    band = QImage(buffer.constBits(), width, count, int(buffer.bytesPerLine()), format);
                } else if (format != from) {
                    band = band.convertToFormat(format);
                }
                const QImage scaled = band.scaled(shown.width(), count, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                if (scaled.isNull()) {
                    failed = true;
                    return;
                }
                for (int y = 0; y < count; ++y)
                    std::memcpy(target + (top + y) * narrowLine, scaled.constScanLine(y), rowBytes);
            }
        });
        narrow = target;
        if (!across.isNull())
            letGo(image);
    }

    QImage result(shown, format);
    if (failed || result.isNull())
        return QImage();
    uchar *out = result.bits();
    const qsizetype outLine = result.bytesPerLine();
    const int columns = int(qBound<qint64>(1, kScaledBandBytes / (qint64(shown.height()) * pixelBytes), shown.width()));
    PixelWork::inPieces(pieces, [&](int piece, int) {
        const int end = int(qint64(shown.width()) * (piece + 1) / pieces);
        for (int left = int(qint64(shown.width()) * piece / pieces); left < end && !failed; left += columns) {
            const int count = qMin(columns, end - left);
            const QImage band(narrow + left * pixelBytes, count, height, int(narrowLine), format);
            const QImage scaled = band.scaled(count, shown.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            if (scaled.isNull()) {
                failed = true;
                return;
            }
            for (int y = 0; y < shown.height(); ++y)
                std::memcpy(out + y * outLine + left * pixelBytes, scaled.constScanLine(y), size_t(count) * pixelBytes);
        }
    });
    letGo(image);
    letGo(across);
    return failed ? QImage() : result;
}

// The picture scaled down to shown: a small one where it is (Qt does not split it), a large one
// in pieces.
QImage scaledDown(QImage image, const QSize &shown)
{
    if (PixelWork::splits(image))
        return scaledDownInPieces(std::move(image), shown);
    image.convertTo(scaledFormat(image.format(), image.hasAlphaChannel()));
    return image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

void PictureFile::Cancel::cancel()
{
    m_cancelled = true;
    DecodingMemory::instance().wake();
}

PictureFile::PictureFile(const QString &path, qint64 maxBytesOfFile, int options, const QString &folder)
{
    open(path, maxBytesOfFile, options, folder);
    if (m_error.isEmpty())
        probe();
}

void PictureFile::open(const QString &path, qint64 maxBytes, int options, const QString &folder)
{
    if (path.isEmpty()) {
        m_error = QStringLiteral("no file name");
        return;
    }
    if (path.startsWith(QLatin1String(":/"))) {
        // The program's own pictures: compiled in, never a pipe.
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadOnly))
            m_error = m_file.errorString();
        else if (maxBytes > 0 && m_file.size() > maxBytes)
            m_error = QStringLiteral("%1 bytes, more than %2").arg(m_file.size()).arg(maxBytes);
        return;
    }
    struct stat info;
    int fd = -1;
    if (!folder.isEmpty()) {
        const QString name = nameIn(path, folder);
        if (name.isEmpty()) {
            m_error = QStringLiteral("not inside %1").arg(folder);
            return;
        }
        // A look at the entry first, so that a device is not even opened; the open file decides.
        const InsideFolder inside(folder);
        if (!inside.isOpen() || !inside.stat(name, &info)) {
            m_missing = errno == ENOENT;
            m_error = inside.isOpen() ? QStringLiteral("%1 inside %2: %3").arg(name, folder, systemError(errno))
                                      : inside.openError();
            return;
        }
        if (!S_ISREG(info.st_mode)) {
            m_error = S_ISLNK(info.st_mode) ? QStringLiteral("a link") : QStringLiteral("not a regular file");
            return;
        }
        fd = inside.open(name, O_RDONLY | O_NONBLOCK);
        if (fd < 0) {
            m_error = QStringLiteral("%1 inside %2: %3").arg(name, folder, systemError(errno));
            return;
        }
    } else {
        const QByteArray name = QFile::encodeName(path);
        // A look at the name first, so that a device is not even opened; the open file decides.
        const int looked = (options & NoLink) ? ::lstat(name.constData(), &info) : ::stat(name.constData(), &info);
        if (looked != 0) {
            m_missing = errno == ENOENT;
            m_error = systemError(errno);
            return;
        }
        if (!S_ISREG(info.st_mode)) {
            m_error = QStringLiteral("not a regular file");
            return;
        }
        // Without blocking: should the name have become a pipe since, the open does not wait.
        fd = ::open(name.constData(),
                    O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | ((options & NoLink) ? O_NOFOLLOW : 0));
        if (fd < 0) {
            m_error = systemError(errno);
            return;
        }
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        m_error = QStringLiteral("not a regular file");
        return;
    }
    if (maxBytes > 0 && qint64(info.st_size) > maxBytes) {
        ::close(fd);
        m_error = QStringLiteral("%1 bytes, more than %2").arg(qint64(info.st_size)).arg(maxBytes);
        return;
    }
    if (!m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_error = m_file.errorString();
    }
}

void PictureFile::probe()
{
    // The format from the bytes alone: the open file has no name whose ending could choose it.
    m_format = QImageReader(&m_file).format();
    if (m_format.isEmpty()) {
        m_error = QStringLiteral("no picture");
        return;
    }
    if (!allowedFormat(m_format)) {
        m_error = QStringLiteral("format %1 is not read").arg(QString::fromLatin1(m_format));
        return;
    }
    if (!walk())
        return;
    // The header read as the decoder reads the file: without what is hidden from it.
    if (!m_file.seek(0)) {
        m_error = m_file.errorString();
        return;
    }
    Reading reading;
    reading.hidden = m_hidden;
    reading.patches = m_patches;
    DecoderFile device(&m_file, nullptr, reading);
    QImageReader reader(&device, m_format);
    // Where the decoder makes a picture of another size than its reader says, that one counts.
    m_size = m_canvas.isValid() ? m_canvas : reader.size();
    if (!m_size.isValid() || m_size.isEmpty()) {
        m_error = QStringLiteral("no picture size: %1").arg(reader.errorString());
        return;
    }
    // The header gives the size as stored; a photo taken upright says it is to be turned.
    m_transformation = reader.transformation();
    if (rotated())
        m_size.transpose();
    m_decodedFormat = reader.imageFormat();
    if (m_workPixels == 0)
        m_workPixels = qint64(m_size.width()) * m_size.height();
    // Only the JPEG decoder makes a smaller picture itself (by eighths); others that take a
    // size to scale to decode the whole picture first.
    m_scalable = isJpeg(m_format) && reader.supportsOption(QImageIOHandler::ScaledSize);
}

bool PictureFile::walk()
{
    const auto walker = walks().constFind(m_format.toLower());
    if (walker == walks().constEnd())
        return true;
    PlacedFile placed(m_file.handle(), m_file.size());
    const PictureLayout layout = m_file.handle() >= 0 ? (*walker)(&placed)
                                 : m_file.seek(0)     ? (*walker)(&m_file)
                                                      : PictureLayout();
    m_error = layout.error();
    m_workPixels = layout.workPixels();
    m_decoderBytes = layout.decoderBytes();
    m_tableBytes = layout.tableBytes();
    m_canvas = layout.canvas();
    m_firstImage = layout.firstImage();
    m_firstImageAt = layout.firstImageAt();
    m_hidden = layout.hidden();
    m_patches = layout.patches();
    return m_error.isEmpty();
}

bool PictureFile::rotated() const
{
    return m_transformation & QImageIOHandler::TransformationRotate90;
}

QSize PictureFile::shownSize(const QSize &fit) const
{
    if (!fit.isValid() || fit.isEmpty() || (m_size.width() <= fit.width() && m_size.height() <= fit.height()))
        return m_size;
    return m_size.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// The picture as decoded, at 4 bytes a pixel at least: what the bound is set in.
qint64 PictureFile::pictureBytes(const QSize &fit) const
{
    return decodeCost(fit) * qMax(4, bytesPerPixel(m_decodedFormat));
}

qint64 PictureFile::decodeBytes(const QSize &fit) const
{
    const qint64 decoded = decodeCost(fit);
    const QSize shown = shownSize(fit);
    const qint64 shownPixels = qint64(shown.width()) * shown.height();
    const int pixelBytes = bytesPerPixel(m_decodedFormat);
    const bool inPlace = scalerFormats().contains(m_decodedFormat);
    const QImage::Format scaled = scaledFormat(m_decodedFormat, true);
    const int scaledBytes = bytesPerPixel(scaled);
    qint64 bytes = m_decoderBytes + m_tableBytes + decoded * pixelBytes;
    if (shownPixels < decoded) {
        bytes += shownPixels * scaledBytes;
        if (m_scalable) {
            // The JPEG decoder scales what it made itself, after converting it whole.
            if (!inPlace)
                bytes += decoded * 4;
        } else {
            // The others across a band at a time, in their own rows where they fit, then down.
            bytes += kBandsBytes;
            if (!acrossInItsRows(m_size.width(), m_decodedFormat, shown.width(), scaled))
                bytes += qint64(shown.width()) * m_size.height() * scaledBytes;
        }
    }
    // Turned upright: a turned copy.
    if (m_transformation != QImageIOHandler::TransformationNone)
        bytes += shownPixels * scaledBytes;
    return bytes;
}

bool PictureFile::tooLarge(const QSize &fit) const
{
    return largePicture(fit) || (m_size.isValid() && decodeBytes(fit) > decodingMemory);
}

bool PictureFile::largePicture(const QSize &fit) const
{
    return m_size.isValid()
           && (qint64(m_size.width()) * m_size.height() > maxPixels || pictureBytes(fit) > maxBytes
               || decodeBytes(fit) - m_tableBytes > decodingMemory);
}

qint64 PictureFile::decodeCost(const QSize &fit) const
{
    const QSize shown = shownSize(fit);
    if (!m_scalable || shown == m_size)
        return qint64(m_size.width()) * m_size.height();
    // A decoder that scales itself does so by eighths (JPEG): at worst it produces the largest
    // power-of-two reduction that still covers the size shown.
    const double factor = qMin(double(m_size.width()) / shown.width(), double(m_size.height()) / shown.height());
    int divisor = 1;
    while (divisor < 8 && divisor * 2 <= factor)
        divisor *= 2;
    return qint64((m_size.width() + divisor - 1) / divisor) * ((m_size.height() + divisor - 1) / divisor);
}

qint64 PictureFile::decodeWork() const
{
    return m_size.isValid() ? m_workPixels + m_file.size() : 0;
}

QImage PictureFile::read(const QSize &fit, qint64 maxPixelsHere, const Cancel *cancel)
{
    if (!m_error.isEmpty())
        return QImage();
    const qint64 cost = decodeCost(fit);
    const qint64 bytes = decodeBytes(fit);
    const qint64 bound = maxPixelsHere > 0 ? qMin(maxPixelsHere, maxPixels) : maxPixels;
    const auto refuse = [&](const QSize &size) {
        m_tooLarge = true;
        m_refusedSize = size;
        m_error = QStringLiteral("%1 x %2 pixels holding %3 bytes to decode, more than %4 pixels or %5 bytes")
                      .arg(size.width())
                      .arg(size.height())
                      .arg(bytes)
                      .arg(bound)
                      .arg(decodingMemory);
        return QImage();
    };
    if (cost > bound || largePicture(fit))
        return refuse(m_size);
    if (tooLarge(fit)) {
        m_error = QStringLiteral("its decoder's tables hold %1 bytes, more than %2 with the picture")
                      .arg(m_tableBytes)
                      .arg(decodingMemory);
        return QImage();
    }
    if (!walkWhole(cancel))
        return QImage();
    if (!m_file.seek(0)) {
        m_error = m_file.errorString();
        return QImage();
    }
    const int megabytes = DecodingMemory::instance().take(bytes, cancel);
    if (megabytes < 0) {
        m_error = QStringLiteral("cancelled");
        return QImage();
    }
    struct Give
    {
        int megabytes;
        ~Give() { DecodingMemory::instance().give(megabytes); }
    } give{megabytes};
    QImage image = decode(fit, cancel);
    if (image.isNull())
        return image;
    // What the decoder made, whatever its header said.
    if (qint64(image.width()) * image.height() > cost || image.sizeInBytes() > maxBytes)
        return refuse(image.size());
    // shown keeps the picture's shape already: scaled to it exactly, not rounded down again.
    const QSize shown = shownSize(fit);
    if (image.width() > shown.width() || image.height() > shown.height()) {
        image = scaledDown(std::move(image), shown);
        if (image.isNull())
            m_error = QStringLiteral("no memory to scale to %1 x %2").arg(shown.width()).arg(shown.height());
    }
    return image;
}

QImage PictureFile::decode(const QSize &fit, const Cancel *cancel)
{
    Reading reading;
    reading.stops = m_scanStarts;
    reading.hidden = m_hidden;
    reading.patches = m_patches;
    // A second start of the picture: libjpeg ends with an error at the next marker it reads,
    // without making a picture of the scans it has.
    if (isJpeg(m_format))
        reading.ending = QByteArray("\xff\xd8", 2);
    // A GIF's decoder clears the whole screen before it draws the first image, in one go that
    // nothing ends: where the image does not cover the screen, it is given a screen of the
    // image and one more row and column (which show what the rest is cleared to), and the
    // image is put on the screen here, at the size shown.
    const QRect frame = m_firstImage;
    const bool frameAlone = m_firstImageAt >= 0 && frame != QRect(QPoint(0, 0), m_size) && frame.width() < 0xFFFF
                            && frame.height() < 0xFFFF;
    if (frameAlone) {
        reading.patches += {{6, littleEndian16(frame.width() + 1, frame.height() + 1)},
                            {m_firstImageAt, littleEndian16(0, 0)}};
    }
    DecoderFile device(&m_file, cancel, reading);
    QImageReader reader(&device, m_format);
    reader.setAutoTransform(true);
    // The decoder scales the picture as stored, before it is turned.
    const QSize shown = shownSize(fit);
    if (m_scalable && shown != m_size)
        reader.setScaledSize(rotated() ? shown.transposed() : shown);
    // The JPEG decoder scales what it made to the size asked for itself.
    const bool scalesLarge = m_scalable && shown != m_size && decodeCost(fit) >= PixelWork::splitFrom;
    ++g_decoding;
    QImage image = PixelWork::run(scalesLarge, [&] { return reader.read(); });
    --g_decoding;
    if (!image.isNull()) {
        const qint64 made = qint64(image.width()) * image.height();
        const qint64 counted = frameAlone ? made : qMax(decodeCost(fit), made);
        g_decodedPixels += counted;
        t_decodedPixels += counted;
    }
    if (cancel && cancel->isCancelled()) {
        m_error = QStringLiteral("cancelled");
        return QImage();
    }
    if (image.isNull())
        m_error = reader.errorString();
    else if (frameAlone)
        image = onScreen(image, shown);
    return image;
}

QImage PictureFile::onScreen(const QImage &decoded, const QSize &shown)
{
    const QRect frame = m_firstImage;
    if (decoded.width() <= frame.width() || decoded.height() <= frame.height()) {
        m_error = QStringLiteral("the first image came as %1 x %2").arg(decoded.width()).arg(decoded.height());
        return QImage();
    }
    QImage screen(shown, QImage::Format_ARGB32_Premultiplied);
    if (screen.isNull()) {
        m_error = QStringLiteral("no memory for %1 x %2").arg(shown.width()).arg(shown.height());
        return screen;
    }
    screen.fill(QColor::fromRgba(decoded.pixel(frame.width(), frame.height())));
    const qreal x = qreal(shown.width()) / m_size.width();
    const qreal y = qreal(shown.height()) / m_size.height();
    QPainter painter(&screen);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(frame.left() * x, frame.top() * y, frame.width() * x, frame.height() * y), decoded,
                      QRectF(0, 0, frame.width(), frame.height()));
    return screen;
}

bool PictureFile::walkWhole(const Cancel *cancel)
{
    const auto walker = wholeWalks().constFind(m_format.toLower());
    if (walker == wholeWalks().constEnd())
        return true;
    // Every scan is counted, and the metadata of the whole file, before the decoder is given any.
    if (m_file.handle() < 0 && !m_file.seek(0)) {
        m_error = m_file.errorString();
        return false;
    }
    PlacedFile placed(m_file.handle(), m_file.size());
    const PictureLayout layout = (*walker)(m_file.handle() >= 0 ? static_cast<QIODevice *>(&placed) : &m_file,
                                           [cancel] { return cancel && cancel->isCancelled(); });
    m_scanStarts = layout.scanStarts();
    m_hidden = layout.hidden();
    if (layout.error().isEmpty())
        return true;
    m_error = cancel && cancel->isCancelled() ? QStringLiteral("cancelled") : layout.error();
    return false;
}

QString PictureFile::teacherText() const
{
    if (m_tooLarge || (m_error.isEmpty() && largePicture()))
        return tr("The picture is too large (%1 x %2 pixels) to be shown. Make it smaller and choose it again.")
            .arg(m_refusedSize.isValid() ? m_refusedSize.width() : m_size.width())
            .arg(m_refusedSize.isValid() ? m_refusedSize.height() : m_size.height());
    if (!m_error.isEmpty() || tooLarge())
        return tr("This file cannot be shown as a picture.");
    return QString();
}

QImage PictureFile::read(const QString &path, const QSize &fit, qint64 maxPixelsHere, QString *error, qint64 maxBytesOfFile)
{
    PictureFile file(path, maxBytesOfFile);
    QImage image = file.read(fit, maxPixelsHere);
    if (error)
        *error = file.error();
    return image;
}

bool PictureFile::isPicture(const QString &path, QString *error)
{
    const PictureFile file(path);
    if (error)
        *error = file.error();
    return file.isPicture();
}

QString PictureFile::realPlaceIn(const QString &path, const QString &folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString real = QFileInfo(path).canonicalFilePath();
    if (root.isEmpty() || real.isEmpty())
        return QString();
    if (!real.startsWith(root == QLatin1String("/") ? root : root + QLatin1Char('/')))
        return QString();
    return real;
}

QString PictureFile::nameIn(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return QString();
    const QString root = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    const QString clean = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return clean.startsWith(prefix) && clean.size() > prefix.size() ? clean.mid(prefix.size()) : QString();
}

qint64 PictureFile::decodedPixels()
{
    return g_decodedPixels.load();
}

qint64 PictureFile::decodedPixelsHere()
{
    return t_decodedPixels;
}

qint64 PictureFile::readerBytesHere()
{
    return t_readerBytes;
}

int PictureFile::decoding()
{
    return g_decoding.load();
}
