#pragma once

#include <QIODevice>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

class LayoutBytes;

// What a picture file's own structure says its decoder will hold and work through, read from the
// file's blocks before any decoder sees them; a header's size alone does not tell it. A
// progressive JPEG (or one whose first scan leaves components out) keeps the coefficients of the
// whole stored picture at any scale, and walks the blocks of its components again in each of its
// scans; a GIF decodes every pixel of each image it holds, however small the screen it is shown
// on, into a picture of its whole logical screen, however small its images; an XPM keeps a table
// of all of its colours.
//
// A file's metadata is counted before any decoder reads it: what the JPEG reader keeps of its
// comments and application segments (and reads through of the rest), what the PNG reader keeps
// of its text, colour profile and other chunks that do not shape the picture, and the TIFF
// reader of the tags of its first directory that do not. A decoder is given at most
// maxMetadataBytes of it, each part in file order while it fits; the rest is hidden from it. The
// parts of a file are counted as its reader walks them, each costing it more than its bytes.
class PictureLayout
{
public:
    // The most scans a JPEG may hold. The scripts libjpeg writes progressive pictures with hold
    // 6 to 18 scans (10 for a colour photo), the scripts of editors and optimisers around 20;
    // each scan walks every block of its components again, so a hundred scans of a picture at
    // the bound already take about a second to go through.
    static constexpr int maxScans = 100;
    // What the XPM reader holds for each colour of its table (about 48 bytes measured, and the
    // table's growth).
    static constexpr int xpmColourBytes = 64;
    // The metadata a decoder is given, counted as it keeps it (a text, a JPEG's comment or a
    // PNG's text chunk, about eight times over: as strings, joined into a description): a
    // camera's Exif with its thumbnail (at most 64 KB), an editor's XMP and resources, a colour
    // profile and a comment, with room. A header's reader takes it on the asking thread in a few
    // milliseconds.
    static constexpr qint64 maxMetadataBytes = 256 * 1024;
    // The most parts of a file hidden from its reader (parts one after another are one): a file
    // whose metadata beyond the bound lies among other segments more often than this is not read.
    static constexpr int maxHiddenParts = 1000;

    // The most parts of a file walked: each costs its reader more than its bytes (a read and a
    // check of its own; a kept part a string), so a file of more is not read. Far beyond what
    // writers make: a JPEG holds tens of segments (a progressive one two for each scan, Exif,
    // XMP or a colour profile in a few more), a PNG tens of chunks beside its data, a GIF two or
    // three blocks a frame (an animation of 60 frames: 121), a TIFF's directory tens of tags.
    // The picture's data, split as its writer likes, is the data's and not counted: a GIF's
    // sub-blocks (one for each 254 or 255 bytes), a PNG's data chunks of minPngDataChunkBytes or
    // more (libpng writes one for each 8 KB, pngcrush -max 512 one for each 512 bytes: 140,000
    // for a 16-bit photo of 4000 x 3000); there are at most as many as the file has bytes for,
    // and each costs its reader little beside them.
    static constexpr int maxJpegParts = 10'000;
    static constexpr int maxPngParts = 100'000;
    static constexpr int maxGifParts = 500'000;
    static constexpr int maxTiffParts = 1'000;
    // A PNG data chunk of fewer bytes carries next to nothing and counts as a part: a file of a
    // million such chunks is not read.
    static constexpr int minPngDataChunkBytes = 256;
    // What each part kept by a reader counts as at least, for each copy it keeps: the string or
    // record it makes of it, however short.
    static constexpr int minKeptPartBytes = 64;

    // The walk reads its file this many bytes at a time; only the read right after a seek over
    // a large part is shorter (the header of what follows).
    static constexpr int readBytes = 64 * 1024;

    // Reads from the device's start. wholeFile: walk every block to the end (JPEG: count the
    // scans, stopping past maxScans); otherwise stop at the first scan. stop: asked now and then,
    // true ends the walk (error() is then "stopped").
    static PictureLayout jpeg(QIODevice *device, bool wholeFile, const std::function<bool()> &stop = {});
    // Reads from the device's start. wholeFile: every chunk to the end; otherwise up to the first
    // of the picture's data (what the reader's header takes).
    static PictureLayout png(QIODevice *device, bool wholeFile, const std::function<bool()> &stop = {});
    static PictureLayout gif(QIODevice *device);
    static PictureLayout xpm(QIODevice *device);
    // The first directory, whose tags the reader reads whole when it opens the file (either byte
    // order, classic or big).
    static PictureLayout tiff(QIODevice *device);

