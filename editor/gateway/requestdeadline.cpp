#include "requestdeadline.h"

#include "servicesettings.h"

#include <QElapsedTimer>

namespace {

const int kDefaultOpeningMs = 4000;

RequestDeadline *&innermost()
{
    static RequestDeadline *deadline = nullptr;
    return deadline;
}

// How long the requests of this process have waited for the platform, all told: the waits
// that ended and the one under way.
struct PlatformWaits
{
    qint64 endedMs = 0;
    int open = 0;
    QElapsedTimer current;
    qint64 ms() const { return endedMs + (open > 0 ? current.elapsed() : 0); }
};

PlatformWaits &platformWaits()
{
    static PlatformWaits waits;
    return waits;
}

} // namespace

RequestDeadline::RequestDeadline(int ms)
    : m_limitMs(qMax(0, ms))
    , m_waitedAtStart(platformWaits().ms())
    , m_outer(innermost())
{
    if (m_outer)
        m_limitMs = qMin<qint64>(m_limitMs, m_outer->remainingMs());
    // Work begun after the outer work missed the platform goes on without it as well.
    if (m_outer && m_outer->m_missed)
        noteMissed();
    innermost() = this;
}

RequestDeadline::~RequestDeadline()
{
    innermost() = m_outer;
    // What the inner work missed, the outer work misses too.
    if (m_outer && m_missed)
        m_outer->noteMissed();
}

RequestDeadline *RequestDeadline::current()
{
    return innermost();
}

void RequestDeadline::noteMissed()
{
    m_missed = true;
}

int RequestDeadline::remainingMs() const
{
    if (m_missed)
        return 0;
    return int(qBound<qint64>(0, m_limitMs - (platformWaits().ms() - m_waitedAtStart), m_limitMs));
}

int RequestDeadline::openingMs()
{
    return ServiceSettings::instance().positiveInt(QStringLiteral("platform"), QStringLiteral("open_deadline_ms"),
                                                   kDefaultOpeningMs);
}

int RequestDeadline::requestLimitMs(int ownMs)
{
    RequestDeadline *deadline = current();
    if (!deadline)
        return ownMs;
    const int left = deadline->remainingMs();
    if (left <= 0) {
        deadline->noteMissed();
        return 0;
    }
    return qMin(ownMs, left);
}

void RequestDeadline::noteUnanswered()
{
    if (RequestDeadline *deadline = current())
        deadline->noteMissed();
}

RequestDeadline::Waiting::Waiting()
{
    PlatformWaits &waits = platformWaits();
    if (waits.open++ == 0)
        waits.current.start();
}

RequestDeadline::Waiting::~Waiting()
{
    PlatformWaits &waits = platformWaits();
    if (--waits.open == 0)
        waits.endedMs += waits.current.elapsed();
}
