#include "missingplayerengine.h"

#include <QCoreApplication>

namespace alivc_player {

MissingPlayerEngine::MissingPlayerEngine(AliPlayer *owner, const QString &reason) : m_owner(owner), m_reason(reason)
{
    m_thread.setObjectName(QStringLiteral("AliPlayer"));
    moveToThread(&m_thread);
    m_thread.start();
}

MissingPlayerEngine::~MissingPlayerEngine()
{
    {
        QMutexLocker lock(&m_listenerMutex);
        m_listener = nullptr;
    }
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

void MissingPlayerEngine::setStatus(int status)
{
    const int old = m_status.exchange(status);
    if (old == status)
        return;
    QMutexLocker lock(&m_listenerMutex);
    if (m_listener)
        m_listener->onPlayerStatusChanged(m_owner, old, status);
}

void MissingPlayerEngine::error(int code, const QString &message)
{
    {
        QMutexLocker lock(&m_listenerMutex);
        if (m_listener) {
            AVPErrorRecord record;
            record.code = code;
            record.message = message.toUtf8().toStdString();
            m_listener->onError(m_owner, record);
        }
    }
    setStatus(AVPStatusError);
}

void MissingPlayerEngine::setListener(IAVPListener *listener)
{
    QMutexLocker lock(&m_listenerMutex);
    m_listener = listener;
}

void MissingPlayerEngine::setSource(const AVPVidAuthSource &source)
{
    Q_UNUSED(source)
    post([this]() {
        m_hasSource = true;
        setStatus(AVPStatusInitialzed);
    });
}

void MissingPlayerEngine::prepare()
{
    post([this]() {
        if (!m_hasSource) {
            error(AVPErrorNoSource, QCoreApplication::translate("AliPlayer", QT_TRANSLATE_NOOP("AliPlayer", "No video was given to the player.")));
            return;
        }
        error(AVPErrorMedia, QCoreApplication::translate("AliPlayer", QT_TRANSLATE_NOOP("AliPlayer", "The video cannot be played: %1")).arg(m_reason));
    });
}

void MissingPlayerEngine::setVolume(float volume)
{
    m_volume = qBound(0.0f, volume, 1.0f);
}

} // namespace alivc_player
