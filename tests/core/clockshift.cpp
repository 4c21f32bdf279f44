// Preloaded into a test's child (LD_PRELOAD), it moves that process's wall clock by
// VEMO_TEST_CLOCK_SHIFT_MS milliseconds, as on a computer whose clock is set otherwise: the
// system's time for every call that asks the time of day. The monotonic clocks, and the times
// the kernel stamps on files, stay as they are.
#include <dlfcn.h>
#include <sys/time.h>
#include <time.h>

#include <cstdlib>

namespace {

long long shiftMs()
{
    static const long long ms = [] {
        const char *text = std::getenv("VEMO_TEST_CLOCK_SHIFT_MS");
        return text ? std::atoll(text) : 0LL;
    }();
    return ms;
}

void shift(struct timespec *when)
{
    long long nanoseconds = when->tv_nsec + (shiftMs() % 1000) * 1000000LL;
    when->tv_sec += time_t(shiftMs() / 1000 + nanoseconds / 1000000000LL);
    nanoseconds %= 1000000000LL;
    if (nanoseconds < 0) {
        nanoseconds += 1000000000LL;
        when->tv_sec -= 1;
    }
    when->tv_nsec = long(nanoseconds);
}

using ClockGetTime = int (*)(clockid_t, struct timespec *);

int realClockGetTime(clockid_t clock, struct timespec *when)
{
    static const auto real = reinterpret_cast<ClockGetTime>(::dlsym(RTLD_NEXT, "clock_gettime"));
    return real(clock, when);
}

} // namespace

extern "C" int clock_gettime(clockid_t clock, struct timespec *when) noexcept
{
    const int result = realClockGetTime(clock, when);
    if (result == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE))
        shift(when);
    return result;
}

extern "C" int gettimeofday(struct timeval *when, void *) noexcept
{
    struct timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return -1;
    when->tv_sec = now.tv_sec;
    when->tv_usec = now.tv_nsec / 1000;
    return 0;
}

extern "C" time_t time(time_t *when) noexcept
{
    struct timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return time_t(-1);
    if (when)
        *when = now.tv_sec;
    return now.tv_sec;
}
