#pragma once

// Work asked for by each kind of thread the programs have: the test's own (the GUI thread), a
// private pool's (the picture cache's), a plain thread, and a thread of Qt's global pool. The
// result is handed back through a state the worker owns a share of, never the asker's stack.
#include <QThread>
#include <QThreadPool>

#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace AskingThreads {

enum Asker { TestThread, PrivatePool, PlainThread, GlobalPool };

struct Answer
{
    bool onGlobalPool = false; // where the work ran
    bool onAsker = false;
};

template <typename Result>
Result askedBy(Asker asker, const std::function<Result()> &work)
{
    if (asker == TestThread)
        return work();
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> result = promise->get_future();
    const std::function<void()> task = [promise, work] { promise->set_value(work()); };
    if (asker == PrivatePool) {
        QThreadPool pool;
        pool.start(task);
        pool.waitForDone();
    } else if (asker == PlainThread) {
        std::thread(task).join();
    } else {
        QThreadPool::globalInstance()->start(task);
    }
    return result.get();
}

// Where a piece of work runs, seen from inside it.
inline Answer where(Qt::HANDLE asker)
{
    Answer answer;
    answer.onGlobalPool = QThreadPool::globalInstance()->contains(QThread::currentThread());
    answer.onAsker = QThread::currentThreadId() == asker;
    return answer;
}

} // namespace AskingThreads
