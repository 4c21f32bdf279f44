#include "picturecache.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/stat.h>

namespace {

// What the pictures kept may take: kilobytes.
constexpr int kKeptKilobytes = 256 * 1024;

QPointer<PictureCache> g_instance;

} // namespace

PictureCache::PictureCache(QObject *parent)
    : QObject(parent)
    , m_pictures(kKeptKilobytes)
{
    // Two at a time: the window stays quick while the pictures come, and the machine keeps
    // cores for the rest of the program.
    m_pool.setMaxThreadCount(2);
}

PictureCache::~PictureCache()
{
    m_pool.waitForDone();
}

PictureCache *PictureCache::instance()
{
    if (!g_instance)
        g_instance = new PictureCache(QCoreApplication::instance());
    return g_instance;
}

QString PictureCache::key(const QString &path, const QSize &box, Fit fit, int options)
{
    // The file as it is now: a picture written anew or put under the same name is decoded anew.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        info = {};
    return path + QLatin1Char('|') + QString::number(qint64(info.st_dev)) + QLatin1Char(':')
           + QString::number(qint64(info.st_ino)) + QLatin1Char('|') + QString::number(qint64(info.st_size))
           + QLatin1Char('|') + QString::number(qint64(info.st_mtim.tv_sec)) + QLatin1Char('.')
           + QString::number(qint64(info.st_mtim.tv_nsec)) + QLatin1Char('|')
           + QString::number(box.width()) + QLatin1Char('x') + QString::number(box.height()) + QLatin1Char('|')
           + QString::number(int(fit)) + QLatin1Char('|') + QString::number(options);
}

QSize PictureCache::within(const PictureFile &file, const QSize &box, Fit fit)
{
    if (fit == Covering && box.isValid() && !box.isEmpty() && file.size().isValid())
        return file.size().scaled(box, Qt::KeepAspectRatioByExpanding);
    return box;
}

PictureCache::Picture PictureCache::decode(PictureFile &file, const QSize &box, Fit fit)
{
    Picture picture;
    picture.size = file.size();
    // Refused here as well when it is no picture or beyond the bound; error() says why.
    picture.image = file.read(within(file, box, fit));
    if (picture.image.isNull()) {
        picture.error = file.error();
        picture.teacherText = file.isMissing() ? QString() : file.teacherText();
    }
    return picture;
}

void PictureCache::keep(const QString &name, const Picture &picture)
{
    m_pictures.insert(name, new Picture(picture), int(qMax<qint64>(1, picture.image.sizeInBytes() / 1024)));
}

PictureCache::Picture PictureCache::picture(const QString &path, const QSize &box, Fit fit, int options)
{
    const QString name = key(path, box, fit, options);
    if (const Picture *kept = m_pictures.object(name))
        return *kept;
    Picture answer;
    answer.coming = true;
    if (m_coming.contains(name))
        return answer;
    // The header on this thread: it says what decoding costs, and a refusal comes at once.
    PictureFile file(path, 0, options);
    const QSize size = within(file, box, fit);
    if (!file.isPicture() || file.tooLarge(size) || file.decodeCost(size) <= decodedAtOnce) {
        answer = decode(file, box, fit);
        keep(name, answer);
        return answer;
    }

    answer.size = file.size();
    m_coming.insert(name);
    QPointer<PictureCache> self(this);
    QtConcurrent::run(&m_pool, [self, this, path, box, fit, options, name] {
        // Opened again on this thread: the file now is the one decoded.
        PictureFile again(path, 0, options);
        const Picture done = decode(again, box, fit);
        QMetaObject::invokeMethod(
            this,
            [self, this, path, name, done] {
                if (!self)
                    return;
                m_coming.remove(name);
                keep(name, done);
                emit decoded(path);
            },
            Qt::QueuedConnection);
    });
    return answer;
}
