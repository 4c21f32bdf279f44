/*
 * Presents a player whose work is done by an engine that PlayerEngineLoader supplies, while this
 * class itself looks after the widget that shows the frames. Frames travel from the engine's
 * callback into a shared VideoFrameStore, and from there to the view set by setView(). Playback
 * calls are passed straight to the engine.
 */
#include "aliplayer.h"
#include "missingplayerengine.h"
#include "playerengine.h"
#include "playerengineloader.h"
#include "videoframeview.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

namespace alivc_player {

namespace {

// Shared by all players and handed to the loader by address; atomic because other threads may read
// it while enableLog() writes.
std::atomic<int> s_logLevel{0};

} // namespace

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
    s_logLevel = level;
}

AliPlayer::AliPlayer() : m_frames(std::make_shared<VideoFrameStore>())
{
    // The callback holds its own share of the store rather than the player's pointer, so the store
    // lives as long as the callback does.
    std::shared_ptr<VideoFrameStore> frames = m_frames;
    PlayerEngineLoader &loader = PlayerEngineLoader::instance();
    m_engine = loader.create(this, [frames](const QImage &frame) { frames->setFrame(frame); }, &s_logLevel);
    // The folders tried and why each failed went to the log; the teacher sees the short form.
    if (!m_engine)
        m_engine = new MissingPlayerEngine(this, QStringLiteral("%1 cannot be loaded").arg(PlayerEngineLoader::fileName()));
}

AliPlayer::~AliPlayer()
{
    delete m_engine;   // no frame arrives after this
    // The host widget owns the view as its parent and may have deleted it already; the QPointer is
    // null then.
    if (m_view)
        delete m_view.data();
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
        // The caller waits until the GUI thread has run the call, so that thread must be
        // processing events and not be waiting for the caller.
        QMetaObject::invokeMethod(app, [this, view]() { setView(view); }, Qt::BlockingQueuedConnection);
        return;
    }
    // A handle that belongs to no QWidget of this process gives null and, like 0, leaves the
    // player without a view.
    QWidget *host = view ? QWidget::find(WId(view)) : nullptr;
    if (m_view && m_view->parentWidget() == host)
        return;
    if (m_view) {
        // The store must let go of the view before it is deleted, as frames may keep coming
        // meanwhile.
        m_frames->setView(nullptr);
        delete m_view.data();
    }
    if (!host)
        return;
    m_view = new VideoFrameView(m_frames, host);
    m_frames->setView(m_view);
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
