#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

#include <QImageIOHandler>

#include <atomic>

// A picture file that a page, a course, the server or the teacher named, read with one look at
// the file: the name is opened once without blocking, the open file must be a regular file (a
// pipe or a device is refused before anything waits on it), and the size check and the decoding
// read that same open file. Only raster formats whose readers read the file's own bytes are
// decoded: an SVG (whatever its name says) loads the files it names itself, so it is refused.
//
// The size comes from the picture's header before anything is decoded; it is the size the
// picture is shown at, turned upright as its orientation mark says. A picture is decoded at the
// size it is shown (fit), by the decoder itself where it can (JPEG), and refused when the picture
// stored is beyond the one bound of the programs (maxPixels, maxBytes), or when what its decoding
// holds is beyond the memory of decodings (the decoder's own buffers and tables, read from the
// file's structure, the picture it produces and the scaled copy); what a decoder produced is
// checked against the bound again before it is given. A GIF counts as the picture of its whole
// logical screen, which its decoder makes however small its images. A picture's reader is given
// at most PictureLayout::maxMetadataBytes of the file's metadata (comments, Exif, text, colour
// profiles: what the JPEG, PNG and TIFF readers keep), counted before its header is read; the
// rest is hidden from it, and the picture is read all the same. A JPEG of more scans than any
// writer makes, a GIF whose images are larger than its screen and a file of more parts
// (segments, chunks, blocks, tags) than any writer makes are not read (picturelayout.h). ICO
// and CUR are not read: their directory names a size that is not the size of the pictures they
// hold (an icon may hold a PNG of any size), and a page has no use for icons. The large
// decodings running at once in the program take no more memory together than one at the bound;
// a decoding never asks for more than that, so every picture within the bound is decoded in the
// end.
class PictureFile
{
    Q_DECLARE_TR_FUNCTIONS(PictureFile)

public:
    // The largest picture any program decodes. The largest sheet a class scans is A3, and 600 dpi
    // is the finest a school's scanner or copier offers for it: 7016 x 9921, 69.6 million pixels;
    // a little room above it for a scanner's margin. A PNG is decoded whole before it is scaled,
    // so this is also the memory one decoding may take: 4 bytes a pixel, 288 MB (a 16-bit
    // picture takes 8 bytes a pixel and may have half as many).
    static constexpr qint64 maxPixels = 72'000'000;
    static constexpr qint64 maxBytes = 4 * maxPixels;
    // What the decodings running at once may hold together: one picture at the bound, the
    // buffers of its scaling and its scaled copy.
    static constexpr qint64 decodingMemory = maxBytes + 64 * 1024 * 1024;

    enum Option {
        NoOptions = 0,
        NoLink = 1,       // the name itself must not be a link (the caller resolved it already)
    };

    // Set from any thread to end a read(): one still waiting for memory ends at once, one
    // decoding ends at its next read of the file (a JPEG's decoder reads again before each of
    // its scans); read() then gives a null image.
    class Cancel
    {
    public:
        void cancel();
        bool isCancelled() const { return m_cancelled.load(); }

    private:
        std::atomic<bool> m_cancelled{false};
    };

    // maxBytesOfFile: the largest file opened (0: any size). folder: when given, path must lie in
    // it (".." taken by the name alone) and is reached from it without a link in any part of the
    // name beneath it; the folder itself is taken as it is given.
    explicit PictureFile(const QString &path, qint64 maxBytesOfFile = 0, int options = NoOptions,
                         const QString &folder = QString());
    PictureFile(const PictureFile &) = delete;
    PictureFile &operator=(const PictureFile &) = delete;

    // Whether the file is open and its header names a picture of an allowed format; otherwise
    // why not (for the log).
    bool isPicture() const { return m_error.isEmpty(); }
    // Whether no file is there by that name.
    bool isMissing() const { return m_missing; }
    QString error() const { return m_error; }
    // The picture's size as shown (upright) and its format.
    QSize size() const { return m_size; }
    QByteArray format() const { return m_format; }

