#pragma once

#include "avplistener.h"

#include <QMutex>
#include <QString>

#include <atomic>

namespace alivc_player {

// The listener of one player and the player's status, as an engine reports them from its own
// thread while the player may hand over another listener or end: every call to the listener
// holds the lock, and none happens after close(). Built into the engine module as well.
class PlayerListenerChannel
{
public:
    explicit PlayerListenerChannel(AliPlayer *owner) : m_owner(owner) {}

    void setListener(IAVPListener *listener);   // ignored once closed
    // Drops the listener for good; false when it was closed already.
    bool close();

    int status() const { return m_status; }
    // Tells the listener of a new status; the same status again tells nothing.
    void setStatus(int status);
    void event(int code);
    // The error, then the error status.
    void error(int code, const QString &message);

    // Any other report: call(listener, owner) under the lock, when there is a listener.
    template <typename Call>
    void report(Call call)
    {
        QMutexLocker lock(&m_mutex);
        if (m_listener)
            call(m_listener, m_owner);
    }

private:
    AliPlayer *const m_owner;
    QMutex m_mutex;
    IAVPListener *m_listener = nullptr;
    bool m_closed = false;
    std::atomic<int> m_status{AVPStatusIdle};
};

} // namespace alivc_player
