/*
 * Plays one video through QMediaPlayer on a thread of its own. Public commands are queued to that
 * thread in call order, so a source has to be set before prepare(), which checks the voucher and
 * starts loading. Signals of the media player come back as statuses, events and errors through the
 * listener channel, while decoded frames pass from the surface to the frame sink. Playing,
 * pausing, stopping and seeking are ignored until the media is loaded and its duration is known.
 */
#include "mediaplayerengine.h"
#include "playvoucher.h"

#include <QAbstractVideoSurface>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QVideoSurfaceFormat>

#include <type_traits>

namespace alivc_player {

namespace {

// Receives the decoded frames on the player's thread and keeps the newest one as an image.
class FrameSurface : public QAbstractVideoSurface
{
public:
    FrameSurface(PlayerEngineFrameSink store, std::function<void(const QSize &)> shown)
        : m_store(std::move(store)), m_shown(std::move(shown))
    {
    }

    // Offers only frames held in plain memory, in 32-bit RGB layouts that QImage also has, so
    // present() can map them and use the pixels without converting colours.
    QList<QVideoFrame::PixelFormat> supportedPixelFormats(QAbstractVideoBuffer::HandleType type) const override
    {
        if (type != QAbstractVideoBuffer::NoHandle)
            return {};
        return {QVideoFrame::Format_RGB32, QVideoFrame::Format_ARGB32, QVideoFrame::Format_ARGB32_Premultiplied};
    }

    bool present(const QVideoFrame &frame) override
    {
        // map() is not const, so it needs a frame object of its own; the copy shares the same
        // pixel buffer.
        QVideoFrame copy(frame);
        if (!copy.map(QAbstractVideoBuffer::ReadOnly))
            return false;
        const QImage::Format format = QVideoFrame::imageFormatFromPixelFormat(copy.pixelFormat());
        QImage image;
        // The QImage built here only wraps the mapped memory, so copy() has to take the pixels
        // before unmap() ends the mapping.
        if (format != QImage::Format_Invalid)
            image = QImage(copy.bits(), copy.width(), copy.height(), copy.bytesPerLine(), format).copy();
        copy.unmap();
        if (image.isNull())
            return false;
        // The picture is handed over before the size and first-frame reports, so a listener told
        // of the first frame can already find it in the sink.
        m_store(image);
        m_shown(image.size());
        return true;
    }

private:
    PlayerEngineFrameSink m_store;
    std::function<void(const QSize &)> m_shown;
};

// The context must stay the same as in the QT_TRANSLATE_NOOP marks, or the translations are not
// found.
QString text(const char *source)
{
    return QCoreApplication::translate("AliPlayer", source);
}

} // namespace

MediaPlayerEngine::MediaPlayerEngine(AliPlayer *owner, PlayerEngineFrameSink frames, const std::atomic<int> *logLevel)
    : m_listener(owner), m_frames(std::move(frames)), m_logLevel(logLevel)
{
    m_thread.setObjectName(QStringLiteral("AliPlayer"));
    // From here on, queued calls to this object run on m_thread; those posted before its event
    // loop runs wait in the queue.
    moveToThread(&m_thread);
    m_thread.start();
    // Posted first, so whatever a caller queues later finds the player already made, on the thread
    // that will use it.
    post([this]() { initOnThread(); });
}

MediaPlayerEngine::~MediaPlayerEngine()
{
    shutdown();
}

// Closing the channel waits for a listener call in progress and prevents later ones. It must not
// be called from inside a listener call, which holds the same lock. A second call, such as the
// destructor's after an explicit shutdown, returns at once instead of posting to a thread that has
// ended.
void MediaPlayerEngine::shutdown()
{
    if (!m_listener.close())
        return;
    // Runs behind the work already queued. The player goes before the surface it draws to, both on
    // their own thread. An object can only be moved away by the thread it lives on, so that
    // happens here too, before the event loop quits.
    QMetaObject::invokeMethod(this, [this]() {
        delete m_player;
        m_player = nullptr;
        delete m_surface;
        m_surface = nullptr;
        moveToThread(QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr);
        m_thread.quit();
    }, Qt::QueuedConnection);
    m_thread.wait();
}

void MediaPlayerEngine::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void MediaPlayerEngine::initOnThread()
{
    m_player = new QMediaPlayer;
    // In milliseconds: the listener gets about five position updates a second during playback.
    m_player->setNotifyInterval(200);
    m_surface = new FrameSurface(m_frames, [this](const QSize &size) { frameShown(size); });
    m_player->setVideoOutput(m_surface);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &MediaPlayerEngine::onMediaStatus);
    connect(m_player, &QMediaPlayer::stateChanged, this, &MediaPlayerEngine::onState);
    // The duration may become known before or after the media counts as loaded, so both signals
    // try maybePrepared() and the later one completes it.
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 d) {
        m_duration = d;
        maybePrepared();
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        m_listener.report([&](IAVPListener *listener, AliPlayer *owner) { listener->onCurrentPositionUpdate(owner, position); });
    });
    connect(m_player, &QMediaPlayer::bufferStatusChanged, this, [this](int percent) {
        m_listener.report([&](IAVPListener *listener, AliPlayer *owner) {
            listener->onLoadingProgress(owner, percent);
            // The buffered share as a position: 25 percent of a 60000 ms video gives 15000. An
            // unknown duration gives 0.
            listener->onBufferedPositionUpdate(owner, m_duration * percent / 100);
        });
    });
    connect(m_player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this,
            [this](QMediaPlayer::Error e) {
                if (e != QMediaPlayer::NoError)
                    m_listener.error(AVPErrorMedia, text(QT_TRANSLATE_NOOP("AliPlayer", "The video cannot be played: %1")).arg(m_player->errorString()));
            });
}

