#include "pixelwork.h"

#include <QMutex>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <future>
#include <limits>
#include <memory>

namespace {

std::atomic<qint64> g_handedOver{0};

// What the asker and the pool's thread share, owned by both: the pool's thread may still touch
// it after the asker has its result and has gone on.
struct Job
{
    std::function<QImage()> work;
    std::promise<QImage> result;
};

void resize(QThreadPool *pool, int by)
{
    static QMutex resizing;
    const QMutexLocker lock(&resizing);
    pool->setMaxThreadCount(pool->maxThreadCount() + by);
}

} // namespace

bool PixelWork::splits(const QImage &picture)
{
    // Qt counts pixels for a scale and bytes for a conversion, in pieces of 2^16.
    const qint64 pixels = qint64(picture.width()) * picture.height();
    return qMax<qint64>(pixels, picture.sizeInBytes()) >= splitFrom;
}

QImage PixelWork::run(bool large, const std::function<QImage()> &work)
{
    QThreadPool *pool = large ? QThreadPool::globalInstance() : nullptr;
    // On one of the pool's threads the work is whole already; waiting there for another of
    // them could wait for ever.
    if (!pool || pool->contains(QThread::currentThread()))
        return work();
    auto job = std::make_shared<Job>();
    job->work = work;
    std::future<QImage> result = job->result.get_future();
    ++g_handedOver;
    const std::function<void()> task = [job] {
        try {
            QImage image = job->work();
            // What the work holds (a source picture) is let go before the asker goes on.
            job->work = nullptr;
            job->result.set_value(std::move(image));
        } catch (...) {
            job->work = nullptr;
            job->result.set_exception(std::current_exception());
        }
    };
    // On a free thread; where every thread is busy with other work (a paste made, a course's
    // digests), on one more, first in the queue: the asker does nothing meanwhile and must not
    // wait for that work.
    const bool grown = !pool->tryStart(task);
    if (grown) {
        pool->start(task, std::numeric_limits<int>::max());
        resize(pool, +1);
    }
    QImage made = result.get();
    if (grown)
        resize(pool, -1);
    return made;
}

QImage PixelWork::smoothScaled(const QImage &picture, const QSize &size, Qt::AspectRatioMode mode)
{
    return run(splits(picture), [&] { return picture.scaled(size, mode, Qt::SmoothTransformation); });
}

QImage PixelWork::converted(const QImage &picture, QImage::Format format)
{
    if (picture.format() == format)
        return picture;
    return run(splits(picture), [&] { return picture.convertToFormat(format); });
}

QImage PixelWork::forPixmap(const QImage &picture)
{
    // A pixmap keeps these, or takes one without a transparent pixel as opaque, unconverted.
    if (picture.format() == QImage::Format_ARGB32_Premultiplied || picture.format() == QImage::Format_RGB32
        || !splits(picture))
        return picture;
    return converted(picture, picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

qint64 PixelWork::handedOver()
{
    return g_handedOver.load();
}
