#include "pixelwork.h"

#include <QMutex>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <limits>
#include <memory>
#include <mutex>

namespace {

std::atomic<qint64> g_handedOver{0};

void resize(QThreadPool *pool, int by)
{
    static QMutex resizing;
    const QMutexLocker lock(&resizing);
    pool->setMaxThreadCount(pool->maxThreadCount() + by);
}

// The pixel work that found every thread of the global pool busy, and the threads added to the
// pool to take it in turn.
class Added
{
public:
    // Never destroyed: an added thread may still be at work when the program's statics go.
    static Added &instance()
    {
        static Added *added = new Added;
        return *added;
    }

    void take(std::function<void()> task)
    {
        bool grow = false;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back(std::move(task));
            if (m_threads < PixelWork::ceiling()) {
                ++m_threads;
                grow = true;
            }
        }
        if (!grow)
            return;
        // First in the queue, then a thread more for it: nothing else queued takes that thread.
        QThreadPool *pool = QThreadPool::globalInstance();
        pool->start([this] { work(); }, std::numeric_limits<int>::max());
        resize(pool, +1);
    }

    int threads()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }

private:
    // On an added thread: the tasks in turn, until none is left; then the thread goes.
    void work()
    {
        for (;;) {
            std::function<void()> task;
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                if (m_tasks.empty()) {
                    --m_threads;
                    break;
                }
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
        resize(QThreadPool::globalInstance(), -1);
    }

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_tasks;
    int m_threads = 0;
};

// To a free thread of the global pool, or else to the added threads.
void handOver(const std::function<void()> &task)
{
    if (!QThreadPool::globalInstance()->tryStart(task))
        Added::instance().take(task);
}

// What the asker and the pool's thread share, owned by both: the pool's thread may still touch
// it after the asker has its result and has gone on.
struct Job
{
    std::function<QImage()> work;
    std::promise<QImage> result;
};

// Pieces of work and the threads that carry them, one piece after another until none is left:
// a thread held back on a busy machine takes fewer of them.
struct Pieces
{
    std::function<void(int, int)> piece;
    int count = 0;
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable done;
    int left = 0;   // not done yet
    std::exception_ptr error;

    void carry(int carrier)
    {
        for (int i = next++; i < count; i = next++) {
            std::exception_ptr failed;
            try {
                piece(i, carrier);
            } catch (...) {
                failed = std::current_exception();
            }
            const std::lock_guard<std::mutex> lock(mutex);
            if (failed && !error)
                error = failed;
            if (--left == 0)
                done.notify_all();
        }
    }
};

// Whether a picture of 32 bits with alpha has no transparent pixel.
bool opaque(const QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        const auto *pixel = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (const QRgb *end = pixel + picture.width(); pixel != end; ++pixel) {
            if (qAlpha(*pixel) != 0xff)
                return false;
        }
    }
    return true;
}

bool onGlobalPool()
{
    return QThreadPool::globalInstance()->contains(QThread::currentThread());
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
    // On one of the pool's threads the work is whole already; waiting there for another of
    // them could wait for ever.
    if (!large || onGlobalPool())
        return work();
    auto job = std::make_shared<Job>();
    job->work = work;
    std::future<QImage> result = job->result.get_future();
    ++g_handedOver;
    handOver([job] {
        try {
            QImage image = job->work();
            // What the work holds (a source picture) is let go before the asker goes on.
            job->work = nullptr;
            job->result.set_value(std::move(image));
        } catch (...) {
            job->work = nullptr;
            job->result.set_exception(std::current_exception());
        }
    });
    return result.get();
}

void PixelWork::inPieces(int count, const std::function<void(int, int)> &piece)
{
    if (count <= 0)
        return;
    if (onGlobalPool()) {
        for (int i = 0; i < count; ++i)
            piece(i, 0);
        return;
    }
    auto pieces = std::make_shared<Pieces>();
    pieces->piece = piece;
    pieces->count = count;
    pieces->left = count;
    ++g_handedOver;
    for (int carrier = qMin(count, mostAtOnce()) - 1; carrier >= 0; --carrier)
        handOver([pieces, carrier] { pieces->carry(carrier); });
    std::unique_lock<std::mutex> lock(pieces->mutex);
    pieces->done.wait(lock, [&] { return pieces->left == 0; });
    if (pieces->error)
        std::rethrow_exception(pieces->error);
}

int PixelWork::pieces()
{
    return 4 * mostAtOnce();
}

int PixelWork::mostAtOnce()
{
    return qBound(1, QThread::idealThreadCount(), 8);
}

int PixelWork::ceiling()
{
    return qMax(2, QThread::idealThreadCount());
}

int PixelWork::added()
{
    return Added::instance().threads();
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

QImage PixelWork::forPixmap(QImage picture)
{
    if (picture.format() == QImage::Format_RGB32 || !splits(picture))
        return picture;
    if (picture.format() != QImage::Format_ARGB32_Premultiplied && picture.format() != QImage::Format_ARGB32)
        picture = converted(picture,
                            picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // A pixmap looks for a transparent pixel itself and, finding none, copies a shared picture to
    // take it as opaque: said here by its format instead, where the picture is not shared yet.
    if (picture.hasAlphaChannel() && opaque(picture))
        picture.reinterpretAsFormat(QImage::Format_RGB32);
    else if (picture.format() == QImage::Format_ARGB32)
        picture = converted(picture, QImage::Format_ARGB32_Premultiplied);
    return picture;
}

qint64 PixelWork::handedOver()
{
    return g_handedOver.load();
}
