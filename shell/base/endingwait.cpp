/*
 * Keeps a list of the event loops being waited in, so that setting the ending flag can quit those
 * that may be left and refuse new ones.
 */
#include "endingwait.h"

#include <QVector>

namespace {
struct Running
{
    QEventLoop *loop = nullptr;
    bool left = false;
    bool toTheEnd = false;
};

// GUI thread only, as the waits are.
QVector<Running *> g_running;
bool g_ending = false;

int exec(Running &running, QEventLoop::ProcessEventsFlags flags)
{
    // The record lives on the caller's stack, so it must be off the list before this function
    // returns.
    g_running.append(&running);
    const int code = running.loop->exec(flags);
    g_running.removeOne(&running);
    return code;
}
} // namespace

bool EndingWait::run(QEventLoop &loop, QEventLoop::ProcessEventsFlags flags)
{
    if (g_ending)
        return false;
    Running running{&loop, false, false};
    exec(running, flags);
    // The mark, not the loop's exit code, tells a wait that was left from an answered one.
    return !running.left;
}

int EndingWait::runToTheEnd(QEventLoop &loop, QEventLoop::ProcessEventsFlags flags)
{
    Running running{&loop, false, true};
    return exec(running, flags);
}

bool EndingWait::setEnding(bool ending)
{
    g_ending = ending;
    if (!ending)
        return false;
    bool left = false;
    for (Running *running : qAsConst(g_running)) {
        if (running->toTheEnd)
            continue;
        // Read before the mark is set: a repeated call while the same loop still unwinds adds
        // nothing and returns false.
        left = left || !running->left;
        running->left = true;
        running->loop->quit();
    }
    return left;
}

bool EndingWait::ending()
{
    return g_ending;
}

bool EndingWait::isWaiting()
{
    return !g_running.isEmpty();
}
