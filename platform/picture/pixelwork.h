#pragma once

#include <QImage>
#include <QSize>

#include <functional>

// Pixel work that Qt splits into pieces for its global thread pool: a smooth scale of a picture
// of more than splitFrom pixels, and most conversions of one of more than splitFrom bytes. Qt
// waits for the pieces on a semaphore of its own stack frame, which a piece can still write to
// after the waiter has returned (the program then dies of a smashed stack). Qt does not split
// what a thread of the global pool asks for: such work is run whole on one of its threads, the
// asking thread waiting for it, or at once where the asker is one. Work that can be cut where a
// cut is safe (rows that stay apart) is cut here into pieces, run side by side the same way.
// Small work stays where it is.
//
// Work handed over goes to a free thread of the pool; where every thread is busy (a paste being
// made, a course's digests), to threads added to the pool for pixel work alone, at most ceiling()
// of them, which take it in turn: an asker waits behind other pixel work at most, never behind the
// pool's other work.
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
    // piece(0, carrier) to piece(count - 1, carrier), each run where Qt does not split it, side
    // by side on at most mostAtOnce() threads, each taking the next piece left; returns once every
    // piece is done. carrier: which of them runs it (0 to mostAtOnce() - 1), one piece at a time,
    // so that a piece may use what its carrier keeps. Pieces must not write where another reads
    // or writes.
    static void inPieces(int count, const std::function<void(int piece, int carrier)> &piece);
    // The pieces work is cut into: four for each thread the machine runs at once, so that a
    // thread held back on a busy machine holds back little of the work.
    static int pieces();
    // The most pieces run at once: one for each thread the machine runs at once, eight at most.
    static int mostAtOnce();
    // The most threads pixel work adds to the global pool.
    static int ceiling();
    // The threads added to the global pool for pixel work now.
    static int added();

    static QImage smoothScaled(const QImage &picture, const QSize &size,
                               Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio);
    static QImage converted(const QImage &picture, QImage::Format format);
    // The picture in a format QPixmap::fromImage takes without converting or copying it: one
    // without a transparent pixel as opaque (in place where picture is not shared).
    static QImage forPixmap(QImage picture);

    // The work (whole, or in pieces) run on the global pool for a thread outside it, since the
    // program started.
    static qint64 handedOver();
};
