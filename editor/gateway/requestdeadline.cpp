#include "requestdeadline.h"

#include "servicesettings.h"

namespace {

const int kDefaultOpeningMs = 4000;

RequestDeadline *&innermost()
{
    static RequestDeadline *deadline = nullptr;
    return deadline;
}

} // namespace

RequestDeadline::RequestDeadline(int ms)
    : m_deadline(qMax(0, ms))
    , m_outer(innermost())
{
    if (m_outer && m_outer->m_deadline < m_deadline)
        m_deadline = m_outer->m_deadline;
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
    m_deadline = QDeadlineTimer(0);
}

int RequestDeadline::remainingMs() const
{
    return int(qMax<qint64>(0, m_deadline.remainingTime()));
}

int RequestDeadline::openingMs()
{
    bool ok = false;
    const int ms = ServiceSettings::instance()
                       .value(QStringLiteral("platform"), QStringLiteral("open_deadline_ms"))
                       .trimmed()
                       .toInt(&ok);
    return ok && ms > 0 ? ms : kDefaultOpeningMs;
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
