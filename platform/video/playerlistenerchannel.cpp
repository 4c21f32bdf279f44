/*
 * Passes an engine's reports to the current listener, one at a time under a lock. The status is
 * atomic and kept apart from that lock, so it also changes when no listener is set.
 */
#include "playerlistenerchannel.h"

namespace alivc_player {

void PlayerListenerChannel::setListener(IAVPListener *listener)
{
    QMutexLocker lock(&m_mutex);
    if (!m_closed)
        m_listener = listener;
}

bool PlayerListenerChannel::close()
{
    QMutexLocker lock(&m_mutex);
    if (m_closed)
        return false;
    m_closed = true;
    m_listener = nullptr;
    return true;
}

void PlayerListenerChannel::setStatus(int status)
{
    // The exchange yields the former status in the same step, for both the comparison and the
    // report.
    const int old = m_status.exchange(status);
    if (old == status)
        return;
    report([&](IAVPListener *listener, AliPlayer *owner) { listener->onPlayerStatusChanged(owner, old, status); });
}

void PlayerListenerChannel::event(int code)
{
    report([&](IAVPListener *listener, AliPlayer *owner) { listener->onPlayerEvent(owner, code); });
}

void PlayerListenerChannel::error(int code, const QString &message)
{
    report([&](IAVPListener *listener, AliPlayer *owner) {
        AVPErrorRecord record;
        record.code = code;
        record.message = message.toUtf8().toStdString();
        listener->onError(owner, record);
    });
    // Sent after the error report has released the lock, which is not recursive and is taken again
    // here.
    setStatus(AVPStatusError);
}

} // namespace alivc_player
