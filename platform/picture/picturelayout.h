#pragma once

#include <QIODevice>
#include <QSize>
#include <QString>

#include <functional>

class LayoutBytes;

// What a picture file's own structure says its decoder will hold and work through, read from the
// file's blocks before any decoder sees them; a header's size alone does not tell it. A
// progressive JPEG (or one whose first scan leaves components out) keeps the coefficients of the
// whole stored picture at any scale, and is read again by each of its scans; a GIF decodes every
// pixel of each image it holds, however small the screen it is shown on.
class PictureLayout
{
public:
    // The most scans a JPEG may hold. The scripts libjpeg writes progressive pictures with hold
    // 6 to 18 scans (10 for a colour photo), the scripts of editors and optimisers around 20;
    // each scan walks every block of its components again, so a hundred scans of a picture at
    // the bound already take about a second to go through.
    static constexpr int maxScans = 100;

    // Reads from the device's start. wholeFile: walk every block to the end (JPEG: count the
    // scans, stopping past maxScans); otherwise stop at the first scan. stop: asked now and then,
    // true ends the walk (error() is then "stopped").
    static PictureLayout jpeg(QIODevice *device, bool wholeFile, const std::function<bool()> &stop = {});
    static PictureLayout gif(QIODevice *device);

    // Why the decoder must not be given the file ("" when it may).
    QString error() const { return m_error; }
    // The pixels the decoder works through (each scan, each image), 0 when not known.
    qint64 workPixels() const { return m_workPixels; }
    // What the decoder holds beside the picture it produces: a multi-scan JPEG's coefficients.
    qint64 decoderBytes() const { return m_decoderBytes; }
    // JPEG: the scans counted (all of them when the whole file was walked).
    int scans() const { return m_scans; }
    // The size as stored (JPEG: the frame; GIF: the logical screen).
    QSize stored() const { return m_stored; }

private:
    void readJpegFrame(LayoutBytes &in, int length);
    bool readJpegScan(LayoutBytes &in, int length, bool wholeFile);
    void readGifImage(LayoutBytes &in);

    QString m_error;
    qint64 m_workPixels = 0;
    qint64 m_decoderBytes = 0;
    int m_scans = 0;
    int m_components = 0;
    bool m_progressive = false;
    qint64 m_coefficientBytes = 0;
    QSize m_stored;
};