    // Why the decoder must not be given the file ("" when it may).
    QString error() const { return m_error; }
    // The pixels the decoder works through (each scan: 64 for each block of its components; each
    // image and the screen it is drawn on), 0 when not known.
    qint64 workPixels() const { return m_workPixels; }
    // What the decoder holds beside the picture it produces, growing with the picture: a
    // multi-scan JPEG's coefficients.
    qint64 decoderBytes() const { return m_decoderBytes; }
    // What the decoder holds for the file's tables, whatever the picture's size: an XPM's colours.
    qint64 tableBytes() const { return m_tableBytes; }
    // JPEG: the scans counted (all of them when the whole file was walked).
    int scans() const { return m_scans; }
    // JPEG: where each scan's marker starts in the file (all of them when the whole file was
    // walked); a decoder given the file up to there at a time reads again between scans.
    QVector<qint64> scanStarts() const { return m_scanStarts; }
    // The size as stored (JPEG: the frame; XPM: its header's).
    QSize stored() const { return m_stored; }
    // The picture the decoder makes, where its reader names another size (GIF: its logical
    // screen, or where the screen has no size, the extent of its first image); invalid otherwise.
    QSize canvas() const { return m_canvas; }
    // The bytes of metadata the decoder is given, counted as it keeps them (a text several times
    // over, a compressed PNG chunk as it inflates).
    qint64 metadataBytes() const { return m_metadataBytes; }
    // The parts of the file walked that are hidden from the decoder: [first, second), in order.
    QVector<QPair<qint64, qint64>> hidden() const { return m_hidden; }
    // Bytes the decoder is given in place of the file's, at their places: a TIFF's directory
    // without the tags hidden from it (its values stay where they are, named by nothing).
    QVector<QPair<qint64, QByteArray>> patches() const { return m_patches; }
    // The parts walked, as counted against the most of their format (the picture's data aside).
    int parts() const { return m_parts; }
    // GIF: where its first image lies on the screen, and where in the file its descriptor gives
    // that place (the byte after its introducer); -1 when there is none.
    QRect firstImage() const { return m_firstImage; }
    qint64 firstImageAt() const { return m_firstImageAt; }

private:
    struct Component
    {
        int id = 0;
        qint64 blocks = 0;
    };

    void readJpegFrame(LayoutBytes &in, int length);
    bool readJpegScan(LayoutBytes &in, int length, bool wholeFile);
    void readGifImage(LayoutBytes &in, const QSize &screen);
    // Counted against what is left, so that no count of a part, however large, wraps the sum.
    bool fits(qint64 kept) const { return kept <= maxMetadataBytes - m_metadataBytes; }
    // What a reader keeping bytes of a part copies times over counts as.
    static qint64 kept(qint64 bytes, int copies) { return qMax<qint64>(bytes, minKeptPartBytes) * copies; }
    // A part of the file of length bytes at at, whose reader keeps bytes of it copies times
    // over: given or hidden.
    void metadata(qint64 at, qint64 length, qint64 bytes, int copies);
    // A part of the file hidden from the reader (parts one after another are one).
    void hide(qint64 at, qint64 length);
    bool readPngMetadata(LayoutBytes &in, qint64 at, const QByteArray &type, qint64 length);
    // One more part walked; false (and error() says so) beyond the most of its format.
    bool part();

    QString m_error;
    qint64 m_workPixels = 0;
    qint64 m_decoderBytes = 0;
    qint64 m_tableBytes = 0;
    int m_scans = 0;
    QVector<qint64> m_scanStarts;
    QVector<Component> m_components;
    bool m_progressive = false;
    qint64 m_coefficientBytes = 0;
    QSize m_stored;
    QSize m_canvas;
    QRect m_firstImage;
    qint64 m_firstImageAt = -1;
    qint64 m_metadataBytes = 0;
    QVector<QPair<qint64, qint64>> m_hidden;
    QVector<QPair<qint64, QByteArray>> m_patches;
    int m_parts = 0;
    int m_mostParts = 0;
};
