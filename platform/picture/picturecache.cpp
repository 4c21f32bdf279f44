#include "picturecache.h"

#include "pixelwork.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QRunnable>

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
    for (const Decoding &decoding : qAsConst(m_coming))
        decoding.cancel->cancel();
    m_pool.clear();
    m_pool.waitForDone();
}

PictureCache *PictureCache::instance()
{
    if (!g_instance)
        g_instance = new PictureCache(QCoreApplication::instance());
    return g_instance;
}

QString PictureCache::key(const QString &path, const QSize &box, Fit fit, int options, const QString &folder)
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
           + QString::number(int(fit)) + QLatin1Char('|') + QString::number(options) + QLatin1Char('|') + folder;
}

QSize PictureCache::within(const PictureFile &file, const QSize &box, Fit fit)
{
    if (fit == Covering && box.isValid() && !box.isEmpty() && file.size().isValid())
        return file.size().scaled(box, Qt::KeepAspectRatioByExpanding);
    return box;
}

PictureCache::Picture PictureCache::decode(PictureFile &file, const QSize &box, Fit fit,
                                           const PictureFile::Cancel *cancel)
{
    Picture picture;
    picture.size = file.size();
    // Refused here as well when it is no picture or beyond the bound; error() says why.
    // Ready for a pixmap here, so that the thread that shows it neither converts nor copies it.
    picture.image = PixelWork::forPixmap(file.read(within(file, box, fit), PictureFile::maxPixels, cancel));
    if (picture.image.isNull()) {
        picture.error = file.error();
        picture.teacherText = file.isMissing() ? QString() : file.teacherText();
        picture.tooLarge = file.refusedForSize();
    }
    return picture;
}

void PictureCache::keep(const QString &name, const Picture &picture)
{
    // The picture and the text its reader kept with it (a file's comments).
    qint64 bytes = picture.image.sizeInBytes();
    const QStringList keys = picture.image.textKeys();
    for (const QString &key : keys)
        bytes += (key.size() + picture.image.text(key).size()) * qint64(sizeof(QChar));
    m_pictures.insert(name, new Picture(picture), int(qMax<qint64>(1, bytes / 1024)));
}

void PictureCache::waitFor(Decoding &decoding, const QObject *waiter)
{
    if (!waiter) {
        decoding.anyone = true;
        return;
    }
    decoding.waiters.insert(waiter);
    if (m_waiters.contains(waiter))
        return;
    m_waiters.insert(waiter);
    connect(waiter, &QObject::destroyed, this, [this, waiter] { waiterGone(waiter); });
}

void PictureCache::waiterGone(const QObject *waiter)
{
    m_waiters.remove(waiter);
    for (auto it = m_coming.begin(); it != m_coming.end();) {
        if (it->waiters.remove(waiter) && it->waiters.isEmpty() && !it->anyone) {
            it->cancel->cancel();
            it = m_coming.erase(it);
        } else {
            ++it;
        }
    }
}

PictureCache::Picture PictureCache::picture(const QString &path, const QSize &box, Fit fit, int options,
                                            const QString &folder, const QObject *waiter, Where where)
{
    const QString name = key(path, box, fit, options, folder);
    if (const Picture *kept = m_pictures.object(name))
        return *kept;
    Picture answer;
    answer.coming = true;
    const auto coming = m_coming.find(name);
    if (coming != m_coming.end()) {
        waitFor(*coming, waiter);
        return answer;
    }
    // The header on this thread: it says what decoding costs, and a refusal comes at once.
    PictureFile file(path, 0, options, folder);
    const QSize size = within(file, box, fit);
    if (!file.isPicture() || file.tooLarge(size) || (where == SmallAtOnce && file.decodeWork() <= decodedAtOnce)) {
        answer = decode(file, box, fit, nullptr);
        keep(name, answer);
        return answer;
    }

    answer.size = file.size();
    Decoding &decoding = m_coming[name];
    decoding.cancel = std::make_shared<PictureFile::Cancel>();
    waitFor(decoding, waiter);
    const std::shared_ptr<PictureFile::Cancel> cancel = decoding.cancel;
    QPointer<PictureCache> self(this);
    m_pool.start(QRunnable::create([self, this, path, box, fit, options, folder, name, cancel] {
        if (cancel->isCancelled())
            return;
        // Opened again on this thread: the file now is the one decoded.
        PictureFile again(path, 0, options, folder);
        const Picture done = decode(again, box, fit, cancel.get());
        if (cancel->isCancelled())
            return;
        QMetaObject::invokeMethod(
            this,
            [self, this, path, name, done, cancel] {
                if (!self)
                    return;
                // Dropped meanwhile, and perhaps asked again since: that decoding is another.
                const auto it = m_coming.constFind(name);
                if (it == m_coming.constEnd() || it->cancel != cancel)
                    return;
                m_coming.erase(it);
                keep(name, done);
                emit decoded(path);
            },
            Qt::QueuedConnection);
    }));
    return answer;
}
