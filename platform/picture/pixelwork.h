#pragma once

#include <QImage>
#include <QSize>

#include <functional>

// Pixel work that Qt splits into pieces for its global thread pool: a smooth scale of a picture
// of more than splitFrom pixels, and most conversions of one of more than splitFrom bytes. Qt
// waits for the pieces on a semaphore of its own stack frame, which a piece can still write to
// after the waiter has returned (the program then dies of a smashed stack). Qt does not split
// what a thread of the global pool asks for: such work is run whole on one of its threads (one
// more where all are busy), the asking thread waiting for it, or at once where the asker is one.
// Small work stays where it is.
// Nothing run on the global pool may wait for what an asker holds (the GUI thread, a decoding's
// memory): the asker's work could then find no thread.
class PixelWork
{
public:
    static constexpr qint64 splitFrom = qint64(1) << 17;

    // Whether Qt splits a smooth scale or a conversion of picture.
    static bool splits(const QImage &picture);

    // The result of work, run where Qt does not split it when large says Qt would.
    static QImage run(bool large, const std::function<QImage()> &work);

    static QImage smoothScaled(const QImage &picture, const QSize &size,
                               Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio);
    static QImage converted(const QImage &picture, QImage::Format format);
    // The picture in a format QPixmap::fromImage takes without converting it.
    static QImage forPixmap(const QImage &picture);

    // Pieces of work run on the global pool for a thread outside it, since the program started.
    static qint64 handedOver();
};