void MediaPlayerEngine::trace(const char *what)
{
    if (m_logLevel && *m_logLevel > 0)
        qDebug() << "AliPlayer:" << what;
}

void MediaPlayerEngine::setListener(IAVPListener *listener)
{
    // Not queued: the channel's lock makes the change at once, so the former listener is not
    // called again after this returns.
    m_listener.setListener(listener);
}

void MediaPlayerEngine::setSource(const AVPVidAuthSource &source)
{
    // The lambda keeps its own copy of the source. Media already loaded stays as it is until the
    // next prepare().
    post([this, source]() {
        m_source = source;
        m_hasSource = true;
        m_listener.setStatus(AVPStatusInitialzed);
    });
}

void MediaPlayerEngine::prepare()
{
    post([this]() {
        if (!m_player)
            return;
        if (!m_hasSource) {
            m_listener.error(AVPErrorNoSource, text(QT_TRANSLATE_NOOP("AliPlayer", "No video was given to the player.")));
            return;
        }
        // The voucher is checked now, not in setSource(), so its expiry is measured at the moment
        // of opening. The result is acted on only after the old video is reset, so a refused
        // voucher also ends the former playback.
        PlayVoucher voucher;
        const PlayVoucher::Result result =
            PlayVoucher::check(QByteArray::fromStdString(m_source.playAuth()), QString::fromStdString(m_source.vid()),
                               QDateTime::currentSecsSinceEpoch(), &voucher);
        // Cleared before stop(), because onState() reports a stop only while m_prepared is set;
        // preparing again thus sends no stopped status for the old video.
        m_prepared = false;
        m_firstFrameShown = false;
        m_stopRequested = true;
        m_player->stop();
        // The null image removes the old video's last picture.
        m_frames(QImage());
        m_duration = 0;
        switch (result) {
        case PlayVoucher::Ok:
            break;
        case PlayVoucher::Unreadable:
            m_listener.error(AVPErrorVoucherInvalid, text(QT_TRANSLATE_NOOP("AliPlayer", "The play voucher of this video is missing or cannot be read.")));
            return;
        case PlayVoucher::OtherVideo:
            m_listener.error(AVPErrorVoucherOtherVideo, text(QT_TRANSLATE_NOOP("AliPlayer", "The play voucher belongs to another video.")));
            return;
        case PlayVoucher::Expired:
            m_listener.error(AVPErrorVoucherExpired, text(QT_TRANSLATE_NOOP("AliPlayer", "The play voucher has expired.")));
            return;
        }
        trace("prepare");
        m_listener.event(AVPEventLoadingStart);
        // Loading goes on after this call returns; its outcome arrives through the media status,
        // duration and error signals.
        m_player->setMedia(voucher.url);
    });
}

// Announces readiness once per prepare(), when there is both a positive duration and loaded media.
// The loading end comes first, then the status, so a listener handling the prepare-done event
// already finds the player prepared.
void MediaPlayerEngine::maybePrepared()
{
    if (m_prepared || m_duration <= 0 || !m_player)
        return;
    // The buffering states count as well, since the duration may arrive after the media has moved
    // on from LoadedMedia.
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    if (status != QMediaPlayer::LoadedMedia && status != QMediaPlayer::BufferedMedia
        && status != QMediaPlayer::BufferingMedia)
        return;
    m_prepared = true;
    m_listener.event(AVPEventLoadingEnd);
    m_listener.setStatus(AVPStatusPrepared);
    m_listener.event(AVPEventPrepareDone);
}

