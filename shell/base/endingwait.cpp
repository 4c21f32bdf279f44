#include "endingwait.h"

#include <QVector>

namespace {
struct Running
{
    QEventLoop *loop = nullptr;
    bool left = false;
};

// GUI thread only, as the waits are.
QVector<Running *> g_running;
bool g_ending = false;
} // namespace

bool EndingWait::run(QEventLoop &loop, QEventLoop::ProcessEventsFlags flags)
{
    if (g_ending)
        return false;
    Running running{&loop, false};
    g_running.append(&running);
    loop.exec(flags);
    g_running.removeOne(&running);
    return !running.left;
}

bool EndingWait::setEnding(bool ending)
{
    g_ending = ending;
    if (!ending)
        return false;
    bool left = false;
    for (Running *running : qAsConst(g_running)) {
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
