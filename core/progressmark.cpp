/*
 * Keeps one process-wide time stamp in an atomic, so marking and reading take no lock.
 */
#include "progressmark.h"

#include <atomic>
#include <ctime>

namespace {
std::atomic<qint64> g_last{0};
static_assert(std::atomic<qint64>::is_always_lock_free, "read by a watchdog thread without a lock");
} // namespace

qint64 ProgressMark::nowMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Part milliseconds are dropped: 2 s and 1999999 ns give 2001.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void ProgressMark::mark()
{
    g_last.store(nowMs());
}

qint64 ProgressMark::lastMs()
{
    return g_last.load();
}
