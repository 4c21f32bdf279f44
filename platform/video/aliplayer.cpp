#include "aliplayer.h"
#include "playerengine.h"

#include <QCoreApplication>
#include <QThread>

namespace alivc_player {

AliPlayer *AliPlayer::CreatePlayer()
{
    return new AliPlayer;
}

void AliPlayer::DestroyPlayer(AliPlayer *player)
{
    delete player;
}

void AliPlayer::enableLog(int level)
{
    PlayerEngine::s_logLevel = level;
}

AliPlayer::AliPlayer() : m_engine(new PlayerEngine(this))
{
}

AliPlayer::~AliPlayer()
{
    delete m_engine;
}

void AliPlayer::setSource(const AVPVidAuthSource *source)
{
    if (source)
        m_engine->setSource(*source);
}

void AliPlayer::prepare()
{
    m_engine->prepare();
}

void AliPlayer::start()
{
    m_engine->start();
}

void AliPlayer::pause()
{
    m_engine->pause();
}

void AliPlayer::stop()
{
    m_engine->stop();
}

void AliPlayer::setListener(IAVPListener *listener)
{
    m_engine->setListener(listener);
}

void AliPlayer::seekTo(int64_t position, int mode)
{
    (void)mode;   // QtMultimedia seeks to the frame either way
    m_engine->seekTo(position);
}

void AliPlayer::setMute(bool mute)
{
    m_engine->setMute(mute);
}

bool AliPlayer::isMute()
{
    return m_engine->isMute();
}

void AliPlayer::setView(int64_t view)
{
    // Widgets are made in the GUI thread only.
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [this, view]() { m_engine->setView(view); }, Qt::BlockingQueuedConnection);
        return;
    }
    m_engine->setView(view);
}

void AliPlayer::setVolume(float volume)
{
    m_engine->setVolume(volume);
}

float AliPlayer::getVolume()
{
    return m_engine->volume();
}

int64_t AliPlayer::getDuration()
{
    return m_engine->duration();
}

} // namespace alivc_player
