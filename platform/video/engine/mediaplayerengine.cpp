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

    QList<QVideoFrame::PixelFormat> supportedPixelFormats(QAbstractVideoBuffer::HandleType type) const override
    {
        if (type != QAbstractVideoBuffer::NoHandle)
            return {};
        return {QVideoFrame::Format_RGB32, QVideoFrame::Format_ARGB32, QVideoFrame::Format_ARGB32_Premultiplied};
    }

    bool present(const QVideoFrame &frame) override
    {
        QVideoFrame copy(frame);
        if (!copy.map(QAbstractVideoBuffer::ReadOnly))
            return false;
        const QImage::Format format = QVideoFrame::imageFormatFromPixelFormat(copy.pixelFormat());
        QImage image;
        if (format != QImage::Format_Invalid)
            image = QImage(copy.bits(), copy.width(), copy.height(), copy.bytesPerLine(), format).copy();
        copy.unmap();
        if (image.isNull())
            return false;
        m_store(image);
        m_shown(image.size());
        return true;
    }

private:
    PlayerEngineFrameSink m_store;
    std::function<void(const QSize &)> m_shown;
};

QString text(const char *source)
{
    return QCoreApplication::translate("AliPlayer", source);
}

} // namespace

MediaPlayerEngine::MediaPlayerEngine(AliPlayer *owner, PlayerEngineFrameSink frames, const std::atomic<int> *logLevel)
    : m_owner(owner), m_frames(std::move(frames)), m_logLevel(logLevel)
{
    m_thread.setObjectName(QStringLiteral("AliPlayer"));
    moveToThread(&m_thread);
    m_thread.start();
    post([this]() { initOnThread(); });
}

MediaPlayerEngine::~MediaPlayerEngine()
{
    shutdown();
}

void MediaPlayerEngine::shutdown()
{
    {
        QMutexLocker lock(&m_listenerMutex);
        if (m_shutDown)
            return;
        m_shutDown = true;
        m_listener = nullptr;
    }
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
    m_player->setNotifyInterval(200);
    m_surface = new FrameSurface(m_frames, [this](const QSize &size) { frameShown(size); });
    m_player->setVideoOutput(m_surface);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &MediaPlayerEngine::onMediaStatus);
    connect(m_player, &QMediaPlayer::stateChanged, this, &MediaPlayerEngine::onState);
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 d) {
        m_duration = d;
        maybePrepared();
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        QMutexLocker lock(&m_listenerMutex);
        if (m_listener)
            m_listener->onCurrentPositionUpdate(m_owner, position);
    });
    connect(m_player, &QMediaPlayer::bufferStatusChanged, this, [this](int percent) {
        QMutexLocker lock(&m_listenerMutex);
        if (m_listener) {
            m_listener->onLoadingProgress(m_owner, percent);
            m_listener->onBufferedPositionUpdate(m_owner, m_duration * percent / 100);
        }
    });
    connect(m_player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this,
            [this](QMediaPlayer::Error e) {
                if (e != QMediaPlayer::NoError)
                    error(AVPErrorMedia, text(QT_TRANSLATE_NOOP("AliPlayer", "The video cannot be played: %1")).arg(m_player->errorString()));
            });
}

void MediaPlayerEngine::trace(const char *what)
{
    if (m_logLevel && *m_logLevel > 0)
        qDebug() << "AliPlayer:" << what;
}

void MediaPlayerEngine::setStatus(int status)
{
    const int old = m_status.exchange(status);
    if (old == status)
        return;
    QMutexLocker lock(&m_listenerMutex);
    if (m_listener)
        m_listener->onPlayerStatusChanged(m_owner, old, status);
}

void MediaPlayerEngine::reportEvent(int code)
{
    QMutexLocker lock(&m_listenerMutex);
    if (m_listener)
        m_listener->onPlayerEvent(m_owner, code);
}

void MediaPlayerEngine::error(int code, const QString &message)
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

void MediaPlayerEngine::setListener(IAVPListener *listener)
{
    QMutexLocker lock(&m_listenerMutex);
    if (!m_shutDown)
        m_listener = listener;
}

void MediaPlayerEngine::setSource(const AVPVidAuthSource &source)
{
    post([this, source]() {
        m_source = source;
        m_hasSource = true;
        setStatus(AVPStatusInitialzed);
    });
}

