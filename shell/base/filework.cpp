#include "filework.h"

#include "endingwait.h"
#include "tidying.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDebug>
#include <QEventLoop>
#include <QMutex>
#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QVector>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// One wait of the GUI thread for a work on its thread.
struct Wait
{
    std::atomic<bool> done{false};
    bool asking = false;   // the work waits for the window (GUI thread only)

    // The work is done or asks the window: a wait without the window's turns ends.
    void over()
    {
        {
            std::lock_guard<std::mutex> locker(mutex);
            ended = true;
        }
        changed.notify_all();
    }
    // Waits for over() at most ms; whether the work is done.
    bool quietly(int ms)
    {
        if (ms > 0) {
            std::unique_lock<std::mutex> locker(mutex);
            changed.wait_for(locker, std::chrono::milliseconds(ms), [this] { return ended; });
        }
        return done.load();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
};

// GUI thread only: the waits running, the innermost last.
QVector<Wait *> g_waits;

struct PutOff
{
    QPointer<QObject> context;
    std::function<void()> then;
};
// GUI thread only: what waits for no work to be waited for.
QVector<PutOff> g_putOff;

// On a work's thread: the wait for it.
thread_local Wait *t_wait = nullptr;

QMutex g_stepMutex;
std::function<void()> g_step;

// How often a work that came while another runs looks whether it may go.
constexpr int kBehindMs = 10;

// How long after the window's last idle turn works are waited for without a turn of it: the
// window is held no longer than that by works in a row.
constexpr qint64 kQuietMs = 30;
int g_quietForTests = -1;
// GUI thread only: since its event loop last had nothing to do, as its dispatcher tells.
QElapsedTimer g_idle;
QPointer<QAbstractEventDispatcher> g_watched;

// Her keys and clicks wait for the work; the window repaints and its timers run.
constexpr QEventLoop::ProcessEventsFlags kAnswering = QEventLoop::ExcludeUserInputEvents;

bool onGuiThread(const QCoreApplication *app)
{
    return app && QThread::currentThread() == app->thread();
}

// Runs loop until done says so. A loop quit by the application's quitting runs no more: its
// events are served one turn at a time then.
void waitUntil(QEventLoop &loop, const std::function<bool()> &done)
{
    while (!done()) {
        if (EndingWait::runToTheEnd(loop, kAnswering) < 0 && !done())
            QCoreApplication::processEvents(kAnswering | QEventLoop::WaitForMoreEvents);
    }
}

int quietMs()
{
    if (g_quietForTests >= 0)
        return g_quietForTests;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return 0;
    if (g_watched != dispatcher) {
        g_watched = dispatcher;
        g_idle.start();
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { g_idle.restart(); });
    }
    return int(qMax<qint64>(0, kQuietMs - g_idle.elapsed()));
}

// GUI thread only: the thread of the last work whose tidying runs after its result.
std::unique_ptr<QThread> g_tidying;
// Tidyings running now: also one whose work was waited for further out than a work that came
// from within that wait (its thread is not g_tidying yet).
std::atomic<int> g_tidyingRuns{0};

// Lets the last work's tidying finish, without a turn of the window (the application's end).
void endTidying()
{
    if (g_tidying)
        g_tidying->wait();
    g_tidying.reset();
}

// Waits (the window answering, her input waiting) for the tidying of the last work.
void waitForTidying()
{
    const auto over = [] { return g_tidyingRuns.load() == 0 && (!g_tidying || g_tidying->isFinished()); };
    if (!over()) {
        QEventLoop loop;
        if (g_tidying)
            QObject::connect(g_tidying.get(), &QThread::finished, &loop, &QEventLoop::quit);
        // Also looked at: a wait within this one may end it first, and one further out has no
        // thread here yet.
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &loop, [&loop, over] {
            if (over())
                loop.quit();
        });
        look.start(kBehindMs);
        waitUntil(loop, over);
    }
    endTidying();
}

void step()
{
    std::function<void()> held;
    {
        QMutexLocker locker(&g_stepMutex);
        held = g_step;
    }
    if (held)
        held();
}

} // namespace

bool FileWork::busy()
{
    for (const Wait *wait : qAsConst(g_waits)) {
        if (!wait->done.load() && !wait->asking)
            return true;
    }
    return false;
}

bool FileWork::waiting()
{
    return !g_waits.isEmpty();
}

void FileWork::afterWork(QObject *context, const std::function<void()> &then)
{
    if (g_waits.isEmpty()) {
        if (context)
            then();
        return;
    }
    g_putOff.append({context, then});
}

void FileWork::setStepForTests(const std::function<void()> &held)
{
    QMutexLocker locker(&g_stepMutex);
    g_step = held;
}

void FileWork::setQuietForTests(int ms)
{
    g_quietForTests = ms;
}

void FileWork::runOff(const std::function<void()> &work, bool tidyAfter)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!onGuiThread(app)) {
        work();
        return;
    }
    // The file steps of the last work's tidying and of this one never interleave either.
    waitForTidying();
    QEventLoop loop;
    if (busy()) {
        // Came from within another's wait, unasked (nothing should): behind it.
        qWarning() << "FileWork: a work came while another runs; it runs once that one is done";
        QTimer behind;
        QObject::connect(&behind, &QTimer::timeout, &loop, [&loop] {
            if (!busy() && g_tidyingRuns.load() == 0)
                loop.quit();
        });
        behind.start(kBehindMs);
        waitUntil(loop, [] { return !busy() && g_tidyingRuns.load() == 0; });
    }
    Wait wait;
    g_waits.append(&wait);
    // Given once the work's thread touches nothing of this call any more (the tidying then goes
    // on without it).
    QSemaphore untouched;
    std::unique_ptr<QThread> thread(QThread::create([&wait, &work, &loop, &untouched, tidyAfter] {
        t_wait = &wait;
        std::optional<Tidying::Held> tidying;
        if (tidyAfter)
            tidying.emplace();
        step();
        work();
        if (tidying)
            ++g_tidyingRuns;
        wait.done.store(true);
        wait.over();
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        t_wait = nullptr;
        untouched.release();
        if (tidying) {
            tidying->runAll();
            --g_tidyingRuns;
        }
    }));
    thread->setObjectName(QStringLiteral("FileWork"));
    thread->start();
    if (!wait.quietly(quietMs()))
        waitUntil(loop, [&wait] { return wait.done.load(); });
    if (tidyAfter) {
        untouched.acquire();
        qRemovePostRoutine(endTidying);
        qAddPostRoutine(endTidying);
        // One that a work from within this one's wait left finishes first.
        endTidying();
        g_tidying = std::move(thread);
    } else {
        thread->wait();
    }
    g_waits.removeOne(&wait);
    if (!g_waits.isEmpty() || g_putOff.isEmpty())
        return;
    // Out of the caller's turn: it may go on with more work of its own.
    for (const PutOff &putOff : std::exchange(g_putOff, {})) {
        if (putOff.context)
            QTimer::singleShot(0, putOff.context.data(), putOff.then);
    }
}

void FileWork::askOn(const std::function<void()> &ask)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || onGuiThread(app)) {
        ask();
        return;
    }
    Wait *wait = t_wait;
    if (wait)
        wait->over();
    QMetaObject::invokeMethod(
        app,
        [wait, &ask] {
            const bool was = wait && std::exchange(wait->asking, true);
            ask();
            if (wait)
                wait->asking = was;
        },
        Qt::BlockingQueuedConnection);
}
