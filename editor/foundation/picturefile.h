#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

// A picture file that a page, a course or the server named, read with one look at the file: the
// name is opened once without blocking, the open file must be a regular file (a pipe or a device
// is refused before anything waits on it), and the size check and the decoding read that same
// open file. Only raster formats whose readers read the file's own bytes are decoded: an SVG
// (whatever its name says) loads the files it names itself, so it is refused.
//
// The size comes from the picture's header before anything is decoded; a picture is decoded at
// the size it is shown (fit), by the decoder itself where it can (JPEG), and refused when the
// pixels the decoder would produce are more than the bound given.
class PictureFile
{
public:
    // The largest picture decoded by default: pixels the decoder produces.
    static constexpr qint64 defaultMaxPixels = 4096 * 4096;

    enum Option {
        NoOptions = 0,
        NoLink = 1,   // the name itself must not be a link (the caller resolved it already)
    };

    // maxBytes: the largest file opened (0: any size).
    explicit PictureFile(const QString &path, qint64 maxBytes = 0, int options = NoOptions);
    PictureFile(const PictureFile &) = delete;
    PictureFile &operator=(const PictureFile &) = delete;

    // Whether the file is open and its header names a picture of an allowed format and size;
    // otherwise why not (for the log).
    bool isPicture() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QSize size() const { return m_size; }
    QByteArray format() const { return m_format; }

    // The size the picture is shown at within fit (never larger than the picture itself; fit
    // empty or invalid: the picture's own size).
    QSize shownSize(const QSize &fit) const;
    // The pixels the decoder produces to show the picture within fit.
    qint64 decodeCost(const QSize &fit) const;
    // The picture shown within fit; null (and error() says why) when it is no picture or costs
    // more than maxPixels.
    QImage read(const QSize &fit = QSize(), qint64 maxPixels = defaultMaxPixels);

    // Opens, checks and decodes in one go.
    static QImage read(const QString &path, const QSize &fit, qint64 maxPixels = defaultMaxPixels,
                       QString *error = nullptr, qint64 maxBytes = 0);
    // Whether path holds a picture of an allowed format (its header alone is read).
    static bool isPicture(const QString &path, QString *error = nullptr);

    // The pixels decoded by every PictureFile of the program so far (what the decoders produced).
    static qint64 decodedPixels();

private:
    void open(const QString &path, qint64 maxBytes, int options);
    void probe();

    QFile m_file;
    QString m_error;
    QSize m_size;
    QByteArray m_format;
    bool m_scalable = false;
};