void MediaPlayerEngine::prepare()
{
    post([this]() {
        if (!m_player)
            return;
        if (!m_hasSource) {
            error(AVPErrorNoSource, text(QT_TRANSLATE_NOOP("AliPlayer", "No video was given to the player.")));
            return;
        }
        PlayVoucher voucher;
        const PlayVoucher::Result result =
            PlayVoucher::check(QByteArray::fromStdString(m_source.playAuth()), QString::fromStdString(m_source.vid()),
                               QDateTime::currentSecsSinceEpoch(), &voucher);
        m_prepared = false;
        m_firstFrameShown = false;
        m_stopRequested = true;
        m_player->stop();
        m_frames(QImage());
        m_duration = 0;
        switch (result) {
        case PlayVoucher::Ok:
            break;
        case PlayVoucher::Unreadable:
            error(AVPErrorVoucherInvalid, text(QT_TRANSLATE_NOOP("AliPlayer", "The play voucher of this video is missing or cannot be read.")));
            return;
        case PlayVoucher::OtherVideo:
            error(AVPErrorVoucherOtherVideo, text(QT_TRANSLATE_NOOP("AliPlayer", "The play voucher belongs to another video.")));
            return;
        case PlayVoucher::Expired:
            error(AVPErrorVoucherExpired, text(QT_TRANSLATE_NOOP("AliPlayer", "The play voucher has expired.")));
            return;
        }
        trace("prepare");
        reportEvent(AVPEventLoadingStart);
        m_player->setMedia(voucher.url);
    });
}

void MediaPlayerEngine::maybePrepared()
{
    if (m_prepared || m_duration <= 0 || !m_player)
        return;
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    if (status != QMediaPlayer::LoadedMedia && status != QMediaPlayer::BufferedMedia
        && status != QMediaPlayer::BufferingMedia)
        return;
    m_prepared = true;
    reportEvent(AVPEventLoadingEnd);
    setStatus(AVPStatusPrepared);
    reportEvent(AVPEventPrepareDone);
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
        reportEvent(AVPEventCompletion);
        setStatus(AVPStatusCompletion);
        break;
    case QMediaPlayer::InvalidMedia:
        error(AVPErrorMedia, text(QT_TRANSLATE_NOOP("AliPlayer", "The video cannot be played: %1")).arg(m_player->errorString()));
        break;
    default:
        break;
    }
}

void MediaPlayerEngine::onState(QMediaPlayer::State state)
{
    switch (state) {
    case QMediaPlayer::PlayingState:
        m_stopRequested = false;
        setStatus(AVPStatusStarted);
        break;
    case QMediaPlayer::PausedState:
        setStatus(AVPStatusPaused);
        break;
    case QMediaPlayer::StoppedState:
        // The end of the video is reported as completion, not as a stop.
        if (m_stopRequested && m_status != AVPStatusCompletion && m_prepared)
            setStatus(AVPStatusStopped);
        m_stopRequested = false;
        break;
    }
}

void MediaPlayerEngine::frameShown(const QSize &size)
{
    if (size != m_videoSize) {
        m_videoSize = size;
        QMutexLocker lock(&m_listenerMutex);
        if (m_listener)
            m_listener->onVideoSizeChanged(m_owner, size.width(), size.height(), 0);
    }
    if (!m_firstFrameShown) {
        m_firstFrameShown = true;
        reportEvent(AVPEventFirstRenderedStart);
    }
}

void MediaPlayerEngine::start()
{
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
        if (m_player->state() == QMediaPlayer::StoppedState) {
            if (m_status != AVPStatusStopped)
                setStatus(AVPStatusStopped);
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
        reportEvent(AVPEventSeekEnd);
    });
}

void MediaPlayerEngine::setMute(bool mute)
{
    m_mute = mute;
    post([this, mute]() {
        if (m_player)
            m_player->setMuted(mute);
    });
}

void MediaPlayerEngine::setVolume(float volume)
{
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
    return new alivc_player::MediaPlayerEngine(owner, std::move(frames), logLevel);
}

static_assert(std::is_same_v<decltype(&vemo_create_player_engine_v1), alivc_player::PlayerEngineFactory>,
              "the entry must match what the loader calls");
