#pragma once

#include "picturefile.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <memory>

struct stat;

// The pictures the programs show, each decoded once for the size it is shown at and kept at that
// size. A file is opened and its header read once for each picture asked, by the thread that
// decodes it (or the asking thread, for a small file, which then hands the open file on): what
// decides whether the picture is shown (its format, the bound, an asker's limits) and what
// decoding it costs come from that one look, so an answer is that of the file decoded. A picture whose
// decoder works through little (PictureFile::decodeWork: the pixels of every scan or image the
// file holds, and its bytes) is decoded when asked where the asker wants it so and its file is
// small enough to be read whole at once; every other file is looked at and decoded off the
// asking thread (a PNG is decoded whole however small it is shown, a JPEG reads all of its data
// even at an eighth, a GIF of a small screen may hold large images, a small picture may lie
// behind megabytes of metadata), and decoded() says when its picture, or its refusal, is there.
//
// A decoding nobody waits for any more is dropped: an asker names itself as the waiter, and when
// every waiter of a decoding not yet done is destroyed, the decoding is cancelled (not started,
// or ended at its next read of the file). A cache that goes drops all of its decodings, so that
// closing a window or the program waits for none.
class PictureCache : public QObject
{
    Q_OBJECT

public:
    // How the picture lies in the box it is asked for: within it, or covering it (stretched
    // over it afterwards).
    enum Fit { Within, Covering };
    // Where a picture is looked at and decoded: a small file's header on the asking thread, and
    // the picture too where decoding it is little work (an asker that shows at once what it can:
    // a label, a page text); or every file off it (the board, the media library's tiles): a
    // refusal then comes as a picture does.
    enum Where { SmallAtOnce, OffThisThread };

    // What an asker allows its picture beyond the programs' bound.
    struct Limits
    {
        Limits() : fileBytes(0), shownPixels(-1) {}
        qint64 fileBytes;     // the largest file opened (0: any size)
        qint64 shownPixels;   // the most pixels it is shown at (-1: any); beyond, it is not decoded
    };

    struct Picture
    {
        QImage image;        // null while it is coming, or when it is not shown; as PixelWork::forPixmap makes it
        QSize size;          // the picture's own size, upright (invalid when unknown: not looked at yet)
        QSize shown;         // the size it is shown at in the box (invalid when unknown or refused)
        bool coming = false; // being looked at or decoded: decoded(path) follows
        QString error;       // why it is not shown, for the log
        QString teacherText; // why it is not shown, for the teacher ("" when no file is there)
        bool tooLarge = false; // not shown for its size (teacherText names it)
        bool beyondLimit = false; // shown larger than Limits::shownPixels: not decoded, nothing to tell
    };

    // The most work (PictureFile::decodeWork) decoded on the asking thread.
    static constexpr qint64 decodedAtOnce = 1'000'000;
    // The largest file whose header the asking thread reads (SmallAtOnce): read whole, it holds
    // the thread no longer than a few milliseconds, however many parts it is made of.
    static constexpr qint64 lookedAtOnce = 64 * 1024;

    // The one cache of the program (made on first use, a child of the application).
    static PictureCache *instance();

    explicit PictureCache(QObject *parent = nullptr);
    ~PictureCache() override;

    // The picture of path for a box (in device pixels; empty: the picture's own size).
    // options, folder: PictureFile's for opening path. waiter: who waits for a picture that is
    // coming; none: the picture is decoded in any case. seen: what a look at path made off this
    // thread just before found (st_mode 0: nothing there); with OffThisThread, this thread then
    // makes no file call at all (a file on a share: each is a round trip).
    Picture picture(const QString &path, const QSize &box, Fit fit = Within, int options = PictureFile::NoLink,
                    const QString &folder = QString(), const QObject *waiter = nullptr, Where where = SmallAtOnce,
                    const Limits &limits = Limits(), const struct stat *seen = nullptr);

    // Decodings not finished yet.
    int coming() const { return m_coming.size(); }

signals:
    void decoded(const QString &path);

private:
    struct Decoding
    {
        std::shared_ptr<PictureFile::Cancel> cancel;
        QSet<const QObject *> waiters;
        bool anyone = false;   // asked without a waiter: never dropped
        QSize size;            // known where the asking thread looked at the file
        QSize shown;
    };
    struct Asked
    {
        QString path;
        QSize box;
        Fit fit;
        int options;
        QString folder;
        Limits limits;
    };

    static QSize within(const PictureFile &file, const QSize &box, Fit fit);
    static Picture decode(PictureFile &file, const Asked &asked, const PictureFile::Cancel *cancel);
    static bool beyond(const QSize &shown, qint64 limit);
    void decodeOff(const QString &name, const Asked &asked, const std::shared_ptr<PictureFile> &file,
                   const QObject *waiter, Picture *answer);
    void keep(const QString &name, const Picture &picture);
    void waitFor(Decoding &decoding, const QObject *waiter);
    void waiterGone(const QObject *waiter);

    QCache<QString, Picture> m_pictures;   // cost: kilobytes of the picture and its text kept
    QHash<QString, Decoding> m_coming;
    QSet<const QObject *> m_waiters;       // whose destruction is watched
    QThreadPool m_pool;                    // last: waited for before the rest goes
};
