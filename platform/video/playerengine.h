#pragma once

#include "avplistener.h"
#include "avpvidauthsource.h"

#include <QMediaPlayer>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QThread>

#include <atomic>
#include <memory>

class QAbstractVideoSurface;
class VideoFrameStore;
class VideoFrameView;

namespace alivc_player {

// The working part of one AliPlayer. It lives on the player's own thread, where it owns the
// QMediaPlayer and the video surface, and it calls the listener from there. Every public
// call may come from any thread: it is queued to the player's thread.
class PlayerEngine : public QObject
{
    Q_OBJECT
public:
    explicit PlayerEngine(AliPlayer *owner);
    ~PlayerEngine() override;

    // Ends the player's thread; no listener call happens after it returns.
    void shutdown();

    void setListener(IAVPListener *listener);
    void setSource(const AVPVidAuthSource &source);
    void prepare();
    void start();
    void pause();
    void stop();
    void seekTo(int64_t position);
    void setMute(bool mute);
    bool isMute() const { return m_mute; }
    void setVolume(float volume);
    float volume() const { return m_volume; }
    int64_t duration() const { return m_duration; }
    int status() const { return m_status; }
    void setView(int64_t view);

    static std::atomic<int> s_logLevel;

private:
    void post(std::function<void()> work);
    void initOnThread();
    void setStatus(int status);
    void reportEvent(int code);
    void error(int code, const QString &message);
    void onMediaStatus(QMediaPlayer::MediaStatus status);
    void onState(QMediaPlayer::State state);
    void maybePrepared();
    void frameShown(const QSize &size);
    void trace(const char *what);

    AliPlayer *m_owner;
    QThread m_thread;
    QMutex m_listenerMutex;
    IAVPListener *m_listener = nullptr;
    bool m_shutDown = false;

    // Player thread only.
    QMediaPlayer *m_player = nullptr;
    QAbstractVideoSurface *m_surface = nullptr;
    AVPVidAuthSource m_source;
    bool m_hasSource = false;
    bool m_prepared = false;
    bool m_stopRequested = false;
    bool m_firstFrameShown = false;
    QSize m_videoSize;

    std::atomic<int> m_status{AVPStatusIdle};
    std::atomic<int64_t> m_duration{0};
    std::atomic<bool> m_mute{false};
    std::atomic<float> m_volume{1.0f};

    std::shared_ptr<VideoFrameStore> m_frames;
    QPointer<VideoFrameView> m_view;   // GUI thread
};

} // namespace alivc_player
