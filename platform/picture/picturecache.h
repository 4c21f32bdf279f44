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

// The pictures the programs show, each decoded once for the size it is shown at and kept at that
// size. A picture whose decoder works through little (PictureFile::decodeWork: the pixels of
// every scan or image the file holds, and its bytes) is decoded when asked; one whose decoding is
// work (a PNG is decoded whole however small it is shown, a JPEG reads all of its data even at an
// eighth, a GIF of a small screen may hold large images) is decoded off the GUI thread, and
// decoded() says when it is there.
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
    // Where a picture is decoded: a small one at once on the asking thread, or every one off
    // it (an asker of many at a time: a refusal by the header still comes at once).
    enum Where { SmallAtOnce, OffThisThread };

    struct Picture
    {
        QImage image;        // null while it is coming, or when it is not shown; as PixelWork::forPixmap makes it
        QSize size;          // the picture's own size, upright (invalid when unknown)
        bool coming = false; // being decoded: decoded(path) follows
        QString error;       // why it is not shown, for the log
        QString teacherText; // why it is not shown, for the teacher ("" when no file is there)
        bool tooLarge = false; // not shown for its size (teacherText names it)
    };

    // The most work (PictureFile::decodeWork) decoded on the asking thread.
    static constexpr qint64 decodedAtOnce = 1'000'000;

    // The one cache of the program (made on first use, a child of the application).
    static PictureCache *instance();

    explicit PictureCache(QObject *parent = nullptr);
    ~PictureCache() override;

    // The picture of path for a box (in device pixels; empty: the picture's own size).
    // options, folder: PictureFile's for opening path. waiter: who waits for a picture that is
    // coming; none: the picture is decoded in any case.
    Picture picture(const QString &path, const QSize &box, Fit fit = Within, int options = PictureFile::NoLink,
                    const QString &folder = QString(), const QObject *waiter = nullptr, Where where = SmallAtOnce);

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
    };

    static QSize within(const PictureFile &file, const QSize &box, Fit fit);
    static Picture decode(PictureFile &file, const QSize &box, Fit fit, const PictureFile::Cancel *cancel);
    void keep(const QString &name, const Picture &picture);
    void waitFor(Decoding &decoding, const QObject *waiter);
    void waiterGone(const QObject *waiter);
    static QString key(const QString &path, const QSize &box, Fit fit, int options, const QString &folder);

    QCache<QString, Picture> m_pictures;   // cost: kilobytes of the picture and its text kept
    QHash<QString, Decoding> m_coming;
    QSet<const QObject *> m_waiters;       // whose destruction is watched
    QThreadPool m_pool;                    // last: waited for before the rest goes
};
