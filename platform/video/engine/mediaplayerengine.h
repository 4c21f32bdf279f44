#pragma once

#include "playerengine.h"
#include "playerlistenerchannel.h"

#include <QMediaPlayer>
#include <QObject>
#include <QSize>
#include <QThread>

class QAbstractVideoSurface;

namespace alivc_player {

// The engine over QtMultimedia. It lives on the player's own thread, where it owns the
// QMediaPlayer and the video surface, and it calls the listener from there. Every public call
// may come from any thread: it is queued to the player's thread.
class MediaPlayerEngine : public QObject, public PlayerEngine
{
    Q_OBJECT
public:
    MediaPlayerEngine(AliPlayer *owner, PlayerEngineFrameSink frames, const std::atomic<int> *logLevel);
    ~MediaPlayerEngine() override;

    // Ends the player's thread; no listener call happens after it returns.
    void shutdown();

    void setListener(IAVPListener *listener) override;
    void setSource(const AVPVidAuthSource &source) override;
    void prepare() override;
    void start() override;
    void pause() override;
    void stop() override;
    void seekTo(int64_t position) override;
    void setMute(bool mute) override;
    bool isMute() const override { return m_mute; }
    void setVolume(float volume) override;
    float volume() const override { return m_volume; }
    int64_t duration() const override { return m_duration; }

private:
    void post(std::function<void()> work);
    void initOnThread();
    void onMediaStatus(QMediaPlayer::MediaStatus status);
    void onState(QMediaPlayer::State state);
    void maybePrepared();
    void frameShown(const QSize &size);
    void trace(const char *what);

    PlayerListenerChannel m_listener;
    PlayerEngineFrameSink m_frames;
    const std::atomic<int> *m_logLevel;
    QThread m_thread;

    // Player thread only.
    QMediaPlayer *m_player = nullptr;
    QAbstractVideoSurface *m_surface = nullptr;
    AVPVidAuthSource m_source;
    bool m_hasSource = false;
    bool m_prepared = false;
    bool m_stopRequested = false;
    bool m_firstFrameShown = false;
    QSize m_videoSize;

    std::atomic<int64_t> m_duration{0};
    std::atomic<bool> m_mute{false};
    std::atomic<float> m_volume{1.0f};
};

} // namespace alivc_player
