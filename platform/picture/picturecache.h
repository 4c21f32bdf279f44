#pragma once

#include "picturefile.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

// The pictures the programs show, each decoded once for the size it is shown at and kept at that
// size. A picture that is cheap to decode is decoded when asked; a larger one (a PNG is decoded
// whole, however small it is shown) is decoded off the GUI thread, and decoded() says when it is
// there.
class PictureCache : public QObject
{
    Q_OBJECT

public:
    // How the picture lies in the box it is asked for: within it, or covering it (stretched
    // over it afterwards).
    enum Fit { Within, Covering };

    struct Picture
    {
        QImage image;        // null while it is coming, or when it is not shown
        QSize size;          // the picture's own size, upright (invalid when unknown)
        bool coming = false; // being decoded: decoded(path) follows
        QString error;       // why it is not shown, for the log
        QString teacherText; // why it is not shown, for the teacher ("" when no file is there)
    };

    // Pixels a decoder may produce on the asking thread.
    static constexpr qint64 decodedAtOnce = 1'000'000;

    // The one cache of the program (made on first use, a child of the application).
    static PictureCache *instance();

    // The picture of path for a box (in device pixels; empty: the picture's own size).
    // options: PictureFile's options for opening path.
    Picture picture(const QString &path, const QSize &box, Fit fit = Within, int options = PictureFile::InItsFolder);

    // Decodings not finished yet.
    int coming() const { return m_coming.size(); }

signals:
    void decoded(const QString &path);

private:
    explicit PictureCache(QObject *parent);
    ~PictureCache() override;

    static QSize within(const PictureFile &file, const QSize &box, Fit fit);
    static Picture decode(PictureFile &file, const QSize &box, Fit fit);
    void keep(const QString &name, const Picture &picture);
    static QString key(const QString &path, const QSize &box, Fit fit, int options);

    QCache<QString, Picture> m_pictures;   // cost: kilobytes of the picture kept
    QSet<QString> m_coming;
    QThreadPool m_pool;                    // last: waited for before the rest goes
};