    // The size the picture is shown at within fit (never larger than the picture itself; fit
    // empty or invalid: the picture's own size).
    QSize shownSize(const QSize &fit) const;
    // The pixels the decoder produces to show the picture within fit.
    qint64 decodeCost(const QSize &fit) const;
    // What the decoder works through, whatever size it produces: the pixels of each scan or image
    // the file holds (a JPEG decoded at an eighth still reads and transforms all of its data; a
    // progressive one as many times as it may have scans; a GIF every image, however small its
    // screen), and the bytes of the file (a decoder parses all of them: an XPM's colours).
    qint64 decodeWork() const;
    // The bytes of memory that decoding and scaling to fit hold at most.
    qint64 decodeBytes(const QSize &fit) const;
    // Whether showing the picture within fit takes the decoder beyond the bound or the memory of
    // decodings.
    bool tooLarge(const QSize &fit = QSize()) const;
    // The same without the decoder's tables (an XPM's colours): the picture itself is too large
    // (the teacher is told its size); a file beyond only by its tables cannot be shown.
    bool largePicture(const QSize &fit = QSize()) const;
    // The picture shown within fit; null (and error() says why) when it is no picture or costs
    // more than the bound (or maxPixels when given and smaller), or when cancel came first.
    QImage read(const QSize &fit = QSize(), qint64 maxPixelsHere = maxPixels, const Cancel *cancel = nullptr);
    // What the teacher is told when the picture is not shown or not taken ("" when it is).
    QString teacherText() const;
    // Whether read() refused the picture for its size (teacherText() names it).
    bool refusedForSize() const { return m_tooLarge; }

    // Opens, checks and decodes in one go.
    static QImage read(const QString &path, const QSize &fit, qint64 maxPixelsHere = maxPixels,
                       QString *error = nullptr, qint64 maxBytesOfFile = 0);
    // Whether path holds a picture of an allowed format (its header alone is read).
    static bool isPicture(const QString &path, QString *error = nullptr);
    // The real place of path when it lies inside folder (both resolved, links and ".." followed);
    // "" otherwise.
    static QString realPlaceIn(const QString &path, const QString &folder);
    // The name of path beneath folder, ".." taken by the names alone (no link is asked); "" when
    // path does not lie beneath folder.
    static QString nameIn(const QString &path, const QString &folder);

    // The pixels decoded by every PictureFile of the program so far (what the decoders produced).
    static qint64 decodedPixels();
    // The pixels decoded on this thread so far.
    static qint64 decodedPixelsHere();
    // The bytes of picture files their readers were given on this thread so far (to read a
    // header or decode).
    static qint64 readerBytesHere();
    // The decoders at work in the program now.
    static int decoding();

private:
    void open(const QString &path, qint64 maxBytesOfFile, int options, const QString &folder);
    void probe();
    bool walk();
    bool rotated() const;
    qint64 pictureBytes(const QSize &fit) const;
    bool walkWhole(const Cancel *cancel);
    QImage decode(const QSize &fit, const Cancel *cancel);
    QImage onScreen(const QImage &decoded, const QSize &shown);

    QFile m_file;
    QString m_error;
    bool m_tooLarge = false;
    bool m_missing = false;
    QSize m_size;
    QSize m_refusedSize;   // the size a refusal names, where the decoder made another
    QByteArray m_format;
    QImage::Format m_decodedFormat = QImage::Format_Invalid;
    qint64 m_workPixels = 0;
    qint64 m_decoderBytes = 0;
    qint64 m_tableBytes = 0;
    QSize m_canvas;
    QRect m_firstImage;
    qint64 m_firstImageAt = -1;
    QVector<qint64> m_scanStarts;
    QVector<QPair<qint64, qint64>> m_hidden;   // the parts of the file its decoder is not given
    QVector<QPair<qint64, QByteArray>> m_patches;   // bytes it is given in place of the file's
    QImageIOHandler::Transformations m_transformation = QImageIOHandler::TransformationNone;
    bool m_scalable = false;
};