void MediaPlayerEngine::onMediaStatus(QMediaPlayer::MediaStatus status)
{
    switch (status) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::BufferingMedia:
        maybePrepared();
        break;
    case QMediaPlayer::EndOfMedia:
        m_listener.event(AVPEventCompletion);
        m_listener.setStatus(AVPStatusCompletion);
        break;
    case QMediaPlayer::InvalidMedia:
        m_listener.error(AVPErrorMedia, text(QT_TRANSLATE_NOOP("AliPlayer", "The video cannot be played: %1")).arg(m_player->errorString()));
        break;
    default:
        break;
    }
}

// Turns the media player's states into listener statuses. A stopped state counts as a stop only
// when it was asked for, because QMediaPlayer also enters it at the end of a video.
void MediaPlayerEngine::onState(QMediaPlayer::State state)
{
    switch (state) {
    case QMediaPlayer::PlayingState:
        // prepare() on a player already stopped leaves the request set, as no state change
        // follows. Clearing it here keeps the end of this playback from passing for a requested
        // stop.
        m_stopRequested = false;
        m_listener.setStatus(AVPStatusStarted);
        break;
    case QMediaPlayer::PausedState:
        m_listener.setStatus(AVPStatusPaused);
        break;
    case QMediaPlayer::StoppedState:
        // The end of the video is reported as completion, not as a stop.
        if (m_stopRequested && m_listener.status() != AVPStatusCompletion && m_prepared)
            m_listener.setStatus(AVPStatusStopped);
        m_stopRequested = false;
        break;
    }
}

// The size is remembered across videos, the first-frame flag is not: a second 1280x720 video after
// another sends no size report but does send its own first-frame event.
void MediaPlayerEngine::frameShown(const QSize &size)
{
    if (size != m_videoSize) {
        m_videoSize = size;
        m_listener.report([&](IAVPListener *listener, AliPlayer *owner) {
            listener->onVideoSizeChanged(owner, size.width(), size.height(), 0);
        });
    }
    if (!m_firstFrameShown) {
        m_firstFrameShown = true;
        m_listener.event(AVPEventFirstRenderedStart);
    }
}

void MediaPlayerEngine::start()
{
    // A start that runs before the media is prepared is dropped, not remembered, so callers wait
    // for the prepared report.
    post([this]() {
        if (m_player && m_prepared)
            m_player->play();
    });
}

void MediaPlayerEngine::pause()
{
    post([this]() {
        if (m_player && m_prepared)
            m_player->pause();
    });
}

void MediaPlayerEngine::stop()
{
    post([this]() {
        if (!m_player || !m_prepared)
            return;
        m_stopRequested = true;
        // A player already stopped, say after completion or before the first start, signals no
        // state change, so the status is set here. Otherwise onState() sets it after the stop
        // below.
        if (m_player->state() == QMediaPlayer::StoppedState) {
            if (m_listener.status() != AVPStatusStopped)
                m_listener.setStatus(AVPStatusStopped);
            return;
        }
        m_player->stop();
    });
}

void MediaPlayerEngine::seekTo(int64_t position)
{
    post([this, position]() {
        if (!m_player || !m_prepared)
            return;
        m_player->setPosition(position);
        m_listener.event(AVPEventSeekEnd);
    });
}

void MediaPlayerEngine::setMute(bool mute)
{
    // Stored at once so isMute() answers with the new value before the queued change has run.
    m_mute = mute;
    post([this, mute]() {
        if (m_player)
            m_player->setMuted(mute);
    });
}

void MediaPlayerEngine::setVolume(float volume)
{
    // QMediaPlayer takes whole percents: 0.456 becomes 46, and 1.7 is first limited to 1.0 and
    // becomes 100.
    volume = qBound(0.0f, volume, 1.0f);
    m_volume = volume;
    post([this, volume]() {
        if (m_player)
            m_player->setVolume(qRound(volume * 100));
    });
}

} // namespace alivc_player

// The module's one entry, found by name (PlayerEngineFactoryName) by PlayerEngineLoader.
extern "C" Q_DECL_EXPORT alivc_player::PlayerEngine *vemo_create_player_engine_v1(
    alivc_player::AliPlayer *owner, alivc_player::PlayerEngineFrameSink frames, const std::atomic<int> *logLevel)
{
    // The caller owns the engine; deleting it ends its thread.
    return new alivc_player::MediaPlayerEngine(owner, std::move(frames), logLevel);
}

// A lookup by name carries no type, so a changed parameter would only show up as a broken call at
// run time. This makes it fail the build instead.
static_assert(std::is_same_v<decltype(&vemo_create_player_engine_v1), alivc_player::PlayerEngineFactory>,
              "the entry must match what the loader calls");
