#pragma once

#include "avplistener.h"
#include "avpvidauthsource.h"

#include <QImage>

#include <atomic>
#include <cstdint>
#include <functional>

namespace alivc_player {

// The working part of one AliPlayer. The engine that plays lives in a module of its own, loaded
// on the first player (PlayerEngineLoader), so that the programs do not load QtMultimedia and
// the sound server's client at start. Every call may come from any thread and returns at once;
// the engine calls the listener from a thread of its own, never from the caller's.
class PlayerEngine
{
public:
    // Ends the engine's threads; no listener call and no frame happen after it returns.
    virtual ~PlayerEngine() = default;

    virtual void setListener(IAVPListener *listener) = 0;
    virtual void setSource(const AVPVidAuthSource &source) = 0;
    virtual void prepare() = 0;
    virtual void start() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seekTo(int64_t position) = 0;
    virtual void setMute(bool mute) = 0;
    virtual bool isMute() const = 0;
    virtual void setVolume(float volume) = 0;
    virtual float volume() const = 0;
    virtual int64_t duration() const = 0;
};

// Where the engine hands each decoded frame (a null image clears the picture), from its thread.
using PlayerEngineFrameSink = std::function<void(const QImage &)>;

// The one function the module exports (extern "C", named by PlayerEngineFactoryName). logLevel
// is the players' shared log switch: above 0 the engine traces to the debug stream.
using PlayerEngineFactory = PlayerEngine *(*)(AliPlayer *owner, PlayerEngineFrameSink frames,
                                             const std::atomic<int> *logLevel);

// The name carries the version of this interface: a module built against another one is not
// found by name and so never called.
constexpr const char PlayerEngineFactoryName[] = "vemo_create_player_engine_v1";

} // namespace alivc_player
