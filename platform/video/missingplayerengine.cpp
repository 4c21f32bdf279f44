/*
 * Answers the calls of a player that has no engine to play with. A source still changes the status
 * and prepare() always ends in an error, both reported in call order from a thread of its own,
 * while mute and volume are merely remembered.
 */
#include "missingplayerengine.h"

#include <QCoreApplication>

namespace alivc_player {

MissingPlayerEngine::MissingPlayerEngine(AliPlayer *owner, const QString &reason) : m_listener(owner), m_reason(reason)
{
    m_thread.setObjectName(QStringLiteral("AliPlayer"));
    moveToThread(&m_thread);
    m_thread.start();
}

MissingPlayerEngine::~MissingPlayerEngine()
{
    // Closed first, so work still queued runs without reaching the listener. The object then
    // leaves its thread from within, the only place it can be moved from, before that thread
    // quits.
    m_listener.close();
    QMetaObject::invokeMethod(this, [this]() {
        moveToThread(QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr);
        m_thread.quit();
    }, Qt::QueuedConnection);
    m_thread.wait();
}

void MissingPlayerEngine::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void MissingPlayerEngine::setListener(IAVPListener *listener)
{
    m_listener.setListener(listener);
}

void MissingPlayerEngine::setSource(const AVPVidAuthSource &source)
{
    Q_UNUSED(source)
    post([this]() {
        // Only the fact that a source was given matters, as it decides which error prepare()
        // reports.
        m_hasSource = true;
        m_listener.setStatus(AVPStatusInitialzed);
    });
}

void MissingPlayerEngine::prepare()
{
    post([this]() {
        if (!m_hasSource) {
            m_listener.error(AVPErrorNoSource, QCoreApplication::translate("AliPlayer", QT_TRANSLATE_NOOP("AliPlayer", "No video was given to the player.")));
            return;
        }
        m_listener.error(AVPErrorMedia, QCoreApplication::translate("AliPlayer", QT_TRANSLATE_NOOP("AliPlayer", "The video cannot be played: %1")).arg(m_reason));
    });
}

void MissingPlayerEngine::setVolume(float volume)
{
    m_volume = qBound(0.0f, volume, 1.0f);
}

} // namespace alivc_player
