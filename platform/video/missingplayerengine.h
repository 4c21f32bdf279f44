#pragma once

#include "playerengine.h"
#include "playerlistenerchannel.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>

namespace alivc_player {

// Stands in for the engine when its module cannot be loaded: the player stays usable and a
// video it is asked to prepare fails like any video that cannot be played, through the
// listener, from a thread of its own.
class MissingPlayerEngine : public QObject, public PlayerEngine
{
    Q_OBJECT
public:
    MissingPlayerEngine(AliPlayer *owner, const QString &reason);
    ~MissingPlayerEngine() override;

    void setListener(IAVPListener *listener) override;
    void setSource(const AVPVidAuthSource &source) override;
    void prepare() override;
    void start() override {}
    void pause() override {}
    void stop() override {}
    void seekTo(int64_t) override {}
    void setMute(bool mute) override { m_mute = mute; }
    bool isMute() const override { return m_mute; }
    void setVolume(float volume) override;
    float volume() const override { return m_volume; }
    int64_t duration() const override { return 0; }

private:
    void post(std::function<void()> work);

    PlayerListenerChannel m_listener;
    const QString m_reason;
    QThread m_thread;
    bool m_hasSource = false;   // the engine's thread only
    std::atomic<bool> m_mute{false};
    std::atomic<float> m_volume{1.0f};
};

} // namespace alivc_player
